#pragma once
// The property pane of one tag: the page of its kind, as a model. A pane is
// modeless: every accepted edit goes straight to the tag through its setters
// (which repaint the canvas), and a refused one leaves the tag as it was so
// the field shows its previous value again.
//
// Every page has the tag's place ("x" and "y" in panel dots, checked with
// IsInPanel and taken with SetPanelPos); the line's page has its two end
// points instead. Data-bound kinds add one address block (the move tag two);
// the rest is each kind's own.
#include <memory>
#include <string>
#include <vector>

#include "dialogs/AddressBlockPart.h"
#include "dialogs/FormModel.h"
#include "dialogs/PaneContext.h"

namespace orx {

class CTag;

// The pane (dialog number) of each kind, and of the screen.
int PaneIdOf(int kind);

class TagPaneModel : public FormModel {
 public:
  TagPaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt);
  ~TagPaneModel() override;

  CTag& Tag() const { return m_tag; }
  const PaneContext& Context() const { return m_ctx; }
  int PaneId() const { return PaneIdOf(static_cast<int>(Kind())); }
  std::string Title() const override;
  std::vector<FormField> Fields() const override;

  // The address blocks of the page, in page order (none for a shape).
  const std::vector<std::unique_ptr<AddressBlockPart>>& AddressParts() const { return m_parts; }
  std::vector<AddressBlockPart*> AddressBlocks() const override {
    std::vector<AddressBlockPart*> out;
    for (const auto& p : m_parts) out.push_back(p.get());
    return out;
  }
  AddressBlockPart* AddressPart(const std::string& prefix) const;

 protected:
  int Kind() const;
  // The kind's own fields, after the position and the address blocks.
  virtual void AddKindFields(std::vector<FormField>& out) const = 0;
  virtual EditAnswer ApplyKindField(const FormField& field, const std::string& value) = 0;
  // The position fields; the line replaces them with its end points.
  virtual void AddPositionFields(std::vector<FormField>& out) const;
  virtual EditAnswer ApplyPosition(const FormField& field, const std::string& value);

  EditAnswer Apply(const FormField& field, const std::string& value) override;

  AddressBlockPart& AddAddressPart(std::string prefix, std::string group, CTagAddress& address,
                                   std::function<AddressBlockOptions()> options, AddressBlockHooks hooks = {});

  // A number typed into a field, or nothing (the field then shows its
  // previous value again).
  static std::optional<int> TypedNumber(const std::string& value);
  // The text as panel code-page bytes, or nothing with the refusal shown
  // when the code page cannot hold it.
  std::optional<std::string> PanelText(const std::string& utf8);
  std::string Utf8(const std::string& panel) const;

  CTag& m_tag;
  PaneContext m_ctx;

 private:
  std::vector<std::unique_ptr<AddressBlockPart>> m_parts;
};

// The page of the tag's kind.
std::unique_ptr<TagPaneModel> MakeTagPane(CTag& tag, const PaneContext& ctx, Prompt& prompt);

// The check box "Double" of the pages: size 1 unticked, 2 ticked.
FormField DoubleField(int size, const std::string& group = {});

}  // namespace orx
