/*
 * Holds the shared field plumbing: helpers that trim and parse typed text and build FormField
 * values, and the FormModel base logic. Set checks an edit against the current field list before
 * it hands it to the derived Apply. Field looks keys up through Fields(), so each lookup rebuilds
 * the list and sees the page as it stands after earlier edits.
 */
#include "dialogs/FormModel.h"

#include <charconv>

#include "base/Observers.h"

namespace orx {

// Only space, tab, CR and LF count as blanks; an all-blank text gives an empty string.
std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t first = 0;
  size_t last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::optional<long long> ParseTypedInteger(std::string_view text) {
  const std::string t = Trimmed(text);
  const char* first = t.data();
  const char* last = first + t.size();
  // The plus sign is skipped by hand because from_chars takes only a minus; an empty text or "+"
  // alone gives nothing.
  if (first != last && *first == '+') ++first;
  if (first == last) return std::nullopt;
  long long value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  // Trailing characters ("12a") and values out of range both give nothing, while "  +42 " gives
  // 42.
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

bool IsTrue(const std::string& value) { return value == "true" || value == "1"; }

std::optional<FormField> FormModel::Field(std::string_view key) const {
  for (FormField& f : Fields())
    if (f.key == key) return std::move(f);
  return std::nullopt;
}

EditAnswer FormModel::Set(std::string_view key, const std::string& value) {
  const std::optional<FormField> field = Field(key);
  if (!field) return {EditStatus::kUnknownField, {}};
  // Checks run in order: existence, then enabled and shown. Buttons are refused because only Press
  // handles them, and text goes to Apply without trimming.
  if (!field->enabled || !field->visible) return {EditStatus::kDisabled, {}};
  if (field->kind == FieldKind::kButton) return {EditStatus::kBadValue, {}};
  if (field->kind == FieldKind::kText) return Apply(*field, value);

  // A check box also takes the words a user would use for its two states.
  std::string token = Trimmed(value);
  // The words map only when there are exactly two choices; "yes" on a "Double" box with the values
  // "1" and "2" becomes "2".
  if (field->kind == FieldKind::kCheck && field->choices.size() == 2) {
    if (token == "true" || token == "on" || token == "yes") token = field->choices[1].value;
    if (token == "false" || token == "off" || token == "no") token = field->choices[0].value;
  }
  for (const FieldChoice& c : field->choices) {
    if (c.value != token) continue;
    if (!c.enabled) return {EditStatus::kDisabled, {}};
    // The trimmed token is compared with the current value, and choosing the chosen value again
    // skips Apply.
    if (token == field->value) return EditAnswer::Same();
    return Apply(*field, token);
  }
  return {EditStatus::kBadValue, {}};
}

EditAnswer FormModel::Press(std::string_view, const std::vector<std::string>&) {
  return {EditStatus::kUnknownField, {}};
}

EditAnswer FormModel::Refuse(const std::string& message) {
  // With no message the refusal is silent; the view reads the field again and shows its old value.
  if (!message.empty()) m_prompt->ShowMessage(message);
  return {EditStatus::kRefused, message};
}

bool FormModel::Ask(const std::string& question) { return m_prompt->AskYesNo(question); }

FormField TextField(std::string key, std::string caption, std::string value, int maxLength) {
  FormField f;
  f.key = std::move(key);
  f.caption = std::move(caption);
  f.kind = FieldKind::kText;
  f.value = std::move(value);
  f.maxLength = maxLength;
  return f;
}

FormField CheckField(std::string key, std::string caption, bool on) {
  return CheckField(std::move(key), std::move(caption), "false", "true", on ? "true" : "false");
}

FormField CheckField(std::string key, std::string caption, std::string offValue, std::string onValue,
                     std::string value) {
  FormField f;
  f.key = std::move(key);
  f.caption = std::move(caption);
  f.kind = FieldKind::kCheck;
  f.choices = {{std::move(offValue), "off"}, {std::move(onValue), "on"}};
  f.value = std::move(value);
  return f;
}

FormField ChoiceField(std::string key, std::string caption, std::vector<FieldChoice> choices, std::string value) {
  FormField f;
  f.key = std::move(key);
  f.caption = std::move(caption);
  f.kind = FieldKind::kChoice;
  f.choices = std::move(choices);
  f.value = std::move(value);
  return f;
}

FormField ButtonField(std::string key, std::string caption) {
  FormField f;
  f.key = std::move(key);
  f.caption = std::move(caption);
  f.kind = FieldKind::kButton;
  return f;
}

std::vector<FieldChoice> IndexChoices(const std::vector<std::string>& labels, int first) {
  std::vector<FieldChoice> out;
  out.reserve(labels.size());
  for (size_t i = 0; i < labels.size(); ++i)
    out.push_back({std::to_string(first + static_cast<int>(i)), labels[i]});
  return out;
}

}  // namespace orx
