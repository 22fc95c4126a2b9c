/*
 * Shows one user picture from the image catalogue, or a drawn "Bmp" placeholder when the image
 * number finds no picture with dots. FindImage is the single lookup behind RecalcSize, Draw and
 * DrawSelection, so the size, the painting and the frame all agree on whether a picture exists.
 * The property setters change a field, then re-lay out or repaint. Encode and Decode handle the
 * panel record at offsets 0 to 8. Serialize handles the clipboard stream, which also carries the
 * measured sizes and is normalised on load.
 */
#include "tags/CBitmapTag.h"

#include <algorithm>
#include <utility>

#include "base/ByteReader.h"
#include "project/CImageCatalogue.h"
#include "tags/Painter.h"
#include "tags/PanelFonts.h"
#include "tags/ShapeStyle.h"
#include "tags/TagArchive.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {
// The placeholder's side in panel dots: its side in editor units divided by the zoom.
constexpr int kPlaceholderDots = CBitmapTag::kPlaceholderUnits / kZoom;
constexpr char kPlaceholderText[] = "Bmp";
}  // namespace

CBitmapTag::CBitmapTag() : CTag(kTagImage) { RecalcSize(); }

const CatalogueImage* CBitmapTag::FindImage() const {
  // Gives null without a catalogue, or for a negative number such as kNoImage; the cast below
  // would otherwise turn -1 into a large picture number.
  if (!m_env->images || m_image < 0) return nullptr;
  const CatalogueImage* image = m_env->images->Find(kCategoryUser, static_cast<uint16_t>(m_image));
  // A picture without dots counts as none, so the placeholder is sized and drawn in its place.
  return image && !image->picture.IsEmpty() ? image : nullptr;
}

MonoBitmap CBitmapTag::PlaceholderPicture() const {
  // Starts with every bit true; the text's lit pixels are then cleared. Without fonts the plain
  // square is returned.
  MonoBitmap picture(kPlaceholderDots, kPlaceholderDots, true);
  if (!m_env->fonts) return picture;
  const MonoBitmap text = m_env->fonts->RenderText(kPlaceholderText, PanelFace::kLargeNormal);
  // Clips the rendered text to the square, so a wide rendering cannot write outside it; for
  // example, text 40 dots wide gives w = 32.
  const int w = std::min(text.Width(), kPlaceholderDots), h = std::min(text.Height(), kPlaceholderDots);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!text.Get(x, y)) picture.Set(x, y, false);
  return picture;
}

// ---- Property page ----

void CBitmapTag::SetImage(int number) {
  // Narrowed to int16_t, so -1 still means "no picture". Relayout re-measures at once, so the tag
  // takes the new picture's size.
  m_image = static_cast<int16_t>(number);
  Relayout();
}

bool CBitmapTag::SetSize(int size) {
  if (size != 1 && size != 2) return false;
  m_size = static_cast<uint16_t>(size);
  Relayout();
  return true;
}

void CBitmapTag::SetReverse(bool reverse) {
  m_reverse = reverse ? 1 : 0;
  // Only a repaint: reversing swaps colours and never changes the size.
  InvalidateAllCanvas();
}

// ---- CTag ----

void CBitmapTag::RecalcSize() {
  // The measured size is in dots, and the rect is dots x kZoom x size; for example, a 20-dot-wide
  // picture at size 2 spans 40 x kZoom units.
  if (const CatalogueImage* image = FindImage()) {
    m_width = image->picture.Width();
    m_height = image->picture.Height();
    m_rect = {0, 0, m_width * kZoom * m_size, m_height * kZoom * m_size};
  } else {
    // The placeholder reports its editor-unit side as its measured size, and its rect ignores
    // m_size, so it is never doubled.
    m_width = m_height = kPlaceholderUnits;
    m_rect = {0, 0, kPlaceholderUnits, kPlaceholderUnits};
  }
  // The copies are kept equal to the measured size so that the clipboard stream carries matching
  // values.
  m_widthCopy = m_width;
  m_heightCopy = m_height;
}

void CBitmapTag::Draw(Painter& painter) const {
  // Draws nothing for a size other than 1 or 2.
  if (m_size != 1 && m_size != 2) return;
  Color dot = m_env->colors.dot, back = m_env->colors.back;
  // Reverse swaps only the two colours; the picture's bits stay the same.
  if (m_reverse != 0) std::swap(dot, back);
  if (const CatalogueImage* image = FindImage())
    painter.DrawMonoBitmap(image->picture, m_rect, dot, back);
  else
    painter.DrawMonoBitmap(PlaceholderPicture(), m_rect, dot, back);
}

void CBitmapTag::DrawSelection(Painter& painter, int mode) const {
  if (mode == 0) {
    // The placeholder is its own frame; a picture may have no edge to see.
    if (FindImage()) DrawFrame(painter);
    return;
  }
  DrawBaseSelection(painter, mode);
}

// ---- Record and clipboard ----

void CBitmapTag::Encode(ByteWriter& out, size_t offset, const DriverSlots&) const {
  out.U16(offset + 0, static_cast<uint16_t>(m_x));
  out.U16(offset + 2, static_cast<uint16_t>(m_y));
  // kNoImage goes out as 0xFFFF, and Decode's signed read turns it back into -1.
  out.U16(offset + 4, static_cast<uint16_t>(m_image));
  // The double flag is 1 only for size 2; every other size is stored as 0.
  out.U16(offset + 6, m_size == 2 ? 1 : 0);
  out.U16(offset + 8, m_reverse);
}

void CBitmapTag::Decode(const ByteReader& in, size_t offset, const DriverSlots&) {
  m_x = in.U16(offset + 0);
  m_y = in.U16(offset + 2);
  m_image = in.I16(offset + 4);
  m_size = in.U16(offset + 6) != 0 ? 2 : 1;
  m_reverse = in.U16(offset + 8);
}

// Save and load run the same sequence of calls, so the field order here is the stream format. The
// uint16_t reverse goes through an int32_t temporary.
void CBitmapTag::Serialize(TagArchive& ar) {
  CTag::Serialize(ar);
  ar.Int32As(m_image);
  ar.Word(m_size);
  int32_t reverse = m_reverse;
  ar.Int(reverse);
  ar.Int(m_widthCopy);
  ar.Int(m_heightCopy);
  ar.Int(m_width);
  ar.Int(m_height);
  // The measured sizes are kept as loaded; RecalcSize is not called here.
  if (ar.IsLoading()) {
    m_x = ClampPanelCoordinate(m_x);
    m_y = ClampPanelCoordinate(m_y);
    // The panel knows only normal and double size.
    if (m_size != 2) m_size = 1;
    m_reverse = reverse != 0 ? 1 : 0;
  }
}

void CBitmapTag::CopyPropertiesFrom(const CTag& other) {
  // This assumes that `other` is a CBitmapTag. The position and the rect are not copied; the
  // measured sizes and the copies are.
  const auto& o = static_cast<const CBitmapTag&>(other);
  m_width = o.m_width;
  m_height = o.m_height;
  m_widthCopy = o.m_widthCopy;
  m_heightCopy = o.m_heightCopy;
  m_image = o.m_image;
  m_size = o.m_size;
  m_reverse = o.m_reverse;
}

void CBitmapTag::DescribeProperties(TagPropertySink& sink) const {
  sink.Int("image", m_image);
  sink.Int("size", m_size);
  sink.Bool("reverse", m_reverse != 0);
  sink.Int("width", m_width);
  sink.Int("height", m_height);
}

}  // namespace orx
