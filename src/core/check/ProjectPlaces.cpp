// How places, problems and queries read as text, and the address query's
// parsing. Numbers in the text count from 1 (tags from the back of the
// stacking order, rows from the top of a list), as a user counts them; the
// place's fields keep the 0-based indexes.
#include "check/ProjectCheck.h"
#include "check/ProjectWalk.h"

namespace orx {

namespace {

// Gives the singular noun that DescribePlace puts before a resource list's 1-based row; kNoList
// and any value outside the enum fall back to "list".
const char* ListName(ProjectPlace::List list) {
  switch (list) {
    case ProjectPlace::kAlarms: return "alarm";
    case ProjectPlace::kCalculations: return "calculation";
    case ProjectPlace::kBlockTransfers: return "block transfer";
    case ProjectPlace::kReservations: return "reservation";
    case ProjectPlace::kMessages: return "message";
    case ProjectPlace::kImages: return "image";
    case ProjectPlace::kNoList: break;
  }
  return "list";
}

// Digits only, at most `maxDigits` of them, no sign or blank.
bool ParseNumber(const std::string& text, size_t maxDigits, long* value) {
  // Rejecting empty text and more than maxDigits digits also bounds the value: with maxDigits 2
  // the largest is 99, so n cannot overflow.
  if (text.empty() || text.size() > maxDigits) return false;
  long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  *value = n;
  return true;
}

}  // namespace

bool HasErrors(const std::vector<ProjectProblem>& problems) {
  for (const ProjectProblem& p : problems)
    if (p.severity == ProblemSeverity::kError) return true;
  return false;
}

// Builds the name a user reads for a place, with indexes shown 1-based, so tagIndex 6 reads as
// "tag 7".
std::string DescribePlace(const ProjectPlace& place) {
  const std::string screen = "screen " + std::to_string(place.screen);
  switch (place.kind) {
    case ProjectPlace::kProject:
      return place.item.empty() ? "project" : "project: " + place.item;
    case ProjectPlace::kSettings:
      return "settings: " + place.item;
    case ProjectPlace::kScreen:
      return place.item.empty() ? screen : screen + " " + place.item;
    case ProjectPlace::kTag:
      return screen + " tag " + std::to_string(place.tagIndex + 1) + " (" + TagKindName(place.tagKind) + ")";
    case ProjectPlace::kFunctionKey:
      return screen + " key " + KeyName(place.key);
    case ProjectPlace::kScreenLink:
      return screen + " " + place.item;
    case ProjectPlace::kResource: {
      std::string out = std::string(ListName(place.list)) + " " + std::to_string(place.row + 1);
      if (!place.item.empty()) out += " (" + place.item + ")";
      return out;
    }
  }
  // Reached only for a kind outside the enum.
  return "project";
}

std::string FormatProblem(const ProjectProblem& problem) {
  // The problem's text carries no place, so the place is put here between the code and a colon.
  return problem.code + " " + DescribePlace(problem.where) + ": " + problem.text;
}

bool ParseAddressQuery(const std::string& text, UsageQuery* query, std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Only the first two colons split the text, so the address part may contain more: "1:0:D:5"
  // gives channel 1, station 0 and address "D:5".
  const size_t first = text.find(':');
  const size_t second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
  if (second == std::string::npos)
    return fail("an address is CHANNEL:STATION:TEXT, for example 1:0:D100: " + text);
  long channel = 0, station = 0;
  // The channel is one digit no higher than 2, and the station one or two digits no higher than
  // 31, so "1:00:D100" passes with station 0.
  if (!ParseNumber(text.substr(0, first), 1, &channel) || channel > 2)
    return fail("the channel is 0 (S), 1 or 2: " + text.substr(0, first));
  if (!ParseNumber(text.substr(first + 1, second - first - 1), 2, &station) || station > 31)
    return fail("the station is 0 to 31: " + text.substr(first + 1, second - first - 1));
  const std::string address = text.substr(second + 1);
  // Only the length of the address part is checked here; its syntax is judged by the driver when
  // usages are searched.
  if (address.empty() || address.size() > 39) return fail("the address text is 1 to 39 characters: " + text);
  // The query is changed only after every part has passed.
  query->kind = UsageQuery::kAddress;
  query->channel = static_cast<int>(channel);
  query->station = static_cast<int>(station);
  query->text = address;
  return true;
}

std::string DescribeQuery(const UsageQuery& query) {
  switch (query.kind) {
    case UsageQuery::kAddress:
      return "address " + std::to_string(query.channel) + ":" + std::to_string(query.station) + ":" + query.text;
    case UsageQuery::kMessage:
      return "message " + std::to_string(query.id);
    case UsageQuery::kImage:
      return "image " + std::to_string(query.id);
    case UsageQuery::kScreen:
      return "screen " + std::to_string(query.id);
  }
  return "?";
}

}  // namespace orx
