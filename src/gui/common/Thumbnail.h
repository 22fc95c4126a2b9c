#pragma once
// A small picture of a catalogue image for the image lists of the panes.
#include <QPixmap>

namespace orx {

class MonoBitmap;

// At most `side` x `side` pixels, keeping the picture's shape; a null pixmap
// for an empty picture.
QPixmap Thumbnail(const MonoBitmap& picture, int side = 48);

}  // namespace orx
