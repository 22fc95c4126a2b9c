/*
 * The base of the tag property pages, plus the factory that picks the page for a tag kind.
 * Fields() builds the position fields first, then each address part's fields in the order the
 * parts were added, then the kind's own fields. Apply() sends an edit through the same three
 * steps, matched by key. Address parts added with AddAddressPart are owned by the pane and share
 * its PaneContext. PanelText and Utf8 convert text between UTF-8 and the panel code page; each
 * leaves the text unchanged when no code page is set.
 */
#include "dialogs/TagPaneModel.h"

#include <climits>

#include "base/CodePage.h"
#include "base/Strings.h"
#include "dialogs/AnimationPaneModels.h"
#include "dialogs/BitImagePaneModel.h"
#include "dialogs/GraphPaneModels.h"
#include "dialogs/ShapePaneModels.h"
#include "dialogs/TextLikePaneModels.h"
#include "editor/CanvasHost.h"
#include "tags/CTag.h"

namespace orx {

// Each listed kind maps to a fixed pane id; any other kind gives -1.
int PaneIdOf(int kind) {
  switch (kind) {
    case kTagDigit: return 148;
    case kTagMessage: return 150;
    case kTagText: return 147;
    case kTagLamp: return 152;
    case kTagButton: return 153;
    case kTagPie: return 207;
    case kTagImage: return 154;
    case kTagBar: return 155;
    case kTagTrend: return 151;
    case kTagRotate: return 192;
    case kTagMove: return 195;
    case kTagRect: return 237;
    case kTagLine: return 238;
    case kTagCircle: return 239;
    case kTagClock: return 240;
    case kScreenPropertyPane: return 149;
    default: return -1;
  }
}

TagPaneModel::TagPaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt)
    : FormModel(prompt), m_tag(tag), m_ctx(ctx) {}

TagPaneModel::~TagPaneModel() = default;

int TagPaneModel::Kind() const { return static_cast<int>(m_tag.Kind()); }

std::string TagPaneModel::Title() const {
  // The array is indexed by tag kind, so its order must follow the kind numbers that
  // IsValidTagKind accepts. Any other kind is titled "Tag Property".
  static const char* const kNames[] = {"Digit",      "Message",     "Text",   "Lamp", "Button",
                                       "Pie Graph",  "Image",       "Bar Graph", "Trend Graph",
                                       "Rotate",     "Move",        "Rect",   "Line", "Circle", "Clock"};
  const int kind = Kind();
  return std::string(IsValidTagKind(kind) ? kNames[kind] : "Tag") + " Property";
}

std::vector<FormField> TagPaneModel::Fields() const {
  std::vector<FormField> out;
  AddPositionFields(out);
  for (const auto& part : m_parts) part->AddFields(out);
  AddKindFields(out);
  return out;
}

AddressBlockPart* TagPaneModel::AddressPart(const std::string& prefix) const {
  // The first part with that prefix is returned, or null when none has it.
  for (const auto& part : m_parts)
    if (part->Prefix() == prefix) return part.get();
  return nullptr;
}

AddressBlockPart& TagPaneModel::AddAddressPart(std::string prefix, std::string group, CTagAddress& address,
                                               std::function<AddressBlockOptions()> options,
                                               AddressBlockHooks hooks) {
  // Each part sits behind a unique_ptr, so the returned reference stays valid when the vector
  // grows as later parts are added.
  m_parts.push_back(std::make_unique<AddressBlockPart>(std::move(prefix), std::move(group), address, m_ctx,
                                                       std::move(options), std::move(hooks)));
  return *m_parts.back();
}

void TagPaneModel::AddPositionFields(std::vector<FormField>& out) const {
  out.push_back(TextField("x", "X:", std::to_string(m_tag.X()), 5));
  out.push_back(TextField("y", "Y:", std::to_string(m_tag.Y()), 5));
}

std::optional<int> TagPaneModel::TypedNumber(const std::string& value) {
  const std::optional<long long> n = ParseTypedInteger(value);
  // The accepted range is INT_MIN/4 to INT_MAX/4. With a 32-bit int, 600000000 is above 536870911
  // and gives nullopt, which callers refuse.
  if (!n || *n < INT_MIN / 4 || *n > INT_MAX / 4) return std::nullopt;
  return static_cast<int>(*n);
}

EditAnswer TagPaneModel::ApplyPosition(const FormField& field, const std::string& value) {
  const std::optional<int> n = TypedNumber(value);
  if (!n) return Refuse();
  const int x = field.key == "x" ? *n : m_tag.X();
  const int y = field.key == "y" ? *n : m_tag.Y();
  // A value typed unchanged is answered Same without the panel check.
  if (x == m_tag.X() && y == m_tag.Y()) return EditAnswer::Same();
  // A place the tag cannot take leaves it where it was.
  if (!m_tag.IsInPanel(x, y)) return Refuse();
  m_tag.SetPanelPos(x, y);
  return EditAnswer::Done();
}

EditAnswer TagPaneModel::Apply(const FormField& field, const std::string& value) {
  // All six position keys go to ApplyPosition, so a page with other position fields, such as the
  // line page, only needs to override it.
  if (field.key == "x" || field.key == "y" || field.key == "x1" || field.key == "y1" || field.key == "x2" ||
      field.key == "y2")
    return ApplyPosition(field, value);
  for (const auto& part : m_parts) {
    if (!part->Owns(field.key)) continue;
    EditAnswer answer = part->Apply(field, value);
    // A refusal from a part is raised again through this pane's Refuse with the part's message;
    // any other answer is passed on unchanged.
    if (answer.status == EditStatus::kRefused) return Refuse(answer.message);
    return answer;
  }
  // A key that is neither a position nor owned by a part goes to the kind's own handler.
  return ApplyKindField(field, value);
}

std::optional<std::string> TagPaneModel::PanelText(const std::string& utf8) {
  bool ok = true;
  std::string bytes = m_ctx.codePage ? m_ctx.codePage->FromUtf8(utf8, &ok) : utf8;
  if (!ok) {
    // Refuse is called for its effect here; its answer is dropped, and the caller sees nullopt.
    Refuse(text::kTextNotInCodePage);
    return std::nullopt;
  }
  return bytes;
}

std::string TagPaneModel::Utf8(const std::string& panel) const {
  return m_ctx.codePage ? m_ctx.codePage->ToUtf8(panel) : panel;
}

FormField DoubleField(int size, const std::string& group) {
  // The unchecked value is "1" and the checked value is "2", so a size of 2 shows the box as
  // checked.
  FormField f = CheckField("size", "Double", "1", "2", std::to_string(size));
  f.group = group;
  return f;
}

std::unique_ptr<TagPaneModel> MakeTagPane(CTag& tag, const PaneContext& ctx, Prompt& prompt) {
  switch (tag.Kind()) {
    case kTagDigit: return std::make_unique<DigitPaneModel>(tag, ctx, prompt);
    case kTagText: return std::make_unique<TextPaneModel>(tag, ctx, prompt);
    case kTagMessage: return std::make_unique<MessagePaneModel>(tag, ctx, prompt);
    case kTagClock: return std::make_unique<ClockPaneModel>(tag, ctx, prompt);
    case kTagLamp:
    // Lamp and button share a page, as do bar and trend.
    case kTagButton: return std::make_unique<BitImagePaneModel>(tag, ctx, prompt);
    case kTagImage: return std::make_unique<ImagePaneModel>(tag, ctx, prompt);
    case kTagBar:
    case kTagTrend: return std::make_unique<GraphPaneModel>(tag, ctx, prompt);
    case kTagPie: return std::make_unique<PiePaneModel>(tag, ctx, prompt);
    case kTagRotate: return std::make_unique<RotatePaneModel>(tag, ctx, prompt);
    case kTagMove: return std::make_unique<MovePaneModel>(tag, ctx, prompt);
    case kTagRect: return std::make_unique<RectPaneModel>(tag, ctx, prompt);
    case kTagLine: return std::make_unique<LinePaneModel>(tag, ctx, prompt);
    case kTagCircle: return std::make_unique<CirclePaneModel>(tag, ctx, prompt);
  }
  // A kind not in the switch, such as kScreenPropertyPane, gets no page.
  return nullptr;
}

}  // namespace orx
