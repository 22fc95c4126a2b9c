#include "panes/CScreenPropDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/ScreenNumberSpin.h"
#include "common/GuiPrompt.h"
#include "project/CImageCatalogue.h"
#include "project/COrbisDoc.h"
#include "tags/CScreenData.h"

namespace orx {

namespace {
constexpr size_t kMaxNameBytes = 23;  // 24-byte field with its terminator
constexpr char kSameScreenRegistered[] = "The sreen of same id is already registered";

// A small copy of the picture for the list (the catalogue keeps white dots
// as true).
QPixmap Thumbnail(const MonoBitmap& picture) {
  if (picture.IsEmpty()) return {};
  QImage image(picture.Width(), picture.Height(), QImage::Format_Mono);
  image.setColor(0, qRgb(0, 0, 0));
  image.setColor(1, qRgb(255, 255, 255));
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) image.setPixel(x, y, picture.Get(x, y) ? 1 : 0);
  return QPixmap::fromImage(image.scaled(48, 48, Qt::KeepAspectRatio));
}
}  // namespace

CScreenPropDlg::CScreenPropDlg(COrbisDoc& doc, GuiPrompt& prompt, CScreenData& screen, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_app(doc.App()), m_prompt(prompt), m_screen(screen) {
  auto* group = new QGroupBox(QStringLiteral("Screen Property"), this);
  m_number = new QLineEdit(QString::number(screen.Number()), group);
  m_number->setValidator(new QIntValidator(0, 99999, m_number));
  m_name = new QLineEdit(ShownName(), group);
  m_previous = new ScreenNumberSpin(group);
  m_previous->setValue(screen.Previous());
  m_next = new ScreenNumberSpin(group);
  m_next->setValue(screen.Next());
  m_useBackground = new QCheckBox(QStringLiteral("Background Image"), group);
  m_useBackground->setChecked(screen.UseBackground());

  m_imageGroup = new QGroupBox(group);
  m_images = new QListWidget(m_imageGroup);
  m_images->setIconSize(QSize(48, 48));
  m_imageId = new QLabel(m_imageGroup);
  m_imageSize = new QLabel(QStringLiteral("( 0 x 0 )"), m_imageGroup);
  auto* imageInfo = new QFormLayout;
  imageInfo->addRow(QStringLiteral("ID :"), m_imageId);
  imageInfo->addRow(QStringLiteral("size(w x h) :"), m_imageSize);
  auto* imageLayout = new QHBoxLayout(m_imageGroup);
  imageLayout->addWidget(m_images, 1);
  imageLayout->addLayout(imageInfo);
  if (screen.BackgroundImage() >= 0) m_imageId->setText(QString::number(screen.BackgroundImage()));
  m_imageGroup->setVisible(screen.UseBackground());

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Number:"), m_number);
  form->addRow(QStringLiteral("Name:"), m_name);
  form->addRow(QStringLiteral("Prev(Left arrow):"), m_previous);
  form->addRow(QStringLiteral("Next(Right arrow):"), m_next);
  for (QWidget* field : {static_cast<QWidget*>(m_number), static_cast<QWidget*>(m_name),
                         static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next)})
    field->setMaximumWidth(180);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addLayout(form);
  groupLayout->addWidget(m_useBackground);
  groupLayout->addWidget(m_imageGroup, 1);
  groupLayout->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(group);

  ReloadImages();

  connect(m_number, &QLineEdit::editingFinished, this, &CScreenPropDlg::CommitNumber);
  connect(m_name, &QLineEdit::editingFinished, this, &CScreenPropDlg::CommitName);
  connect(m_previous, &QSpinBox::textChanged, this, [this] { ArrowChanged(m_previous, false); });
  connect(m_next, &QSpinBox::textChanged, this, [this] { ArrowChanged(m_next, true); });
  connect(m_useBackground, &QCheckBox::toggled, this, [this](bool on) {
    if (m_detached) return;
    m_imageGroup->setVisible(on);
    m_screen.SetUseBackground(on ? 1 : 0);
    emit backgroundChanged();
    emit screenChanged();
  });
  connect(m_images, &QListWidget::itemClicked, this, &CScreenPropDlg::ChooseImage);
  connect(m_images, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* item, QListWidgetItem*) { ChooseImage(item); });
}

QString CScreenPropDlg::ShownName() const {
  return QString::fromStdString(m_app.Panel().ToUtf8(m_screen.Name()));
}

void CScreenPropDlg::ReloadImages() {
  const QSignalBlocker block(m_images);
  m_images->clear();
  for (const CatalogueImage* image : m_app.Images().Images(kCategoryUser)) {
    auto* item = new QListWidgetItem(QIcon(Thumbnail(image->picture)), QString::number(image->id), m_images);
    item->setData(Qt::UserRole, image->id);
    if (image->id == m_screen.BackgroundImage()) m_images->setCurrentItem(item);
  }
}

QString CScreenPropDlg::ImageIdText() const { return m_imageId->text(); }
QString CScreenPropDlg::ImageSizeText() const { return m_imageSize->text(); }

void CScreenPropDlg::CommitNumber() {
  if (m_committing || m_detached) return;
  // The message box below takes the focus, which ends the editing again.
  m_committing = true;
  const QString old = QString::number(m_screen.Number());
  bool ok = false;
  const int number = m_number->text().trimmed().toInt(&ok);
  if (!ok || number < 0 || number > kMaxScreenNumber) {
    m_number->setText(old);
  } else if (number != m_screen.Number()) {
    if (m_doc.ScreenExists(static_cast<uint16_t>(number))) {
      m_prompt.ShowMessage(kSameScreenRegistered);
      m_number->setText(old);
      m_number->setFocus();
    } else if (m_doc.RenumberScreen(&m_screen, static_cast<uint16_t>(number))) {
      m_number->setText(QString::number(number));
      emit screenChanged();
      emit screenRenumbered(number);
    } else {
      m_number->setText(old);
    }
  }
  m_committing = false;
}

void CScreenPropDlg::CommitName() {
  if (m_detached) return;
  const std::string name = m_app.Panel().FromUtf8(m_name->text().toStdString());
  if (name.empty() || name.size() > kMaxNameBytes) {
    m_name->setText(ShownName());
    return;
  }
  if (name == m_screen.Name()) return;
  m_screen.SetName(name);
  emit screenChanged();
  emit screenRenamed(m_screen.Number());
}

void CScreenPropDlg::ArrowChanged(ScreenNumberSpin* field, bool next) {
  if (m_detached) return;
  const int old = next ? m_screen.Next() : m_screen.Previous();
  bool ok = false;
  const int value = field->cleanText().toInt(&ok);
  // An empty field while the user retypes is left alone.
  if (!ok) return;
  if (value > kMaxScreenNumber) {
    const QSignalBlocker block(field);
    field->setValue(old);
    return;
  }
  if (value == old) return;
  if (next)
    m_screen.SetNext(static_cast<uint16_t>(value));
  else
    m_screen.SetPrevious(static_cast<uint16_t>(value));
  emit screenChanged();
}

void CScreenPropDlg::ChooseImage(QListWidgetItem* item) {
  if (!item || m_detached) return;
  const int id = item->data(Qt::UserRole).toInt();
  const CatalogueImage* image = m_app.Images().Find(kCategoryUser, static_cast<uint16_t>(id));
  if (!image) return;
  m_screen.SetBackgroundImage(static_cast<int16_t>(id));
  m_imageId->setText(QString::number(id));
  m_imageSize->setText(QStringLiteral("( %1 x %2 )").arg(image->picture.Width()).arg(image->picture.Height()));
  emit backgroundChanged();
  emit screenChanged();
}

}  // namespace orx
