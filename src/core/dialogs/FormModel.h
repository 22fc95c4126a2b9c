#pragma once
// The rules of a pane or a dialog, without the window. A model loads from the
// document, lists its fields as they stand (caption, value, choices, enabled,
// shown), takes one edit at a time as the text a user typed or the choice a
// user made, and answers with what happened. Messages and questions go
// through the Prompt it was given, so the Qt view shows message boxes, a
// script prints them and a test records them.
//
// Field keys are the names `orx-cli info` prints for the same property
// ("total_digits", "address.format"), so a script can name any field it sees
// in the project's JSON. A choice is given by the value `info` prints for it
// ("2", "true", "315"); its label is what the page shows ("Double", "315").
//
// A view binds one widget per field: a line edit for kText (committed when
// the field is left or Enter is pressed), a check box for kCheck (two
// choices, off then on), a list for kChoice, a push button for kButton. After
// every answer it reads Fields() again, so a refused text shows the previous
// value and a coupled field shows its new one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orx {

class AddressBlockPart;
class Prompt;

enum class FieldKind { kText, kCheck, kChoice, kButton };

struct FieldChoice {
  std::string value;  // as `info` prints it
  std::string label;  // as the page shows it
  // A choice the page shows greyed (a channel without a PLC driver).
  bool enabled = true;
};

struct FormField {
  std::string key;
  std::string caption;
  FieldKind kind = FieldKind::kText;
  bool enabled = true;
  bool visible = true;
  // kText: the text shown (UTF-8). kCheck and kChoice: the chosen value, or
  // empty when none of the choices is chosen.
  std::string value;
  // kCheck: exactly two, the unticked value first. kChoice: the list.
  std::vector<FieldChoice> choices;
  // kText: the most characters the field takes; 0 for no limit.
  int maxLength = 0;
  // The frame the field sits in on the page ("Address", "Font"); empty for
  // the page itself. Only the view's layout uses it.
  std::string group;
  // kText of an address block: given through the Input Address dialog (the
  // view shows it read-only beside the dialog's button) rather than typed
  // into the field (a calculation's constant operand is typed).
  bool viaAddressDialog = false;
};

enum class EditStatus {
  kApplied,       // the value was taken
  kUnchanged,     // the same value again: nothing to do
  kRefused,       // the page refused it (with or without a message)
  kDisabled,      // the field is disabled or hidden: nothing changed
  kUnknownField,  // no such field on this page
  kBadValue,      // a value the field could never be given (not one of its choices)
};

struct EditAnswer {
  EditStatus status = EditStatus::kApplied;
  // The message shown for a refusal, if any (already shown through the
  // prompt; kept for the caller's log and for tests).
  std::string message;

  bool Applied() const { return status == EditStatus::kApplied; }
  static EditAnswer Done() { return {EditStatus::kApplied, {}}; }
  static EditAnswer Same() { return {EditStatus::kUnchanged, {}}; }
};

class FormModel {
 public:
  explicit FormModel(Prompt& prompt) : m_prompt(&prompt) {}
  virtual ~FormModel() = default;
  FormModel(const FormModel&) = delete;
  FormModel& operator=(const FormModel&) = delete;

  // The caption of the page or dialog.
  virtual std::string Title() const = 0;
  // Every field the page has, in page order, as it stands now.
  virtual std::vector<FormField> Fields() const = 0;
  std::optional<FormField> Field(std::string_view key) const;

  // One edit. Checks that the field exists, is enabled and shown, and (for a
  // check or a choice) that the value is one of its choices; then applies it.
  EditAnswer Set(std::string_view key, const std::string& value);

  // A button of the page, with what the button works on (grid rows, ...).
  virtual EditAnswer Press(std::string_view button, const std::vector<std::string>& args);

  // A dialog with OK and Cancel works on a copy until OK; a pane applies
  // every accepted edit at once and has neither.
  virtual bool IsDialog() const { return false; }
  // OK: runs the dialog's checks; a refusal keeps it open (kRefused).
  virtual EditAnswer Ok() { return EditAnswer::Same(); }
  virtual void Cancel() {}

  // The rows of the dialog's list or grid as it shows them, one array of
  // column texts per row; empty for a page without one.
  virtual std::vector<std::vector<std::string>> Rows() const { return {}; }

  // The address blocks of the page, in page order; their fields are shown
  // together in one address widget each.
  virtual std::vector<AddressBlockPart*> AddressBlocks() const { return {}; }

  // Messages and questions of later edits go to another prompt (the view
  // that shows the model now).
  void SetPrompt(Prompt& prompt) { m_prompt = &prompt; }
  Prompt& GetPrompt() const { return *m_prompt; }

 protected:
  // The field exists, is enabled and shown, and a choice's value is one of
  // its choices (trimmed of blanks).
  virtual EditAnswer Apply(const FormField& field, const std::string& value) = 0;

  // Shows the message (when there is one) and answers kRefused.
  EditAnswer Refuse(const std::string& message = {});
  bool Ask(const std::string& question);

 private:
  Prompt* m_prompt;
};

// Helpers for building fields.
FormField TextField(std::string key, std::string caption, std::string value, int maxLength = 0);
FormField CheckField(std::string key, std::string caption, bool on);
// A check box whose two states stand for other values than false/true (a
// "Double" box for size 1 or 2).
FormField CheckField(std::string key, std::string caption, std::string offValue, std::string onValue,
                     std::string value);
FormField ChoiceField(std::string key, std::string caption, std::vector<FieldChoice> choices,
                      std::string value);
FormField ButtonField(std::string key, std::string caption);
// Choices "0" to "n - 1" labelled with the given names.
std::vector<FieldChoice> IndexChoices(const std::vector<std::string>& labels, int first = 0);
// The value a check field's text stands for: "true"/"false" (and "1"/"0").
bool IsTrue(const std::string& value);

// Reads a decimal integer typed into a field: optional blanks around it, an
// optional sign, digits only. Nothing for anything else or on overflow.
std::optional<long long> ParseTypedInteger(std::string_view text);
std::string Trimmed(std::string_view text);

}  // namespace orx
