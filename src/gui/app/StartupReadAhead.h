#pragma once
// What the window's first paint needs and can be read without the window,
// read on a thread of its own from the moment the application exists, so
// that the start-up and the window share the machine's cores instead of
// taking turns:
//  - Qt's font list (the system's font configuration and every installed
//    font's description), which the first text the window measures would
//    otherwise read on the window's thread, and which holds up the whole
//    window until it is read;
//  - then, once start-up has said where they are, the panel's code-page
//    table and fonts, which a project's first screen is measured and drawn
//    with.
// The fonts come after Qt's list: the window needs that first. Whatever the
// window asks for before the thread has it waits for it there (or reads it
// itself), so nothing depends on the thread being done in time.
#include <condition_variable>
#include <mutex>

#include "base/BesideThread.h"

namespace orx {

class PanelFonts;

class StartupReadAhead {
 public:
  // Starts at once with Qt's font list; a QApplication must exist and
  // outlive this object.
  StartupReadAhead();
  // Finish().
  ~StartupReadAhead();
  StartupReadAhead(const StartupReadAhead&) = delete;
  StartupReadAhead& operator=(const StartupReadAhead&) = delete;

  // After Qt's list, the thread reads `fonts` (nullptr: nothing more),
  // which must outlive this object with no new LoadWhenUsed or code page
  // meanwhile. Once; later calls are ignored.
  void ThenRead(const PanelFonts* fonts);
  // Says "nothing more" when ThenRead was not called, and waits for the
  // thread: before the fonts or the application go.
  void Finish();

 private:
  std::mutex m_mutex;
  std::condition_variable m_told;
  bool m_said = false;
  const PanelFonts* m_fonts = nullptr;
  BesideThread m_thread;  // last: it starts once the members above exist
};

}  // namespace orx
