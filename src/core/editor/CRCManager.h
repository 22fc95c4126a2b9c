#pragma once
// The editor's colour scheme: the six colours of APP.INI section "Color",
// the fixed handle colours, and the colours the tags draw with derived from
// them. The pens, brushes and cursors made from these colours belong to the
// GUI, which rebuilds them whenever Generation() changes.
#include <cstdint>
#include <string_view>

#include "app/AppSettings.h"
#include "tags/Painter.h"
#include "tags/TagEnvironment.h"

namespace orx {

class IniProfile;

enum class EditorColor { kGrid, kBack, kFill, kSelect, kOutline, kFocus };

class CRCManager {
 public:
  static constexpr Color kHandleOutline = MakeColor(0, 0, 0);
  static constexpr Color kHandleFill = MakeColor(255, 255, 255);

  CRCManager() = default;
  explicit CRCManager(const ColorSettings& colors) : m_colors(colors) {}

  // The six colours from section "Color", defaults for missing keys.
  void ReadColors(const IniProfile& appIni);
  // Writes all six as unsigned decimal text. False when the file cannot be
  // written.
  bool WriteColors(const IniProfile& appIni) const;

  Color GetColor(EditorColor which) const;
  // Changing a colour bumps the generation so cached drawing objects made
  // from the old colour are rebuilt.
  void SetColor(EditorColor which, Color color);
  const ColorSettings& Colors() const { return m_colors; }
  void SetColors(const ColorSettings& colors);
  unsigned Generation() const { return m_generation; }

  // The key of a colour in section "Color".
  static std::string_view KeyOf(EditorColor which);

  // The colours tags draw with, as the scheme says.
  TagColors ToTagColors() const;
  void ApplyTo(TagColors& colors) const { colors = ToTagColors(); }

 private:
  ColorSettings m_colors;
  unsigned m_generation = 0;
};

}  // namespace orx
