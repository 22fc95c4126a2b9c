#pragma once
// The digit tag: a PLC word shown as a number, which the operator may also
// enter when write enable is set. The editor shows a sample number with the
// tag's digit count, decimal point and sign, in the panel font, so that its
// width on the panel can be judged.
//
// Record (80 bytes, big-endian):
//   0  62 bytes  data-source block
//  62  u16       x            64  u16  y
//  66  u16       font: 0 large normal, 1 large double, 2 small
//  68  u8        outline      69  u8   reverse
//  70  u8        fill leading zeroes
//  71  u8        write enable
//  72  u16       use password
//  74  u16       total digits 76  u16  fraction digits
//  78  u16       input order
#include <cstdint>
#include <optional>
#include <string>

#include "tags/CTagAddress.h"
#include "tags/CTextLikeTag.h"

namespace orx {

class CDigitTag : public CTextLikeTag {
 public:
  static constexpr uint32_t kRecordSize = 80;
  // The size of a digit without a sample (no digits), so it can still be
  // seen and picked.
  static constexpr int kEmptyWidth = 50;
  static constexpr int kEmptyHeight = 10;

  CDigitTag();

  // ---- Ranges of the property page ----
  // Total digits run from 1 to this; fraction digits from 0 to
  // MaxFraction (0 for HEX and BCD, which have no decimal point).
  static int MaxTotalDigits(uint16_t dataSize, uint16_t format);
  static int MaxFraction(uint16_t dataSize, uint16_t format);
  // The characters a sample is cut from, by display format.
  static const char* SampleSourceFor(uint16_t format);

  // ---- Properties ----
  CTagAddress& Address() { return m_address; }
  const CTagAddress& Address() const { return m_address; }
  const std::string& SampleSource() const { return m_sampleSource; }
  const std::string& Sample() const { return m_sample; }
  bool WriteEnable() const { return m_writeEnable; }
  bool UsePassword() const { return m_usePassword; }
  bool FillZero() const { return m_fillZero; }
  int TotalDigits() const { return m_totalDigits; }
  int Fraction() const { return m_fraction; }
  uint16_t InputOrder() const { return m_inputOrder; }

  // ---- Setters of the property page ----
  // Signed is a DEC property: ignored for HEX and BCD. A change resets the
  // operator limits to the full range.
  void SetSigned(bool isSigned);
  // Builds the sample from the source, the digits and the sign, and lays the
  // tag out again.
  void RebuildSample();
  // 1 DEC, 2 HEX, 3 BCD (others ignored). HEX and BCD clear the sign and the
  // fraction and lower the total to their maximum; the limits go back to the
  // full range.
  void SetDisplayFormat(uint16_t format);
  // Word (2) or long (3); others ignored. The digits are brought into the
  // new ranges and the limits go back to the full range.
  void SetDataSize(uint16_t dataSize);
  // Both kept in their ranges; the fraction stays below the total, so a
  // change that would break that moves the other value along.
  void SetFraction(int fraction);
  void SetTotalDigits(int total);
  void SetWriteEnable(bool writeEnable) { m_writeEnable = writeEnable; }
  void SetUsePassword(bool usePassword) { m_usePassword = usePassword; }
  void SetFillZero(bool fillZero) { m_fillZero = fillZero; }

  // The operator limits as the page shows them: "%d" for a signed DEC
  // minimum, otherwise unsigned.
  std::string MinimumText() const;
  std::string MaximumText() const;
  // A typed limit: decimal digits, one leading "-" only for signed DEC,
  // within the full range, and not past the other limit. False (nothing
  // changed) when refused; the page then shows the previous value again.
  bool SetMinimumText(const std::string& text);
  bool SetMaximumText(const std::string& text);
  // The typed text as a value of the full range of the block's combination,
  // or nothing when it is not a number of that range.
  static std::optional<int64_t> ParseLimit(const std::string& text, uint16_t dataSize, bool isSigned,
                                           uint16_t format);

  // ---- CTag ----
  void RecalcSize() override;
  void Draw(Painter& painter) const override;
  void Serialize(TagArchive& ar) override;
  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;
  void ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) override;
  void DescribeProperties(TagPropertySink& sink) const override;
  bool TakesInput() const override { return m_writeEnable; }
  void SetInputOrder(uint16_t order) override { m_inputOrder = order; }

  // The size the address is converted with: 2 for a word, else 4.
  uint32_t ValueSize() const { return CTagAddress::WordValueSize(m_address.DataSize()); }

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  void BuildSample();
  // Total and fraction back into the ranges of the current combination.
  void FitDigits();

  std::string m_sampleSource = "0123456789";
  std::string m_sample;
  bool m_writeEnable = false;
  bool m_usePassword = false;
  uint16_t m_fraction = 0;
  uint16_t m_totalDigits = 5;
  uint16_t m_inputOrder = 0;
  bool m_fillZero = false;
  CTagAddress m_address{kSizeWord};
};

}  // namespace orx
