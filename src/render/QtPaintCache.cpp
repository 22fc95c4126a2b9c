/*
 * Keeps drawn figures and stretched pictures in two maps, each bounded by its own byte count.
 * Store adds a picture's size and, when the total would pass the bound, first empties that whole
 * map; Find returns a pointer into the map, which that emptying discards.
 */
#include "render/QtPaintCache.h"

#include <utility>

namespace orx {

const QImage* QtPaintCache::FindFigure(const FigureKey& key) const {
  const auto it = m_figures.find(key);
  return it == m_figures.end() ? nullptr : &it->second;
}

const QImage* QtPaintCache::StoreFigure(const FigureKey& key, QImage picture) {
  const size_t bytes = static_cast<size_t>(picture.sizeInBytes());
  if (bytes > kMaxFigureBytes) return nullptr;
  // With 7 MiB held and a 2 MiB figure, the sum passes 8 MiB: all figures go, then only the new 2
  // MiB counts.
  if (m_figureBytes + bytes > kMaxFigureBytes) {
    m_figures.clear();
    m_figureBytes = 0;
  }
  m_figureBytes += bytes;
  return &(m_figures[key] = std::move(picture));
}

const QImage* QtPaintCache::FindPicture(const PictureKey& key) const {
  const auto it = m_pictures.find(key);
  return it == m_pictures.end() ? nullptr : &it->second;
}

const QImage* QtPaintCache::StorePicture(PictureKey key, QImage picture) {
  // The key's copy of the bits lives in the map too, so it counts toward the bound.
  const size_t bytes = static_cast<size_t>(picture.sizeInBytes()) + key.bits.size();
  if (bytes > kMaxPictureBytes) return nullptr;
  if (m_pictureBytes + bytes > kMaxPictureBytes) {
    m_pictures.clear();
    m_pictureBytes = 0;
  }
  m_pictureBytes += bytes;
  return &(m_pictures[std::move(key)] = std::move(picture));
}

void QtPaintCache::Clear() {
  m_figures.clear();
  m_pictures.clear();
  m_figureBytes = 0;
  m_pictureBytes = 0;
}

}  // namespace orx
