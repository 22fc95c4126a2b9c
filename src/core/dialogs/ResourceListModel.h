#pragma once
// The list dialogs of the common resources ("Alarm", "Calculation", "Block
// Communication", "Reservation"): a report list of copies of the project's
// records, with Add, Update and Delete, OK and Cancel. The rows are copies;
// the project's list is replaced by them only on OK, so Cancel leaves the
// project exactly as it was.
//
// Add and Update open the record's property dialog, which is then the
// topmost dialog until CloseProperty: its OK hands the edited record back
// to the row (or appends a new row), its Cancel drops it.
//
// Buttons (Press): "add"; "update" [ROW]; "delete" [ROW]; "open" (the
// double-click: update the selected row, or add when none is selected);
// "select" ROW. ROW counts from 1; without one the selected row is meant.
#include <memory>
#include <string>
#include <vector>

#include "dialogs/FormModel.h"
#include "resources/ResourceRecords.h"

namespace orx {

struct ListColumn {
  std::string header;
  int width = 0;
};

class ResourceListModel : public FormModel {
 public:
  using FormModel::FormModel;

  bool IsDialog() const override { return true; }
  std::vector<FormField> Fields() const override;
  EditAnswer Press(std::string_view button, const std::vector<std::string>& args) override;
  EditAnswer Ok() override;
  void Cancel() override;

  virtual std::vector<ListColumn> Columns() const = 0;
  virtual size_t RowCount() const = 0;

  // The selected row, 1-based; 0 when none.
  int SelectedRow() const { return m_selected; }
  bool SelectRow(int row);

  // The property dialog opened by Add or Update, or null.
  FormModel* Property() const { return m_property.get(); }
  // OK (runs the property dialog's checks; a refusal keeps it open and
  // answers kRefused) or Cancel of the open property dialog.
  EditAnswer CloseProperty(bool ok);

  // The most rows a list holds.
  static constexpr size_t kMaxRows = kMaxResourceRecords;

 protected:
  EditAnswer Apply(const FormField& field, const std::string& value) override;

  // A property dialog on a new record, or on a copy of row `index` (0-based).
  virtual std::unique_ptr<FormModel> NewProperty() = 0;
  virtual std::unique_ptr<FormModel> EditProperty(size_t index) = 0;
  // The closed property dialog's record into row `index`, or appended when
  // `index` is the row count.
  virtual void TakeProperty(FormModel& property, size_t index) = 0;
  virtual void RemoveRow(size_t index) = 0;
  // OK: the rows become the project's list.
  virtual void Commit() = 0;
  // Update and Delete without a selected row: nothing happens, or (the
  // reservation list) a message says so.
  virtual bool AsksForSelection() const { return false; }

 private:
  EditAnswer Add();
  EditAnswer Update(int row);
  EditAnswer Delete(int row);
  // The row an Update or Delete names: ROW, else the selection; 0 when none.
  // False when ROW is given but is not a row.
  bool RowFrom(const std::vector<std::string>& args, int* row) const;
  EditAnswer NoSelection();

  int m_selected = 0;
  std::unique_ptr<FormModel> m_property;
  size_t m_propertyRow = 0;
};

// The list over a vector of records of one kind, and the property dialogs
// that edit one record.
template <class Record>
class RecordPropertyModel : public FormModel {
 public:
  using FormModel::FormModel;
  bool IsDialog() const override { return true; }
  // The record as the dialog's OK stored it.
  const Record& Result() const { return m_result; }

 protected:
  Record m_result{};
};

template <class Record>
class RecordListModel : public ResourceListModel {
 public:
  RecordListModel(std::vector<Record>& target, Prompt& prompt)
      : ResourceListModel(prompt), m_target(target), m_rows(target) {}

  size_t RowCount() const override { return m_rows.size(); }
  const std::vector<Record>& Records() const { return m_rows; }
  std::vector<std::vector<std::string>> Rows() const override {
    std::vector<std::vector<std::string>> out;
    out.reserve(m_rows.size());
    for (const Record& r : m_rows) out.push_back(RowTexts(r));
    return out;
  }

 protected:
  virtual std::vector<std::string> RowTexts(const Record& record) const = 0;
  virtual std::unique_ptr<FormModel> MakeProperty(const Record* existing) = 0;

  std::unique_ptr<FormModel> NewProperty() override { return MakeProperty(nullptr); }
  std::unique_ptr<FormModel> EditProperty(size_t index) override { return MakeProperty(&m_rows[index]); }
  void TakeProperty(FormModel& property, size_t index) override {
    const Record& r = static_cast<RecordPropertyModel<Record>&>(property).Result();
    if (index < m_rows.size())
      m_rows[index] = r;
    else
      m_rows.push_back(r);
  }
  void RemoveRow(size_t index) override { m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index)); }
  void Commit() override { m_target = m_rows; }

  std::vector<Record>& m_target;
  std::vector<Record> m_rows;
};

}  // namespace orx
