#pragma once
// "Parameter": the panel's start-up parameters in the project's settings
// (initial screen, language, backlight, screen saver, latch range) and the
// two screen-number address items. Works on copies; OK checks the latch
// range and writes the fields back, each enabled address item encoded
// through its channel's driver.
//
// Keys as `orx-cli info` prints the settings: "initial_screen", "language",
// "backlight", "backlight_wait", "screen_saver", "screen_saver_wait",
// "screen_saver_screen", "latch.enabled", "latch.start", "latch.end",
// "online_screen_change.enabled" / ".channel" / ".station" / ".text", and
// the same for "current_screen_output".
#include <string>
#include <vector>

#include "dialogs/AddressBlockPart.h"
#include "dialogs/FormModel.h"
#include "dialogs/PaneContext.h"
#include "project/ProjectSettings.h"
#include "tags/CTagAddress.h"

namespace orx {

class LanguageList;

// The Parameter and Block Communication dialogs need a PLC: a channel whose
// driver is in mode 3.
bool HasPlcChannel(const DriverSlots& drivers);

class ParameterModel : public FormModel {
 public:
  ParameterModel(ProjectSettings& settings, const LanguageList& languages, const PaneContext& ctx, Prompt& prompt);
  std::string Title() const override { return "Parameter"; }
  std::vector<FormField> Fields() const override;
  bool IsDialog() const override { return true; }
  EditAnswer Ok() override;
  std::vector<AddressBlockPart*> AddressBlocks() const override;

  AddressBlockPart* Part(std::string_view prefix);

 protected:
  EditAnswer Apply(const FormField& field, const std::string& value) override;

 private:
  struct Item {
    bool enabled = false;
    CTagAddress address;
  };
  void LoadItem(const AddressItem& stored, Item& item);

  ProjectSettings& m_settings;
  const LanguageList& m_languages;
  PaneContext m_ctx;
  int m_initialScreen = 0;
  int m_language = 0;
  bool m_backlight = false;
  int m_backlightWait = 0;
  bool m_saver = false;
  int m_saverWait = 0;
  int m_saverScreen = 0;
  bool m_latch = false;
  int m_latchStart = 0;
  int m_latchEnd = 0;
  Item m_online, m_output;
  AddressBlockPart m_onlinePart, m_outputPart;
};

}  // namespace orx
