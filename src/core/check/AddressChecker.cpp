/*
 * Checks each address use that the project walk hands over against its channel's driver slot, in
 * order: a driver exists, the channel has a PLC, its library is loaded, the station is in range,
 * then the Input Address model accepts the text for the data size and, for an address the panel
 * writes, accepts it again with writing on. Channel-wide problems go through m_told and are
 * reported once per place, which resets whenever the place, ignoring its item, changes; station,
 * address and read-only problems are reported for every address.
 */
#include "check/AddressChecker.h"

#include <cctype>

#include "check/ProblemCodes.h"
#include "check/ProjectWalk.h"
#include "plc/AddressEntry.h"
#include "tags/CTagAddress.h"

namespace orx {

namespace {

// Only the upper bound is tested below.
constexpr int kMaxStation = 31;

std::string ChannelName(int channel) {
  // Channel 0 is named "S", others "Ch" plus the number, e.g. 2 gives "Ch2".
  if (channel == 0) return "S";
  return "Ch" + std::to_string(channel);
}

const char* SizeName(uint32_t valueSize) {
  switch (valueSize) {
    case kPlcBit: return "bit";
    case kPlcWord: return "word";
    // Any size other than bit or word is named a double word.
    default: return "double word";
  }
}

// "Read address \"D100\" on Ch1"
std::string Subject(const AddressUse& use) {
  std::string role = use.role;
  // Only the first letter is raised, e.g. "read address" becomes "Read address".
  if (!role.empty()) role[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(role[0])));
  return role + " \"" + use.address->AreaName() + use.address->AddressText() + "\" on " +
         ChannelName(use.address->Channel());
}

ProjectProblem Error(const char* code, std::string text, const ProjectPlace& where) {
  return ProjectProblem{ProblemSeverity::kError, code, std::move(text), where};
}

}  // namespace

void AddressChecker::Check(const AddressUse& use, std::vector<ProjectProblem>& out) {
  const CTagAddress& address = *use.address;
  const int channel = address.Channel();
  const CPlcDriver* driver = m_drivers.Find(channel);
  // The place without its item: one report covers every address of a tag,
  // key, row or setting.
  ProjectPlace user = use.where;
  // With the item cleared, two addresses of the same tag compare equal, so m_told survives between
  // them.
  user.item.clear();
  if (!(user == m_place)) {
    m_place = user;
    m_told.clear();
  }

  const auto once = [&](const char* code, std::string text) {
    for (const std::string& told : m_told)
      if (told == code) return;
    m_told.emplace_back(code);
    out.push_back(Error(code, std::move(text), use.where));
  };

  // Find gives null for a channel that has no slot.
  if (driver == nullptr) {
    once(code::kNoPlc, Subject(use) + " names a channel the panel does not have.");
    return;
  }
  // Channel 0 skips both mode tests and goes straight to the panel memory rules.
  if (channel != 0 && driver->Mode() == kModeNoPlc) {
    once(code::kNoPlc, Subject(use) + " is on a channel that has no PLC.");
    return;
  }
  if (channel != 0 && driver->Mode() == kModeDriver && !driver->HasLibrary()) {
    once(code::kDriverNotLoaded,
         ChannelName(channel) + "'s PLC driver is not loaded, so the addresses on it cannot be checked.");
    return;
  }
  // A bad station is reported but does not stop the check; the address itself is still validated.
  if (address.Station() > kMaxStation) {
    out.push_back(Error(code::kBadStation,
                        Subject(use) + " names station " + std::to_string(address.Station()) +
                            "; stations are 0 to 31.",
                        use.where));
  }

  AddressEntryInput input;
  input.slot = static_cast<uint16_t>(channel);
  input.dataType = use.valueSize;
  input.addressText = address.AddressText();
  input.areaName = address.AreaName();
  const AddressEntry entry(m_drivers, input);
  // The area index stays -1 when the entry does not use a driver, and Accept is then called with
  // -1; with repeated names the last match wins.
  int area = -1;
  if (entry.UsesDriver()) {
    for (size_t i = 0; i < entry.Areas().size(); ++i)
      if (entry.Areas()[i] == address.AreaName()) area = static_cast<int>(i);
  }
  // A driver entry that lists no area of this name is refused without calling Accept.
  const bool unknownArea = entry.UsesDriver() && area < 0;
  if (unknownArea || !entry.Accept(address.AddressText(), area).accepted) {
    out.push_back(Error(code::kBadAddress,
                        Subject(use) + " is not a valid " + SizeName(use.valueSize) + " address for " +
                            (entry.UsesDriver() ? "the channel's PLC driver." : "the panel memory."),
                        use.where));
    // An invalid address is not also checked for writability, so it gives one problem, not two.
    return;
  }
  if (!use.writable) return;
  // The same entry asked for an address the panel writes: read-only PLC
  // areas and the special buffers above 899 are refused.
  input.writable = true;
  const AddressEntry writeEntry(m_drivers, input);
  int writeArea = -1;
  for (size_t i = 0; i < writeEntry.Areas().size(); ++i)
    if (writeEntry.Areas()[i] == address.AreaName()) writeArea = static_cast<int>(i);
  // An area that drops out of the writable entry's list shows as index -1 and counts as read-only.
  const bool readOnlyArea = writeEntry.UsesDriver() && writeArea < 0;
  if (readOnlyArea || !writeEntry.Accept(address.AddressText(), writeArea).accepted) {
    out.push_back(Error(code::kReadOnlyWrite, Subject(use) + " is read-only, but the panel writes it.",
                        use.where));
  }
}

}  // namespace orx
