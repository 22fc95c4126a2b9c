/*
 * Converts between a project file and its text form for the command line, and prints the text's
 * schema. Each conversion runs inside a TextSession, which starts the application context and
 * creates a document on it. When the session ends, it reports load problems, then destroys the
 * document before shutting the application down. Failures are written to standard error and return
 * exit code 1; success returns 0.
 */
#include "TextCommands.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "CliCommands.h"
#include "app/AppContext.h"
#include "base/Observers.h"
#include "project/COrbisDoc.h"
#include "project/ProjectFile.h"
#include "project/ProjectText.h"
#include "project/ProjectTextSchema.h"

namespace orx::cli {

namespace {

// A text larger than this is no project: the largest project's text is a
// few megabytes.
constexpr size_t kMaxTextSize = size_t{64} << 20;

struct TextSession {
  AppHost host;
  AppContext app;
  std::unique_ptr<COrbisDoc> doc;

  TextSession() {
    app.Startup(host);
    app.SettingsWrites().SetListener(
        [](const std::string& text) { std::fprintf(stderr, "orx-cli: %s\n", text.c_str()); });
    doc = std::make_unique<COrbisDoc>(app);
  }
  // The document is destroyed before the application shuts down, because it was built on that
  // context.
  ~TextSession() {
    ReportLoadProblems(app);
    doc.reset();
    app.Shutdown(host);
  }
};

}  // namespace

int ExportText(const std::string& project, const std::string& out) {
  TextSession s;
  const FileCheck check = s.doc->Open(project);
  ReportLoadProblems(s.app);
  if (!check.ok()) {
    PrintRefusal(check, project);
    return 1;
  }
  const std::string text = ExportProjectText(*s.doc, 2) + "\n";
  // An empty output path sends the text to standard output, and a failed stream write gives exit
  // code 1.
  if (out.empty()) {
    std::cout << text;
    return std::cout.good() ? 0 : 1;
  }
  std::string error;
  if (!WriteFileAtomically(out, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                           &error)) {
    std::fprintf(stderr, "orx-cli: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int PrintTextSchema() {
  std::cout << ProjectTextSchema();
  return std::cout.good() ? 0 : 1;
}

int ImportText(const std::string& textPath, const std::string& out) {
  std::vector<uint8_t> bytes;
  std::string error;
  bool tooLarge = false;
  // The file is read, limited to 64 MiB by kMaxTextSize, before any session starts, so an
  // oversized or unreadable file fails without starting the application.
  if (!ReadWholeFile(textPath, kMaxTextSize, &bytes, &error, &tooLarge)) {
    std::fprintf(stderr, "orx-cli: %s: %s\n", textPath.c_str(), tooLarge ? "too large for a project text" : error.c_str());
    return 1;
  }
  TextSession s;
  std::vector<TextError> errors;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!ImportProjectText(text, *s.doc, &errors)) {
    // Each error is printed with the text's path, followed by a count such as "1 error" or "3
    // errors", and nothing is saved.
    for (const TextError& e : errors) std::fprintf(stderr, "%s: %s\n", textPath.c_str(), e.Text().c_str());
    std::fprintf(stderr, "orx-cli: %zu error%s; %s not written\n", errors.size(), errors.size() == 1 ? "" : "s",
                 out.c_str());
    return 1;
  }
  if (!s.doc->Save(out, &error)) {
    std::fprintf(stderr, "orx-cli: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace orx::cli
