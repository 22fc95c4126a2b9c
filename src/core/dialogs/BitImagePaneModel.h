#pragma once
// The pages of the lamp and the button: a bit address, the "Shape" (a pair
// of reserved pictures), the "On Value" and "Double"; the button adds its
// action and "Use Password".
#include "dialogs/TagPaneModel.h"

namespace orx {

class CBitImageTag;

class BitImagePaneModel : public TagPaneModel {
 public:
  BitImagePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt);

 protected:
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;

 private:
  CBitImageTag& BitImage() const;
  bool IsButton() const;
};

}  // namespace orx
