// orx-cli: the headless tool. It uses the same document code as the editor,
// so what it validates, shows and saves is what the editor would.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CliCommands.h"

namespace {

void Usage(FILE* out) {
  std::fputs(
      "usage: orx-cli COMMAND ...\n"
      "  validate FILE        check that a project file can be read\n"
      "  info FILE            print the project's content as JSON\n"
      "  resave IN OUT        open IN and save it to OUT\n"
      "  new OUT              save a new project (screen 0, default settings) to OUT\n"
      "  render FILE --screen N -o OUT.png [--scale K]\n"
      "                       draw screen N as the editor shows it (384 x 128 x K)\n",
      out);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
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
  if (cmd == "render") {
    std::string file, out;
    long screen = -1, scale = 1;
    bool ok = true;
    for (size_t i = 0; i < rest.size() && ok; ++i) {
      const std::string& a = rest[i];
      auto value = [&]() -> const std::string* { return i + 1 < rest.size() ? &rest[++i] : nullptr; };
      const std::string* v = nullptr;
      if (a == "--screen" && (v = value())) screen = std::strtol(v->c_str(), nullptr, 10);
      else if (a == "-o" && (v = value())) out = *v;
      else if (a == "--scale" && (v = value())) scale = std::strtol(v->c_str(), nullptr, 10);
      else if (!a.empty() && a[0] != '-' && file.empty()) file = a;
      else ok = false;
    }
    if (ok && !file.empty() && !out.empty() && screen >= 0)
      return orx::cli::Render(file, static_cast<int>(screen), out, static_cast<int>(scale));
  }
  std::fprintf(stderr, "orx-cli: unknown command or wrong arguments: %s\n", cmd.c_str());
  Usage(stderr);
  return 2;
}
