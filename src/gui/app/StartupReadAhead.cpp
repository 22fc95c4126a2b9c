#include "app/StartupReadAhead.h"

#include <QFontDatabase>
#include <QStringList>

#include "tags/PanelFonts.h"

namespace orx {

StartupReadAhead::StartupReadAhead()
    : m_thread([this] {
        // Any question to the font database has it read the font list
        // first, under the lock every other user of fonts takes; Qt allows
        // it from any thread once the application exists.
        QFontDatabase::families();
        // Which fonts stand in for the window's, and the font engines, are
        // not worked out here: that too is done under the font lock, so the
        // window would only wait for it instead of doing it itself, and the
        // panel fonts would come later.
        const PanelFonts* fonts = nullptr;
        {
          std::unique_lock lock(m_mutex);
          m_told.wait(lock, [this] { return m_said; });
          fonts = m_fonts;
        }
        if (fonts) fonts->ReadAll();
      }) {}

StartupReadAhead::~StartupReadAhead() { Finish(); }

void StartupReadAhead::Finish() {
  ThenRead(nullptr);
  m_thread.Join();
}

void StartupReadAhead::ThenRead(const PanelFonts* fonts) {
  {
    const std::lock_guard lock(m_mutex);
    if (m_said) return;
    m_said = true;
    m_fonts = fonts;
  }
  m_told.notify_one();
}

}  // namespace orx
