/*
 * Fills the Problems list from one of two sources. With no queries it uses the project check;
 * otherwise it gathers the usages found for each query, in query order. m_places is rebuilt
 * alongside the rows, so row N of Rows is entry N of m_places. Both constructors run Refresh at
 * once, and "refresh" runs it again against the document as it now stands. "go" only records a
 * row's place in m_target for the editor to follow.
 */
#include "dialogs/ProblemListModel.h"

#include <charconv>

namespace orx {

namespace {

// Picks the singular word only for exactly one, so 1 gives "1 error" and 0 gives "0 errors".
std::string Counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

ProblemListModel::ProblemListModel(const COrbisDoc& doc, Prompt& prompt) : FormModel(prompt), m_doc(doc) {
  Refresh();
}

ProblemListModel::ProblemListModel(const COrbisDoc& doc, std::vector<UsageQuery> queries, Prompt& prompt)
    : FormModel(prompt), m_doc(doc), m_queries(std::move(queries)) {
  Refresh();
}

void ProblemListModel::Refresh() {
  // Places and the last target are dropped first because the rows can change completely on every
  // refresh.
  m_places.clear();
  m_target.reset();
  if (IsCheck()) {
    m_problems = CheckProject(m_doc);
    for (const ProjectProblem& p : m_problems) m_places.push_back(p.where);
    return;
  }
  m_usages.clear();
  for (const UsageQuery& query : m_queries) {
    std::vector<ProjectUsage> found = FindUsages(m_doc, query);
    for (ProjectUsage& use : found) {
      // A tag asked for all its addresses names the query in each row, so
      // two addresses used in one place stay apart.
      if (m_queries.size() > 1) use.role = DescribeQuery(query) + ": " + use.role;
      m_places.push_back(use.where);
      m_usages.push_back(std::move(use));
    }
  }
}

std::string ProblemListModel::Title() const {
  if (IsCheck()) return "Project Check";
  // With a single query the title names it; with several it stays generic, since each row then
  // names its own query.
  if (m_queries.size() == 1) return "Usages of " + DescribeQuery(m_queries.front());
  return "Usages";
}

std::string ProblemListModel::Summary() const {
  // In usage mode the summary is just the row count.
  if (!IsCheck()) return m_usages.empty() ? "Not used." : Counted(m_usages.size(), "use", "uses");
  size_t errors = 0;
  // Every problem that is not an error is counted as a warning, so 3 problems with 2 errors give
  // "2 errors, 1 warning".
  for (const ProjectProblem& p : m_problems)
    if (p.severity == ProblemSeverity::kError) ++errors;
  const size_t warnings = m_problems.size() - errors;
  if (m_problems.empty()) return "No problems found.";
  return Counted(errors, "error", "errors") + ", " + Counted(warnings, "warning", "warnings");
}

std::vector<FormField> ProblemListModel::Fields() const {
  FormField summary = TextField("summary", "", Summary());
  summary.enabled = false;
  // The refresh button is assembled field by field: key, caption and button kind.
  FormField refresh;
  refresh.key = "refresh";
  refresh.caption = "Refresh";
  refresh.kind = FieldKind::kButton;
  return {summary, refresh};
}

std::vector<std::vector<std::string>> ProblemListModel::Rows() const {
  std::vector<std::vector<std::string>> rows;
  if (IsCheck()) {
    for (const ProjectProblem& p : m_problems)
      rows.push_back({p.severity == ProblemSeverity::kError ? "Error" : "Warning", p.code,
                      DescribePlace(p.where), p.text});
  } else {
    for (const ProjectUsage& u : m_usages) rows.push_back({DescribePlace(u.where), u.role});
  }
  return rows;
}

std::optional<ProjectPlace> ProblemListModel::PlaceOfRow(size_t row) const {
  // A row past the end gives nothing rather than a place.
  if (row >= m_places.size()) return std::nullopt;
  return m_places[row];
}

EditAnswer ProblemListModel::Press(std::string_view button, const std::vector<std::string>& args) {
  if (button == "refresh") {
    // "refresh" takes no arguments; any extra argument is a bad value.
    if (!args.empty()) return {EditStatus::kBadValue, {}};
    Refresh();
    return EditAnswer::Done();
  }
  if (button == "go") {
    size_t row = 0;
    if (args.size() != 1) return {EditStatus::kBadValue, {}};
    const std::string& text = args[0];
    // The whole argument must be a positive decimal within the list, so "2" targets m_places[1],
    // while "2x", "0" and a number past the end are refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
    if (error != std::errc() || end != text.data() + text.size() || row == 0 || row > m_places.size())
      return {EditStatus::kBadValue, {}};
    m_target = m_places[row - 1];
    return EditAnswer::Done();
  }
  return {EditStatus::kUnknownField, {}};
}

EditAnswer ProblemListModel::Apply(const FormField&, const std::string&) {
  // The summary is shown, never typed into.
  return {EditStatus::kDisabled, {}};
}

}  // namespace orx
