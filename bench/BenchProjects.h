#pragma once
// What the benchmarks share: an application and document started on the
// installation beside the program, and the largest project they measure.
#include <memory>
#include <string>

#include "app/AppContext.h"
#include "project/CImageCatalogue.h"
#include "project/COrbisDoc.h"
#include "resources/CMessageTable.h"
#include "tags/CScreenData.h"

namespace orx::bench {

struct World {
  orx::AppHost host;
  orx::AppContext app;
  std::unique_ptr<orx::COrbisDoc> doc;
  World() {
    app.Startup(host);
    doc = std::make_unique<orx::COrbisDoc>(app);
  }
  ~World() {
    doc.reset();
    app.Shutdown(host);
  }
};

// Fills every area close to its capacity and saves the project to `path`.
inline void BuildLargestProject(const std::string& path) {
  World w;
  w.doc->OnNewDocument(nullptr);
  // Messages of 24 characters until the string area is full.
  for (uint16_t id = 0; w.app.Messages().Add(id, "MESSAGE TEXT OF 24 CHARS") == 0; ++id) {
  }
  // 64 x 32 pictures until the image area is full.
  orx::MonoBitmap picture(64, 32, true);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) picture.Set(x, y, (x ^ y) & 1);
  for (uint16_t id = 0; id < 1000 && w.app.Images().Add(orx::kCategoryUser, id, "", picture) == 0; ++id) {
  }
  // Screens of mixed tags until the screen area is full.
  const int kinds[] = {orx::kTagText, orx::kTagDigit, orx::kTagLine, orx::kTagRect, orx::kTagLamp,
                       orx::kTagMessage, orx::kTagCircle, orx::kTagButton, orx::kTagBar, orx::kTagClock};
  bool full = false;
  for (uint16_t n = 0; !full && n < 1000; ++n) {
    orx::CScreenData* screen = nullptr;
    if (w.doc->AddScreen(n, &screen) != 0) break;
    for (int i = 0; i < 40 && !full; ++i) {
      orx::CTag* tag = nullptr;
      const int r = screen->AddTag(kinds[i % 10], false, &tag);
      if (r == orx::CScreenData::kMemoryFull) full = true;
      else if (tag) tag->SetPanelPos((i * 17) % 180, (i * 7) % 56);
    }
  }
  w.doc->Save(path);
}

// The largest project, built once per benchmark program into `path` (each
// program names its own file, so programs run side by side do not share one).
inline const std::string& LargestProjectFile(const char* path) {
  static const std::string built = [path] {
    BuildLargestProject(path);
    return std::string(path);
  }();
  return built;
}

}  // namespace orx::bench
