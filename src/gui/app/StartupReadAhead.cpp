#include "app/StartupReadAhead.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>

#include "tags/PanelFonts.h"

namespace orx {

StartupReadAhead::StartupReadAhead(const PanelFonts* fonts)
    : m_thread([fonts] {
        // Any question to the font database has it read the font list
        // first, under the lock every other user of fonts takes; Qt allows
        // it from any thread once the application exists.
        QFontDatabase::families();
        // Which installed font stands in for a family, and which follow it,
        // is kept for every thread; the window's font and the gauges'
        // are asked for here first.
        for (const QFont& font : {QGuiApplication::font(), QFont(QStringLiteral("Monospace"))}) {
          const QFontMetrics metrics(font);
          metrics.height();                                      // any script
          metrics.horizontalAdvance(QStringLiteral("Usage 0%"));  // Latin text
        }
        if (fonts) fonts->ReadAll();
      }) {}

StartupReadAhead::~StartupReadAhead() {
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace orx
