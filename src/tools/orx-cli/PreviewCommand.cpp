/*
 * Runs a project the way the panel would, driven by a script. Arguments are split into the project
 * file, the script file, an optional output folder and a display scale. Both files are checked
 * before anything runs, and the project is opened in a Session. A PanelRuntime is then built on
 * the opened document, with its clock set to the PC's local time. Each script line goes to
 * RunPreviewLine together with a CliPreviewHost, which prints text to standard output and saves
 * snapshots as PNG files. The first line that fails ends the run: a bad line gives exit 2 and any
 * other failure gives 1.
 */
#include "PreviewCommand.h"

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <ctime>
#include <fstream>

#include "CliCommands.h"
#include "CliSession.h"
#include "base/SafeFile.h"
#include "render/LiveImage.h"
#include "render/RenderImage.h"
#include "runtime/PanelRuntime.h"
#include "runtime/PreviewScript.h"

namespace orx::cli {

namespace {

// Every usage error is printed on standard error and turned into exit status 2, so callers can
// return the result directly.
int Bad(const std::string& why) {
  std::fprintf(stderr, "orx-cli: %s\n", why.c_str());
  return 2;
}

// The panel clock starts where the PC's clock is, as a panel set from the PC
// would; a script that needs a fixed time sets it with `clock`.
PanelClockTime LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // tm_year counts from 1900 and tm_mon counts from 0, so both are shifted below; the day and the
  // time fields are used as they are.
  localtime_r(&now, &local);
  PanelClockTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  return t;
}

// An empty m_folder means no -o was given, so every snap fails while printing still works.
class CliPreviewHost : public PreviewScriptHost {
 public:
  CliPreviewHost(std::string folder, int scale) : m_folder(std::move(folder)), m_scale(scale) {}
  void Print(const std::string& line) override {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  }
  // A snapshot of NAME is written to FOLDER/NAME.png at the host's scale; failures are reported
  // through `error` and not by throwing.
  bool Snap(const PanelRuntime& runtime, const std::string& name, std::string* error) override {
    if (m_folder.empty()) {
      if (error) *error = "snap needs an output folder: -o FOLDER";
      return false;
    }
    // A null image means the runtime shows no screen, and that case is reported separately from a
    // failed save.
    QImage image = RenderLiveDisplay(runtime, m_scale);
    if (image.isNull()) {
      if (error) *error = "no screen is shown, so there is nothing to picture";
      return false;
    }
    return SavePng(image, m_folder + "/" + name + ".png", error);
  }

 private:
  std::string m_folder;
  int m_scale;
};

}  // namespace

int PreviewCommand(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string folder;
  long scale = 1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only the first -o is taken. A second "-o", or an "-o" with nothing after it, falls through
    // to the unknown-option branch.
    if (a == "-o" && i + 1 < args.size() && folder.empty()) {
      folder = args[++i];
    } else if (a == "--scale" && i + 1 < args.size()) {
      if (!ParseWholeNumber(args[++i], 1, kMaxDisplayScale, &scale))
        return Bad("--scale must be 1 to " + std::to_string(kMaxDisplayScale));
    } else if (!a.empty() && a[0] != '-') {
      files.push_back(a);
    } else {
      return Bad("unknown option for preview: " + a);
    }
  }
  // The first positional word is the project and the second is the script; any other count is a
  // usage error.
  if (files.size() != 2) return Bad("preview takes FILE SCRIPT [-o FOLDER] [--scale K]");
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
    return Bad("the output folder does not exist: " + folder);
  std::string reason;
  if (!CheckRegularFile(files[1], &reason)) {
    std::fprintf(stderr, "orx-cli: cannot read the script %s: %s\n", files[1].c_str(), reason.c_str());
    return 1;
  }
  std::ifstream in(files[1]);
  if (!in) {
    std::fprintf(stderr, "orx-cli: cannot read the script %s\n", files[1].c_str());
    return 1;
  }
  Session session;
  FileCheck check = session.Open(files[0]);
  if (!check.ok()) {
    PrintRefusal(check, files[0]);
    return 1;
  }
  // The runtime works on session.doc, so the session must stay alive for the whole loop.
  PanelRuntime runtime(*session.doc, LocalNow());
  CliPreviewHost host(folder, static_cast<int>(scale));
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string error;
    const PreviewLineResult result = RunPreviewLine(runtime, line, host, &error);
    if (result != PreviewLineResult::kDone) {
      // Standard output is flushed first so that the output of earlier lines comes before the
      // error message when both streams go to one terminal.
      std::fflush(stdout);
      std::fprintf(stderr, "orx-cli: %s: line %d: %s\n", files[1].c_str(), number, error.c_str());
      // A malformed line (kBadLine) exits with 2; any other failure, such as an unwritable
      // snapshot, exits with 1.
      return result == PreviewLineResult::kBadLine ? 2 : 1;
    }
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace orx::cli
