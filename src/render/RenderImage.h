#pragma once
// Pictures of the panel canvas for export and for tests: a blank canvas at a
// whole-number magnification, and saving one as PNG.
#include <QImage>

#include <string>

#include "tags/Painter.h"

namespace orx {

// Each editor unit becomes scale x scale pixels; beyond this a canvas
// picture runs to hundreds of megabytes for no visible gain.
inline constexpr int kMaxCanvasScale = 16;

// A kCanvasWidth*scale x kCanvasHeight*scale RGB32 picture filled with
// `background`. A scale outside 1 to kMaxCanvasScale, or a picture that
// cannot be allocated, gives a null image.
QImage NewCanvasImage(int scale, Color background);

// Writes `image` as PNG: encoded in memory, then written with
// WriteFileSafely, so the old file at `path`, if any, is replaced only once
// the new one is complete and synced, and a path that names a FIFO, device
// or folder is refused. On failure returns false and, when `error` is given,
// says why.
bool SavePng(const QImage& image, const std::string& path, std::string* error);

}  // namespace orx
