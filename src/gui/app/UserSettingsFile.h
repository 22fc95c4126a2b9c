#pragma once
// The editor's own Qt settings (the recent-file list, the window geometry):
// one INI-format file, ORX-Editor.conf, in the same user folder as the
// user's APP.INI, under the organisation "ORX-Editor".
#include <QRect>
#include <QString>
#include <memory>

class QSettings;

namespace orx {

inline constexpr char kSettingsOrganization[] = "ORX-Editor";
inline constexpr char kSettingsApplication[] = "ORX-Editor";

// The file's path; empty when the environment names no user folder (the
// settings then go where Qt keeps the organisation's settings).
QString UserSettingsFilePath();
std::unique_ptr<QSettings> OpenUserSettings();

// `window` moved and, when it is larger, shrunk so that it lies inside
// `area` (a window never opens larger than the screen or off it). An empty
// area leaves the window as it is.
QRect FitIntoArea(const QRect& window, const QRect& area);

}  // namespace orx
