/*
 * Builds the property pages of the digit, text, message and clock tags on a shared font block.
 * Each page lists its fields in AddKindFields and takes an edit in ApplyKindField. Keys a page
 * does not own fall through to ApplyFontField, which answers kUnknownField for anything outside
 * the font block. The digit and message pages register their one address block in the constructor.
 * The text page overrides ApplyFontField so that ticking the small font can ask before clearing
 * text the small font cannot draw.
 */
#include "dialogs/TextLikePaneModels.h"

#include "base/Strings.h"
#include "tags/CClockTag.h"
#include "tags/CDigitTag.h"
#include "tags/CMessageTag.h"
#include "tags/CTextTag.h"

namespace orx {

namespace {
constexpr const char* kFontGroup = "Font";
constexpr const char* kAddressGroup = "Address";
}  // namespace

// ------------------------------------------------------------ text-like

TextLikePaneModel::TextLikePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt)
    : TagPaneModel(tag, ctx, prompt) {}

CTextLikeTag& TextLikePaneModel::TextLike() const { return static_cast<CTextLikeTag&>(m_tag); }

// smallFont is false only for the message page. Every font field is placed in the "Font" group.
void TextLikePaneModel::AddFontFields(std::vector<FormField>& out, bool smallFont) const {
  const CTextLikeTag& t = TextLike();
  out.push_back(DoubleField(t.Size(), kFontGroup));
  if (smallFont) {
    out.push_back(CheckField("small_font", "Small Font", t.SmallFont()));
    // CheckField takes no group, so the group is set on the element just pushed.
    out.back().group = kFontGroup;
  }
  out.push_back(CheckField("reverse", "Reverse", t.Reverse()));
  out.back().group = kFontGroup;
  out.push_back(CheckField("outline", "Outline", t.Outline()));
  out.back().group = kFontGroup;
}

EditAnswer TextLikePaneModel::ApplyFontField(const FormField& field, const std::string& value) {
  CTextLikeTag& t = TextLike();
  // Any value other than "2" gives size 1, so an unticked box ("" or "1") means single size.
  if (field.key == "size")
    t.SetSize(value == "2" ? 2 : 1);
  else if (field.key == "small_font")
    t.SetSmallFont(IsTrue(value));
  else if (field.key == "reverse")
    t.SetReverse(IsTrue(value));
  else if (field.key == "outline")
    t.SetOutline(IsTrue(value));
  else
    return {EditStatus::kUnknownField, {}};
  // Font edits answer Done even when the value is unchanged; there is no Same check here as there
  // is for the digit counts.
  return EditAnswer::Done();
}

// ------------------------------------------------------------ digit

DigitPaneModel::DigitPaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt)
    : TextLikePaneModel(tag, ctx, prompt) {
  CDigitTag& d = Digit();
  // The hooks pass the address block's size, format and sign choices on to the digit tag, so the
  // tag's own settings follow the block.
  AddressBlockHooks hooks;
  hooks.setDataSize = [&d](uint16_t size) { d.SetDataSize(size); };
  hooks.setFormat = [&d](uint16_t format) { d.SetDisplayFormat(format); };
  hooks.setSigned = [&d](bool on) { d.SetSigned(on); };
  // The options callback reads the tag each time it runs, so the limits and writability follow the
  // current Write Enable tick.
  AddAddressPart("address", kAddressGroup, d.Address(),
                 [&d] {
                   AddressBlockOptions o;
                   o.formats = true;
                   o.sign = true;
                   o.minimum = true;
                   o.maximum = true;
                   // The operator enters values only with write enable, and
                   // then the panel writes the address.
                   o.limitsEnabled = d.WriteEnable();
                   o.writable = d.WriteEnable();
                   return o;
                 },
                 std::move(hooks));
}

CDigitTag& DigitPaneModel::Digit() const { return static_cast<CDigitTag&>(m_tag); }

void DigitPaneModel::AddKindFields(std::vector<FormField>& out) const {
  const CDigitTag& d = Digit();
  // The address's data size and format decide the digit limits used below.
  const uint16_t size = d.Address().DataSize(), format = d.Address().Format();
  out.push_back(CheckField("write_enable", "Write Enable", d.WriteEnable()));
  FormField password = CheckField("use_password", "Use Password", d.UsePassword());
  // Use Password can only be edited while Write Enable is ticked.
  password.enabled = d.WriteEnable();
  out.push_back(std::move(password));
  out.push_back(CheckField("fill_leading_zeroes", "Fill Leading Zeroes", d.FillZero()));
  out.push_back(TextField("total_digits", "Total Digits:", std::to_string(d.TotalDigits()), 2));
  FormField fraction = TextField("fraction_digits", "Fraction Digits:", std::to_string(d.Fraction()), 1);
  // HEX and BCD have no decimal point.
  fraction.enabled = CDigitTag::MaxFraction(size, format) > 0;
  out.push_back(std::move(fraction));
  AddFontFields(out, true);
}

EditAnswer DigitPaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  CDigitTag& d = Digit();
  const uint16_t size = d.Address().DataSize(), format = d.Address().Format();
  if (field.key == "write_enable") {
    d.SetWriteEnable(IsTrue(value));
  } else if (field.key == "use_password") {
    d.SetUsePassword(IsTrue(value));
  } else if (field.key == "fill_leading_zeroes") {
    d.SetFillZero(IsTrue(value));
  } else if (field.key == "total_digits") {
    const std::optional<int> n = TypedNumber(value);
    // A value that is not a number, is below 1, or exceeds MaxTotalDigits for the current size and
    // format is refused. An unchanged count answers Same, and the tag is left untouched.
    if (!n || *n < 1 || *n > CDigitTag::MaxTotalDigits(size, format)) return Refuse();
    if (*n == d.TotalDigits()) return EditAnswer::Same();
    d.SetTotalDigits(*n);
  } else if (field.key == "fraction_digits") {
    const std::optional<int> n = TypedNumber(value);
    // Zero is allowed. Where MaxFraction is 0 (HEX, BCD), 0 is the only value accepted.
    if (!n || *n < 0 || *n > CDigitTag::MaxFraction(size, format)) return Refuse();
    if (*n == d.Fraction()) return EditAnswer::Same();
    d.SetFraction(*n);
  } else {
    // Any other key goes to the font block, which answers kUnknownField for keys it does not know.
    return ApplyFontField(field, value);
  }
  return EditAnswer::Done();
}

// ------------------------------------------------------------ text

TextPaneModel::TextPaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt)
    : TextLikePaneModel(tag, ctx, prompt) {}

CTextTag& TextPaneModel::Text() const { return static_cast<CTextTag&>(m_tag); }

void TextPaneModel::AddKindFields(std::vector<FormField>& out) const {
  // The tag holds panel code-page bytes, and the field shows them as UTF-8.
  out.push_back(TextField("text", "Text:", Utf8(Text().Text()), kMaxTextCharacters));
  AddFontFields(out, true);
}

EditAnswer TextPaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  // ApplyFontField is virtual, so non-text keys reach this class's override below, including its
  // small-font prompt.
  if (field.key != "text") return ApplyFontField(field, value);
  CTextTag& t = Text();
  const std::optional<std::string> bytes = PanelText(value);
  // Text the panel code page cannot hold is refused with the kTextNotInCodePage message.
  if (!bytes) return {EditStatus::kRefused, text::kTextNotInCodePage};
  // With the small font the field takes single-byte characters only.
  if (t.SmallFont() && !CTextTag::CanUseSmallFont(*bytes)) return Refuse();
  // The comparison is made on the converted bytes, so two UTF-8 spellings of the same panel text
  // count as unchanged.
  if (*bytes == t.Text()) return EditAnswer::Same();
  t.SetText(*bytes);
  return EditAnswer::Done();
}

EditAnswer TextPaneModel::ApplyFontField(const FormField& field, const std::string& value) {
  // Only ticking the small font takes the special path. Unticking it and every other key go to the
  // shared font handler.
  if (field.key != "small_font" || !IsTrue(value)) return TextLikePaneModel::ApplyFontField(field, value);
  CTextTag& t = Text();
  // This succeeds when the current text can already be drawn in the small font.
  if (t.TrySetSmallFont(true)) return EditAnswer::Done();
  // The text has characters the small font cannot draw: only clearing it
  // makes the small font possible.
  if (!Ask(text::kSmallFontClearsText)) return {EditStatus::kRefused, {}};
  t.ReplaceTextForSmallFont();
  return EditAnswer::Done();
}

// ------------------------------------------------------------ message

MessagePaneModel::MessagePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt)
    : TextLikePaneModel(tag, ctx, prompt) {
  // The message address is read-only for the panel and is limited to a word, with no format, sign
  // or limit options.
  auto& m = static_cast<CMessageTag&>(m_tag);
  // The panel reads the word and shows a message; it never writes it.
  AddAddressPart("address", kAddressGroup, m.Address(), [] {
    AddressBlockOptions o;
    o.sizes = AddressBlockOptions::kWordOnly;
    return o;
  });
}

void MessagePaneModel::AddKindFields(std::vector<FormField>& out) const {
  AddFontFields(out, false);
  // ApplyKindField sends every key to the font block, so this button's key answers kUnknownField
  // there; its action is not taken in this model.
  out.push_back(ButtonField(kMessageEditKey, "Message Edit"));
}

EditAnswer MessagePaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  return ApplyFontField(field, value);
}

// ------------------------------------------------------------ clock

ClockPaneModel::ClockPaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt)
    : TextLikePaneModel(tag, ctx, prompt) {}

void ClockPaneModel::AddKindFields(std::vector<FormField>& out) const {
  const auto& c = static_cast<const CClockTag&>(m_tag);
  std::vector<std::string> names;
  // The choices are indexed 0 to kFormatCount − 1, and the current value is the tag's format index
  // written as text.
  for (int i = 0; i < CClockTag::kFormatCount; ++i) names.emplace_back(CClockTag::FormatName(i));
  out.push_back(ChoiceField("display_format", "Display Format", IndexChoices(names),
                            std::to_string(c.DisplayFormat())));
  AddFontFields(out, true);
}

EditAnswer ClockPaneModel::ApplyKindField(const FormField& field, const std::string& value) {
  if (field.key != "display_format") return ApplyFontField(field, value);
  // The value is the chosen format's index as text and is parsed back with std::stoi. The answer
  // is Done even if the same format is chosen again.
  static_cast<CClockTag&>(m_tag).SetDisplayFormat(std::stoi(value));
  return EditAnswer::Done();
}

}  // namespace orx
