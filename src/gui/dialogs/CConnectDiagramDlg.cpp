/*
 * Builds a dialog that shows one picture file in a scroll area with an OK button, plus two static
 * entry points that open it. ShowConnectionDiagram works out the path from the settings and the
 * program directory, then hands it to Show. Show builds the dialog and runs it only when the
 * picture was read; otherwise the prompt names the file and no dialog opens.
 */
#include "dialogs/CConnectDiagramDlg.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "common/GuiPrompt.h"
#include "common/PictureFile.h"

namespace orx {

CConnectDiagramDlg::CConnectDiagramDlg(const QString& caption, const std::string& picturePath, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  auto* top = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  // An empty path is never loaded, so it counts as a picture that could not be read.
  const QImage image = picturePath.empty() ? QImage() : LoadPictureFile(picturePath);
  m_loaded = !image.isNull();
  if (m_loaded) {
    picture->setPixmap(QPixmap::fromImage(image));
  } else {
    // Without a picture the label shows the path instead of an image.
    picture->setText(QString::fromStdString(picturePath));
  }
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(picture);
  scroll->setWidgetResizable(false);
  // The minimum size is the picture plus 4 pixels, capped at 900 x 700 so that a larger picture
  // scrolls; e.g. a 1200 x 300 image gives 900 x 304.
  if (m_loaded) scroll->setMinimumSize(std::min(image.width() + 4, 900), std::min(image.height() + 4, 700));
  top->addWidget(scroll);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CConnectDiagramDlg::accept);
  top->addWidget(buttons);
}

void CConnectDiagramDlg::Show(const QString& caption, const std::string& path, GuiPrompt& prompt,
                              const DialogRunner& runner, QWidget* parent) {
  // The dialog is built before the check because building it is what reads the picture.
  CConnectDiagramDlg dialog(caption, path, parent);
  if (!dialog.HasPicture()) {
    prompt.ShowMessage(Format(GetString(msg::kCannotOpenFile), path.c_str()));
    return;
  }
  RunDialog(runner, dialog);
}

void CConnectDiagramDlg::ShowConnectionDiagram(const AppContext& app, GuiPrompt& prompt, const DialogRunner& runner,
                                               QWidget* parent) {
  const std::string path = app.Settings().ConnectionDiagramPath(app.ProgramDirectory());
  // An empty path means no diagram is named, which gets its own message rather than a failed open.
  if (path.empty()) {
    prompt.ShowMessage(GetString(msg::kFileNameNotInput));
    return;
  }
  Show(QStringLiteral("Connection Diagram"), path, prompt, runner, parent);
}

}  // namespace orx
