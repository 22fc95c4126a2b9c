// A project file as `orx-cli validate`, `info`, `render` and `resave` take it:
// opened from memory, its whole project written as JSON, every screen painted
// onto a picture, then encoded again. Rules: nothing crashes or overruns; the
// memory and time of a decode stay proportional to the file (the fuzzer's
// -rss_limit_mb and -malloc_limit_mb catch an amplifying decode); every text
// reaches the JSON as UTF-8; what the editor saves opens again with the same
// screens and saves to the same bytes; its project text imports back into
// those very bytes. The project also runs in the preview: every tag's device
// takes a value from the input, every key is pressed with some typing, and
// the live display is drawn after each.
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "FuzzRender.h"
#include "FuzzSupport.h"
#include "orx-cli/ProjectJson.h"
#include "project/COrbisDoc.h"
#include "project/ProjectText.h"
#include "runtime/PanelRuntime.h"
#include "tags/CScreenData.h"

namespace orx::fuzz {

namespace {

void RunPreview(const COrbisDoc& doc, const uint8_t* data, size_t size) {
  PanelRuntime runtime(doc, PanelClockTime{});
  size_t next = 0;
  auto value = [&]() -> uint32_t {
    uint32_t v = 0;
    for (int i = 0; i < 4 && size > 0; ++i) v = (v << 8) | data[(next++) % size];
    return v;
  };
  constexpr PanelKey kKeys[] = {PanelKey::kEnter, PanelKey::kF1,   PanelKey::kF2,   PanelKey::kF3,
                                PanelKey::kF4,    PanelKey::kUp,   PanelKey::kDown, PanelKey::kLeft,
                                PanelKey::kRight, PanelKey::kEnter, PanelKey::kEsc};
  for (PanelKey key : kKeys) {
    // Values from the input for every device the shown screen reads.
    for (const TagValueReport& tag : runtime.TagValues()) {
      std::string error;
      if (const auto ref = ParseDeviceRef(tag.address, runtime.Drivers(), &error)) runtime.Write(*ref, value());
    }
    runtime.Step(500);
    runtime.Key(key);
    runtime.Type("-12A");
    runtime.Touch(Point{static_cast<int>(value() % kCanvasWidth), static_cast<int>(value() % kCanvasHeight)});
    runtime.ReleaseTouch();
    (void)runtime.LiveState();
    RenderLiveDisplay(runtime);
  }
}

}  // namespace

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
  RunPreview(doc, data, size);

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
