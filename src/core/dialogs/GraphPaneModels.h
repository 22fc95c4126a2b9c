#pragma once
// The pages of the three graphs: an address whose minimum and maximum are the
// graph's range (word or long, signed or not), and the graph's own size and
// look. The bar and the trend graph share one page model as they share one
// tag class; the kind decides which fields it shows.
#include "dialogs/TagPaneModel.h"

namespace orx {

class CGraphTag;
class CPieTag;

// Word or long, sign, minimum and maximum: the range a graph spans.
AddressBlockOptions GraphRangeOptions();

class GraphPaneModel : public TagPaneModel {
 public:
  GraphPaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt);

 protected:
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;

 private:
  CGraphTag& Graph() const;
};

class PiePaneModel : public TagPaneModel {
 public:
  PiePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt);

 protected:
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;

 private:
  CPieTag& Pie() const;
};

}  // namespace orx
