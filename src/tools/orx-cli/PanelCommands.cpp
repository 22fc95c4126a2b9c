#include "PanelCommands.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "CliCommands.h"
#include "app/AppContext.h"
#include "base/Observers.h"
#include "base/SafeFile.h"
#include "base/Strings.h"
#include "check/ProjectCheck.h"
#include "comm/CPanelLink.h"
#include "comm/PanelErrors.h"
#include "comm/PanelServices.h"
#include "comm/PanelTransfer.h"
#include "project/COrbisDoc.h"
#include "project/ProjectFile.h"

namespace orx::cli {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The message boxes of the editor, on standard error. The command line has
// already decided every question, so each is answered yes.
class CliPrompt : public Prompt {
 public:
  void ShowMessage(const std::string& text) override {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      line += text[i];
    }
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  bool AskYesNo(const std::string&) override { return true; }
};

// The "Confirm Password" dialog answered from --old. Without it the panel's
// password cannot be given, which is what the dialog's own check says.
class CliAsker : public PasswordAsker {
 public:
  CliAsker(Prompt& prompt, std::string password) : m_prompt(prompt), m_password(std::move(password)) {}
  bool AskPassword(std::string& password) override {
    const std::string error = PasswordFieldError(m_password);
    if (!error.empty()) {
      m_prompt.ShowMessage(error);
      return false;
    }
    password = m_password;
    return true;
  }

 private:
  Prompt& m_prompt;
  std::string m_password;
};

// Prints "<item>: <percent>%" whenever an item's position changes, and keeps
// the item and link error of a failure at the moment it happens (the
// worker's closing Disconnect overwrites the link's copy).
class ProgressPrinter : public LinkObserver {
 public:
  ProgressPrinter(const CPanelLink& link, std::function<std::string(const TransferItem&)> name)
      : m_link(link), m_name(std::move(name)) {}

  void OnLinkItem(int code, const TransferItem& item) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (code == kItemFailed) {
      m_failedError = m_link.LastError();
      m_failedName = m_name(item);
      return;
    }
    const int percent = ProgressPercent(code, item);
    if (percent < 0) return;
    const std::string name = m_name(item);
    if (name == m_lastName && percent == m_lastPercent) return;
    m_lastName = name;
    m_lastPercent = percent;
    std::fprintf(stderr, "%s: %d%%\n", name.c_str(), percent);
  }

  std::string FailureMessage() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return FailureText(m_failedName, false, m_failedError);
  }

 private:
  const CPanelLink& m_link;
  std::function<std::string(const TransferItem&)> m_name;
  mutable std::mutex m_mutex;
  std::string m_lastName;
  int m_lastPercent = -1;
  uint32_t m_failedError = 0;
  std::string m_failedName;
};

struct Options {
  std::vector<std::string> positional;
  std::string device;
  int port = 0;  // 0: the port of APP.INI
  int timeoutMs = 0;
  bool itemsGiven = false;
  std::string items;
  std::string out;
  bool oldGiven = false;
  std::string old;
  bool strict = false;  // refuse a project the check finds errors in
};

bool ParseNumber(const std::string& text, int low, int high, int* value) {
  long n = 0;
  if (!ParseWholeNumber(text, low, high, &n)) return false;
  *value = static_cast<int>(n);
  return true;
}

// Every panel command takes the same options; which ones make sense is
// checked by the command.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--device") {
      if (!value(&options->device)) return false;
    } else if (a == "--port") {
      if (!value(&v)) return false;
      if (!ParseNumber(v, 1, 8, &options->port)) {
        *error = "--port takes 1 to 8";
        return false;
      }
    } else if (a == "--timeout") {
      if (!value(&v)) return false;
      if (!ParseNumber(v, 1, 600000, &options->timeoutMs)) {
        *error = "--timeout takes milliseconds from 1 to 600000";
        return false;
      }
    } else if (a == "--items") {
      if (!value(&options->items)) return false;
      options->itemsGiven = true;
    } else if (a == "-o") {
      if (!value(&options->out)) return false;
    } else if (a == "--strict") {
      options->strict = true;
    } else if (a == "--old") {
      if (!value(&options->old)) return false;
      options->oldGiven = true;
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      *error = "unknown option " + a;
      return false;
    } else {
      options->positional.push_back(a);
    }
  }
  if (!options->device.empty() && options->port != 0) {
    *error = "give --device or --port, not both";
    return false;
  }
  if (options->oldGiven) {
    const std::string refusal = PasswordFieldError(options->old);
    if (!refusal.empty()) {
      *error = "--old: " + refusal;
      return false;
    }
  }
  return true;
}

struct ItemList {
  TransferChoice choice;
  bool driver = false;
};

// "screen,string,image,global,constant,driver" in any order.
bool ParseItems(const std::string& list, bool upload, ItemList* items, std::string* error) {
  size_t pos = 0;
  bool any = false;
  while (pos <= list.size()) {
    const size_t comma = list.find(',', pos);
    const std::string name = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    pos = comma == std::string::npos ? list.size() + 1 : comma + 1;
    if (name == "screen") items->choice.screen = true;
    else if (name == "string") items->choice.string = true;
    else if (name == "image") items->choice.image = true;
    else if (name == "global") items->choice.global = true;
    else if (name == "constant" && !upload) items->choice.constant = true;
    else if (name == "driver" && !upload) items->driver = true;
    else {
      *error = "--items: " + (name.empty() ? std::string("empty item") : "cannot " +
                                                 std::string(upload ? "upload " : "download ") + name);
      return false;
    }
    any = true;
  }
  if (!any) *error = "--items: no item";
  return any;
}

// The application, the prompt, and a link on the chosen device.
struct PanelWorld {
  AppHost host;
  AppContext app;
  CliPrompt prompt;
  std::unique_ptr<CPanelLink> link;

  explicit PanelWorld(const Options& options) {
    app.Startup(host);
    // A settings file that cannot be written is told once, on stderr.
    app.SettingsWrites().SetListener(
        [](const std::string& text) { std::fprintf(stderr, "orx-cli: %s\n", text.c_str()); });
    ReportLoadProblems(app);
    link = std::make_unique<CPanelLink>(&app.AppIni(), app.ProgramDirectory());
    PanelPortSettings settings = PanelPortSettings::Read(app.AppIni());
    if (options.port != 0) settings.port = options.port;
    link->ApplyPortSettings(settings);
    if (!options.device.empty()) link->SetDeviceOverride(options.device);
    if (options.timeoutMs > 0) link->SetTimeoutMs(options.timeoutMs);
  }
  ~PanelWorld() {
    ReportLoadProblems(app);
    // A command that failed part way may leave the port open.
    link->StopSession();
    if (link->IsPortOpen()) link->Close();
    link.reset();
    app.Shutdown(host);
  }

  // The port's own reason, worth a line when the port did not open.
  void ExplainOpenFailure(uint32_t error) const {
    if (LinkErrorCategory(error) == static_cast<uint16_t>(LinkError::Open) && !link->PortDetail().empty())
      std::fprintf(stderr, "orx-cli: %s: %s\n", link->DevicePath().c_str(), link->PortDetail().c_str());
  }
};

int ServiceExit(const PanelWorld& world, const ServiceResult& result) {
  // A dialog may keep the port for its next try; a command ends here, so the
  // panel's session is closed whatever happened.
  if (world.link->IsPortOpen()) world.link->Disconnect();
  world.ExplainOpenFailure(result.linkError);
  return result.ok() ? kExitOk : kExitFailed;
}

int Usage(const std::string& error) {
  std::fprintf(stderr, "orx-cli: %s\n", error.c_str());
  return kExitUsage;
}

// ---- download / upload ----

int Transfer(bool upload, const Options& options) {
  if (upload ? (!options.positional.empty() || options.out.empty())
             : (options.positional.size() != 1 || !options.out.empty()))
    return Usage(upload ? "usage: upload --device PATH -o OUT [--items LIST]"
                        : "usage: download FILE --device PATH [--items LIST]");
  ItemList items;
  if (options.itemsGiven) {
    std::string error;
    if (!ParseItems(options.items, upload, &items, &error)) return Usage(error);
  } else {
    items.choice.SetAll(true);
    if (upload) items.choice.constant = false;
  }
  // The driver area goes only together with the global area that names it.
  if (items.driver && !items.choice.global) return Usage(text::kDriverNeedsGlobal);

  PanelWorld world(options);
  COrbisDoc doc(world.app);
  doc.SetPrompt(&world.prompt);
  if (upload) {
    // A fresh project: what is not uploaded keeps a new project's content.
    doc.OnNewDocument(nullptr);
    doc.SetInitialised(true);
    NewProjectData data;
    data.path = options.out;
    data.port = doc.Port();
    data.channels = doc.Settings().channels;
    doc.OnNewDocument(&data);
  } else {
    const FileCheck check = doc.Open(options.positional[0]);
    if (!check.ok()) {
      PrintRefusal(check, options.positional[0], true);  // the document's prompt showed the message
      return kExitFailed;
    }
  }
  // The drivers the project names are loaded now; a missing one changes
  // what its addresses mean, so it is told before anything is sent.
  ReportLoadProblems(world.app);
  // A project the check finds errors in would make the panel show wrong
  // values or screens. Nobody is there to ask: the errors are told, and
  // --strict makes them stop the download (scripts that download as before
  // go on as before).
  if (!upload) {
    const std::vector<ProjectProblem> problems = CheckProject(doc);
    if (HasErrors(problems)) {
      for (const ProjectProblem& p : problems)
        if (p.severity == ProblemSeverity::kError)
          std::fprintf(stderr, "orx-cli: check: %s\n", FormatProblem(p).c_str());
      if (options.strict) {
        std::fprintf(stderr, "orx-cli: the project check found errors; nothing was sent (--strict)\n");
        return kExitFailed;
      }
    }
  }

  CliAsker asker(world.prompt, options.old);
  CPanelLink& link = *world.link;
  bool driverFlag = false;
  if (!AcceptTransferChoice(upload, items.choice, false, link, doc, world.prompt, asker, driverFlag)) {
    world.ExplainOpenFailure(link.LastError());
    return kExitFailed;
  }
  if (items.driver) driverFlag = true;

  PanelTransfer transfer;
  const std::vector<TransferItem> list =
      upload ? transfer.BuildUpload(items.choice) : transfer.BuildDownload(doc, items.choice, driverFlag, nullptr);
  // An item that was chosen, or that the driver check added, and could not
  // be built is a failure, even though the others still go out as in the
  // editor: the panel did not get everything it needs.
  const bool leftOut = !upload && !transfer.LeftOut().empty();
  auto tellLeftOut = [&]() {
    for (const PanelTransfer::LeftOutItem& item : transfer.LeftOut()) {
      TransferItem named;
      named.sub = item.sub;
      std::fprintf(stderr, "orx-cli: left out of the download: %s\n", TransferItemName(doc, named).c_str());
    }
  };
  if (list.empty()) {
    link.Disconnect();
    if (link.LastError() != 0) world.prompt.ShowMessage(link.FormatLastError());
    tellLeftOut();
    return kExitFailed;
  }

  ProgressPrinter progress(link, [&doc](const TransferItem& item) { return TransferItemName(doc, item); });
  switch (RunSessionToEnd(link, list, &progress)) {
    case SessionEnd::kCompleted:
      break;
    case SessionEnd::kFailed:
      world.prompt.ShowMessage(progress.FailureMessage());
      tellLeftOut();
      return kExitFailed;
    case SessionEnd::kStopped:
    case SessionEnd::kNotStarted:
      if (link.LastError() != 0) world.prompt.ShowMessage(link.FormatLastError());
      tellLeftOut();
      return kExitFailed;
  }
  if (upload) {
    std::string reason;
    if (!transfer.TakeOverUpload(doc, link, &reason)) {
      std::fprintf(stderr, "orx-cli: %s; %s was not written\n", reason.c_str(), options.out.c_str());
      return kExitFailed;
    }
    std::string error;
    if (!doc.Save(options.out, &error)) {
      std::fprintf(stderr, "orx-cli: %s\n", error.c_str());
      return kExitFailed;
    }
  }
  world.prompt.ShowMessage(SuccessText());
  tellLeftOut();
  return leftOut ? kExitFailed : kExitOk;
}

// ---- clock ----

int Clock(const Options& options) {
  const std::vector<std::string>& p = options.positional;
  if (p.empty() || (p[0] != "get" && p[0] != "set") || (p[0] == "get" && p.size() != 1) || p.size() > 3)
    return Usage("usage: clock get|set [--device PATH] [YYYY-MM-DD HH:MM:SS]");
  std::optional<PanelDateTime> value;
  if (p[0] == "set" && p.size() > 1) {
    const std::string text = p.size() == 3 ? p[1] + " " + p[2] : p[1];
    value = ParseDateTime(text);
    if (!value) return Usage("not a date and time YYYY-MM-DD HH:MM:SS: " + text);
  }
  PanelWorld world(options);
  if (p[0] == "get") {
    const ClockReading reading = ReadClock(*world.link);
    if (!reading.result.ok()) {
      const std::string message = FormatLastError(reading.result.linkError);
      world.prompt.ShowMessage(message.empty() ? std::string(kSessionOpenRefused) : message);
      return ServiceExit(world, reading.result);
    }
    std::printf("%s\n", FormatDateTime(*reading.value).c_str());
    return kExitOk;
  }
  CliAsker asker(world.prompt, options.old);
  return ServiceExit(world, SetClock(*world.link, world.prompt, asker, value));
}

// ---- password ----

int Password(const Options& options) {
  const std::vector<std::string>& p = options.positional;
  const bool set = !p.empty() && p[0] == "set" && p.size() == 2;
  const bool clear = !p.empty() && p[0] == "clear" && p.size() == 1;
  if (!set && !clear) return Usage("usage: password set NEW [--old OLD] | password clear [--old OLD]");
  if (set) {
    // The dialog's field checks, before any connection.
    const std::string refusal = PasswordFieldError(p[1]);
    if (!refusal.empty()) return Usage(refusal);
  }
  PanelWorld world(options);
  if (set) return ServiceExit(world, SetPassword(*world.link, world.prompt, options.old, p[1], p[1]));
  CliAsker asker(world.prompt, options.old);
  return ServiceExit(world, ClearPassword(*world.link, world.prompt, asker));
}

// ---- font ----

int Font(const Options& options) {
  if (options.positional.size() != 1) return Usage("usage: font FILE.BMA [--device PATH]");
  PanelWorld world(options);
  CliAsker asker(world.prompt, options.old);
  std::vector<uint8_t> buffer;
  ProgressPrinter progress(*world.link, [](const TransferItem& item) { return ItemName(item.sub); });
  const std::string& path = options.positional[0];
  const ServiceResult result = DownloadFont(*world.link, world.prompt, asker, path, buffer, &progress);
  // After the editor's own refusal, why the file could not be read.
  std::vector<uint8_t> probe;
  std::string reason;
  if (result.outcome == ServiceOutcome::kRefused && !ReadRegularFileHead(path, 0, &probe, &reason))
    std::fprintf(stderr, "orx-cli: %s: %s\n", path.c_str(), reason.c_str());
  return ServiceExit(world, result);
}

}  // namespace

bool IsPanelCommand(const std::string& command) {
  return command == "download" || command == "upload" || command == "clock" || command == "password" ||
         command == "font";
}

int PanelCommand(const std::string& command, const std::vector<std::string>& args) {
  Options options;
  std::string error;
  if (!ParseOptions(args, &options, &error)) return Usage(error);
  if (command != "download" && command != "upload" && (options.itemsGiven || !options.out.empty()))
    return Usage("--items and -o belong to download and upload");
  if (command != "download" && options.strict) return Usage("--strict belongs to download");
  if (command == "download") return Transfer(false, options);
  if (command == "upload") return Transfer(true, options);
  if (command == "clock") return Clock(options);
  if (command == "password") return Password(options);
  if (command == "font") return Font(options);
  return Usage("unknown command " + command);
}

void PanelUsage(FILE* out) {
  std::fputs(
      "Panel commands (the port is --device PATH, or --port N mapped by APP.INI\n"
      "[SerialDevices], else the port of APP.INI [comm_setup]; --timeout MS sets the\n"
      "reply time-out; --old OLD answers the panel's password when it has one):\n"
      "  download FILE [--items LIST] [--strict]\n"
      "                       send the project's areas; LIST is comma-separated from\n"
      "                       screen,string,image,global,constant,driver (default: all\n"
      "                       but driver, which follows when the panel's drivers differ);\n"
      "                       the check's errors are told first; --strict refuses to\n"
      "                       send a project with errors (exit 1)\n"
      "  upload -o OUT [--items LIST]\n"
      "                       read screen,string,image,global (default all) into a new\n"
      "                       project saved to OUT once every item arrived\n"
      "  clock get | clock set [YYYY-MM-DD HH:MM:SS]\n"
      "                       print or set the panel clock (set without a value: PC time)\n"
      "  password set NEW | password clear\n"
      "  font FILE.BMA        download a panel font file\n"
      "Progress goes to standard error; exit status 0 success, 1 panel or link\n"
      "failure, 2 bad usage.\n",
      out);
}

}  // namespace orx::cli
