#pragma once
#include <string>

namespace orx::cli {

// orx-cli export FILE.OEP [-o FILE.json]: the project as text (standard
// output without -o). orx-cli import FILE.json -o FILE.OEP: the project the
// text describes; every error is printed as "path: message" and nothing is
// written when there is one. Each returns the process exit status.
int ExportText(const std::string& project, const std::string& out);
int ImportText(const std::string& text, const std::string& out);
// The JSON Schema of the text on standard output.
int PrintTextSchema();

}  // namespace orx::cli
