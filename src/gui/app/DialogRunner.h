#pragma once
// How the main window runs its modal dialogs. The program runs them with
// exec(); tests put a function in its place that fills in the fields and
// accepts or rejects, so every command runs its real path without an event
// loop blocking.
#include <QDialog>
#include <QFontMetrics>
#include <algorithm>
#include <functional>

namespace orx {

using DialogRunner = std::function<int(QDialog&)>;

// Every dialog, before it is shown: no minimise or maximise button, and
// wide enough that the window manager never cuts its title ("Confirm
// Password", "[ Function Key F1 ]"). The title bar's font is the window
// manager's, so the width is reckoned generously from the dialog's own
// font, with room for the icon and the close button.
inline void PrepareDialog(QDialog& dialog) {
  const Qt::WindowFlags flags = dialog.windowFlags();
  const Qt::WindowFlags wanted = flags & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
  if (wanted != flags) dialog.setWindowFlags(wanted);
  constexpr int kTitleBarExtras = 140;  // icon, close button, margins
  const int titleWidth = QFontMetrics(dialog.font()).horizontalAdvance(dialog.windowTitle()) * 5 / 4;
  const int needed = titleWidth + kTitleBarExtras;
  if (dialog.minimumWidth() < needed) dialog.setMinimumWidth(std::min(needed, dialog.maximumWidth()));
}

inline int RunDialog(const DialogRunner& runner, QDialog& dialog) {
  PrepareDialog(dialog);
  return runner ? runner(dialog) : dialog.exec();
}

}  // namespace orx
