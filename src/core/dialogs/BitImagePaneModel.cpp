/*
 * Serves the lamp and the button with one page class. Both share a bit-only address block, the
 * shape, the on value and the size; the button's action and password fields are listed and
 * accepted only when the tag's kind is kTagButton. The constructor installs a selectChannel hook,
 * so a channel change goes to the tag's own SelectChannel instead of the block's default.
 */
#include "dialogs/BitImagePaneModel.h"

#include "tags/CButtonTag.h"
#include "tags/CLampTag.h"

namespace orx {

BitImagePaneModel::BitImagePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt)
    : TagPaneModel(tag, ctx, prompt) {
  CBitImageTag& t = BitImage();
  const bool button = IsButton();
  AddressBlockHooks hooks;
  // Panel memory gets the bit address "00", a PLC channel its default bit.
  hooks.selectChannel = [&t, this](uint16_t channel, uint16_t station) {
    t.SelectChannel(channel, station, m_ctx.drivers);
  };
  AddAddressPart("address", "Address", t.Address(),
                 [button] {
                   AddressBlockOptions o;
                   o.sizes = AddressBlockOptions::kBitOnly;
                   // A button's touch writes the bit; a lamp only reads it.
                   o.writable = button;
                   return o;
                 },
                 std::move(hooks));
}

CBitImageTag& BitImagePaneModel::BitImage() const { return static_cast<CBitImageTag&>(m_tag); }
bool BitImagePaneModel::IsButton() const { return m_tag.Kind() == kTagButton; }

void BitImagePaneModel::AddKindFields(std::vector<FormField>& out) const {
  const CBitImageTag& t = BitImage();
  const int shape = t.CurrentShape();
  // Pictures that are none of the two pairs (a stored file may hold any)
  // leave both shapes unchosen.
  out.push_back(ChoiceField("shape", "Shape", IndexChoices({"Circle", "Rect"}), shape < 0 ? "" : std::to_string(shape)));
  out.push_back(ChoiceField("on_value", "On Value", {{"0", "0"}, {"1", "1"}}, std::to_string(t.OnValue())));
  out.push_back(DoubleField(t.Size()));
  if (IsButton()) {
    const auto& b = static_cast<const CButtonTag&>(t);
    out.push_back(ChoiceField("action", "Action", IndexChoices({"Off", "On", "Toggle", "Momentary On"}),
                              std::to_string(b.ActionCode())));
    out.push_back(CheckField("use_password", "Use Password", b.UsePassword()));
  }
}

EditAnswer BitImagePaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  CBitImageTag& t = BitImage();
  if (field.key == "shape") {
    t.SetShape(std::stoi(value));
  } else if (field.key == "on_value") {
    t.SetOnValue(std::stoi(value));
  } else if (field.key == "size") {
    t.SetSize(value == "2" ? 2 : 1);
  } else if (field.key == "action" && IsButton()) {
    static_cast<CButtonTag&>(t).SetAction(std::stoi(value));
  } else if (field.key == "use_password" && IsButton()) {
    static_cast<CButtonTag&>(t).SetUsePassword(IsTrue(value));
  } else {
    return {EditStatus::kUnknownField, {}};
  }
  return EditAnswer::Done();
}

}  // namespace orx
