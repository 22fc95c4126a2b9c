// Where-used: every place that names an address, a message, a picture or a
// screen. Addresses are compared in the form the channel's converter stores
// them (BuildDownAddr), so two texts the driver treats alike ("d0100" and
// "D100", or "0100" and "100" in the panel memory) find each other; the
// query is read for each user's data size, as the Input Address dialog
// would take it for that user.
#include <algorithm>
#include <cctype>
#include <map>

#include "app/AppContext.h"
#include "check/AddressQuery.h"
#include "check/ProjectCheck.h"
#include "check/ProjectWalk.h"
#include "plc/AddressEntry.h"
#include "project/COrbisDoc.h"
#include "tags/CBitImageTag.h"
#include "tags/CBitmapTag.h"
#include "tags/CMessageTag.h"
#include "tags/CMobileTag.h"
#include "tags/CMotorTag.h"
#include "tags/CTagAddress.h"

namespace orx {

namespace {

// An address as stored: the converter's form and, for a bit, its number.
struct StoredAddress {
  bool ok = false;
  std::string form;
  uint16_t bit = 0;
};

StoredAddress Stored(const CTagAddress& address, const DriverSlots& drivers, uint32_t valueSize) {
  bool encoded = false;
  const TagAddressBlock block = address.EncodeBlock(drivers, valueSize, &encoded);
  StoredAddress out;
  out.ok = encoded && !block.AddressText().empty();
  out.form = block.AddressText();
  out.bit = valueSize == kPlcBit ? block.driverValue : 0;
  return out;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool EqualNoCase(const std::string& a, const std::string& b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

// The query's text read as the address entry would take it for one data
// size: in a driver's syntax the text starts with an area name (the longest
// that gives a valid address wins), in the panel memory form it may also be
// a special buffer's name.
StoredAddress QueryStored(const UsageQuery& query, const DriverSlots& drivers, uint32_t valueSize) {
  AddressEntryInput input;
  input.slot = static_cast<uint16_t>(query.channel);
  input.dataType = valueSize;
  const AddressEntry entry(drivers, input);
  const auto take = [&](const AddressEntryResult& r) {
    StoredAddress none;
    if (!r.accepted) return none;
    CTagAddress address;
    address.SetChannel(static_cast<uint16_t>(query.channel));
    address.SetAddress(r.areaName, r.addressText, r.displayText);
    return Stored(address, drivers, valueSize);
  };
  if (!entry.UsesDriver()) return take(entry.Accept(query.text, -1));
  std::vector<size_t> order(entry.Areas().size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return entry.Areas()[a].size() > entry.Areas()[b].size(); });
  for (size_t i : order) {
    const std::string& area = entry.Areas()[i];
    if (!StartsWithNoCase(query.text, area)) continue;
    const StoredAddress s = take(entry.Accept(query.text.substr(area.size()), static_cast<int>(i)));
    if (s.ok) return s;
  }
  return {};
}

void FindAddressUsages(const COrbisDoc& doc, const UsageQuery& query, std::vector<ProjectUsage>& out) {
  const DriverSlots drivers(doc.App().Drivers());
  std::map<uint32_t, StoredAddress> queryBySize;
  ForEachAddressUse(doc, drivers, [&](const AddressUse& use) {
    const CTagAddress& address = *use.address;
    if (address.Channel() != query.channel || address.Station() != query.station) return;
    auto found = queryBySize.find(use.valueSize);
    if (found == queryBySize.end())
      found = queryBySize.emplace(use.valueSize, QueryStored(query, drivers, use.valueSize)).first;
    const StoredAddress& wanted = found->second;
    const StoredAddress mine = Stored(address, drivers, use.valueSize);
    bool match = false;
    if (wanted.ok && mine.ok) {
      match = wanted.form == mine.form && wanted.bit == mine.bit;
    } else if (!mine.ok) {
      // An address the converter refuses is found by its text, so a wrong
      // address can still be looked up and mended.
      match = EqualNoCase(address.AreaName() + address.AddressText(), query.text);
    }
    if (match) out.push_back({use.where, use.role});
  });
}

}  // namespace

std::vector<ProjectUsage> FindUsages(const COrbisDoc& doc, const UsageQuery& query) {
  std::vector<ProjectUsage> out;
  switch (query.kind) {
    case UsageQuery::kAddress:
      FindAddressUsages(doc, query, out);
      break;
    case UsageQuery::kMessage:
      ForEachMessageUse(doc, [&](const ProjectPlace& where, const std::string& role, int id) {
        if (id == query.id) out.push_back({where, role});
      });
      break;
    case UsageQuery::kImage:
      // The reserved pictures' numbers (lamps from 1000, buttons from 2000,
      // rotate from 3000, move 4000) never meet the user images' 0..999, so
      // the number alone names the picture.
      ForEachImageUse(doc, [&](const ProjectPlace& where, const std::string& role, int, int number) {
        if (number == query.id) out.push_back({where, role});
      });
      break;
    case UsageQuery::kScreen:
      ForEachScreenUse(doc, [&](const ProjectPlace& where, const std::string& role, int number) {
        if (number == query.id) out.push_back({where, role});
      });
      break;
  }
  return out;
}

std::vector<UsageQuery> UsageQueriesOfTag(const COrbisDoc& /*doc*/, const CTag& tag) {
  std::vector<UsageQuery> out;
  const auto add = [&](const UsageQuery& q) {
    for (const UsageQuery& have : out)
      if (have.kind == q.kind && have.channel == q.channel && have.station == q.station && have.text == q.text &&
          have.id == q.id)
        return;
    out.push_back(q);
  };
  // ForEachAddress hands out mutable blocks for the PLC type change; the
  // addresses are only read here.
  const_cast<CTag&>(tag).ForEachAddress([&](CTagAddress& address, uint32_t, bool) { add(AddressQueryOf(address)); });
  const auto number = [&](UsageQuery::Kind kind, int id) {
    UsageQuery q;
    q.kind = kind;
    q.id = id;
    add(q);
  };
  switch (tag.Kind()) {
    case kTagMessage:
      for (const MessageTagEntry& e : static_cast<const CMessageTag&>(tag).Entries())
        number(UsageQuery::kMessage, e.message);
      break;
    case kTagImage:
      if (static_cast<const CBitmapTag&>(tag).ImageNumber() >= 0)
        number(UsageQuery::kImage, static_cast<const CBitmapTag&>(tag).ImageNumber());
      break;
    case kTagLamp:
    case kTagButton:
      number(UsageQuery::kImage, static_cast<const CBitImageTag&>(tag).OffImage());
      number(UsageQuery::kImage, static_cast<const CBitImageTag&>(tag).OnImage());
      break;
    case kTagRotate: {
      const auto& motor = static_cast<const CMotorTag&>(tag);
      const size_t count = std::min<size_t>(motor.ImageCount(), motor.Images().size());
      for (size_t n = 0; n < count; ++n) number(UsageQuery::kImage, motor.Images()[n]);
      break;
    }
    case kTagMove:
      number(UsageQuery::kImage, static_cast<const CMobileTag&>(tag).Image());
      break;
    default:
      break;
  }
  return out;
}

}  // namespace orx
