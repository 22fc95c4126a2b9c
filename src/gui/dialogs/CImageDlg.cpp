/*
 * Manages the user-category images of a CImageCatalogue. The right-hand list shows one row per
 * catalogue image, with its picture as an icon. The left-hand fields choose an ID and a BMP file.
 * Preview and Add both read the file through LoadFile, which refuses files that are not bitmaps
 * and pictures larger than kMaxWidth x kMaxHeight. Add then writes straight into the catalogue and
 * appends a row, and Delete removes the image from both. Selecting a row copies its ID into the
 * spin box and shows the catalogue's picture, while m_changed records any catalogue change for the
 * caller.
 */
#include "dialogs/CImageDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/BmpReader.h"
#include "base/Format.h"
#include "base/ProgramDir.h"
#include "base/Strings.h"
#include "common/GuiPrompt.h"
#include "project/CImageCatalogue.h"

namespace orx {

namespace {

// Each row keeps its image ID under this data role, and RowId reads it back from there, so the row
// text is only for display.
constexpr int kIdRole = Qt::UserRole;


// Converts the picture one dot at a time: a set dot becomes opaque white and a clear dot opaque
// black. The largest allowed picture, 192 x 64, takes 12288 setPixel calls.
QImage ToQImage(const MonoBitmap& picture) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) image.setPixel(x, y, picture.Get(x, y) ? 0xFFFFFFFFu : 0xFF000000u);
  return image;
}

// Narrows the stored value to 16 bits; AddRow only ever stores a uint16_t, so the value fits.
uint16_t RowId(const QListWidgetItem* item) { return static_cast<uint16_t>(item->data(kIdRole).toUInt()); }

}  // namespace

// Builds the layout and connects the buttons, then adds one row per user image in the order Images
// returns them. Finally it proposes the catalogue's next free user ID.
CImageDlg::CImageDlg(CImageCatalogue& catalogue, const std::string& programDir, GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue), m_programDir(programDir), m_prompt(prompt) {
  setWindowTitle(QStringLiteral("Image Management"));
  auto* top = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  auto* fields = new QGridLayout;
  auto* idLabel = new QLabel(QStringLiteral("ID :"), this);
  m_id = new QSpinBox(this);
  // The spin box keeps the previous value when a number above 65535 is typed.
  m_id->setRange(0, 65535);
  idLabel->setBuddy(m_id);
  auto* fileLabel = new QLabel(QStringLiteral("File Name:"), this);
  m_file = new QLineEdit(this);
  fileLabel->setBuddy(m_file);
  auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
  fields->addWidget(idLabel, 0, 0);
  fields->addWidget(m_id, 0, 1);
  fields->addWidget(fileLabel, 1, 0);
  fields->addWidget(m_file, 1, 1);
  fields->addWidget(browse, 1, 2);
  left->addLayout(fields);

  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(new QLabel(QStringLiteral("size(w x h) : "), this));
  m_size = new QLabel(this);
  sizeRow->addWidget(m_size);
  sizeRow->addStretch();
  left->addLayout(sizeRow);

  m_picture = new QLabel(this);
  m_picture->setFrameShape(QFrame::Box);
  m_picture->setAlignment(Qt::AlignCenter);
  // Sized for the largest picture at the double scale ShowPicture uses, with 4 extra dots for the
  // box frame: 2*192+4 = 388 by 2*64+4 = 132.
  m_picture->setMinimumSize(2 * kMaxWidth + 4, 2 * kMaxHeight + 4);
  left->addWidget(m_picture);

  auto* buttons = new QHBoxLayout;
  auto* preview = new QPushButton(QStringLiteral("Preview(&P)"), this);
  auto* add = new QPushButton(QStringLiteral("Add(&A)"), this);
  auto* del = new QPushButton(QStringLiteral("Delete(&D)"), this);
  auto* close = new QPushButton(QStringLiteral("Close(&X)"), this);
  // With auto-default off, pressing Enter does not press whichever of these buttons has focus.
  for (QPushButton* b : {browse, preview, add, del, close}) b->setAutoDefault(false);
  buttons->addWidget(preview);
  buttons->addWidget(add);
  buttons->addWidget(del);
  buttons->addWidget(close);
  left->addLayout(buttons);
  left->addStretch();
  top->addLayout(left);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Image List:"), this));
  m_list = new QListWidget(this);
  m_list->setIconSize(QSize(kMaxWidth, kMaxHeight));
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setMinimumWidth(kMaxWidth + 80);
  // Lets the Delete key on the list act like the Delete button; see eventFilter.
  m_list->installEventFilter(this);
  right->addWidget(m_list);
  top->addLayout(right);

  connect(browse, &QPushButton::clicked, this, &CImageDlg::OnBrowse);
  connect(preview, &QPushButton::clicked, this, &CImageDlg::OnPreview);
  connect(add, &QPushButton::clicked, this, &CImageDlg::OnAdd);
  connect(del, &QPushButton::clicked, this, &CImageDlg::OnDelete);
  // Close accepts because every add and delete is already in the catalogue.
  connect(close, &QPushButton::clicked, this, &CImageDlg::accept);
  // Only the user category is listed, matching the category that OnAdd and OnDelete change.
  connect(m_list, &QListWidget::itemSelectionChanged, this, &CImageDlg::OnRowChanged);

  for (const CatalogueImage* image : m_catalogue.Images(kCategoryUser)) AddRow(image->id, image->picture);
  SetNextId();
}

void CImageDlg::SetIdField(int id) { m_id->setValue(id); }
int CImageDlg::IdField() const { return m_id->value(); }
void CImageDlg::SetFileName(const QString& path) { m_file->setText(path); }
QString CImageDlg::FileName() const { return m_file->text(); }
QString CImageDlg::SizeText() const { return m_size->text(); }

// Called at start-up and after each successful Add, so the spin box moves on from the ID just
// used.
void CImageDlg::SetNextId() { m_id->setValue(m_catalogue.NextId(kCategoryUser)); }

// The row text is the decimal ID, and an empty picture leaves the row without an icon.
void CImageDlg::AddRow(uint16_t id, const MonoBitmap& picture) {
  auto* item = new QListWidgetItem(QString::number(id), m_list);
  item->setData(kIdRole, static_cast<unsigned>(id));
  if (!picture.IsEmpty()) item->setIcon(QIcon(QPixmap::fromImage(ToQImage(picture))));
}

std::vector<uint16_t> CImageDlg::RowIds() const {
  std::vector<uint16_t> ids;
  for (int i = 0; i < m_list->count(); ++i) ids.push_back(RowId(m_list->item(i)));
  return ids;
}

// Makes the first row carrying `id` current and selected. A resulting selection change reaches
// OnRowChanged, which fills the ID field and the preview. Returns false when no row carries that
// ID.
bool CImageDlg::SelectRow(uint16_t id) {
  for (int i = 0; i < m_list->count(); ++i) {
    if (RowId(m_list->item(i)) != id) continue;
    m_list->setCurrentRow(i);
    m_list->item(i)->setSelected(true);
    return true;
  }
  return false;
}

// A null or empty picture clears the preview, the frame and the size label, so PreviewPicture and
// SizeText both read empty. Otherwise the picture is copied into m_preview. For example, an 8x9
// picture shows as a 16x18 pixmap with "( 8 x 9 )".
void CImageDlg::ShowPicture(const MonoBitmap* picture) {
  if (!picture || picture->IsEmpty()) {
    m_preview = MonoBitmap();
    m_picture->clear();
    m_size->clear();
    return;
  }
  m_preview = *picture;
  const QImage image = ToQImage(*picture);
  // Shown at the editor's zoom so a dot looks as it does on the canvas.
  m_picture->setPixmap(QPixmap::fromImage(image.scaled(image.size() * 2)));
  m_size->setText(QString::fromStdString(Format("( %d x %d )", picture->Width(), picture->Height())));
}

// An empty selection returns early and leaves the fields as they were. A row whose ID the
// catalogue no longer finds clears the preview.
void CImageDlg::OnRowChanged() {
  const QList<QListWidgetItem*> selected = m_list->selectedItems();
  if (selected.isEmpty()) return;
  const uint16_t id = RowId(selected.front());
  m_id->setValue(id);
  ShowPicture(m_catalogue.Find(kCategoryUser, id) ? &m_catalogue.Find(kCategoryUser, id)->picture : nullptr);
}

// Both refusals show a message and return nullopt. An oversized picture (wider than 192 or taller
// than 64) uses the caller's message ID, formatted with the two limits, so Preview and Add each
// report in their own words.
std::optional<MonoBitmap> CImageDlg::LoadFile(int bigMessageId) {
  std::optional<MonoBitmap> picture = LoadBmp(m_file->text().toStdString());
  if (!picture) {
    m_prompt.ShowMessage(GetString(msg::kNotBitmapFile));
    return std::nullopt;
  }
  if (picture->Width() > kMaxWidth || picture->Height() > kMaxHeight) {
    m_prompt.ShowMessage(Format(GetString(bigMessageId), kMaxWidth, kMaxHeight));
    return std::nullopt;
  }
  return picture;
}

// Starts in the last folder picked, or on first use in the program's images Tag folder. A
// cancelled file dialog returns an empty path and changes nothing; a picked file's folder is
// remembered for the next Browse and for LastFolder.
void CImageDlg::OnBrowse() {
  const QString start =
      m_lastFolder.isEmpty() ? QString::fromStdString(JoinProgramPath(m_programDir, "\\images\\Tag\\")) : m_lastFolder;
  const QString path = QFileDialog::getOpenFileName(this, QString(), QDir(start).filePath(QStringLiteral("*.BMP")),
                                                    QStringLiteral("Bitmap (*.BMP *.bmp)"));
  if (path.isEmpty()) return;
  m_lastFolder = QFileInfo(path).absolutePath();
  m_file->setText(path);
}

// Only shows the file's picture; the catalogue and m_changed stay untouched.
void CImageDlg::OnPreview() {
  if (m_file->text().isEmpty()) {
    m_prompt.ShowMessage(GetString(msg::kFileNameNotInput));
    return;
  }
  std::optional<MonoBitmap> picture = LoadFile(msg::kCannotPreviewBigImage);
  if (picture) ShowPicture(&*picture);
}

// Checks run in this order: a file name is given, the ID is below 1000, the ID is unused, and the
// file loads within size. The file is read only after the ID checks pass. For example, ID 1000 is
// refused before any disk access.
void CImageDlg::OnAdd() {
  if (m_file->text().isEmpty()) {
    m_prompt.ShowMessage(GetString(msg::kFileNameNotInput));
    return;
  }
  const int id = m_id->value();
  if (id >= kFirstReservedId) {
    m_prompt.ShowMessage(text::kImageIdOutOfRange);
    return;
  }
  if (m_catalogue.Contains(kCategoryUser, static_cast<uint16_t>(id))) {
    m_prompt.ShowMessage(GetString(msg::kSameImageId));
    return;
  }
  std::optional<MonoBitmap> picture = LoadFile(msg::kCannotAddBigImage);
  if (!picture) return;
  const int result =
      m_catalogue.Add(kCategoryUser, static_cast<uint16_t>(id), m_file->text().toStdString(), *picture);
  // kFull gets the memory message, and any other result except kAdded is reported as a duplicate
  // ID.
  if (result == CImageCatalogue::kFull) {
    m_prompt.ShowMessage(GetString(msg::kMemoryFull));
    return;
  }
  if (result != CImageCatalogue::kAdded) {
    m_prompt.ShowMessage(GetString(msg::kSameImageId));
    return;
  }
  // The list, the preview and the next ID change only once the catalogue has taken the image.
  m_changed = true;
  AddRow(static_cast<uint16_t>(id), *picture);
  ShowPicture(&*picture);
  SetNextId();
}

// Removes the selected row's image from the catalogue first, then deletes the row itself.
void CImageDlg::OnDelete() {
  const QList<QListWidgetItem*> selected = m_list->selectedItems();
  if (selected.isEmpty()) {
    m_prompt.ShowMessage(GetString(msg::kSelectImageToDelete));
    return;
  }
  QListWidgetItem* row = selected.front();
  m_catalogue.Remove(kCategoryUser, RowId(row));
  m_changed = true;
  {
    // Taking the row out must not show another row's picture on the way.
    const QSignalBlocker block(m_list);
    delete row;
    m_list->clearSelection();
  }
  // Without this, the deleted picture would remain in the frame and in PreviewPicture.
  ShowPicture(nullptr);
}

// A Delete key press on the list runs OnDelete and is consumed; every other event goes on to
// QDialog.
bool CImageDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    OnDelete();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace orx
