/*
 * Builds a PaneContext from a document: drivers, code page, images and message table from the
 * application; stations from the document's channel 1 and 2 settings.
 */
#include "dialogs/PaneContext.h"

#include "app/AppContext.h"
#include "project/COrbisDoc.h"

namespace orx {

PaneContext PaneContext::Of(COrbisDoc& doc) {
  AppContext& app = doc.App();
  PaneContext ctx{DriverSlots(app.Drivers())};
  ctx.codePage = &app.Panel();
  ctx.images = &app.Images();
  ctx.messages = &app.Messages();
  ctx.stations = {doc.Settings().Channel(1).slaveStation, doc.Settings().Channel(2).slaveStation};
  return ctx;
}

}  // namespace orx
