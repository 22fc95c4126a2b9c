/*
 * Implements the check and where commands. Each one parses its arguments by hand, opens the
 * project through a Session with the prompt cleared, then runs CheckProject or FindUsages. It
 * prints the result either one line per entry or as a single JSON object indented by two spaces.
 * Bad arguments and unreadable files both end in exit status 2, through BadArguments and
 * OpenProject. WritePlace gives both JSON outputs the same place object, so check problems and
 * where usages describe a location in the same way.
 */
#include "CheckCommands.h"

#include <cstdio>
#include <iostream>
#include <string_view>

#include "CliSession.h"
#include "JsonWriter.h"
#include "check/ProjectCheck.h"

namespace orx::cli {

namespace {

// Shared by bad arguments and unreadable files, so both commands report them with the same status,
// which differs from check's 1 for errors found.
constexpr int kStatusUnreadable = 2;

// Prints the reason on stderr and returns the usage status, so a caller can return its result
// directly.
int BadArguments(const std::string& why) {
  std::fprintf(stderr, "orx-cli: %s\n", why.c_str());
  return kStatusUnreadable;
}

const char* PlaceKindName(ProjectPlace::Kind kind) {
  switch (kind) {
    case ProjectPlace::kProject: return "project";
    case ProjectPlace::kSettings: return "settings";
    case ProjectPlace::kScreen: return "screen";
    case ProjectPlace::kTag: return "tag";
    case ProjectPlace::kFunctionKey: return "function_key";
    case ProjectPlace::kScreenLink: return "screen_link";
    case ProjectPlace::kResource: return "resource";
  }
  // Reached only for a value outside the listed enumerators; such a place is reported as the whole
  // project.
  return "project";
}

const char* ListName(ProjectPlace::List list) {
  switch (list) {
    case ProjectPlace::kAlarms: return "alarms";
    case ProjectPlace::kCalculations: return "calculations";
    case ProjectPlace::kBlockTransfers: return "block_transfers";
    case ProjectPlace::kReservations: return "reservations";
    case ProjectPlace::kMessages: return "messages";
    case ProjectPlace::kImages: return "images";
    case ProjectPlace::kNoList: break;
  }
  // kNoList names nothing; WritePlace never asks for it, because it leaves out the list member in
  // that case.
  return "";
}

// The place's fields, 0-based as the document holds them; "place" is the
// text the plain output shows.
void WritePlace(JsonWriter& json, const ProjectPlace& place) {
  json.Member("place", DescribePlace(place));
  json.Key("where").BeginObject();
  json.Member("kind", std::string_view(PlaceKindName(place.kind)));
  // Negative fields are left out, so a reader sees only the members set for this place: a tag
  // place with screen 3 and tag index 7 has no key or row member.
  if (place.screen >= 0) json.Member("screen", int64_t{place.screen});
  if (place.tagIndex >= 0) json.Member("tag_index", int64_t{place.tagIndex});
  if (place.tagKind >= 0) json.Member("tag_kind", int64_t{place.tagKind});
  if (place.key >= 0) json.Member("key", int64_t{place.key});
  if (place.list != ProjectPlace::kNoList) json.Member("list", std::string_view(ListName(place.list)));
  if (place.row >= 0) json.Member("row", int64_t{place.row});
  if (!place.item.empty()) json.Member("item", place.item);
  json.EndObject();
}

// Opens FILE for a command; false (the reason told) when it cannot be read.
bool OpenProject(Session& s, const std::string& path) {
  // With the prompt cleared, the document shows nothing itself on refusal; PrintRefusal, called
  // with its default messageShown of false, then prints the message and the reason once.
  s.doc->SetPrompt(nullptr);
  const FileCheck check = s.Open(path);
  if (check.ok()) return true;
  PrintRefusal(check, path);
  return false;
}

}  // namespace

int CheckCommand(const std::vector<std::string>& args) {
  std::string file;
  bool json = false;
  // --json is accepted once, and the first argument not starting with '-' becomes the file.
  // Anything else is refused: a second file, a repeated --json, an empty argument or an unknown
  // option.
  for (const std::string& a : args) {
    if (a == "--json" && !json) json = true;
    else if (!a.empty() && a[0] != '-' && file.empty()) file = a;
    else return BadArguments("check takes FILE [--json]: " + a);
  }
  if (file.empty()) return BadArguments("check takes FILE [--json]");
  Session s;
  if (!OpenProject(s, file)) return kStatusUnreadable;
  const std::vector<ProjectProblem> problems = CheckProject(*s.doc);
  if (json) {
    // Warnings are derived as the rest, matching the two severities the loop below writes: 5
    // problems with 2 errors give errors 2 and warnings 3.
    size_t errors = 0;
    for (const ProjectProblem& p : problems) errors += p.severity == ProblemSeverity::kError ? 1 : 0;
    JsonWriter out(2);
    out.BeginObject();
    out.Member("file", file);
    out.Key("errors").Number(errors);
    out.Key("warnings").Number(problems.size() - errors);
    out.Key("problems").BeginArray();
    for (const ProjectProblem& p : problems) {
      out.BeginObject();
      out.Member("severity", std::string_view(p.severity == ProblemSeverity::kError ? "error" : "warning"));
      out.Member("code", p.code);
      WritePlace(out, p.where);
      out.Member("text", p.text);
      out.EndObject();
    }
    out.EndArray().EndObject();
    std::cout << out.Text() << "\n";
  } else {
    for (const ProjectProblem& p : problems) std::cout << FormatProblem(p) << "\n";
  }
  // The status comes from HasErrors and is the same for plain and JSON output, so warnings alone
  // give 0.
  return HasErrors(problems) ? 1 : 0;
}

int WhereCommand(const std::vector<std::string>& args) {
  static const char kForm[] =
      "where takes FILE (--address CH:STATION:TEXT | --message ID | --image N | --screen N) [--json]";
  std::string file;
  bool json = false, haveQuery = false;
  UsageQuery query;
  // Only one query option is allowed, and each takes the following argument as its value. A second
  // query, or a query option with no value after it, is refused with the usage form.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--address" || a == "--message" || a == "--image" || a == "--screen";
    if (takesValue) {
      if (haveQuery || i + 1 >= args.size()) return BadArguments(kForm);
      const std::string& v = args[++i];
      haveQuery = true;
      if (a == "--address") {
        std::string error;
        // The address parser fills the query itself and supplies its own error text.
        if (!ParseAddressQuery(v, &query, &error)) return BadArguments(error);
        continue;
      }
      long n = 0;
      // Upper bounds per option: messages up to 65535, screens up to 999, images up to 4999. For
      // example, --screen 1000 is refused with "takes a number from 0 to 999".
      const long high = a == "--message" ? 65535 : (a == "--screen" ? 999 : 4999);
      if (!ParseWholeNumber(v, 0, high, &n))
        return BadArguments(a + " takes a number from 0 to " + std::to_string(high) + ": " + v);
      // Only --message, --image and --screen reach this line, so the query kind follows from the
      // option name alone.
      query.kind = a == "--message" ? UsageQuery::kMessage : a == "--image" ? UsageQuery::kImage : UsageQuery::kScreen;
      query.id = static_cast<int>(n);
    } else if (a == "--json" && !json) {
      json = true;
    } else if (!a.empty() && a[0] != '-' && file.empty()) {
      file = a;
    } else {
      return BadArguments(std::string(kForm) + ": " + a);
    }
  }
  if (file.empty() || !haveQuery) return BadArguments(kForm);
  Session s;
  if (!OpenProject(s, file)) return kStatusUnreadable;
  const std::vector<ProjectUsage> usages = FindUsages(*s.doc, query);
  if (json) {
    JsonWriter out(2);
    out.BeginObject();
    out.Member("file", file);
    out.Member("query", DescribeQuery(query));
    out.Key("usages").BeginArray();
    for (const ProjectUsage& u : usages) {
      out.BeginObject();
      WritePlace(out, u.where);
      out.Member("role", u.role);
      out.EndObject();
    }
    out.EndArray().EndObject();
    std::cout << out.Text() << "\n";
  } else {
    for (const ProjectUsage& u : usages) std::cout << DescribePlace(u.where) << ": " << u.role << "\n";
  }
  // Once the file has opened, where succeeds even when no usages are found.
  return 0;
}

}  // namespace orx::cli
