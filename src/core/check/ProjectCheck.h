#pragma once
// The project check and where-used search. Both read the document only; the
// editor runs the check before every download, so it must stay fast on the
// largest project.
#include <cstdint>
#include <string>
#include <vector>

namespace orx {

class COrbisDoc;
class CTag;

enum class ProblemSeverity { kError, kWarning };

// Where a problem or a use sits. The editor goes there on a double-click:
// a tag place shows the screen, selects the tag and opens its pane; a
// resource place opens the list's dialog on the row.
struct ProjectPlace {
  enum Kind {
    kProject,      // the project as a whole (an area, a channel's driver)
    kSettings,     // an item of the project settings (initial screen, screen saver, Parameter items)
    kScreen,       // a screen as a whole (unreachable, empty)
    kTag,          // a tag on a screen
    kFunctionKey,  // a function key of a screen
    kScreenLink,   // the Next/Prev link of a screen
    kResource,     // a row of a resource list
  };
  enum List { kNoList, kAlarms, kCalculations, kBlockTransfers, kReservations, kMessages, kImages };

  Kind kind = kProject;
  int screen = -1;     // screen number (kScreen, kTag, kFunctionKey, kScreenLink)
  int tagIndex = -1;   // 0-based stacking-order index on the screen (kTag)
  int tagKind = -1;    // TagKind of the tag (kTag)
  int key = -1;        // 0-based function key (kFunctionKey)
  List list = kNoList; // kResource
  int row = -1;        // 0-based row of the list (kResource)
  std::string item;    // what inside the place: "initial screen", "Next", "trigger", "read address", ...

  bool operator==(const ProjectPlace&) const = default;
};

struct ProjectProblem {
  ProblemSeverity severity = ProblemSeverity::kError;
  std::string code;   // stable: "E0101", "W0201", ...
  std::string text;   // one sentence, no place in it
  ProjectPlace where;
};

// Every problem of the project, errors first in place order, then warnings.
std::vector<ProjectProblem> CheckProject(const COrbisDoc& doc);
bool HasErrors(const std::vector<ProjectProblem>& problems);

// "screen 3 tag 7 (Digit)", "screen 3 key F2", "alarm 4", "settings: initial screen", ...
std::string DescribePlace(const ProjectPlace& place);
// "E0101 screen 3 tag 7 (Digit): <text>"
std::string FormatProblem(const ProjectProblem& problem);

// What to look for.
struct UsageQuery {
  enum Kind { kAddress, kMessage, kImage, kScreen };
  Kind kind = kAddress;
  int channel = 0;     // kAddress: 0 the panel's own memory (S), 1 and 2 the channels
  int station = 0;     // kAddress
  std::string text;    // kAddress: the address as typed ("D100"); matched the way the driver normalises it
  int id = 0;          // kMessage, kImage, kScreen
};

struct ProjectUsage {
  ProjectPlace where;
  std::string role;    // "read address", "write address", "function key F2 (Screen)", "message entry 3", ...
};

// "1:0:D100" (channel:station:text), as the CLI and the dock take it; false
// and `error` when it is not of that form.
bool ParseAddressQuery(const std::string& text, UsageQuery* query, std::string* error);
// What the query names, for a dock's title: "address 1:0:D100", "message 12", "image 3", "screen 5".
std::string DescribeQuery(const UsageQuery& query);

std::vector<ProjectUsage> FindUsages(const COrbisDoc& doc, const UsageQuery& query);

// The queries a tag answers for "Find Usages": each address it holds, then
// the message, image or screen numbers it names.
std::vector<UsageQuery> UsageQueriesOfTag(const COrbisDoc& doc, const CTag& tag);

}  // namespace orx
