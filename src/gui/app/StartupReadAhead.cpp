#include "app/StartupReadAhead.h"

#include <QFontDatabase>
#include <QStringList>

#include "tags/PanelFonts.h"

namespace orx {

StartupReadAhead::StartupReadAhead(const PanelFonts* fonts)
    : m_thread([fonts] {
        // Any question to the font database has it read the font list
        // first, under the lock every other user of fonts takes; Qt allows
        // it from any thread once the application exists.
        QFontDatabase::families();
        if (fonts) fonts->ReadAll();
      }) {}

StartupReadAhead::~StartupReadAhead() {
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace orx
