// The panel's clock and password services. Replies taken from the input go
// through the link (request, reply checks, the item's buffer) and on into
// what the services make of them: the clock record decoded and shown, the
// password check's answer byte. The texts a user types become clock values
// and password records, and a password record reaches the simulated panel.
// Rules: nothing crashes or overruns; a decoded clock is a real date and
// time whose record encodes back to the same bytes; a parsed date/time
// encodes and decodes to itself; the editor builds a password record exactly
// for the passwords the panel takes, and the panel then holds that password.
//
// Input: a date/time text and a password text (each ended by a zero byte),
// then the replies to the clock read, the password check, the password write
// and the clock write, each with a one-byte length in front.
#include <memory>
#include <vector>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "PanelSimulator.h"
#include "ScriptedPort.h"
#include "comm/CPanelLink.h"
#include "comm/PanelFrames.h"
#include "comm/PanelServices.h"

namespace orx::fuzz {

namespace {

bool ExchangeOne(CPanelLink& link, const TransferItem& item) {
  return link.StartSession(&item, 1, true, false) == 1 && link.LastError() == 0;
}

void CheckClockRecord(std::span<const uint8_t> record) {
  const std::optional<PanelDateTime> value = DecodeClockRecord(record);
  if (!value) return;
  Check(IsValidDateTime(*value), "a decoded clock is a real date and time");
  Check(!FormatDateTime(*value).empty(), "a decoded clock can be shown");
  const std::optional<ClockRecord> again = EncodeClockRecord(*value);
  Check(again.has_value(), "a decoded clock encodes again");
  Check(std::equal(again->begin(), again->begin() + 7, record.begin()), "a decoded clock encodes to its own record");
}

void CheckDateTimeText(const std::string& text) {
  const std::optional<PanelDateTime> value = ParseDateTime(text);
  if (!value) return;
  Check(IsValidDateTime(*value), "a parsed date and time is real");
  const std::optional<ClockRecord> record = EncodeClockRecord(*value);
  Check(record.has_value(), "a parsed date and time encodes");
  Check(DecodeClockRecord(*record) == value, "a parsed date and time decodes to itself");
}

void CheckPasswordText(const std::string& password) {
  const std::optional<PasswordRecord> record = BuildPasswordRecord(password);
  Check(record.has_value() == PanelSimulator::IsValidPassword(password),
        "the editor builds a record exactly for the passwords the panel takes");
  if (!record) return;
  PanelSimulator panel;
  CPanelLink link(std::make_unique<ScriptedPort>([&](std::span<const uint8_t> request) {
                    bool silent = false;
                    return panel.Answer(request, &silent);
                  }),
                  nullptr, "");
  link.SetTimeoutMs(1);
  Check(link.Open() == 1, "the scripted port opens");
  PasswordRecord bytes = *record;
  Check(ExchangeOne(link, MakeTransferItem(frame::kWrite, frame::kPassword, bytes, kPasswordRecordLength)),
        "the panel takes the password record", link.FormatLastError());
  Check(panel.Password() == password, "the panel holds the password the record set");
  PasswordRecord cleared = ClearedPasswordRecord();
  Check(ExchangeOne(link, MakeTransferItem(frame::kWrite, frame::kPassword, cleared, kPasswordRecordLength)),
        "the panel takes the clearing record", link.FormatLastError());
  Check(!panel.HasPassword(), "the clearing record clears the password");
}

}  // namespace

int PanelServices(const uint8_t* data, size_t size) {
  FuzzReader in(std::span<const uint8_t>(data, size));
  const std::string when = in.Text();
  const std::string password = in.Text();
  CheckDateTimeText(when);
  CheckPasswordText(password);

  CPanelLink link(std::make_unique<ScriptedPort>([&](std::span<const uint8_t>) {
                    const std::span<const uint8_t> reply = in.ShortPiece();
                    return std::vector<uint8_t>(reply.begin(), reply.end());
                  }),
                  nullptr, "");
  link.SetTimeoutMs(1);
  Check(link.Open() == 1, "the scripted port opens");

  // Read Clock: the record as the panel sent it.
  ClockRecord record{};
  if (ExchangeOne(link, MakeTransferItem(frame::kRead, frame::kClock, record, kClockRecordLength)))
    CheckClockRecord(record);
  (void)link.FormatLastError();

  // The password check: only the answer byte matters.
  std::array<uint8_t, 12> check{};
  std::copy_n("abc123", 6, check.begin());
  if (ExchangeOne(link, MakeTransferItem(frame::kControl, frame::kPassword, check, frame::kPasswordLength)))
    Check(link.Item(0).size == 1, "a password check answers with one byte");
  (void)link.FormatLastError();

  // Set Password and Set Clock: replies to writes carry nothing back.
  PasswordRecord passwordRecord = BuildPasswordRecord("abc123").value();
  (void)ExchangeOne(link, MakeTransferItem(frame::kWrite, frame::kPassword, passwordRecord, kPasswordRecordLength));
  (void)link.FormatLastError();
  ClockRecord clock = EncodeClockRecord(PanelDateTime{2024, 2, 29, 23, 59, 59, 4}).value();
  (void)ExchangeOne(link, MakeTransferItem(frame::kWrite, frame::kClock, clock, kClockRecordLength));
  (void)link.FormatLastError();
  return 0;
}

}  // namespace orx::fuzz
