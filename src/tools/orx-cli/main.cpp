// orx-cli: the headless tool. It uses the same document code as the editor,
// so what it validates, shows and saves is what the editor would.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CheckCommands.h"
#include "CliCommands.h"
#include "PanelCommands.h"
#include "PreviewCommand.h"
#include "TextCommands.h"
#include "base/SafeFile.h"

namespace {

// Writes the whole help text to `out`. `main` sends it to standard output with status 0 when help
// is asked for, and to standard error with status 2 when no command is given or none matches.
void Usage(FILE* out) {
  std::fputs(
      "usage: orx-cli COMMAND ...\n"
      "  validate FILE        check that a project file can be read\n"
      "  info FILE            print the project's content as JSON\n"
      "  resave IN OUT        open IN and save it to OUT\n"
      "  new OUT              save a new project (screen 0, default settings) to OUT\n"
      "  export FILE [-o OUT.json]\n"
      "                       the whole project as text (JSON), losslessly\n"
      "  export --schema      the JSON Schema of that text\n"
      "  import FILE.json -o OUT\n"
      "                       the project a text describes; errors name their JSON path\n"
      "  render FILE --screen N -o OUT.png [--scale K]\n"
      "                       draw screen N as the editor shows it (384 x 128 x K)\n"
      "  check FILE [--json]  check the project before a download: one problem a line,\n"
      "                       CODE PLACE: TEXT; exit 0 without errors, 1 with errors,\n"
      "                       2 when the file cannot be read\n"
      "  where FILE (--address CH:STATION:TEXT | --message ID | --image N | --screen N) [--json]\n"
      "                       every place that uses the address (channel 0 S, 1, 2),\n"
      "                       message, picture or screen; one a line, PLACE: ROLE\n"
      "  preview FILE SCRIPT [-o FOLDER] [--scale K]\n"
      "                       run the project as the panel would, driven by SCRIPT\n"
      "                       (see below); snapshots go to FOLDER\n"
      "  script IN SCRIPT [-o OUT]\n"
      "                       run an editing script on IN (see below), then save to OUT\n"
      "\n"
      "A script has one command per line; # starts a comment; X and Y are editor\n"
      "units (two per panel dot):\n"
      "  screen N | tool NAME | down|move|up X Y [shift] [ctrl] | context X Y\n"
      "  key left|right|up|down|esc|del | cmd NAME | focus canvas | focus list [N...]\n"
      "  grid XDOT YDOT | snap on|off | showgrid on|off | style N | dump\n"
      "  undo | redo          each line is one step; digest prints the project's digest\n"
      "  digest\n"
      "Panes and dialogs (the topmost open dialog, else the pane the editor shows:\n"
      "the only selected tag's, else the screen's; FIELD as `info` names it):\n"
      "  set FIELD VALUE      VALUE runs to the end of the line (blanks and # too)\n"
      "  open message-edit | press BUTTON [ARGS] | rows | ok | cancel | props\n"
      "  open alarms|calculations|block-communications|reservations|parameter|ports\n"
      "  press add | press update ROW | press delete ROW   (a list; ROW from 1)\n"
      "  open check | open usages address CH:STATION:TEXT | open usages message|image|screen N\n"
      "                       the Problems list; rows, press refresh, press go ROW\n"
      "  open preview         the Preview window: set watch ADDR, rows, press run|pause|\n"
      "                       step, press key|hold|release KEY, press type CHARS,\n"
      "                       press touch X Y, press set ROW VALUE|toggle ROW|remove ROW\n"
      "  answer yes|no        the answer to the questions that follow (default yes)\n"
      "Messages print as \"message: TEXT\" (line breaks as \\n), questions as\n"
      "\"question: TEXT (yes|no)\", a set on a disabled field as \"disabled: FIELD\";\n"
      "a bad line prints \"error: line N: ...\" and exits with status 2.\n"
      "\n"
      "A preview script has one command per line; # starts a comment; ADDR is\n"
      "CH:STATION:ADDRESS (CH 0 the panel's own area, 1 and 2 the channels; ADDRESS\n"
      "as typed in the editor, a trailing @bit, @word or @long names the type):\n"
      "  key F1|F2|F3|F4|UP|DOWN|LEFT|RIGHT|ENTER|ESC | hold KEY | release KEY\n"
      "  type CHARS | touch X Y (panel dots) | password TEXT\n"
      "  set ADDR VALUE | get ADDR   (the stored number; 0x for hexadecimal)\n"
      "  wait MS              advance the simulated time, running every timer\n"
      "  clock YYYY-MM-DD HH:MM:SS | snap NAME (FOLDER/NAME.png, 192 x 64 x K)\n"
      "  state                one JSON line: screen, tag values, input, alarms, buzzer\n"
      "A bad line is told as \"orx-cli: SCRIPT: line N: ...\" and exits with status 2.\n"
      "\n",
      out);
  // The panel commands' own help follows, since `IsPanelCommand` and `PanelCommand` handle those
  // commands apart from this file.
  orx::cli::PanelUsage(out);
}

// Prints "orx-cli: WHY" on standard error and returns 2, the status for a bad command line, so a
// caller can return its result directly.
int BadOption(const std::string& why) {
  std::fprintf(stderr, "orx-cli: %s\n", why.c_str());
  return 2;
}

}  // namespace

// Each command is accepted only with the argument shape it expects. Anything that matches no
// shape, including a known command with the wrong arguments, reaches the final error with status
// 2.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // No arguments at all is an error, with the help on standard error and status 2. Asking for help
  // is not: it prints to standard output with status 0.
  if (args.empty() || args[0] == "-h" || args[0] == "--help") {
    Usage(args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  const std::string& cmd = args[0];
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (cmd == "validate" && rest.size() == 1) return orx::cli::Validate(rest[0]);
  if (cmd == "info" && rest.size() == 1) return orx::cli::Info(rest[0]);
  if (cmd == "resave" && rest.size() == 2) return orx::cli::Resave(rest[0], rest[1]);
  if (cmd == "new" && rest.size() == 1) return orx::cli::NewProject(rest[0]);
  // Tested before the general export case, so "--schema" is never taken as a project file name.
  if (cmd == "export" && rest.size() == 1 && rest[0] == "--schema") return orx::cli::PrintTextSchema();
  // Export and import share one shape, FILE alone or FILE -o OUT. For example "import a.json -o
  // b.oep" has three remaining words, so `hasOut` is true.
  if ((cmd == "export" || cmd == "import") && (rest.size() == 1 || rest.size() == 3)) {
    // `-o` must be the second word and its value must not be empty, so "export a.oep -x b" leaves
    // `hasOut` false and falls through to the error.
    const bool hasOut = rest.size() == 3 && rest[1] == "-o" && !rest[2].empty();
    if (cmd == "export" && (rest.size() == 1 || hasOut)) return orx::cli::ExportText(rest[0], hasOut ? rest[2] : "");
    // Import is accepted only with -o; a project is never written to standard output.
    if (cmd == "import" && hasOut) return orx::cli::ImportText(rest[0], rest[2]);
  }
  // These commands get every remaining word, parse it themselves and choose their own exit status.
  if (cmd == "check") return orx::cli::CheckCommand(rest);
  if (cmd == "preview") return orx::cli::PreviewCommand(rest);
  if (cmd == "where") return orx::cli::WhereCommand(rest);
  if (orx::cli::IsPanelCommand(cmd)) return orx::cli::PanelCommand(cmd, rest);
  // Options may come in any order, and the first word not starting with '-' is the file. A second
  // bare word, an unknown option, or an option missing its value clears `ok` and stops the loop.
  if (cmd == "render") {
    std::string file, out;
    long screen = -1, scale = 1;
    bool ok = true;
    for (size_t i = 0; i < rest.size() && ok; ++i) {
      const std::string& a = rest[i];
      // Moves `i` past the option's value so the loop does not see it again. It returns null when
      // the option is the last word, so a trailing "-o" falls to the final else and fails.
      auto value = [&]() -> const std::string* { return i + 1 < rest.size() ? &rest[++i] : nullptr; };
      const std::string* v = nullptr;
      // A number is taken whole: "--screen 1x" is a mistake, not screen 1.
      if (a == "--screen" && (v = value())) {
        // A screen number out of 0..65535, such as "--screen 70000", returns 2 at once with its
        // own message instead of the generic one.
        if (!orx::cli::ParseWholeNumber(*v, 0, 0xFFFF, &screen))
          return BadOption("--screen takes a screen number from 0 to 65535: " + *v);
      } else if (a == "-o" && (v = value())) {
        out = *v;
      } else if (a == "--scale" && (v = value())) {
        if (!orx::cli::ParseWholeNumber(*v, 1, 16, &scale)) return BadOption("--scale must be 1 to 16");
      } else if (!a.empty() && a[0] != '-' && file.empty()) {
        file = a;
      } else {
        ok = false;
      }
    }
    // `screen` starts at -1, so a missing --screen fails here just as a missing file or -o does.
    // The command then falls through to the generic error.
    if (ok && !file.empty() && !out.empty() && screen >= 0)
      return orx::cli::Render(file, static_cast<int>(screen), out, static_cast<int>(scale));
  }
  // IN and SCRIPT are the two bare words, in that order, and -o may appear once.
  if (cmd == "script") {
    std::vector<std::string> files;
    std::string out;
    bool ok = true;
    for (size_t i = 0; i < rest.size() && ok; ++i) {
      // A second -o fails, because `out` is no longer empty and the word starts with '-'.
      if (rest[i] == "-o" && i + 1 < rest.size() && out.empty()) out = rest[++i];
      else if (!rest[i].empty() && rest[i][0] != '-') files.push_back(rest[i]);
      else ok = false;
    }
    if (ok && files.size() == 2) {
      // A FIFO or device named as the script would block its reading or
      // never end; only a regular file is a script.
      std::string reason;
      // Status 1 rather than 2: the arguments were well formed, but the named script cannot be
      // used.
      if (!orx::CheckRegularFile(files[1], &reason)) {
        std::fprintf(stderr, "orx-cli: cannot read the script %s\n", files[1].c_str());
        std::fprintf(stderr, "orx-cli: %s: %s\n", files[1].c_str(), reason.c_str());
        return 1;
      }
      return orx::cli::Script(files[0], files[1], out);
    }
  }
  // Every unmatched command line ends here, with the help on standard error and status 2.
  std::fprintf(stderr, "orx-cli: unknown command or wrong arguments: %s\n", cmd.c_str());
  Usage(stderr);
  return 2;
}
