/*
 * Implements the rotate and move tag pages on top of TagPaneModel. Each constructor registers its
 * address blocks, AddKindFields lists the tag's own fields, and ApplyKindField stores an edit in
 * the tag. The rotate page has one block whose maximum is keyed "max_rpm". The move page has one
 * block per axis, and each block's options callback reads its axis flag on every call, so
 * switching an axis off greys its block on the next Fields().
 */
#include "dialogs/AnimationPaneModels.h"

#include "dialogs/GraphPaneModels.h"
#include "tags/CMobileTag.h"
#include "tags/CMotorTag.h"

namespace orx {

// ------------------------------------------------------------ rotate

RotatePaneModel::RotatePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt) : TagPaneModel(tag, ctx, prompt) {
  // Only the maximum is shown; minimum, formats and sign stay at their AddressBlockOptions
  // defaults, which are off.
  AddAddressPart("address", "Address", Motor().Address(), [] {
    AddressBlockOptions o;
    // The speed runs from 0 (the minimum is always 0) to "Max RPM:".
    o.maximum = true;
    o.maxKey = "max_rpm";
    o.maxCaption = "Max RPM:";
    return o;
  });
}

CMotorTag& RotatePaneModel::Motor() const { return static_cast<CMotorTag&>(m_tag); }

void RotatePaneModel::AddKindFields(std::vector<FormField>& out) const {
  const CMotorTag& m = Motor();
  out.push_back(ChoiceField("direction", "Direction", IndexChoices({"Clockwise", "Counter-Clockwise"}),
                            std::to_string(m.DirectionCode())));
  out.push_back(DoubleField(m.Size()));
  out.push_back(CheckField("reverse", "Reverse", m.IsReverse()));
}

EditAnswer RotatePaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  CMotorTag& m = Motor();
  if (field.key == "direction")
    m.SetDirection(std::stoi(value));
  else if (field.key == "size")
    m.SetSize(value == "2" ? 2 : 1);
  else if (field.key == "reverse")
    m.SetReverse(IsTrue(value));
  else
    return {EditStatus::kUnknownField, {}};
  return EditAnswer::Done();
}

// ------------------------------------------------------------ move

MovePaneModel::MovePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt) : TagPaneModel(tag, ctx, prompt) {
  CMobileTag& m = Mobile();
  // The lambdas hold the tag by reference and read XAxis or YAxis again on each call, so each
  // block follows its axis check box.
  AddAddressPart("x_address", "X Axis", m.XAddress(), [&m] {
    AddressBlockOptions o = GraphRangeOptions();
    o.enabled = m.XAxis();
    return o;
  });
  AddAddressPart("y_address", "Y Axis", m.YAddress(), [&m] {
    AddressBlockOptions o = GraphRangeOptions();
    o.enabled = m.YAxis();
    return o;
  });
}

CMobileTag& MovePaneModel::Mobile() const { return static_cast<CMobileTag&>(m_tag); }

void MovePaneModel::AddKindFields(std::vector<FormField>& out) const {
  const CMobileTag& m = Mobile();
  out.push_back(CheckField("x_axis", "X Axis", m.XAxis()));
  FormField width = TextField("travel_width", "Width:", std::to_string(m.TravelWidth()), 3);
  // Width and height are greyed while their axis is off.
  width.enabled = m.XAxis();
  out.push_back(std::move(width));
  out.push_back(CheckField("y_axis", "Y Axis", m.YAxis()));
  FormField height = TextField("travel_height", "Height:", std::to_string(m.TravelHeight()), 3);
  height.enabled = m.YAxis();
  out.push_back(std::move(height));
  out.push_back(CheckField("outline", "Outline", m.HasOutline()));
  out.push_back(CheckField("reverse", "Reverse", m.IsReverse()));
}

EditAnswer MovePaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  CMobileTag& m = Mobile();
  if (field.key == "x_axis") {
    m.SetXAxis(IsTrue(value));
  } else if (field.key == "y_axis") {
    m.SetYAxis(IsTrue(value));
  } else if (field.key == "outline") {
    m.SetOutline(IsTrue(value));
  } else if (field.key == "reverse") {
    m.SetReverse(IsTrue(value));
  } else if (field.key == "travel_width" || field.key == "travel_height") {
    const bool width = field.key == "travel_width";
    const std::optional<int> n = TypedNumber(value);
    // A text that gives no number is refused with no message, so the view shows the old travel
    // again.
    if (!n) return Refuse();
    // Typing the current travel again answers unchanged before the setter's bounds check runs.
    if (*n == (width ? m.TravelWidth() : m.TravelHeight())) return EditAnswer::Same();
    // A travel that would take the tag past the panel is refused.
    if (!(width ? m.SetWidth(*n) : m.SetHeight(*n))) return Refuse();
  } else {
    return {EditStatus::kUnknownField, {}};
  }
  return EditAnswer::Done();
}

}  // namespace orx
