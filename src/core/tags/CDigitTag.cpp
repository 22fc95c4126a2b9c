/*
 * Holds a digit tag's digit counts, sign and display format within the ranges that its data size
 * and format allow, and derives from them the sample text that sets the tag's size on the canvas.
 * Each property setter clamps its value with MaxTotalDigits and MaxFraction or with FitDigits,
 * resets the address's operator limits when the sign, format or data size changes, and ends in
 * RebuildSample, which builds the sample and lays the tag out again. Serialize and Decode rebuild
 * the sample source and the sample from the format, so stored strings never decide them. Encode
 * and Decode map the fields onto the fixed offsets of the 80-byte record, after the 62-byte
 * address block.
 */
#include "tags/CDigitTag.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "tags/TagArchive.h"

namespace orx {

namespace {

bool IsLong(uint16_t dataSize) { return dataSize == kSizeLong; }
// HEX and BCD show digits only; anything else is shown as DEC, as the value
// range rule does.
bool IsDecLike(uint16_t format) { return format != kFormatHex && format != kFormatBcd; }

}  // namespace

// The sample is built before RecalcSize because RecalcSize measures it; an empty sample would give
// the fixed empty size instead.
CDigitTag::CDigitTag() : CTextLikeTag(kTagDigit, true) {
  BuildSample();
  RecalcSize();
}

// Any format other than HEX or BCD counts as DEC, and any data size other than long counts as a
// word, so DEC gives 5 or 10 digits and HEX or BCD gives 4 or 8.
int CDigitTag::MaxTotalDigits(uint16_t dataSize, uint16_t format) {
  if (IsDecLike(format)) return IsLong(dataSize) ? 10 : 5;
  return IsLong(dataSize) ? 8 : 4;
}

int CDigitTag::MaxFraction(uint16_t dataSize, uint16_t format) {
  if (!IsDecLike(format)) return 0;
  // At least one whole digit is always kept: a DEC word allows 4 fraction digits and a DEC long
  // allows 9.
  return MaxTotalDigits(dataSize, format) - 1;
}

const char* CDigitTag::SampleSourceFor(uint16_t format) {
  switch (format) {
    case kFormatHex: return "FFFFFFFF";
    case kFormatBcd: return "01234567";
    default: return "0123456789";
  }
}

// For example, DEC with 5 digits, 2 of them fraction, signed: "0123456789" is cut to "01234", the
// point goes in after 3 whole digits to give "012.34", and the sign then gives "-012.34".
void CDigitTag::BuildSample() {
  const size_t total = m_totalDigits;
  std::string sample = m_sampleSource.substr(0, std::min(total, m_sampleSource.size()));
  const int whole = static_cast<int>(m_totalDigits) - static_cast<int>(m_fraction);
  // Only exact DEC gets a point or sign, and a non-positive whole part (a damaged record) leaves
  // the cut digits bare.
  if (m_address.Format() == kFormatDec && whole > 0) {
    // A damaged record may ask for more digits than the source has: the
    // point then goes at the end rather than outside the text.
    if (m_fraction > 0) sample.insert(std::min(static_cast<size_t>(whole), sample.size()), ".");
    // The sign goes in after the point so that the point's index is counted on digits alone.
    if (m_address.IsSigned()) sample.insert(0, "-");
  }
  m_sample = std::move(sample);
}

void CDigitTag::RebuildSample() {
  BuildSample();
  Relayout();
}

void CDigitTag::FitDigits() {
  const uint16_t ds = m_address.DataSize(), fmt = m_address.Format();
  const int maxTotal = MaxTotalDigits(ds, fmt);
  // For example, switching a DEC long with 10 digits and 9 fraction digits to a word clamps the
  // total to 5 and the fraction to min(9, 4) = 4.
  int total = std::clamp<int>(m_totalDigits, 1, maxTotal);
  int fraction = std::min<int>(m_fraction, MaxFraction(ds, fmt));
  // This covers counts read from a record, where the fraction can be at or above the total: a
  // total of 3 with 4 fraction digits becomes 2.
  if (fraction >= total) fraction = total - 1;
  m_totalDigits = static_cast<uint16_t>(total);
  m_fraction = static_cast<uint16_t>(fraction);
}

void CDigitTag::SetSigned(bool isSigned) {
  // HEX and BCD can never be signed, so a request for a sign there is turned into unsigned.
  if (isSigned && !IsDecLike(m_address.Format())) isSigned = false;
  if (isSigned != m_address.IsSigned()) {
    m_address.SetSigned(isSigned);
    m_address.ResetRange();
  }
  // The sample is rebuilt even when nothing changed.
  RebuildSample();
}

void CDigitTag::SetDisplayFormat(uint16_t format) {
  // An unknown format changes nothing, including the sample.
  if (format != kFormatDec && format != kFormatHex && format != kFormatBcd) return;
  if (format != m_address.Format()) {
    m_address.SetFormat(format);
    // The sign and the fraction are cleared before FitDigits, so FitDigits only has to lower the
    // total to the HEX or BCD maximum.
    if (format != kFormatDec) {
      m_address.SetSigned(false);
      m_fraction = 0;
    }
    FitDigits();
    m_address.ResetRange();
  }
  // The sample source is refreshed even when the format is unchanged.
  m_sampleSource = SampleSourceFor(format);
  RebuildSample();
}

void CDigitTag::SetDataSize(uint16_t dataSize) {
  if (dataSize != kSizeWord && dataSize != kSizeLong) return;
  // Setting the current size again returns early, so the limits and the sample stay as they are.
  if (dataSize == m_address.DataSize()) return;
  m_address.SetDataSize(dataSize);
  FitDigits();
  m_address.ResetRange();
  RebuildSample();
}

void CDigitTag::SetFraction(int fraction) {
  const uint16_t ds = m_address.DataSize(), fmt = m_address.Format();
  // For example, on a DEC word with 2 total digits, SetFraction(3) keeps 3 (the maximum is 4) and
  // raises the total to 4; on HEX or BCD any fraction becomes 0.
  fraction = std::clamp(fraction, 0, MaxFraction(ds, fmt));
  // The fraction stays below the total: the total moves up with it.
  if (fraction >= m_totalDigits) m_totalDigits = static_cast<uint16_t>(fraction + 1);
  m_fraction = static_cast<uint16_t>(fraction);
  RebuildSample();
}

void CDigitTag::SetTotalDigits(int total) {
  const uint16_t ds = m_address.DataSize(), fmt = m_address.Format();
  total = std::clamp(total, 1, MaxTotalDigits(ds, fmt));
  // The total stays above the fraction: the fraction moves down with it.
  if (m_fraction >= total) m_fraction = static_cast<uint16_t>(total - 1);
  m_totalDigits = static_cast<uint16_t>(total);
  RebuildSample();
}

std::string CDigitTag::MinimumText() const { return m_address.LimitText(false); }
std::string CDigitTag::MaximumText() const { return m_address.LimitText(true); }

std::optional<int64_t> CDigitTag::ParseLimit(const std::string& text, uint16_t dataSize, bool isSigned,
                                             uint16_t format) {
  return CTagAddress::ParseLimit(text, dataSize, isSigned, format);
}

bool CDigitTag::SetMinimumText(const std::string& text) { return m_address.SetLimitText(false, text); }
bool CDigitTag::SetMaximumText(const std::string& text) { return m_address.SetLimitText(true, text); }

void CDigitTag::RecalcSize() {
  // A record with 0 total digits gives an empty sample, which still gets a fixed rect so that it
  // can be seen and picked.
  if (m_sample.empty()) {
    m_rect = {0, 0, kEmptyWidth, kEmptyHeight};
    UpdatePanelPos();
    return;
  }
  TextExtent extent;
  // When measuring in the face fails, LayOut is given no extent.
  LayOut(MeasureInFace(m_sample, &extent) ? &extent : nullptr);
}

void CDigitTag::Draw(Painter& painter) const { PaintText(painter, m_sample); }

void CDigitTag::Serialize(TagArchive& ar) {
  // Storing and loading go through the same calls, so the order of the fields below must stay the
  // same for both.
  CTag::Serialize(ar);
  m_address.Serialize(ar);
  ar.Int16As(m_size);
  ar.Flag(m_reverse);
  ar.Flag(m_smallFont);
  ar.Flag(m_writeEnable);
  ar.Flag(m_usePassword);
  ar.Int32As(m_fraction);
  ar.Int32As(m_totalDigits);
  ar.Int32As(m_inputOrder);
  ar.Flag(m_outline);
  ar.Flag(m_fillZero);
  ar.String(m_sampleSource);
  ar.String(m_sample);
  if (ar.IsLoading()) {
    NormaliseFont();
    // The sample follows from the other properties, as it does after a
    // decode; a stream cannot make it anything else.
    m_sampleSource = SampleSourceFor(m_address.Format());
    BuildSample();
  }
}

// Each field is written at the offset given in the record layout of the header; the address block
// fills the first 62 bytes.
void CDigitTag::Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const {
  m_address.EncodeBlock(drivers, ValueSize()).Encode(out, offset);
  out.U16(offset + 62, static_cast<uint16_t>(m_x));
  out.U16(offset + 64, static_cast<uint16_t>(m_y));
  out.U16(offset + 66, FontCode());
  out.U8(offset + 68, m_outline ? 1 : 0);
  out.U8(offset + 69, m_reverse ? 1 : 0);
  out.U8(offset + 70, m_fillZero ? 1 : 0);
  out.U8(offset + 71, m_writeEnable ? 1 : 0);
  out.U16(offset + 72, m_usePassword ? 1 : 0);
  out.U16(offset + 74, m_totalDigits);
  out.U16(offset + 76, m_fraction);
  out.U16(offset + 78, m_inputOrder);
}

void CDigitTag::Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) {
  const TagAddressBlock block = TagAddressBlock::Decode(in, offset);
  // The value size comes from the block's own data size, because m_address holds the new data size
  // only after this call.
  m_address.DecodeBlock(block, drivers, CTagAddress::WordValueSize(block.dataSize));
  m_x = in.U16(offset + 62);
  m_y = in.U16(offset + 64);
  // Size and small font are reset before SetFontCode, so that the record's font code alone decides
  // them.
  m_size = 1;
  m_smallFont = false;
  SetFontCode(in.U16(offset + 66));
  m_outline = in.U8(offset + 68) != 0;
  m_reverse = in.U8(offset + 69) != 0;
  m_fillZero = in.U8(offset + 70) != 0;
  m_writeEnable = in.U8(offset + 71) != 0;
  m_usePassword = in.U16(offset + 72) != 0;
  m_totalDigits = in.U16(offset + 74);
  m_fraction = in.U16(offset + 76);
  m_inputOrder = in.U16(offset + 78);
  m_sampleSource = SampleSourceFor(m_address.Format());
  BuildSample();
}

void CDigitTag::ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) {
  // The address is passed as read-only when write enable is off.
  fn(m_address, ValueSize(), !m_writeEnable);
}

void CDigitTag::DescribeProperties(TagPropertySink& sink) const {
  sink.Address("address", m_address);
  sink.Int("size", m_size);
  sink.Bool("small_font", m_smallFont);
  sink.Bool("reverse", m_reverse);
  sink.Bool("outline", m_outline);
  sink.Bool("fill_leading_zeroes", m_fillZero);
  sink.Bool("write_enable", m_writeEnable);
  sink.Bool("use_password", m_usePassword);
  sink.Int("total_digits", m_totalDigits);
  sink.Int("fraction_digits", m_fraction);
  sink.Int("input_order", m_inputOrder);
  sink.Text("sample", m_sample);
}

void CDigitTag::CopyPropertiesFrom(const CTag& other) {
  // Other must be a CDigitTag; the sample is copied as it is, not rebuilt.
  const auto& o = static_cast<const CDigitTag&>(other);
  CopyTextLikeFrom(o);
  m_sampleSource = o.m_sampleSource;
  m_sample = o.m_sample;
  m_writeEnable = o.m_writeEnable;
  m_usePassword = o.m_usePassword;
  m_fraction = o.m_fraction;
  m_totalDigits = o.m_totalDigits;
  m_inputOrder = o.m_inputOrder;
  m_fillZero = o.m_fillZero;
  m_address = o.m_address;
}

}  // namespace orx
