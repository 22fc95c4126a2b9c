#pragma once
// Paints screens as `orx-cli render` does, onto a picture of the canvas at
// scale 1 (QImage needs no QGuiApplication).
namespace orx {
class CScreenData;
class PanelRuntime;
struct TagEnvironment;
}  // namespace orx

namespace orx::fuzz {

void RenderScreen(const CScreenData& screen, const TagEnvironment& env);
// The preview's display of a running project, as the Preview window and
// `orx-cli preview`'s snapshots draw it.
void RenderLiveDisplay(const PanelRuntime& runtime);

}  // namespace orx::fuzz
