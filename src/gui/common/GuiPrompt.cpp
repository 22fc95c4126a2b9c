/*
 * Shows the GuiPrompt messages and questions as modal QMessageBox windows parented to the window
 * given to QtPrompt. Every box gets a caption: the one passed in, else the application's display
 * name, else a fixed name. Questions always take that default caption.
 */
#include "common/GuiPrompt.h"

#include <QApplication>
#include <QMessageBox>

namespace orx {

namespace {

// The application's name stands in the caption of a box without its own.
QString Caption(const std::string& caption) {
  if (!caption.empty()) return QString::fromStdString(caption);
  // An empty caption falls back to the application's display name, and to a fixed name when that
  // is empty too.
  return QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("ORX-Editor")
                                                          : QApplication::applicationDisplayName();
}

QMessageBox::Icon ToQt(GuiPrompt::Icon icon) {
  switch (icon) {
    case GuiPrompt::kIconInformation: return QMessageBox::Information;
    case GuiPrompt::kIconWarning: return QMessageBox::Warning;
    case GuiPrompt::kIconError: return QMessageBox::Critical;
    case GuiPrompt::kIconQuestion: return QMessageBox::Question;
    case GuiPrompt::kIconNone: break;
  }
  // kIconNone, and any value outside the enum, give a box with no icon.
  return QMessageBox::NoIcon;
}

}  // namespace

void QtPrompt::ShowMessage(const std::string& text) { ShowBox(text, {}, kIconNone); }

void QtPrompt::ShowBox(const std::string& text, const std::string& caption, Icon icon) {
  QMessageBox box(ToQt(icon), Caption(caption), QString::fromStdString(text), QMessageBox::Ok, m_parent);
  box.exec();
}

bool QtPrompt::AskYesNo(const std::string& text) {
  QMessageBox box(QMessageBox::Question, Caption({}), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, m_parent);
  return box.exec() == QMessageBox::Yes;
}

GuiPrompt::Answer QtPrompt::AskYesNoCancel(const std::string& text) {
  QMessageBox box(QMessageBox::Question, Caption({}), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
  // Yes is the default button, so Enter answers Yes.
  box.setDefaultButton(QMessageBox::Yes);
  switch (box.exec()) {
    case QMessageBox::Yes: return kYes;
    case QMessageBox::No: return kNo;
    // Closing the box with Escape or the window's close button returns neither Yes nor No, so it
    // counts as Cancel.
    default: return kCancel;
  }
}

}  // namespace orx
