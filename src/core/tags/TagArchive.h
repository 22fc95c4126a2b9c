#pragma once
// The clipboard archive tags write themselves to: a little-endian byte
// stream, written or read by the same Serialize code (the direction decides).
// Reading past the end yields zeros and marks the archive failed, so a
// malformed clipboard stream can never make a tag read outside it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orx {

class TagArchive {
 public:
  // An archive being written.
  TagArchive();
  // An archive being read from bytes (kept by reference: they must outlive it).
  explicit TagArchive(std::span<const uint8_t> bytes);

  bool IsStoring() const { return m_storing; }
  bool IsLoading() const { return !m_storing; }
  bool Failed() const { return m_failed; }
  bool AtEnd() const { return m_pos >= m_in.size(); }
  size_t Position() const { return m_pos; }
  const std::vector<uint8_t>& Bytes() const { return m_out; }

  // Each transfers a value in the archive's direction.
  void Int(int32_t& v);
  void UInt(uint32_t& v);
  void Short(int16_t& v);
  void Word(uint16_t& v);
  void Byte(uint8_t& v);
  // 32-bit flag: stored as 0 or 1, any non-zero value loads as true.
  void Flag(bool& v);
  // Any int field kept in a narrower or wider member, as 32 bits.
  template <typename T>
  void Int32As(T& v) {
    int32_t t = static_cast<int32_t>(v);
    Int(t);
    if (IsLoading()) v = static_cast<T>(t);
  }
  template <typename T>
  void Int16As(T& v) {
    int16_t t = static_cast<int16_t>(v);
    Short(t);
    if (IsLoading()) v = static_cast<T>(t);
  }
  void Raw(std::span<uint8_t> bytes);
  // A length-prefixed string: one length byte below 255; else 255 and a
  // 16-bit length up to 65533; else 255, 65535 and a 32-bit length. A loaded
  // length beyond the remaining bytes fails the archive.
  void String(std::string& s);

  // Direct writes and reads for stream framing.
  void PutInt(int32_t v) { Int(v); }
  int32_t GetInt() {
    int32_t v = 0;
    Int(v);
    return v;
  }
  int16_t GetShort() {
    int16_t v = 0;
    Short(v);
    return v;
  }
  void PutShort(int16_t v) { Short(v); }

 private:
  bool Take(void* dst, size_t n);
  void Put(const void* src, size_t n);

  bool m_storing;
  std::vector<uint8_t> m_out;
  std::span<const uint8_t> m_in;
  size_t m_pos = 0;
  bool m_failed = false;
};

}  // namespace orx
