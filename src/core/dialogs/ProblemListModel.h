#pragma once
// The list in the editor's Problems dock: either the project check's
// problems or the places that use an address, a message, an image or a
// screen. The dock only shows the rows; going to a row's place is the
// editor's (PlaceOfRow says where). The list is worked out when the model is
// made and again on "refresh", so after edits it can be brought up to date
// without closing it.
//
// Rows: check: severity, code, place, text. Usages: place, role.
// Buttons: "refresh"; "go" ROW (1-based) names the row a double-click would
// open (Target() then says where it leads).
#include <optional>
#include <string>
#include <vector>

#include "check/ProjectCheck.h"
#include "dialogs/FormModel.h"

namespace orx {

class COrbisDoc;

class ProblemListModel : public FormModel {
 public:
  // The project check of the document.
  ProblemListModel(const COrbisDoc& doc, Prompt& prompt);
  // The users of each query, in query order (a tag's addresses together).
  ProblemListModel(const COrbisDoc& doc, std::vector<UsageQuery> queries, Prompt& prompt);

  bool IsCheck() const { return m_queries.empty(); }
  std::string Title() const override;
  std::vector<FormField> Fields() const override;
  std::vector<std::vector<std::string>> Rows() const override;
  EditAnswer Press(std::string_view button, const std::vector<std::string>& args) override;

  // Runs the check (or the search) again on the document as it stands.
  void Refresh();
  // "2 errors, 1 warning" / "No problems found." / "3 uses" / "Not used."
  std::string Summary() const;
  size_t RowCount() const { return m_places.size(); }
  // Where row `row` (0-based) leads; nothing outside the list.
  std::optional<ProjectPlace> PlaceOfRow(size_t row) const;
  // The place the last "go" named.
  const std::optional<ProjectPlace>& Target() const { return m_target; }
  const std::vector<ProjectProblem>& Problems() const { return m_problems; }

 protected:
  EditAnswer Apply(const FormField& field, const std::string& value) override;

 private:
  const COrbisDoc& m_doc;
  std::vector<UsageQuery> m_queries;
  std::vector<ProjectProblem> m_problems;    // check
  std::vector<ProjectUsage> m_usages;        // usages
  std::vector<ProjectPlace> m_places;        // of each row
  std::optional<ProjectPlace> m_target;
};

}  // namespace orx
