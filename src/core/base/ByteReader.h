#pragma once
// Bounds-checked reading of fixed-layout records. A read outside the span
// yields zero and marks the reader failed; codecs check ranges up front and
// look at Failed() at the end, so no length from a file is ever trusted.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace orx {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : m_data(data) {}

  size_t Size() const { return m_data.size(); }
  std::span<const uint8_t> Data() const { return m_data; }

  // True when [offset, offset + count) lies inside the data (overflow-safe).
  bool InRange(size_t offset, size_t count) const {
    return offset <= m_data.size() && count <= m_data.size() - offset;
  }

  uint8_t U8(size_t off) const;
  uint16_t U16(size_t off) const;    // big-endian
  uint32_t U32(size_t off) const;    // big-endian
  int16_t I16(size_t off) const { return static_cast<int16_t>(U16(off)); }
  int32_t I32(size_t off) const { return static_cast<int32_t>(U32(off)); }
  uint16_t U16LE(size_t off) const;
  uint32_t U32LE(size_t off) const;

  // Copies count bytes to out; on a range failure out is zero-filled.
  bool Bytes(size_t off, std::span<uint8_t> out) const;
  // A zero-terminated text inside a fixed field of `width` bytes (the text
  // stops at the first zero byte or at the end of the field).
  std::string FixedText(size_t off, size_t width) const;
  // A sub-range; empty and failed when out of range.
  std::span<const uint8_t> Sub(size_t off, size_t count) const;

  bool Failed() const { return m_failed; }

 private:
  bool Check(size_t off, size_t count) const;
  std::span<const uint8_t> m_data;
  mutable bool m_failed = false;
};

// Bounds-checked writing; a write outside the span is dropped and marks the
// writer failed.
class ByteWriter {
 public:
  explicit ByteWriter(std::span<uint8_t> data) : m_data(data) {}

  size_t Size() const { return m_data.size(); }
  bool InRange(size_t offset, size_t count) const {
    return offset <= m_data.size() && count <= m_data.size() - offset;
  }

  void U8(size_t off, uint8_t v);
  void U16(size_t off, uint16_t v);  // big-endian
  void U32(size_t off, uint32_t v);  // big-endian
  void U16LE(size_t off, uint16_t v);
  void U32LE(size_t off, uint32_t v);
  void Bytes(size_t off, std::span<const uint8_t> in);
  // Writes text into a field of `width` bytes, cut to the width and
  // zero-padded (no terminator when the text fills the field).
  void FixedText(size_t off, size_t width, const std::string& text);
  void Fill(size_t off, size_t count, uint8_t value);

  bool Failed() const { return m_failed; }

 private:
  bool Check(size_t off, size_t count);
  std::span<uint8_t> m_data;
  bool m_failed = false;
};

}  // namespace orx
