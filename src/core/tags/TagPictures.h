#pragma once
// Helpers shared by the tags that show reserved pictures (lamp, button,
// rotate, move): finding a picture in the catalogue and resetting an address
// when the driver of its channel changes.
#include <cstdint>

namespace orx {

class CTagAddress;
class MonoBitmap;
struct TagEnvironment;

// The picture `id` of a catalogue category, or null when there is no
// catalogue, no such picture, or the picture's file could not be read (the
// catalogue then keeps the number with an empty bitmap). Tags treat all three
// alike: they size themselves to 16 x 16 dots and draw nothing.
const MonoBitmap* FindTagPicture(const TagEnvironment& env, int category, uint16_t id);

// Size of a picture in panel dots, 16 x 16 for a missing one.
struct PictureSize {
  int width;
  int height;
};
PictureSize TagPictureSize(const TagEnvironment& env, int category, uint16_t id);

}  // namespace orx
