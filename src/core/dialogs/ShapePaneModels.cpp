/*
 * Supplies the fields of the rectangle, line, circle and image pages and applies their edits to
 * the tag. Each method casts m_tag to the one concrete class that MakeTagPane pairs with the page.
 * Choice and check fields are applied as they change. Typed sizes go through TypedNumber and then
 * the tag's own setter, and the edit is refused when the setter returns false. The line page
 * replaces the x and y fields with its two end points. All three shapes share the keys "line_kind"
 * and "thickness".
 */
#include "dialogs/ShapePaneModels.h"

#include "project/CImageCatalogue.h"
#include "tags/CBitmapTag.h"
#include "tags/CCircleTag.h"
#include "tags/CLineTag.h"
#include "tags/CRectTag.h"
#include "tags/ShapeStyle.h"

namespace orx {

std::vector<FieldChoice> LineKindChoices() { return IndexChoices({"Solid", "Dotted", "Dashed"}); }

std::vector<FieldChoice> ThicknessChoices() {
  std::vector<FieldChoice> out;
  // There is one choice per thickness from kMinThickness to kMaxThickness inclusive, and each
  // choice's value and label are both the number.
  for (int t = kMinThickness; t <= kMaxThickness; ++t) out.push_back({std::to_string(t), std::to_string(t)});
  return out;
}

namespace {

// The keys made here are the ones each ApplyKindField below looks for.
void AddStyleFields(std::vector<FormField>& out, uint16_t lineKind, uint16_t thickness) {
  out.push_back(ChoiceField("line_kind", "Line Kind", LineKindChoices(), std::to_string(lineKind)));
  out.push_back(ChoiceField("thickness", "Thickness", ThicknessChoices(), std::to_string(thickness)));
}

}  // namespace

// ------------------------------------------------------------ rect

void RectPaneModel::AddKindFields(std::vector<FormField>& out) const {
  // The cast is valid because MakeTagPane builds this page only for kTagRect.
  const auto& r = static_cast<const CRectTag&>(m_tag);
  out.push_back(TextField("width", "Width:", std::to_string(r.Width()), 3));
  out.push_back(TextField("height", "Height:", std::to_string(r.Height()), 3));
  AddStyleFields(out, r.LineKind(), r.Thickness());
  out.push_back(CheckField("fill", "Fill", r.IsFilled()));
}

EditAnswer RectPaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  auto& r = static_cast<CRectTag&>(m_tag);
  if (field.key == "line_kind") {
    r.SetLineKind(std::stoi(value));
  } else if (field.key == "thickness") {
    r.SetThickness(std::stoi(value));
  } else if (field.key == "fill") {
    r.SetFill(IsTrue(value));
  } else if (field.key == "width" || field.key == "height") {
    const bool width = field.key == "width";
    const std::optional<int> n = TypedNumber(value);
    if (!n) return Refuse();
    // An unchanged size is answered Same before the setter is asked.
    if (*n == (width ? r.Width() : r.Height())) return EditAnswer::Same();
    // The setter decides which sizes the rectangle takes; on false, the edit is refused and the
    // old value shows.
    if (!(width ? r.SetWidth(*n) : r.SetHeight(*n))) return Refuse();
  } else {
    return {EditStatus::kUnknownField, {}};
  }
  return EditAnswer::Done();
}

// ------------------------------------------------------------ line

void LinePaneModel::AddPositionFields(std::vector<FormField>& out) const {
  const auto& l = static_cast<const CLineTag&>(m_tag);
  out.push_back(TextField("x1", "X1:", std::to_string(l.X1()), 5));
  out.push_back(TextField("y1", "Y1:", std::to_string(l.Y1()), 5));
  out.push_back(TextField("x2", "X2:", std::to_string(l.X2()), 5));
  out.push_back(TextField("y2", "Y2:", std::to_string(l.Y2()), 5));
}

EditAnswer LinePaneModel::ApplyPosition(const FormField& field, const std::string& value) {
  auto& l = static_cast<CLineTag&>(m_tag);
  const std::optional<int> n = TypedNumber(value);
  if (!n) return Refuse();
  // The edit starts from the current points, and the typed value replaces a single coordinate.
  int x1 = l.X1(), y1 = l.Y1(), x2 = l.X2(), y2 = l.Y2();
  if (field.key == "x1") x1 = *n;
  else if (field.key == "y1") y1 = *n;
  else if (field.key == "x2") x2 = *n;
  else if (field.key == "y2") y2 = *n;
  else return {EditStatus::kUnknownField, {}};
  // Retyping a coordinate unchanged is answered Same, so nothing is checked or set.
  if (x1 == l.X1() && y1 == l.Y1() && x2 == l.X2() && y2 == l.Y2()) return EditAnswer::Same();
  // Each end point must lie on the panel.
  if (!l.IsInPanel(x1, y1) || !l.IsInPanel(x2, y2) || !l.SetPoints(x1, y1, x2, y2)) return Refuse();
  return EditAnswer::Done();
}

void LinePaneModel::AddKindFields(std::vector<FormField>& out) const {
  const auto& l = static_cast<const CLineTag&>(m_tag);
  AddStyleFields(out, l.LineKind(), l.Thickness());
}

EditAnswer LinePaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  auto& l = static_cast<CLineTag&>(m_tag);
  if (field.key == "line_kind")
    l.SetLineKind(std::stoi(value));
  else if (field.key == "thickness")
    l.SetThickness(std::stoi(value));
  else
    return {EditStatus::kUnknownField, {}};
  return EditAnswer::Done();
}

// ------------------------------------------------------------ circle

void CirclePaneModel::AddKindFields(std::vector<FormField>& out) const {
  const auto& c = static_cast<const CCircleTag&>(m_tag);
  out.push_back(TextField("radius", "Radius:", std::to_string(c.Radius()), 2));
  AddStyleFields(out, c.LineKind(), c.Thickness());
  out.push_back(CheckField("fill", "Fill", c.IsFilled()));
}

EditAnswer CirclePaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  auto& c = static_cast<CCircleTag&>(m_tag);
  if (field.key == "line_kind") {
    c.SetLineKind(std::stoi(value));
  } else if (field.key == "thickness") {
    c.SetThickness(std::stoi(value));
  } else if (field.key == "fill") {
    c.SetFill(IsTrue(value));
  } else if (field.key == "radius") {
    const std::optional<int> n = TypedNumber(value);
    if (!n) return Refuse();
    // An unchanged radius is answered Same before SetRadius is asked.
    if (*n == c.Radius()) return EditAnswer::Same();
    // SetRadius decides which radii the circle takes; on false, the edit is refused.
    if (!c.SetRadius(*n)) return Refuse();
  } else {
    return {EditStatus::kUnknownField, {}};
  }
  return EditAnswer::Done();
}

// ------------------------------------------------------------ image

std::vector<FieldChoice> UserImageChoices(const PaneContext& ctx) {
  std::vector<FieldChoice> out;
  // Without a catalogue, the list is empty.
  if (ctx.images == nullptr) return out;
  for (const CatalogueImage* image : ctx.images->Images(kCategoryUser))
    out.push_back({std::to_string(image->id), std::to_string(image->id)});
  return out;
}

void ImagePaneModel::AddKindFields(std::vector<FormField>& out) const {
  const auto& b = static_cast<const CBitmapTag&>(m_tag);
  out.push_back(ChoiceField("image", "Image", UserImageChoices(m_ctx), std::to_string(b.ImageNumber())));
  // The "size" check field comes from DoubleField, whose checked value is "2".
  out.push_back(DoubleField(b.Size()));
  out.push_back(CheckField("reverse", "Reverse", b.IsReversed()));
}

EditAnswer ImagePaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  auto& b = static_cast<CBitmapTag&>(m_tag);
  if (field.key == "image")
    b.SetImage(std::stoi(value));
  else if (field.key == "size")
    b.SetSize(value == "2" ? 2 : 1);
  else if (field.key == "reverse")
    b.SetReverse(IsTrue(value));
  else
    return {EditStatus::kUnknownField, {}};
  return EditAnswer::Done();
}

}  // namespace orx
