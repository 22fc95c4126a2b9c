/*
 * Runs the logic shared by the resource list dialogs. Press dispatches the buttons. Add and Update
 * open a property model in m_property and remember in m_propertyRow which row it will fill.
 * CloseProperty either drops that model or, after the model's Ok accepts, hands its record to the
 * subclass through TakeProperty. While a property model is open, the list's buttons and OK are
 * disabled. Subclasses supply the rows, the property models and Commit.
 */
#include "dialogs/ResourceListModel.h"

#include "base/Format.h"
#include "base/Strings.h"

namespace orx {

std::vector<FormField> ResourceListModel::Fields() const {
  return {ButtonField("add", "Add(&A)"), ButtonField("delete", "Delete(&D)"), ButtonField("update", "Update(&U)")};
}

EditAnswer ResourceListModel::Apply(const FormField&, const std::string&) { return {EditStatus::kUnknownField, {}}; }

bool ResourceListModel::SelectRow(int row) {
  // Accepts 0 to RowCount, where 0 clears the selection.
  if (row < 0 || row > static_cast<int>(RowCount())) return false;
  m_selected = row;
  return true;
}

bool ResourceListModel::RowFrom(const std::vector<std::string>& args, int* row) const {
  *row = m_selected;
  // With no argument the current selection is the row, which may be 0 for none.
  if (args.empty()) return true;
  const std::optional<long long> n = ParseTypedInteger(args[0]);
  // A given ROW must be a whole number from 1 to RowCount.
  if (!n || *n < 1 || *n > static_cast<long long>(RowCount())) return false;
  *row = static_cast<int>(*n);
  return true;
}

EditAnswer ResourceListModel::NoSelection() {
  // The subclass decides whether a missing selection is reported or silently reported as Same.
  if (AsksForSelection()) return Refuse(text::kNoSelectedText);
  return EditAnswer::Same();
}

EditAnswer ResourceListModel::Press(std::string_view button, const std::vector<std::string>& args) {
  if (m_property) return {EditStatus::kDisabled, {}};  // the property dialog is in front
  if (button == "add") {
    if (!args.empty()) return {EditStatus::kBadValue, {}};
    return Add();
  }
  if (button == "select") {
    if (args.size() != 1) return {EditStatus::kBadValue, {}};
    const std::optional<long long> n = ParseTypedInteger(args[0]);
    if (!n || !SelectRow(static_cast<int>(*n))) return {EditStatus::kBadValue, {}};
    return EditAnswer::Done();
  }
  if (button == "open") {
    if (!args.empty()) return {EditStatus::kBadValue, {}};
    // A double-click edits the selected row, or adds a new record when nothing is selected.
    return m_selected > 0 ? Update(m_selected) : Add();
  }
  if (button == "update" || button == "delete") {
    if (args.size() > 1) return {EditStatus::kBadValue, {}};
    int row = 0;
    if (!RowFrom(args, &row)) return {EditStatus::kBadValue, {}};
    if (row == 0) return NoSelection();
    // Naming a row also selects it, so later commands without a ROW reuse it.
    m_selected = row;
    return button == "update" ? Update(row) : Delete(row);
  }
  return {EditStatus::kUnknownField, {}};
}

EditAnswer ResourceListModel::Add() {
  // Adding is refused once the list holds kMaxRows.
  if (RowCount() >= kMaxRows) return Refuse(Format(text::kMaxInputCount, static_cast<int>(kMaxRows)));
  m_property = NewProperty();
  m_property->SetPrompt(GetPrompt());
  // Setting the target row to RowCount, one past the last row, tells TakeProperty to append.
  m_propertyRow = RowCount();
  return EditAnswer::Done();
}

EditAnswer ResourceListModel::Update(int row) {
  // The 1-based row becomes the 0-based index that the subclass's vector uses.
  m_property = EditProperty(static_cast<size_t>(row - 1));
  m_property->SetPrompt(GetPrompt());
  m_propertyRow = static_cast<size_t>(row - 1);
  return EditAnswer::Done();
}

EditAnswer ResourceListModel::Delete(int row) {
  RemoveRow(static_cast<size_t>(row - 1));
  // The list keeps no selection after a row goes, as a list control does.
  m_selected = 0;
  return EditAnswer::Done();
}

EditAnswer ResourceListModel::CloseProperty(bool ok) {
  if (!m_property) return {EditStatus::kUnknownField, {}};
  if (!ok) {
    m_property->Cancel();
    m_property.reset();
    return EditAnswer::Same();
  }
  const EditAnswer answer = m_property->Ok();
  // A refusal leaves m_property open with its edits so the user can correct them.
  if (answer.status == EditStatus::kRefused) return answer;
  TakeProperty(*m_property, m_propertyRow);
  // The edited or appended row becomes the selection; a record appended at index 3 selects row 4.
  m_selected = static_cast<int>(m_propertyRow) + 1;
  m_property.reset();
  return EditAnswer::Done();
}

EditAnswer ResourceListModel::Ok() {
  if (m_property) return {EditStatus::kDisabled, {}};
  // Only here are the list's copies written to the project.
  Commit();
  return EditAnswer::Done();
}

void ResourceListModel::Cancel() { m_property.reset(); }

}  // namespace orx
