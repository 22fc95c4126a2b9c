/*
 * Builds the form fields for the bar, trend and pie graph pages and writes edited values back into
 * the graph tag. Each constructor registers an address part with GraphRangeOptions, so the page
 * also shows a range block next to the fields listed here. AddKindFields lists the fields that
 * depend on the graph's kind, and ApplyKindField maps a field key back to the tag's setter. Typed
 * numbers are checked for parse, change and range before they are stored; choice and check values
 * are written straight away.
 */
#include "dialogs/GraphPaneModels.h"

#include "tags/CGraphTag.h"
#include "tags/CPieTag.h"

namespace orx {

// Only sign, minimum and maximum are switched on here; every other member of AddressBlockOptions
// keeps its default.
AddressBlockOptions GraphRangeOptions() {
  AddressBlockOptions o;
  o.sign = true;
  o.minimum = true;
  o.maximum = true;
  return o;
}

// ------------------------------------------------------------ bar and trend

GraphPaneModel::GraphPaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt) : TagPaneModel(tag, ctx, prompt) {
  // The function itself is handed over, not its result, so the part obtains the options by calling
  // it.
  AddAddressPart("address", "Address", Graph().Address(), GraphRangeOptions);
}

// The tag given to the constructor must really be a CGraphTag, because static_cast does not check
// the type.
CGraphTag& GraphPaneModel::Graph() const { return static_cast<CGraphTag&>(m_tag); }

void GraphPaneModel::AddKindFields(std::vector<FormField>& out) const {
  const CGraphTag& g = Graph();
  out.push_back(TextField("width", "Width:", std::to_string(g.Width()), 3));
  out.push_back(TextField("height", "Height:", std::to_string(g.Height()), 3));
  // A bar graph gets a direction choice whose value is the direction number as text. Any other
  // graph this model serves gets the sampling fields and the outline check instead.
  if (g.IsBar()) {
    out.push_back(ChoiceField("direction", "Direction", IndexChoices({"Upward", "Downward", "Leftward", "Rightward"}),
                              std::to_string(g.GetDirection())));
  } else {
    out.push_back(TextField("sampling_number", "Sampling Number:", std::to_string(g.SamplingNumber()), 3));
    out.push_back(TextField("sampling_time", "Sampling Time:", std::to_string(g.SamplingTime()), 5));
    // Kept as the record holds it: the panel takes any non-zero byte.
    out.push_back(CheckField("outline", "Outline", "0", "1", g.HasOutline() ? "1" : "0"));
  }
}

EditAnswer GraphPaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  CGraphTag& g = Graph();
  // Direction and outline come from choice and check fields with fixed values, so they skip number
  // parsing and the unchanged-value test.
  if (field.key == "direction") {
    g.SetDirection(std::stoi(value));
    return EditAnswer::Done();
  }
  if (field.key == "outline") {
    // Only "1" sets the outline, which matches the "0"/"1" strings given to the check field.
    g.SetOutline(value == "1");
    return EditAnswer::Done();
  }
  // Every key still left is numeric, so text that is not a number is refused before the key is
  // even looked at.
  const std::optional<int> n = TypedNumber(value);
  if (!n) return Refuse();
  int current = 0;
  // The member-function pointer lets the four numeric keys share one compare-then-set path below.
  bool (CGraphTag::*setter)(int) = nullptr;
  if (field.key == "width") {
    current = g.Width();
    setter = &CGraphTag::SetWidth;
  } else if (field.key == "height") {
    current = g.Height();
    setter = &CGraphTag::SetHeight;
  } else if (field.key == "sampling_number") {
    current = g.SamplingNumber();
    setter = &CGraphTag::SetSamplingNumber;
  } else if (field.key == "sampling_time") {
    current = g.SamplingTime();
    setter = &CGraphTag::SetSamplingTime;
  } else {
    return {EditStatus::kUnknownField, {}};
  }
  // Typing the current value, for example "40" for a width of 40, gives Same and never calls the
  // setter.
  if (*n == current) return EditAnswer::Same();
  // Out of range: the field shows the previous value again.
  if (!(g.*setter)(*n)) return Refuse();
  return EditAnswer::Done();
}

// ------------------------------------------------------------ pie

PiePaneModel::PiePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt) : TagPaneModel(tag, ctx, prompt) {
  AddAddressPart("address", "Address", Pie().Address(), GraphRangeOptions);
}

CPieTag& PiePaneModel::Pie() const { return static_cast<CPieTag&>(m_tag); }

// Pie fields: a typed radius, two angle lists stepped by kAngleStep, a pattern index and the
// reverse check.
void PiePaneModel::AddKindFields(std::vector<FormField>& out) const {
  const CPieTag& p = Pie();
  std::vector<FieldChoice> starts, ranges;
  // With a step s, starting angles run 0, s, 2s and so on below 360, while maximum angles run from
  // s up to 360 inclusive. So a full circle can be chosen as a range, but 360 is never offered as
  // a start, where it would equal 0.
  for (int a = 0; a < 360; a += CPieTag::kAngleStep) starts.push_back({std::to_string(a), std::to_string(a)});
  for (int a = CPieTag::kAngleStep; a <= 360; a += CPieTag::kAngleStep)
    ranges.push_back({std::to_string(a), std::to_string(a)});
  out.push_back(TextField("radius", "Radius:", std::to_string(p.Radius()), 2));
  out.push_back(ChoiceField("start_angle", "Starting Angle", std::move(starts), std::to_string(p.StartAngle())));
  out.push_back(ChoiceField("max_angle", "Maximum Angle", std::move(ranges), std::to_string(p.MaxAngle())));
  out.push_back(ChoiceField("pattern", "Pattern", IndexChoices({"Fill", "Needle"}), std::to_string(p.GetPattern())));
  out.push_back(CheckField("reverse", "Reverse", p.IsReversed()));
}

EditAnswer PiePaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  CPieTag& p = Pie();
  if (field.key == "radius") {
    const std::optional<int> n = TypedNumber(value);
    if (!n) return Refuse();
    // Only the radius is typed, so only it is parsed, compared with the current value and
    // range-checked by its setter.
    if (*n == p.Radius()) return EditAnswer::Same();
    if (!p.SetRadius(*n)) return Refuse();
  } else if (field.key == "start_angle") {
    // The angle, pattern and reverse fields return Done even when the chosen value equals the
    // current one.
    p.SetStartAngle(std::stoi(value));
  } else if (field.key == "max_angle") {
    p.SetMaxAngle(std::stoi(value));
  } else if (field.key == "pattern") {
    p.SetPattern(std::stoi(value));
  } else if (field.key == "reverse") {
    p.SetReverse(IsTrue(value));
  } else {
    return {EditStatus::kUnknownField, {}};
  }
  return EditAnswer::Done();
}

}  // namespace orx
