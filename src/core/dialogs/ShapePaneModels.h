#pragma once
// The pages of the static shapes: rectangle, line and circle (line kind,
// thickness and, for the closed shapes, fill) and the user image (which
// picture, "Double", "Reverse"). None is bound to PLC data.
#include "dialogs/TagPaneModel.h"

namespace orx {

// The line kinds and thicknesses the pages offer.
std::vector<FieldChoice> LineKindChoices();
std::vector<FieldChoice> ThicknessChoices();

class RectPaneModel : public TagPaneModel {
 public:
  RectPaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt) : TagPaneModel(tag, ctx, prompt) {}

 protected:
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;
};

class LinePaneModel : public TagPaneModel {
 public:
  LinePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt) : TagPaneModel(tag, ctx, prompt) {}

 protected:
  // The two end points in place of x and y.
  void AddPositionFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyPosition(const FormField& field, const std::string& value) override;
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;
};

class CirclePaneModel : public TagPaneModel {
 public:
  CirclePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt) : TagPaneModel(tag, ctx, prompt) {}

 protected:
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;
};

class ImagePaneModel : public TagPaneModel {
 public:
  ImagePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt) : TagPaneModel(tag, ctx, prompt) {}

 protected:
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;
};

// Every user picture of the image catalogue, by number, for the image lists.
std::vector<FieldChoice> UserImageChoices(const PaneContext& ctx);

}  // namespace orx
