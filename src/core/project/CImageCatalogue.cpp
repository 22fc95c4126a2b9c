/*
 * Keeps the panel's images by category and counts the bytes they take against the image area's
 * capacity, telling the observer the new total after every change. The constructor creates exactly
 * the categories of AreaOrder; any other category number is refused by Add and finds nothing in
 * the other methods. Each category keeps its images in insertion order plus an index from ID to
 * image, and the two are changed together. LoadReserved fills the four reserved categories from
 * APP.INI and keeps every reserved ID, even when its picture fails.
 */
#include "project/CImageCatalogue.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/BmpReader.h"
#include "base/IniProfile.h"
#include "base/Observers.h"
#include "base/ProgramDir.h"
#include "project/ImageArea.h"

namespace orx {

namespace {

// Bytes an image takes in the image area besides its picture data: 6 of
// index entry and 6 of record header.
constexpr uint32_t kImageOverhead = kCatalogueImageOverhead;
// APP.INI values are read into 50-character buffers.
constexpr size_t kIniLimit = 50;

// One reserved category and its IDs. The lamp row, for example, takes IDs 1000..1003, read from
// keys LAMP_IMG_0..LAMP_IMG_3 of section LAMP_IMG_FILES.
struct ReservedSet {
  int category;
  uint16_t firstId;
  int count;
  const char* section;
  const char* keyFormat;
};

// The order here is the order of the categories in the image area.
constexpr ReservedSet kReservedSets[] = {
    {kCategoryLamp, 1000, 4, "LAMP_IMG_FILES", "LAMP_IMG_"},
    {kCategoryButton, 2000, 4, "BUTTON_IMG_FILES", "BUTTON_IMG_"},
    {kCategoryRotate, 3000, 8, "MOTOR_IMG_FILES", "MOTOR_IMG_"},
    {kCategoryMove, 4000, 1, "MOBILE_IMG_FILES", "MOBILE_IMG_"},
};

// The space an image takes, saturated so that a huge picture can never wrap
// the counter into looking small.
uint32_t ImageCost(const CatalogueImage& image) {
  // Widened to 64 bits before the addition, so a DataSize at the 32-bit limit saturates instead of
  // wrapping.
  uint64_t cost = uint64_t{image.DataSize()} + kImageOverhead;
  return static_cast<uint32_t>(std::min<uint64_t>(cost, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

uint32_t CatalogueImage::DataSize() const {
  // A reserved picture whose file is missing has no bitmap and takes no room.
  if (picture.IsEmpty()) return 0;
  // One byte per column for each started group of 8 rows: a 32 by 20 picture takes 32 * 3 = 96
  // bytes.
  uint64_t size = uint64_t(picture.Width()) * ((uint64_t(picture.Height()) + 7) / 8);
  return static_cast<uint32_t>(std::min<uint64_t>(size, std::numeric_limits<uint32_t>::max()));
}

CImageCatalogue::CImageCatalogue() {
  // operator[] creates each category empty. Only these categories exist, so Cat returns nullptr
  // for any other number.
  for (int category : AreaOrder()) m_categories[category];
}

const std::vector<int>& CImageCatalogue::AreaOrder() {
  static const std::vector<int> order = {kCategoryLamp, kCategoryButton, kCategoryRotate,
                                         kCategoryMove, kCategoryUser};
  return order;
}

CImageCatalogue::Category* CImageCatalogue::Cat(int category) {
  auto it = m_categories.find(category);
  return it == m_categories.end() ? nullptr : &it->second;
}

const CImageCatalogue::Category* CImageCatalogue::Cat(int category) const {
  auto it = m_categories.find(category);
  return it == m_categories.end() ? nullptr : &it->second;
}

int CImageCatalogue::LoadReserved(const IniProfile& appIni, const std::string& programDir,
                                  std::vector<LoadProblem>* problems) {
  // A second load replaces the pictures instead of piling up duplicates.
  for (const ReservedSet& set : kReservedSets) Clear(set.category);

  const std::string folder = appIni.GetString("DIR_INFO", "IMAGES_DIR", "", kIniLimit);
  int failures = 0;
  for (const ReservedSet& set : kReservedSets) {
    for (int i = 0; i < set.count; ++i) {
      const uint16_t id = static_cast<uint16_t>(set.firstId + i);
      const std::string key = set.keyFormat + std::to_string(i);
      const std::string file = appIni.GetString(set.section, key, "", kIniLimit);

      MonoBitmap picture;
      bool loaded = false;
      LoadProblem problem;
      // A missing key has no file path to report, so the problem names the INI entry instead.
      if (file.empty()) {
        problem = {appIni.Path() + " [" + set.section + "] " + key, "no picture file is named"};
      } else {
        // Folder and file are joined as written in APP.INI (the folder carries
        // its own separators).
        problem.path = JoinProgramPath(programDir, folder + file);
        std::optional<MonoBitmap> bmp = LoadBmp(problem.path, &problem.reason);
        if (bmp && !bmp->IsEmpty()) {
          picture = std::move(*bmp);
          loaded = true;
        } else if (bmp) {
          problem.reason = "the picture is empty";
        }
      }
      // The image is added even without a picture so that its ID stays known; an empty bitmap
      // costs only the overhead.
      int result = Add(set.category, id, kReservedImageName, std::move(picture));
      if (loaded && result == kFull) {
        // A picture too big for the image area is treated like an unreadable
        // file: the ID stays known, with no picture.
        result = Add(set.category, id, kReservedImageName, MonoBitmap());
        loaded = false;
        problem.reason = "the picture does not fit the image area";
      }
      if (!loaded) {
        ++failures;
        if (problems != nullptr) problems->push_back(std::move(problem));
      }
    }
  }
  return failures;
}

int CImageCatalogue::Add(int category, uint16_t id, std::string name, MonoBitmap picture) {
  return AddImage(category, id, std::move(name), std::move(picture), nullptr);
}

int CImageCatalogue::Add(int category, uint16_t id, std::string name, MonoBitmap picture,
                         std::vector<uint8_t> panelData) {
  return AddImage(category, id, std::move(name), std::move(picture), &panelData);
}

int CImageCatalogue::AddImage(int category, uint16_t id, std::string name, MonoBitmap picture,
                              std::vector<uint8_t>* panelData) {
  Category* cat = Cat(category);
  if (!cat) return kNoCategory;

  CatalogueImage image{id, std::move(name), std::move(picture), {}};
  const uint32_t cost = ImageCost(image);
  // Written as m_bytes > capacity - cost so that the sum cannot overflow. Space is checked before
  // the ID, so a duplicate that would also not fit reports kFull.
  if (cost > kImageAreaCapacity || m_bytes > kImageAreaCapacity - cost) return kFull;
  if (cat->byId.count(id) != 0) return kDuplicate;
  image.panelData = panelData != nullptr ? std::move(*panelData) : ToPictureData(image.picture);

  cat->images.push_back(std::move(image));
  cat->byId.emplace(id, std::prev(cat->images.end()));
  m_bytes += cost;
  Notify();
  return kAdded;
}

bool CImageCatalogue::Remove(int category, uint16_t id) {
  Category* cat = Cat(category);
  if (!cat) return false;
  auto it = cat->byId.find(id);
  if (it == cat->byId.end()) return false;
  // Takes back the same cost that AddImage added, so the total returns to what it was before the
  // add.
  m_bytes -= ImageCost(*it->second);
  cat->images.erase(it->second);
  cat->byId.erase(it);
  Notify();
  return true;
}

const CatalogueImage* CImageCatalogue::Find(int category, uint16_t id) const {
  const Category* cat = Cat(category);
  if (!cat) return nullptr;
  auto it = cat->byId.find(id);
  return it == cat->byId.end() ? nullptr : &*it->second;
}

void CImageCatalogue::Clear(int category) {
  Category* cat = Cat(category);
  // An empty or unknown category changes nothing and sends no notification.
  if (!cat || cat->images.empty()) return;
  for (const CatalogueImage& image : cat->images) m_bytes -= ImageCost(image);
  cat->images.clear();
  cat->byId.clear();
  Notify();
}

uint16_t CImageCatalogue::NextId(int category) const {
  const Category* cat = Cat(category);
  if (!cat || cat->images.empty()) return 0;
  uint16_t largest = 0;
  for (const CatalogueImage& image : cat->images) largest = std::max(largest, image.id);
  // Example: IDs 1000..1003 give 1004. An empty category gives 0, and a largest ID of 65535 wraps
  // to 0.
  return static_cast<uint16_t>(largest + 1);
}

std::vector<const CatalogueImage*> CImageCatalogue::Images(int category) const {
  std::vector<const CatalogueImage*> result;
  if (const Category* cat = Cat(category)) {
    result.reserve(cat->images.size());
    for (const CatalogueImage& image : cat->images) result.push_back(&image);
  }
  return result;
}

void CImageCatalogue::Notify() {
  // Reports the total of the whole catalogue, not the share of the category that changed.
  if (m_observer) m_observer->OnAreaUsage(kUsageImage, m_bytes);
}

}  // namespace orx
