#include "app/StartupReadAhead.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>

#include "tags/PanelFonts.h"

namespace orx {

StartupReadAhead::StartupReadAhead()
    : m_thread([this] {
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
