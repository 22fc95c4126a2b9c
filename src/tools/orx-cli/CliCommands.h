#pragma once
#include <string>

namespace orx {
class AppContext;
struct FileCheck;
}  // namespace orx

namespace orx::cli {

// Each returns the process exit status.
int Validate(const std::string& path);
int Info(const std::string& path);
int Resave(const std::string& in, const std::string& out);
int NewProject(const std::string& out);
// Draws a screen as the canvas shows it into a PNG, 384 x 128 times scale.
int Render(const std::string& path, int screen, const std::string& out, int scale);
// Opens IN, runs the editing script on it and, when `out` is not empty,
// saves the result there. 2 when the script has a bad line.
int Script(const std::string& in, const std::string& script, const std::string& out);

// ---- Shared by the commands ----

// Prints on standard error the files the application went on without
// (driver libraries, fonts, reserved pictures), each with its path and
// reason, and each once per run however often this is called.
void ReportLoadProblems(AppContext& app);

// Why a project was refused: the editor's message (unless the document's
// prompt has already shown it), then the reason on a line of its own.
void PrintRefusal(const FileCheck& check, const std::string& path, bool messageShown = false);

// A whole decimal number from `low` to `high`: digits only, no sign, blank
// or trailing character ("2x" and "" are not numbers).
bool ParseWholeNumber(const std::string& text, long low, long high, long* value);

}  // namespace orx::cli
