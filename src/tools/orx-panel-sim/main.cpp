// orx-panel-sim: a simulated ORX Panel on a pseudo-terminal, for trying the
// editor's download, upload and service commands without the hardware.
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "PanelSimulator.h"
#include "SimulatorServer.h"
#include "comm/PanelFrames.h"
#include "project/ProjectFile.h"

namespace {

// Prints the help text. `--help` sends it to standard output; an unknown option sends it to
// standard error before the refusal.
void Usage(FILE* out) {
  std::fputs(
      "usage: orx-panel-sim [options]\n"
      "  --password PW        the panel starts with this password (1-10 of A-Z a-z 0-9)\n"
      "  --project FILE.OEP   screen, string, image and global areas from this project\n"
      "  --keep DIR           keep DIR/<area>.bin up to the highest address written\n"
      "  --baud N             pace like a wire at N baud, 10 bits per byte (0: no pacing)\n"
      "  --no-clock           the panel has no clock (NAK code 7)\n"
      "  --fault N:KIND       fault at the N-th request: silent, bcc, nak:CODE, garble, short\n"
      "  --exit-on-close      exit after answering the first session close\n"
      "  --log FILE           one line per request (default: standard error)\n"
      "Prints the device path on the first line, then serves until SIGINT/SIGTERM.\n",
      out);
}

// Reports the message with the program's name as prefix. It returns exit status 2, which `main`
// passes straight back, so a bad command line can be told apart from a pseudo-terminal that could
// not be opened (status 1).
int Refuse(const std::string& message) {
  std::fprintf(stderr, "orx-panel-sim: %s\n", message.c_str());
  return 2;
}

// Takes only plain decimal digits, so a sign, a space or an empty text is refused. The nine-digit
// limit keeps the value below 10^9, which fits in `uint32_t`, so `std::stoul` never throws here.
bool ParseNumber(const std::string& text, uint32_t* value) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  *value = static_cast<uint32_t>(std::stoul(text));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orx;
  PanelSimulator::Options options;
  std::string projectPath;
  std::string logPath;
  uint32_t baud = 0;
  bool exitOnClose = false;

  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and advances `i` past it, so the loop does not read it
    // again as an option. Returns false when the option is the last argument.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    std::string v;
    if (a == "-h" || a == "--help") {
      Usage(stdout);
      return 0;
    } else if (a == "--password") {
      if (!value(&v)) return Refuse("--password needs a value");
      if (!PanelSimulator::IsValidPassword(v))
        return Refuse("a password is 1 to 10 characters from A-Z, a-z and 0-9");
      options.password = v;
    } else if (a == "--project") {
      if (!value(&projectPath)) return Refuse("--project needs a file");
    } else if (a == "--keep") {
      if (!value(&options.keepDir)) return Refuse("--keep needs a directory");
      // The keep directory is checked while parsing, so a missing directory is refused at once
      // rather than on the first write.
      struct stat st{};
      if (::stat(options.keepDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Refuse("--keep: not a directory: " + options.keepDir);
    } else if (a == "--baud") {
      if (!value(&v) || !ParseNumber(v, &baud)) return Refuse("--baud needs a number");
    } else if (a == "--no-clock") {
      options.noClock = true;
    } else if (a == "--fault") {
      if (!value(&v)) return Refuse("--fault needs N:KIND");
      uint64_t n = 0;
      PanelFault fault;
      std::string error;
      if (!PanelSimulator::ParseFault(v, &n, &fault, &error)) return Refuse(error);
      // Faults are keyed by request number, so a second `--fault` with the same N replaces the
      // first.
      options.faults[n] = fault;
    } else if (a == "--exit-on-close") {
      exitOnClose = true;
    } else if (a == "--log") {
      if (!value(&logPath)) return Refuse("--log needs a file");
    } else {
      Usage(stderr);
      return Refuse("unknown option " + a);
    }
  }

  // The panel is built only after every option is parsed, so the order of the options does not
  // matter. The project areas are loaded into it afterwards.
  PanelSimulator panel(options);
  if (!projectPath.empty()) {
    AreaBuffers buffers;
    const FileCheck check = ReadProjectFile(projectPath, buffers);
    if (!check.ok()) {
      // The file check's own reason is preferred, then its general message, then a fixed text so
      // the refusal never ends empty.
      std::string why = check.reason.empty() ? check.Message() : check.reason;
      if (why.empty()) why = "not a project file";
      return Refuse("cannot use project " + projectPath + ": " + why);
    }
    // Maps each project area index to the panel's sub command letter; only these four areas are
    // loaded from a project.
    const std::pair<int, char> map[] = {{kAreaGlobal, frame::kGlobal},
                                        {kAreaString, frame::kString},
                                        {kAreaImage, frame::kImage},
                                        {kAreaScreen, frame::kScreen}};
    for (const auto& [index, sub] : map)
      if (!panel.LoadArea(sub, buffers.Span(index)))
        return Refuse("cannot use project " + projectPath + ": area too large");
  }

  // Owns the log file so it is closed by `fclose` on every return from `main`.
  std::unique_ptr<FILE, int (*)(FILE*)> logFile(nullptr, &std::fclose);
  if (!logPath.empty()) {
    logFile.reset(std::fopen(logPath.c_str(), "a"));
    if (!logFile) return Refuse("cannot open log " + logPath + ": " + std::strerror(errno));
  }
  FILE* logOut = logFile ? logFile.get() : stderr;
  // Each line is flushed at once, so the log keeps pace with the requests even when the program is
  // killed.
  panel.SetLogSink([logOut](const std::string& line) {
    std::fprintf(logOut, "%s\n", line.c_str());
    std::fflush(logOut);
  });

  // Signals are taken by this thread alone, with sigtimedwait, so the
  // serving thread never runs a handler in the middle of a reply.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // The signals are blocked before `server.Start` creates the serving thread, which inherits this
  // mask. That leaves SIGINT and SIGTERM to `sigtimedwait` on this thread alone.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A reader of our standard output that goes away must not kill us.
  signal(SIGPIPE, SIG_IGN);

  // The idle drop is not set, so partial frames are dropped after the server's default wait.
  SimulatorServer server(panel);
  server.SetBaudRate(baud);
  server.SetExitOnClose(exitOnClose);
  std::string error;
  if (!server.Start(&error)) {
    std::fprintf(stderr, "orx-panel-sim: cannot open a pseudo-terminal: %s\n", error.c_str());
    return 1;
  }
  // The device path goes out first and is flushed straight away, so a script reading standard
  // output can open the device before any request is served.
  std::printf("%s\n", server.DevicePath().c_str());
  std::fflush(stdout);

  std::string lastKeepError;
  for (;;) {
    // Every 100 ms the wait times out without a signal, which lets the loop report keep errors and
    // notice a server that stopped by itself.
    timespec wait{0, 100 * 1000 * 1000};
    const int sig = sigtimedwait(&stopSignals, nullptr, &wait);
    if (sig == SIGINT || sig == SIGTERM) break;
    const std::string keepError = panel.KeepError();
    // A keep error is printed only when its text changes, so a failure that repeats is not printed
    // every 100 ms.
    if (!keepError.empty() && keepError != lastKeepError) {
      std::fprintf(stderr, "orx-panel-sim: cannot keep %s\n", keepError.c_str());
      lastKeepError = keepError;
    }
    // Ends the loop after an exit-on-close stop as well as after a signal; both paths then exit
    // with status 0.
    if (!server.Running()) break;
  }
  server.Stop();
  return 0;
}
