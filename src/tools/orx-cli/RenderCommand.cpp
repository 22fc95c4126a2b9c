/*
 * Renders one screen of a project to a PNG file. It starts the application context, opens the
 * project and checks that the screen exists. The screen is then painted on a canvas scaled by a
 * whole factor and saved. It exits with 2 for a bad scale, 1 for a refused file, a missing screen
 * or a failed save, and 0 otherwise.
 */
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>

#include "CliCommands.h"
#include "render/QtPainter.h"
#include "render/RenderImage.h"
#include "app/AppContext.h"
#include "project/COrbisDoc.h"
#include "tags/ScreenRenderer.h"

namespace orx::cli {

int Render(const std::string& path, int screenNumber, const std::string& out, int scale) {
  if (scale < 1 || scale > 16) {
    std::fprintf(stderr, "orx-cli: --scale must be 1 to 16\n");
    return 2;
  }
  AppHost host;
  AppContext app;
  app.Startup(host);
  int status = 0;
  {
    COrbisDoc doc(app);
    FileCheck check = doc.Open(path);
    ReportLoadProblems(app);
    if (!check.ok()) {
      PrintRefusal(check, path);
      status = 1;
    } else if (screenNumber < 0 || screenNumber > 0xFFFF || !doc.FindScreen(static_cast<uint16_t>(screenNumber))) {
      std::fprintf(stderr, "orx-cli: the project has no screen %d\n", screenNumber);
      status = 1;
    } else {
      const TagEnvironment& env = app.TagEnv();
      QImage image = NewCanvasImage(scale, env.colors.back);
      {
        QPainter qp(&image);
        qp.scale(scale, scale);
        QtPainter painter(qp);
        PaintScreen(painter, *doc.FindScreen(static_cast<uint16_t>(screenNumber)), env, ScreenPaintOptions{});
      }
      std::string error;
      if (!SavePng(image, out, &error)) {
        std::fprintf(stderr, "orx-cli: %s\n", error.c_str());
        status = 1;
      }
    }
  }
  app.Shutdown(host);
  return status;
}

}  // namespace orx::cli
