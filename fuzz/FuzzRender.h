#pragma once
// Paints screens as `orx-cli render` does, onto a picture of the canvas at
// scale 1 (QImage needs no QGuiApplication).
namespace orx {
class CScreenData;
struct TagEnvironment;
}  // namespace orx

namespace orx::fuzz {

void RenderScreen(const CScreenData& screen, const TagEnvironment& env);

}  // namespace orx::fuzz
