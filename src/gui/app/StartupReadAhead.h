#pragma once
// What the window's first paint needs and can be read without the window,
// read on a thread of its own while the window is built, so that the two
// share the machine's cores instead of taking turns:
//  - Qt's font list (the system's font configuration and every installed
//    font's description), which the first text the window measures would
//    otherwise read on the window's thread, and which holds up the whole
//    window until it is read;
//  - with a project, the panel's code-page table and fonts, which the
//    project's first screen is measured and drawn with.
// The fonts come after Qt's list: the window needs that first. Whatever the
// window asks for before the thread has it waits for it there (or reads it
// itself), so nothing depends on the thread being done in time.
#include <thread>

namespace orx {

class PanelFonts;

class StartupReadAhead {
 public:
  // Starts at once; a QApplication must exist and outlive this object, and
  // `fonts` (nullptr: no project, only Qt's list) must outlive it with no
  // new LoadWhenUsed or code page meanwhile.
  explicit StartupReadAhead(const PanelFonts* fonts);
  // Waits for the thread.
  ~StartupReadAhead();
  StartupReadAhead(const StartupReadAhead&) = delete;
  StartupReadAhead& operator=(const StartupReadAhead&) = delete;

 private:
  std::thread m_thread;
};

}  // namespace orx
