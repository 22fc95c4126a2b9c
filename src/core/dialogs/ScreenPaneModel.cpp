/*
 * Shows a screen's number, name, arrow-key links and background image as form fields, and writes
 * each accepted edit straight onto the CScreenData. Fields() reads the screen again on every call
 * and converts the stored name from the panel code page to UTF-8 when a code page is set. Apply()
 * checks the typed text and answers in one of three ways: it refuses, it reports the value as
 * unchanged (Same), or it changes the screen. Renumbering goes through the document, which can see
 * the other screens. m_imageChosen is set only by an edit of "background", and ImageSizeText
 * depends on it.
 */
#include "dialogs/ScreenPaneModel.h"

#include "base/CodePage.h"
#include "base/Strings.h"
#include "dialogs/ShapePaneModels.h"
#include "project/CImageCatalogue.h"
#include "project/COrbisDoc.h"
#include "tags/CScreenData.h"

namespace orx {

ScreenPaneModel::ScreenPaneModel(COrbisDoc& doc, CScreenData& screen, const PaneContext& ctx, Prompt& prompt)
    : FormModel(prompt), m_doc(doc), m_screen(screen), m_ctx(ctx) {}

std::vector<FormField> ScreenPaneModel::Fields() const {
  std::vector<FormField> out;
  // Without a code page, the name is shown as its stored bytes.
  const std::string name = m_ctx.codePage ? m_ctx.codePage->ToUtf8(m_screen.Name()) : m_screen.Name();
  out.push_back(TextField("number", "Number:", std::to_string(m_screen.Number()), 5));
  out.push_back(TextField("name", "Name:", name, static_cast<int>(kMaxNameBytes)));
  out.push_back(TextField("previous", "Prev(Left arrow):", std::to_string(m_screen.Previous()), 3));
  out.push_back(TextField("next", "Next(Right arrow):", std::to_string(m_screen.Next()), 3));
  // The word is kept as stored; any non-zero value shows the image.
  out.push_back(CheckField("use_background", "Background Image", "0", "1", m_screen.UseBackground() ? "1" : "0"));
  FormField image = ChoiceField("background", "Image", UserImageChoices(m_ctx), std::to_string(m_screen.BackgroundImage()));
  // The list is hidden while the check box is off; Fields() rebuilds it on each call, so a toggle
  // shows up on the next build.
  image.visible = m_screen.UseBackground();
  image.group = "Background Image";
  out.push_back(std::move(image));
  return out;
}

std::string ScreenPaneModel::ImageIdText() const {
  // A negative number means no image and gives an empty ID text.
  return m_screen.BackgroundImage() >= 0 ? std::to_string(m_screen.BackgroundImage()) : std::string();
}

std::string ScreenPaneModel::ImageSizeText() const {
  int w = 0, h = 0;
  // The size is looked up only after a picture is picked in this pane, with a catalogue present
  // and a non-negative number. A number missing from the user category also gives "( 0 x 0 )".
  if (m_imageChosen && m_ctx.images != nullptr && m_screen.BackgroundImage() >= 0) {
    if (const CatalogueImage* image =
            m_ctx.images->Find(kCategoryUser, static_cast<uint16_t>(m_screen.BackgroundImage()))) {
      w = image->picture.Width();
      h = image->picture.Height();
    }
  }
  return "( " + std::to_string(w) + " x " + std::to_string(h) + " )";
}

EditAnswer ScreenPaneModel::Apply(const FormField& field, const std::string& value) {
  if (field.key == "number") {
    const std::optional<long long> n = ParseTypedInteger(value);
    if (!n || *n < 0 || *n > kMaxScreenNumber) return Refuse();
    const auto number = static_cast<uint16_t>(*n);
    // A number retyped unchanged is answered Same before the existence check, because that check
    // would otherwise find this screen and refuse.
    if (number == m_screen.Number()) return EditAnswer::Same();
    if (m_doc.ScreenExists(number)) return Refuse(text::kSameScreenRegistered);
    // The document does the renumbering; if it fails, the screen keeps its number.
    if (!m_doc.RenumberScreen(&m_screen, number)) return Refuse();
    return EditAnswer::Done();
  }
  if (field.key == "name") {
    bool ok = true;
    // The text is converted before the length check, so the 23-byte limit counts code page bytes,
    // not UTF-8 bytes.
    const std::string name = m_ctx.codePage ? m_ctx.codePage->FromUtf8(value, &ok) : value;
    if (!ok) return Refuse(text::kTextNotInCodePage);
    if (name.empty() || name.size() > kMaxNameBytes) return Refuse();
    if (name == m_screen.Name()) return EditAnswer::Same();
    m_screen.SetName(name);
    return EditAnswer::Done();
  }
  if (field.key == "previous" || field.key == "next") {
    const bool next = field.key == "next";
    const std::optional<long long> n = ParseTypedInteger(value);
    if (!n || *n < 0 || *n > kMaxScreenNumber) return Refuse();
    // The typed number is compared only with the field being edited, so matching the other arrow's
    // screen is allowed.
    if (*n == (next ? m_screen.Next() : m_screen.Previous())) return EditAnswer::Same();
    if (next)
      m_screen.SetNext(static_cast<uint16_t>(*n));
    else
      m_screen.SetPrevious(static_cast<uint16_t>(*n));
    return EditAnswer::Done();
  }
  if (field.key == "use_background") {
    // Any value other than "1" clears the word.
    m_screen.SetUseBackground(value == "1" ? 1 : 0);
    return EditAnswer::Done();
  }
  if (field.key == "background") {
    m_screen.SetBackgroundImage(static_cast<int16_t>(std::stoi(value)));
    // From here on, ImageSizeText reports this picture's size.
    m_imageChosen = true;
    return EditAnswer::Done();
  }
  // A key this pane does not know is reported as unknown, not refused.
  return {EditStatus::kUnknownField, {}};
}

}  // namespace orx
