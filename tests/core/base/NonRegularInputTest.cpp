// Every input the program reads whole refuses a FIFO (and anything else that
// is not a regular file) before opening it for reading: a project, a font
// (.hex and .BMA), a picture, an INI file, a driver library and the trace
// log. A FIFO with no writer is the hard case: a plain open() waits for a
// writer forever. Each call runs in a child process that is killed after a
// few seconds, so a regression fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "ScratchDir.h"
#include "app/AppContext.h"
#include "base/BmpReader.h"
#include "base/IniProfile.h"
#include "comm/PanelServices.h"
#include "comm/TraceLog.h"
#include "plc/CPlcDriver.h"
#include "project/COrbisDoc.h"
#include "project/ProjectFile.h"
#include "tags/PanelFont.h"

namespace orx {
namespace {

enum class Outcome { kRefused, kAccepted, kCrashed, kHung };

const char* Name(Outcome o) {
  switch (o) {
    case Outcome::kRefused: return "refused";
    case Outcome::kAccepted: return "accepted";
    case Outcome::kCrashed: return "crashed";
    case Outcome::kHung: return "hung";
  }
  return "?";
}

// Runs `refuses` in a child; it returns true when the call refused the path
// with the expected reason.
Outcome RunGuarded(const std::function<bool()>& refuses) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return Outcome::kCrashed;
  if (child == 0) ::_exit(refuses() ? 0 : 1);
  for (int waited = 0; waited < 1000; ++waited) {  // 10 seconds
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      if (!WIFEXITED(status)) return Outcome::kCrashed;
      return WEXITSTATUS(status) == 0 ? Outcome::kRefused : Outcome::kAccepted;
    }
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return Outcome::kHung;
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST(NonRegularInput, AFifoIsRefusedPromptlyEverywhere) {
  test::ScratchDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The trace log of a fixed day, whose file name is a FIFO too.
  std::tm day{};
  day.tm_year = 124;
  day.tm_mon = 0;
  day.tm_mday = 2;
  TraceLog probe;
  probe.SetPrefix(dir.File("LOG"));
  ASSERT_EQ(::mkfifo(probe.FileNameFor(day).c_str(), 0600), 0);

  struct Case {
    const char* input;
    std::function<bool()> refuses;
  };
  const Case cases[] = {
      {"project file (container)",
       [&] {
         AreaBuffers buffers;
         const FileCheck check = ReadProjectFile(fifo, buffers);
         return !check.ok() && Has(check.reason, "FIFO");
       }},
      {"project file (document open)",
       [&] {
         AppHost host;
         AppContext app;
         app.Startup(host, dir.Path());
         COrbisDoc doc(app);
         const FileCheck check = doc.Open(fifo);
         return check.status == FileCheck::kCannotOpen && Has(check.reason, "FIFO");
       }},
      {"hex font",
       [&] {
         PanelFont face(16);
         const PanelFont::LoadReport report = face.LoadFile(fifo);
         return !report.readable && !report.problems.empty() && Has(report.problems[0], "FIFO");
       }},
      {"panel font (.BMA)",
       [&] {
         std::vector<uint8_t> buffer;
         return BuildFontImage(fifo, buffer).status == FontImage::kCannotOpen;
       }},
      {"BMP picture",
       [&] {
         std::string error;
         return !LoadBmp(fifo, &error) && Has(error, "FIFO");
       }},
      {"INI file read",
       [&] { return IniProfile(fifo).GetString("DIR_INFO", "IMAGES_DIR", "default", 100) == "default"; }},
      {"INI file write",
       [&] {
         std::string error;
         struct stat st {};
         return !IniProfile(fifo).WriteString("A", "B", "C", &error) && Has(error, "FIFO") &&
                ::stat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
       }},
      {"driver library",
       [&] {
         CPlcDriver slot(1);
         std::string error;
         return !slot.Load(fifo, &error) && Has(error, "FIFO");
       }},
      {"driver library (fixed settings)",
       [&] { return !CPlcDriver::QueryFixedCommSetting(fifo, nullptr); }},
      {"trace log",
       [&] {
         TraceLog log;
         log.SetPrefix(dir.File("LOG"));
         log.SetEnabled(true);
         log.SetClock([&] { return day; });
         log.Write(true, "entry");
         struct stat st {};
         return ::stat(log.FileNameFor(day).c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
       }},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunGuarded(c.refuses);
    EXPECT_EQ(outcome, Outcome::kRefused) << c.input << ": " << Name(outcome);
  }
}

}  // namespace
}  // namespace orx
