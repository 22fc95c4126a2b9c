#pragma once
#include <string>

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

}  // namespace orx::cli
