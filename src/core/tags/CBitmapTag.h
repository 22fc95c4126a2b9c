#pragma once
// A user picture from the project's image area, shown at its own size in
// dots (or doubled), optionally reversed. While its image number names no
// picture it shows a "Bmp" placeholder of 32 x 32 dots, so the tag stays
// visible and can be picked up; the tag takes the picture's size as soon as
// the picture is there (SetImage or a reload).
#include <cstdint>

#include "base/MonoBitmap.h"
#include "tags/CTag.h"

namespace orx {

struct CatalogueImage;

class CBitmapTag : public CTag {
 public:
  // The placeholder's side in editor units, and the "measured" size it
  // reports in place of a picture's.
  static constexpr int kPlaceholderUnits = 64;
  static constexpr int kNoImage = -1;

  CBitmapTag();

  int16_t ImageNumber() const { return m_image; }
  uint16_t Size() const { return m_size; }
  bool IsReversed() const { return m_reverse != 0; }
  // As last measured by RecalcSize, in panel dots (64 without a picture).
  int32_t MeasuredWidth() const { return m_width; }
  int32_t MeasuredHeight() const { return m_height; }

  // The user picture the tag shows, or null when there is none to show (no
  // such number in the catalogue, or a picture without dots).
  const CatalogueImage* FindImage() const;
  // What is drawn without a picture: 32 x 32 dots of background with "Bmp"
  // in the large panel font at the top left (0 bits lit).
  MonoBitmap PlaceholderPicture() const;

  // ---- Property page ----
  // Each keeps the top-left corner and re-measures the tag.
  void SetImage(int number);
  // 1 normal or 2 double; false for anything else.
  bool SetSize(int size);
  void SetReverse(bool reverse);

  // ---- CTag ----
  int GetHandleCount() const override { return 0; }
  void DrawSelection(Painter& painter, int mode) const override;
  void RecalcSize() override;
  void Draw(Painter& painter) const override;
  void Serialize(TagArchive& ar) override;

  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;
  void DescribeProperties(TagPropertySink& sink) const override;

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  int32_t m_width = kPlaceholderUnits;
  int32_t m_height = kPlaceholderUnits;
  // The copies the clipboard carries along with the measured size.
  int32_t m_widthCopy = kPlaceholderUnits;
  int32_t m_heightCopy = kPlaceholderUnits;
  int16_t m_image = kNoImage;
  uint16_t m_size = 1;
  uint16_t m_reverse = 0;  // as stored: non-zero draws reversed
};

}  // namespace orx
