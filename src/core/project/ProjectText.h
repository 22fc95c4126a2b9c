#pragma once
// Projects as text: the whole project as one JSON document that a version
// control system can diff and a reviewer can read, and back. The text holds
// every field the document keeps -- carried and reserved values as hex --
// so importing an exported project gives the very areas the editor would
// save for it. The format is described by docs/project-text.schema.json.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orx {

class COrbisDoc;

inline constexpr char kProjectTextFormat[] = "orx-project-text";
inline constexpr int kProjectTextVersion = 1;

// One problem found in a text, at its JSON path
// (`screens[2].tags[5].address.text`).
struct TextError {
  std::string path;
  std::string message;
  std::string Text() const { return path.empty() ? message : path + ": " + message; }
};

// The document as it would be saved, as JSON text (indented by `indent`
// spaces a level; compact when negative). Runs the area encoders into
// buffers of its own: the document's areas are not touched.
std::string ExportProjectText(COrbisDoc& doc, int indent = 2);

// Builds the project file bytes the text describes. The channel drivers the
// text's settings name are loaded into the application's slots while the
// addresses are checked (the caller's document reloads its own after a
// failure: see ImportProjectText). False with every error found.
bool BuildProjectFromText(std::string_view text, COrbisDoc& doc, std::vector<uint8_t>* fileBytes,
                          std::vector<TextError>* errors);

// Replaces the document with the project the text describes, opened as a
// new, unnamed project (no path; marked modified). On any error the document
// is left as it was and `errors` lists every problem.
bool ImportProjectText(std::string_view text, COrbisDoc& doc, std::vector<TextError>* errors);

}  // namespace orx
