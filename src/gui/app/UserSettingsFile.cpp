/*
 * Opens the editor's settings as an INI file in the folder UserSettingsDir names, or in Qt's place
 * for the organisation and application when it names none. FitIntoArea clamps a saved window
 * rectangle into a screen area.
 */
#include "app/UserSettingsFile.h"

#include <QSettings>
#include <algorithm>

#include "base/UserSettingsDir.h"

namespace orx {

QString UserSettingsFilePath() {
  const std::string dir = UserSettingsDir();
  if (dir.empty()) return {};
  return QString::fromStdString(dir) + QStringLiteral("/ORX-Editor.conf");
}

std::unique_ptr<QSettings> OpenUserSettings() {
  const QString path = UserSettingsFilePath();
  if (path.isEmpty()) return std::make_unique<QSettings>(kSettingsOrganization, kSettingsApplication);
  return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QRect FitIntoArea(const QRect& window, const QRect& area) {
  if (area.isEmpty()) return window;
  QRect fitted(window.topLeft(), QSize(std::clamp(window.width(), 1, area.width()),
                                       std::clamp(window.height(), 1, area.height())));
  // Width is already at most the area's, so the bounds stay in order: for an area 0..1919 and
  // width 800, left is at most 1120.
  fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1));
  fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
  return fitted;
}

}  // namespace orx
