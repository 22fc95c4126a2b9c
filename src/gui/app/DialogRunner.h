#pragma once
// How the main window runs its modal dialogs. The program runs them with
// exec(); tests put a function in its place that fills in the fields and
// accepts or rejects, so every command runs its real path without an event
// loop blocking.
#include <QDialog>
#include <functional>

namespace orx {

using DialogRunner = std::function<int(QDialog&)>;

inline int RunDialog(const DialogRunner& runner, QDialog& dialog) {
  return runner ? runner(dialog) : dialog.exec();
}

}  // namespace orx
