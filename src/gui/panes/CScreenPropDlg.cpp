/*
 * Builds the screen's property pane and sends every field edit through the pane model's Set, whose
 * answer says whether the screen took the value. Each handler asks the model, then reloads its
 * field from the screen itself, so a value that was not taken shows the screen's current one
 * again; only an applied answer emits the signals the view listens to. m_committing keeps a second
 * editingFinished, raised while a refusal is on screen, from asking again. m_detached, set by
 * Detach, stops every handler once the view is closing the pane. The image list holds the
 * catalogue's user images, each item carrying its id.
 */
#include "panes/CScreenPropDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/ScreenNumberSpin.h"
#include "common/GuiPrompt.h"
#include "common/Thumbnail.h"
#include "dialogs/PaneContext.h"
#include "project/CImageCatalogue.h"
#include "project/COrbisDoc.h"
#include "tags/CScreenData.h"

namespace orx {

CScreenPropDlg::CScreenPropDlg(COrbisDoc& doc, GuiPrompt& prompt, CScreenData& screen, QWidget* parent)
    : QWidget(parent),
      m_doc(doc),
      m_app(doc.App()),
      m_prompt(prompt),
      m_screen(screen),
      m_model(doc, screen, PaneContext::Of(doc), prompt) {
  auto* group = new QGroupBox(QStringLiteral("Screen Property"), this);
  m_number = new QLineEdit(QString::number(screen.Number()), group);
  // Typing is limited to whole numbers from 0 to 99999; whether the screen can take the number is
  // still the model's answer.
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
  // A negative id means no background image, and the ID label then stays empty until an image is
  // chosen.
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

  // Filled before any connection exists, so marking the current background in the list is not
  // taken as a choice.
  ReloadImages();

  connect(m_number, &QLineEdit::editingFinished, this, &CScreenPropDlg::CommitNumber);
  connect(m_name, &QLineEdit::editingFinished, this, &CScreenPropDlg::CommitName);
  // textChanged fires on every keystroke, so an arrow target is offered while it is typed;
  // ArrowChanged skips text that is not yet a number.
  connect(m_previous, &QSpinBox::textChanged, this, [this] { ArrowChanged(m_previous, false); });
  connect(m_next, &QSpinBox::textChanged, this, [this] { ArrowChanged(m_next, true); });
  connect(m_useBackground, &QCheckBox::toggled, this, [this](bool on) {
    if (m_detached) return;
    const EditAnswer answer = m_model.Set("use_background", on ? "1" : "0");
    // Visibility follows what the screen now holds, not the box, so a toggle that was not taken
    // leaves the group as it was.
    m_imageGroup->setVisible(m_screen.UseBackground());
    if (!answer.Applied()) return;
    emit backgroundChanged();
    emit screenChanged();
  });
  connect(m_images, &QListWidget::itemClicked, this, &CScreenPropDlg::ChooseImage);
  // Keyboard moves arrive here; a click on another item is reported both here and by itemClicked.
  connect(m_images, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* item, QListWidgetItem*) { ChooseImage(item); });
}

// The screen keeps its name as the panel stores it; the panel context converts it to UTF-8 for the
// field.
QString CScreenPropDlg::ShownName() const {
  return QString::fromStdString(m_app.Panel().ToUtf8(m_screen.Name()));
}

void CScreenPropDlg::ReloadImages() {
  // Without the blocker, clear and setCurrentItem would emit currentItemChanged and call
  // ChooseImage, sending a Set nobody asked for.
  const QSignalBlocker block(m_images);
  m_images->clear();
  for (const CatalogueImage* image : m_app.Images().Images(kCategoryUser)) {
    auto* item = new QListWidgetItem(QIcon(Thumbnail(image->picture)), QString::number(image->id), m_images);
    // The id rides in the item data, so ChooseImage never parses the label.
    item->setData(Qt::UserRole, image->id);
    // When no image has the screen's id, for example -1, no item becomes current.
    if (image->id == m_screen.BackgroundImage()) m_images->setCurrentItem(item);
  }
}

QString CScreenPropDlg::ImageIdText() const { return m_imageId->text(); }
QString CScreenPropDlg::ImageSizeText() const { return m_imageSize->text(); }

void CScreenPropDlg::CommitNumber() {
  if (m_committing || m_detached) return;
  // The message box of a refusal takes the focus, which ends the editing
  // again: that second report must not ask again.
  m_committing = true;
  const EditAnswer answer = m_model.Set("number", m_number->text().toStdString());
  m_committing = false;
  // Reloaded whatever the answer: a refused number returns to the screen's, and an accepted "007"
  // shows as "7".
  m_number->setText(QString::number(m_screen.Number()));
  if (answer.Applied()) {
    emit screenChanged();
    emit screenRenumbered(m_screen.Number());
  } else if (!answer.message.empty()) {
    m_number->setFocus();
  }
}

void CScreenPropDlg::CommitName() {
  if (m_committing || m_detached) return;
  m_committing = true;
  const EditAnswer answer = m_model.Set("name", m_name->text().toStdString());
  m_committing = false;
  // As with the number, the field shows the screen's name whether or not the edit was taken.
  m_name->setText(ShownName());
  if (!answer.Applied()) return;
  emit screenChanged();
  emit screenRenamed(m_screen.Number());
}

void CScreenPropDlg::ArrowChanged(ScreenNumberSpin* field, bool next) {
  if (m_detached) return;
  bool ok = false;
  const int value = field->cleanText().toInt(&ok);
  // An empty field while the user retypes is left alone.
  if (!ok) return;
  const EditAnswer answer = m_model.Set(next ? "next" : "previous", std::to_string(value));
  // The restore runs under a blocker because setValue changes the text and would call ArrowChanged
  // again; answers that are neither applied nor refused leave the typed value in place.
  if (answer.status == EditStatus::kRefused) {
    const QSignalBlocker block(field);
    field->setValue(next ? m_screen.Next() : m_screen.Previous());
    return;
  }
  if (answer.Applied()) emit screenChanged();
}

void CScreenPropDlg::ChooseImage(QListWidgetItem* item) {
  if (!item || m_detached) return;
  const int id = item->data(Qt::UserRole).toInt();
  // An id missing from the user category is dropped before the model sees it.
  if (!m_app.Images().Find(kCategoryUser, static_cast<uint16_t>(id))) return;
  const EditAnswer answer = m_model.Set("background", std::to_string(id));
  // The labels are refreshed from the model even when the choice was not applied, so they always
  // describe the screen's current image.
  m_imageId->setText(QString::fromStdString(m_model.ImageIdText()));
  m_imageSize->setText(QString::fromStdString(m_model.ImageSizeText()));
  if (!answer.Applied()) return;
  emit backgroundChanged();
  emit screenChanged();
}

}  // namespace orx
