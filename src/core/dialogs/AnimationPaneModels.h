#pragma once
// The pages of the two animation tags. The rotate tag's address gives the
// speed, its maximum the speed at full scale ("Max RPM:"); the move tag has
// an address per axis, each with the range it maps onto the travel, and an
// axis that is off leaves its address and travel alone.
#include "dialogs/TagPaneModel.h"

namespace orx {

class CMotorTag;
class CMobileTag;

class RotatePaneModel : public TagPaneModel {
 public:
  RotatePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt);

 protected:
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;

 private:
  CMotorTag& Motor() const;
};

class MovePaneModel : public TagPaneModel {
 public:
  MovePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt);

 protected:
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;

 private:
  CMobileTag& Mobile() const;
};

}  // namespace orx
