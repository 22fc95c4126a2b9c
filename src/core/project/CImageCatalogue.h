#pragma once
// The application-wide picture collection, grouped by the tag kind that uses
// it: 3 lamp (1000..1003), 4 button (2000..2003), 9 rotate (3000..3007),
// 10 move (4000) are reserved pictures loaded from files at start; 6 holds the
// user images (0..999) stored in the project.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/LoadProblem.h"
#include "base/MonoBitmap.h"

namespace orx {

class IniProfile;
class UsageObserver;

inline constexpr uint32_t kImageAreaCapacity = 0x10000;
// What each picture takes of the image area besides its bits.
inline constexpr uint32_t kCatalogueImageOverhead = 12;
// The count of a catalogue without any image: the area's header.
inline constexpr uint32_t kEmptyCatalogueBytes = 10;
inline constexpr int kCategoryLamp = 3;
inline constexpr int kCategoryButton = 4;
inline constexpr int kCategoryUser = 6;
inline constexpr int kCategoryRotate = 9;
inline constexpr int kCategoryMove = 10;
inline constexpr char kReservedImageName[] = "RESERVED_IMAGE";

struct CatalogueImage {
  uint16_t id = 0;
  std::string name;     // source path, empty (read from a project) or RESERVED_IMAGE
  MonoBitmap picture;   // empty for a reserved picture whose file is missing
  // The picture in the panel's band format, as the image area stores it
  // (kept with the picture, which never changes in the catalogue, so a
  // save copies it instead of converting every dot again).
  std::vector<uint8_t> panelData;

  // width x ceil(height / 8): the bytes of its picture data in the area.
  uint32_t DataSize() const;
};

class CImageCatalogue {
 public:
  // kNoCategory: a category code that is not one of the five.
  enum Result { kAdded = 0, kFull = 1, kDuplicate = 2, kNoCategory = 3 };

  CImageCatalogue();
  void SetObserver(UsageObserver* observer) { m_observer = observer; }

  // Loads the 17 reserved pictures named in APP.INI from programDir, replacing
  // any loaded before. A picture whose file is not named, cannot be read or
  // would not fit the image area is kept with an empty bitmap (size 0 x 0,
  // no data bytes). Returns the number of such pictures; `problems`, when
  // given, receives each one's path (or INI entry) and why.
  int LoadReserved(const IniProfile& appIni, const std::string& programDir,
                   std::vector<LoadProblem>* problems = nullptr);

  // Every change (and only a change) reports the memory count to the observer.
  int Add(int category, uint16_t id, std::string name, MonoBitmap picture);
  // The same with the picture's band data already at hand (read from an
  // area); `panelData` must be ToPictureData(picture).
  int Add(int category, uint16_t id, std::string name, MonoBitmap picture, std::vector<uint8_t> panelData);
  bool Remove(int category, uint16_t id);
  const CatalogueImage* Find(int category, uint16_t id) const;
  bool Contains(int category, uint16_t id) const { return Find(category, id) != nullptr; }
  void Clear(int category);
  uint16_t NextId(int category) const;

  // Images of one category in insertion order.
  std::vector<const CatalogueImage*> Images(int category) const;
  // The five categories in image-area order: 3, 4, 9, 10, 6.
  static const std::vector<int>& AreaOrder();

  // 10 + (data size + 12) per image in all categories.
  uint32_t MemoryCount() const { return m_bytes; }

 private:
  struct Category {
    std::list<CatalogueImage> images;
    std::unordered_map<uint16_t, std::list<CatalogueImage>::iterator> byId;
  };
  Category* Cat(int category);
  const Category* Cat(int category) const;
  void Notify();
  int AddImage(int category, uint16_t id, std::string name, MonoBitmap picture, std::vector<uint8_t>* panelData);

  std::unordered_map<int, Category> m_categories;
  uint32_t m_bytes = kEmptyCatalogueBytes;
  UsageObserver* m_observer = nullptr;
};

}  // namespace orx
