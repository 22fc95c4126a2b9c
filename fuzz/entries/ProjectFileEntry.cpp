// A project file as `orx-cli validate`, `info`, `render` and `resave` take it:
// opened from memory, its whole project written as JSON, every screen painted
// onto a picture, then encoded again. Rules: nothing crashes or overruns; the
// memory and time of a decode stay proportional to the file (the fuzzer's
// -rss_limit_mb and -malloc_limit_mb catch an amplifying decode); every text
// reaches the JSON as UTF-8; what the editor saves opens again with the same
// screens and saves to the same bytes; its project text imports back into
// those very bytes.
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "FuzzRender.h"
#include "FuzzSupport.h"
#include "orx-cli/ProjectJson.h"
#include "project/COrbisDoc.h"
#include "project/ProjectText.h"
#include "tags/CScreenData.h"

namespace orx::fuzz {

int ProjectFile(const uint8_t* data, size_t size) {
  AppContext& app = World().app;
  COrbisDoc doc(app);
  const FileCheck check = doc.OpenBytes(std::span<const uint8_t>(data, size), "fuzz.oep");
  if (!check.ok()) {
    (void)check.Message();
    return 0;
  }

  // As `orx-cli info` prints it. `info` writes a byte that is not UTF-8 as
  // U+FFFD, but every text of the project is converted from the panel's code
  // page first, so none may need it (the installation's own texts are UTF-8):
  // the text reads back as strict JSON.
  const std::string json = cli::ProjectJsonText(doc, 2);
  Check(!json.empty(), "info gives JSON");
  try {
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(json);
    Check(parsed.is_object(), "info gives one object");
  } catch (const nlohmann::json::exception& e) {
    Fail("info gives valid JSON with every text converted to UTF-8", e.what());
  }

  for (CScreenData* screen : doc.Screens()) RenderScreen(*screen, app.TagEnv());

  doc.EncodeAreas();
  const std::vector<uint8_t> resaved = BuildProjectBytes(doc.Buffers());
  COrbisDoc again(app);
  const FileCheck reopened = again.OpenBytes(resaved, "fuzz-resaved.oep");
  Check(reopened.ok(), "a resaved project opens again", reopened.reason);
  Check(again.ScreenCount() == doc.ScreenCount(), "a resaved project keeps its screens");
  again.EncodeAreas();
  Check(BuildProjectBytes(again.Buffers()) == resaved, "a resaved project resaves to the same bytes");

  // `orx-cli export` then `import`: lossless against what the editor saves.
  const std::string text = ExportProjectText(again);
  std::vector<TextError> errors;
  const bool imported = ImportProjectText(text, again, &errors);
  Check(imported, "an exported project text imports", errors.empty() ? std::string() : errors[0].Text());
  again.EncodeAreas();
  Check(BuildProjectBytes(again.Buffers()) == resaved, "a project text imports to the bytes it was exported from");
  return 0;
}

}  // namespace orx::fuzz
