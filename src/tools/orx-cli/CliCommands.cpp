/*
 * Implements the commands that validate, describe, resave or create a project, plus helpers shared
 * by the other command files. Each command builds a Session and clears the document's prompt so
 * that a refusal is printed once, by PrintRefusal. It then returns 0 or 1 as the exit status.
 * ReportLoadProblems prints only the problems the application has not handed out before, so it can
 * be called after every step.
 */
#include "CliCommands.h"

#include "CliSession.h"

#include <cstdio>
#include <iostream>

#include "ProjectJson.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "app/AppContext.h"
#include "base/Observers.h"
#include "project/COrbisDoc.h"
#include "project/ProjectFile.h"

namespace orx::cli {

void ReportLoadProblems(AppContext& app) {
  for (const LoadProblem& problem : app.TakeNewLoadProblems())
    std::fprintf(stderr, "orx-cli: going on without %s: %s\n", problem.path.c_str(), problem.reason.c_str());
}

void PrintRefusal(const FileCheck& check, const std::string& path, bool messageShown) {
  // A file that cannot be opened is named by the message itself; the reason
  // follows on the line of its own that every refusal has.
  const bool cannotOpen = check.status == FileCheck::kCannotOpen;
  // For kCannotOpen the message is built from the path rather than from check.Message(), and the
  // reason line below is then prefixed "cannot open: ".
  const std::string message =
      cannotOpen ? Format(GetString(msg::kCannotOpenFile), path.c_str()) : check.Message();
  // messageShown suppresses only the message; a reason is still printed, and a check with neither
  // message nor reason still gets the generic line.
  if (!message.empty() && !messageShown) std::fprintf(stderr, "%s\n", message.c_str());
  if (!check.reason.empty())
    std::fprintf(stderr, "orx-cli: %s: %s%s\n", path.c_str(), cannotOpen ? "cannot open: " : "",
                 check.reason.c_str());
  else if (message.empty())
    std::fprintf(stderr, "orx-cli: %s: cannot read this file\n", path.c_str());
}

bool ParseWholeNumber(const std::string& text, long low, long high, long* value) {
  // Nine digits cannot overflow a long, and no option takes more.
  if (text.empty() || text.size() > 9) return false;
  long n = 0;
  // Digits accumulate left to right, so "042" gives 42 and leading zeros are accepted. The range
  // test comes only after the loop: "600001" against a high of 600000 is refused.
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < low || n > high) return false;
  *value = n;
  return true;
}

int Validate(const std::string& path) {
  // The same checks as opening: the container, then every area's content.
  Session s;
  s.doc->SetPrompt(nullptr);
  FileCheck check = s.Open(path);
  if (!check.ok()) {
    PrintRefusal(check, path);
    return 1;
  }
  // "ok" goes to stdout only after both the container and the content checks of Open have passed.
  std::puts("ok");
  return 0;
}

int Info(const std::string& path) {
  Session s;
  s.doc->SetPrompt(nullptr);
  FileCheck check = s.Open(path);
  if (!check.ok()) {
    PrintRefusal(check, path);
    return 1;
  }
  std::cout << ProjectJsonText(*s.doc, 2) << "\n";
  return 0;
}

int Resave(const std::string& in, const std::string& out) {
  Session s;
  s.doc->SetPrompt(nullptr);
  FileCheck check = s.Open(in);
  if (!check.ok()) {
    PrintRefusal(check, in);
    return 1;
  }
  std::string error;
  if (!s.doc->Save(out, &error)) {
    std::fprintf(stderr, "orx-cli: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int NewProject(const std::string& out) {
  Session s;
  // The document first starts as the editor starts it; the second OnNewDocument then makes the new
  // project at `out`, taking the port and channels from that start-up project.
  s.doc->OnNewDocument(nullptr);  // the start-up project
  s.doc->SetInitialised(true);
  NewProjectData data;
  data.path = out;
  data.port = s.doc->Port();
  data.channels = s.doc->Settings().channels;
  s.doc->OnNewDocument(&data);
  // Problems from making the project are told before saving; the Session destructor reports any
  // that come later.
  ReportLoadProblems(s.app);
  std::string error;
  if (!s.doc->Save(out, &error)) {
    std::fprintf(stderr, "orx-cli: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace orx::cli
