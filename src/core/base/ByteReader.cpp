/*
 * Implements the bounds-checked reader and writer: every access first goes through Check, which
 * tests the range with InRange and marks the object failed on a miss, so reads then yield zero or
 * empty results and writes are dropped. Multi-byte fields go through the big- and little-endian
 * load and store helpers.
 */
#include "base/ByteReader.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"

namespace orx {

// The failed flag is sticky and never cleared, so one bad access anywhere shows in Failed() at the
// end; it is mutable so that const reads can set it.
bool ByteReader::Check(size_t off, size_t count) const {
  if (InRange(off, count)) return true;
  m_failed = true;
  return false;
}

uint8_t ByteReader::U8(size_t off) const { return Check(off, 1) ? m_data[off] : 0; }
uint16_t ByteReader::U16(size_t off) const { return Check(off, 2) ? LoadBE16(&m_data[off]) : 0; }
uint32_t ByteReader::U32(size_t off) const { return Check(off, 4) ? LoadBE32(&m_data[off]) : 0; }
uint16_t ByteReader::U16LE(size_t off) const { return Check(off, 2) ? LoadLE16(&m_data[off]) : 0; }
uint32_t ByteReader::U32LE(size_t off) const { return Check(off, 4) ? LoadLE32(&m_data[off]) : 0; }

bool ByteReader::Bytes(size_t off, std::span<uint8_t> out) const {
  if (!Check(off, out.size())) {
    // Zero-filling lets a caller go on parsing without checking each result.
    std::fill(out.begin(), out.end(), uint8_t{0});
    return false;
  }
  // An empty out may come with off equal to the size, which passes Check, so m_data[off] must not
  // be touched then.
  if (!out.empty()) std::memcpy(out.data(), &m_data[off], out.size());
  return true;
}

std::string ByteReader::FixedText(size_t off, size_t width) const {
  if (!Check(off, width)) return {};
  const uint8_t* p = m_data.data() + off;
  size_t n = 0;
  while (n < width && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

std::span<const uint8_t> ByteReader::Sub(size_t off, size_t count) const {
  if (!Check(off, count)) return {};
  return m_data.subspan(off, count);
}

bool ByteWriter::Check(size_t off, size_t count) {
  if (InRange(off, count)) return true;
  m_failed = true;
  return false;
}

void ByteWriter::U8(size_t off, uint8_t v) { if (Check(off, 1)) m_data[off] = v; }
void ByteWriter::U16(size_t off, uint16_t v) { if (Check(off, 2)) StoreBE16(&m_data[off], v); }
void ByteWriter::U32(size_t off, uint32_t v) { if (Check(off, 4)) StoreBE32(&m_data[off], v); }
void ByteWriter::U16LE(size_t off, uint16_t v) { if (Check(off, 2)) StoreLE16(&m_data[off], v); }
void ByteWriter::U32LE(size_t off, uint32_t v) { if (Check(off, 4)) StoreLE32(&m_data[off], v); }

void ByteWriter::Bytes(size_t off, std::span<const uint8_t> in) {
  if (Check(off, in.size()) && !in.empty()) std::memcpy(&m_data[off], in.data(), in.size());
}

void ByteWriter::FixedText(size_t off, size_t width, const std::string& text) {
  if (!Check(off, width)) return;
  size_t n = std::min(width, text.size());
  if (n) std::memcpy(&m_data[off], text.data(), n);
  // Pads the rest of the field, e.g. width 8 and "AB" give two text bytes and six zeros.
  std::fill(m_data.begin() + off + n, m_data.begin() + off + width, uint8_t{0});
}

void ByteWriter::Fill(size_t off, size_t count, uint8_t value) {
  if (Check(off, count)) std::fill(m_data.begin() + off, m_data.begin() + off + count, value);
}

}  // namespace orx
