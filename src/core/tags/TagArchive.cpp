/*
 * One class both writes and reads the same little-endian stream. The storing constructor appends
 * to a growing buffer, and the loading one reads from a span. Each field method takes a reference,
 * so one routine can serve both directions. Once a read would pass the end, a sticky failure flag
 * is set, and every later read fails and yields zeros.
 */
#include "tags/TagArchive.h"

#include <cstring>

#include "base/ByteOrder.h"

namespace orx {

TagArchive::TagArchive() : m_storing(true) { m_out.reserve(4096); }

TagArchive::TagArchive(std::span<const uint8_t> bytes) : m_storing(false), m_in(bytes) {}

bool TagArchive::Take(void* dst, size_t n) {
  // The check is written as "n > size - pos" so that pos + n cannot overflow. The destination is
  // zero-filled, so a failed read still leaves defined values.
  if (m_failed || n > m_in.size() - m_pos) {
    m_failed = true;
    std::memset(dst, 0, n);
    return false;
  }
  std::memcpy(dst, m_in.data() + m_pos, n);
  m_pos += n;
  return true;
}

void TagArchive::Put(const void* src, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(src);
  m_out.insert(m_out.end(), p, p + n);
}

void TagArchive::Int(int32_t& v) {
  uint32_t u = static_cast<uint32_t>(v);
  UInt(u);
  v = static_cast<int32_t>(u);
}

void TagArchive::UInt(uint32_t& v) {
  uint8_t b[4];
  if (m_storing) {
    StoreLE32(b, v);
    Put(b, 4);
  } else {
    Take(b, 4);
    v = LoadLE32(b);
  }
}

void TagArchive::Short(int16_t& v) {
  uint16_t u = static_cast<uint16_t>(v);
  Word(u);
  v = static_cast<int16_t>(u);
}

void TagArchive::Word(uint16_t& v) {
  uint8_t b[2];
  if (m_storing) {
    StoreLE16(b, v);
    Put(b, 2);
  } else {
    Take(b, 2);
    v = LoadLE16(b);
  }
}

void TagArchive::Byte(uint8_t& v) {
  if (m_storing) Put(&v, 1);
  else Take(&v, 1);
}

void TagArchive::Flag(bool& v) {
  // A flag travels as a 32-bit int, and on loading any nonzero value counts as true.
  int32_t i = v ? 1 : 0;
  Int(i);
  if (IsLoading()) v = i != 0;
}

void TagArchive::Raw(std::span<uint8_t> bytes) {
  if (m_storing) Put(bytes.data(), bytes.size());
  else Take(bytes.data(), bytes.size());
}

// The length prefix is one byte below 255. Longer strings write 255, then a u16 below 65534, or
// else 65535 followed by a u32. For example, 300 bytes are stored as FF, 2C 01, then the text.
void TagArchive::String(std::string& s) {
  if (m_storing) {
    const size_t n = s.size();
    uint8_t b = 0;
    if (n < 255) {
      b = static_cast<uint8_t>(n);
      Byte(b);
    } else {
      b = 255;
      Byte(b);
      if (n < 65534) {
        uint16_t w = static_cast<uint16_t>(n);
        Word(w);
      } else {
        uint16_t w = 65535;
        Word(w);
        uint32_t d = static_cast<uint32_t>(n);
        UInt(d);
      }
    }
    Put(s.data(), n);
    return;
  }
  uint8_t b = 0;
  Byte(b);
  size_t n = b;
  if (b == 255) {
    uint16_t w = 0;
    Word(w);
    n = w;
    if (w == 65535) {
      uint32_t d = 0;
      UInt(d);
      n = d;
    }
  }
  // The length is checked against the remaining bytes before assigning, so a damaged length cannot
  // ask for a huge string.
  if (m_failed || n > m_in.size() - m_pos) {
    m_failed = true;
    s.clear();
    return;
  }
  s.assign(reinterpret_cast<const char*>(m_in.data() + m_pos), n);
  m_pos += n;
}

}  // namespace orx
