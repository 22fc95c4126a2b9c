/*
 * Keeps the editor's six colours, reads them from and writes them to the "Color" section of the
 * application ini file, and gives tags their drawing colours. Slot maps each EditorColor to its
 * field in a ColorSettings, so one loop over kAll serves reading, writing and bulk setting. A
 * colour that actually changes increments m_generation; setting a colour to its present value
 * changes nothing.
 */
#include "editor/CRCManager.h"

#include <array>
#include <string>

#include "base/IniProfile.h"

namespace orx {

namespace {

// The order here is the order in which keys are read and written.
constexpr std::array<EditorColor, 6> kAll = {EditorColor::kGrid,   EditorColor::kBack,    EditorColor::kFill,
                                             EditorColor::kSelect, EditorColor::kOutline, EditorColor::kFocus};

// Works on a const or a mutable scheme alike.
template <typename Settings>
auto Slot(Settings& c, EditorColor which) -> decltype(&c.grid) {
  switch (which) {
    case EditorColor::kGrid: return &c.grid;
    case EditorColor::kBack: return &c.back;
    case EditorColor::kFill: return &c.fill;
    case EditorColor::kSelect: return &c.select;
    case EditorColor::kOutline: return &c.outline;
    case EditorColor::kFocus: return &c.focus;
  }
  // This is reached only for a value outside the enumerators, and it falls back to the grid slot.
  return &c.grid;
}

}  // namespace

std::string_view CRCManager::KeyOf(EditorColor which) {
  switch (which) {
    case EditorColor::kGrid: return "Grid";
    case EditorColor::kBack: return "Back";
    case EditorColor::kFill: return "Fill";
    case EditorColor::kSelect: return "Select";
    case EditorColor::kOutline: return "Outline";
    case EditorColor::kFocus: return "Focus";
  }
  return "Grid";
}

void CRCManager::ReadColors(const IniProfile& appIni) {
  const ColorSettings defaults;
  ColorSettings read;
  for (EditorColor which : kAll) {
    // A missing key takes the value of a default-constructed ColorSettings.
    const uint32_t def = *Slot(defaults, which);
    // Only red, green and blue are meaningful; stray high bits from a
    // hand-edited file would otherwise reach the toolkit's colour.
    *Slot(read, which) =
        static_cast<uint32_t>(appIni.GetInt("Color", KeyOf(which), static_cast<int>(def))) & 0xFFFFFFu;
  }
  // Going through SetColors means only the colours that differ raise the generation.
  SetColors(read);
}

bool CRCManager::WriteColors(const IniProfile& appIni) const {
  bool ok = true;
  for (EditorColor which : kAll)
    ok = appIni.WriteString("Color", KeyOf(which), std::to_string(static_cast<unsigned long>(*Slot(m_colors, which)))) &&
         ok;
  return ok;
}

Color CRCManager::GetColor(EditorColor which) const {
  return *Slot(m_colors, which);
}

void CRCManager::SetColor(EditorColor which, Color color) {
  uint32_t* slot = Slot(m_colors, which);
  // An equal colour returns early, so m_generation counts only real changes.
  if (*slot == color) return;
  *slot = color;
  ++m_generation;
}

void CRCManager::SetColors(const ColorSettings& colors) {
  for (EditorColor which : kAll) SetColor(which, *Slot(colors, which));
}

TagColors CRCManager::ToTagColors() const {
  TagColors t;
  t.dot = m_colors.fill;
  t.back = m_colors.back;
  t.frame = m_colors.outline;
  t.select = m_colors.select;
  // The handle colours are fixed constants, not part of the scheme.
  t.handleOutline = kHandleOutline;
  t.handleFill = kHandleFill;
  return t;
}

}  // namespace orx
