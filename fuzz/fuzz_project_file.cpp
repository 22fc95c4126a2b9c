// Opens arbitrary bytes as a project file through the document, and saves
// what it accepted: nothing may crash, overrun or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "app/AppContext.h"
#include "project/COrbisDoc.h"

namespace {

struct World {
  orx::AppHost host;
  orx::AppContext app;
  std::unique_ptr<orx::COrbisDoc> doc;
  World() {
    app.Startup(host);
    doc = std::make_unique<orx::COrbisDoc>(app);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World();
  orx::FileCheck check = world->doc->OpenBytes(std::span<const uint8_t>(data, size), "fuzz.oep");
  if (check.ok()) world->doc->EncodeAreas();
  return 0;
}
