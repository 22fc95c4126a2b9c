/*
 * Finds catalogue pictures for the tags that show them and gives their size in panel dots. A
 * missing picture counts as 16 by 16 dots.
 */
#include "tags/TagPictures.h"

#include "base/MonoBitmap.h"
#include "project/CImageCatalogue.h"
#include "tags/CTagAddress.h"
#include "tags/DriverSlots.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {
constexpr int kMissingPictureDots = 16;
}  // namespace

const MonoBitmap* FindTagPicture(const TagEnvironment& env, int category, uint16_t id) {
  if (env.images == nullptr) return nullptr;
  const CatalogueImage* image = env.images->Find(category, id);
  // An entry whose file could not be read holds an empty bitmap and counts as missing.
  if (image == nullptr || image->picture.IsEmpty()) return nullptr;
  return &image->picture;
}

PictureSize TagPictureSize(const TagEnvironment& env, int category, uint16_t id) {
  const MonoBitmap* picture = FindTagPicture(env, category, id);
  if (picture == nullptr) return {kMissingPictureDots, kMissingPictureDots};
  return {picture->Width(), picture->Height()};
}

}  // namespace orx
