/*
 * Fixes the clipboard formats' MIME names, tag format first, and reports whether a widget
 * application object exists.
 */
#include "app/QtAppHost.h"

#include <QApplication>

#include "common/QtClipboardHost.h"
#include "editor/ClipboardHost.h"

namespace orx {

void QtAppHost::RegisterClipboardFormats() {
  // Cleared first, so a repeated call still leaves exactly two names.
  m_formats.clear();
  m_formats << QtClipboardHost::MimeType(kTagClipboardFormat) << QtClipboardHost::MimeType(kScreenClipboardFormat);
}

bool QtAppHost::InitComponentSystem() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace orx
