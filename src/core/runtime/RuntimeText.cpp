/*
 * Turns a stored device value into the text the runtime reports for a tag. Digit tags are
 * formatted by their format, sign, fraction digits, total digits and zero fill. Message tags look
 * up the entry for the value's low 16 bits, then that message in the environment's table. The
 * message is cut to its first bytes and converted to UTF-8 when a code page is set.
 */
#include "runtime/RuntimeText.h"

#include <cstdio>

#include "base/CodePage.h"
#include "resources/CMessageTable.h"
#include "runtime/DeviceMemory.h"
#include "tags/CDigitTag.h"
#include "tags/CMessageTag.h"
#include "tags/TagEnvironment.h"

namespace orx {
namespace {

constexpr size_t kMessageBytes = 24;

}  // namespace

std::string RuntimeDigitText(const CDigitTag& tag, uint32_t raw) {
  const CTagAddress& a = tag.Address();
  const int total = tag.TotalDigits();
  std::string digits;
  bool negative = false;
  int fraction = 0;
  if (a.Format() == kFormatHex || a.Format() == kFormatBcd) {
    const uint32_t v = raw & (a.DataSize() == kSizeLong ? 0xFFFFFFFFu : 0xFFFFu);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    digits = buf;
  } else {
    const int64_t v = DecodeDeviceValue(raw, a.DataSize(), a.IsSigned(), a.Format());
    negative = v < 0;
    digits = std::to_string(negative ? -v : v);
    // A fraction is used only when it is above 0 and below the total. Zeros are padded in so a
    // digit stays before the point: value 5 with fraction 2 becomes "005" and then "0.05".
    fraction = tag.Fraction() > 0 && tag.Fraction() < total ? tag.Fraction() : 0;
    if (static_cast<int>(digits.size()) <= fraction)
      digits.insert(0, static_cast<size_t>(fraction + 1) - digits.size(), '0');
  }
  if (total <= 0) return std::string();
  // The width check counts digits without the sign or the point: total 3 and value 1234 gives
  // "***".
  if (static_cast<int>(digits.size()) > total) return std::string(static_cast<size_t>(total), '*');
  if (tag.FillZero()) digits.insert(0, static_cast<size_t>(total) - digits.size(), '0');
  if (fraction > 0) digits.insert(digits.size() - static_cast<size_t>(fraction), ".");
  return negative ? "-" + digits : digits;
}

std::string RuntimeMessageText(const CMessageTag& tag, const TagEnvironment& env, uint32_t raw) {
  const MessageTagEntry* entry = tag.FindEntry(static_cast<uint16_t>(raw & 0xFFFF));
  if (!entry || !env.messages) return std::string();
  const MessageEntry* message = env.messages->Find(entry->message);
  if (!message) return std::string();
  std::string bytes = message->text.substr(0, kMessageBytes);
  return env.codePage ? env.codePage->ToUtf8(bytes) : bytes;
}

}  // namespace orx
