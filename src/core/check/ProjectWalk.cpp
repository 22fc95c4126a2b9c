/*
 * Walks a loaded project and hands each place that names a device address, message ID, image
 * number or screen number to a caller-supplied callback, together with a place record and a role
 * text. The place helpers build ProjectPlace values for tags, function keys, resource rows,
 * settings, screens and screen links. Stored address blocks of keys, resources and settings are
 * decoded into a local CTagAddress for each report. So the AddressUse pointer to them is valid
 * only during that callback. Tag addresses point into the tag itself.
 */
#include "check/ProjectWalk.h"

#include <algorithm>
#include <array>

#include "editor/FunctionKeyEdit.h"
#include "project/CImageCatalogue.h"
#include "project/COrbisDoc.h"
#include "tags/CBitImageTag.h"
#include "tags/CBitmapTag.h"
#include "tags/CMessageTag.h"
#include "tags/CMobileTag.h"
#include "tags/CMotorTag.h"
#include "tags/CScreenData.h"
#include "tags/CTagAddress.h"
#include "tags/DriverSlots.h"

namespace orx {

namespace {

// Indices into settings.items that WalkSettingsAddresses reads.
constexpr int kSettingsOnlineScreenItem = 0;
constexpr int kSettingsScreenOutItem = 1;

// The key is stored as its index in the screen's key list, the same index KeyName turns into "F1"
// or "Up".
ProjectPlace KeyPlace(int screen, int key, std::string item) {
  ProjectPlace p;
  p.kind = ProjectPlace::kFunctionKey;
  p.screen = screen;
  p.key = key;
  p.item = std::move(item);
  return p;
}

// The row index is narrowed to int to fit the place record.
ProjectPlace RowPlace(ProjectPlace::List list, size_t row, std::string item) {
  ProjectPlace p;
  p.kind = ProjectPlace::kResource;
  p.list = list;
  p.row = static_cast<int>(row);
  p.item = std::move(item);
  return p;
}

// A settings place carries no screen, key or row, only the item text.
ProjectPlace SettingsPlace(std::string item) {
  ProjectPlace p;
  p.kind = ProjectPlace::kSettings;
  p.item = std::move(item);
  return p;
}

// The value size a word-valued block is converted with.
uint32_t WordSize(const TagAddressBlock& block) { return CTagAddress::WordValueSize(block.dataSize); }

// A stored block turned back into the texts the address entry works with.
CTagAddress Decoded(const TagAddressBlock& block, const DriverSlots& drivers, uint32_t valueSize) {
  CTagAddress address(block.dataSize);
  address.DecodeBlock(block, drivers, valueSize);
  return address;
}

// The value size of a function key's device: 1 for a Bit key, 4 for a long.
uint32_t KeyValueSize(const FunctionKeyRecord& key) {
  // Every other device function takes its size from the stored block's data size.
  if (key.word64 == kKeyBit) return kPlcBit;
  return CTagAddress::WordValueSize(key.address.dataSize);
}

// A function code beyond the names table shows as "?", so a stray code still yields a readable
// role such as "function key F2 (?)".
std::string KeyRole(int key, uint16_t function) {
  const auto& names = FunctionKeyEdit::FunctionNames();
  const char* name = function < names.size() ? names[function] : "?";
  return "function key " + KeyName(key) + " (" + name + ")";
}

// Move tags report only their enabled axes, both as read-only. Every other tag reports through
// ForEachAddress, where writable is the inverse of readOnly.
void WalkTagAddresses(const CScreenData& screen, const std::function<void(const AddressUse&)>& fn) {
  for (size_t i = 0; i < screen.TagCount(); ++i) {
    CTag* tag = screen.TagAt(i);
    // One place per tag, shared by all the addresses it reports.
    const ProjectPlace place = TagPlace(screen.Number(), i, tag->Kind());
    if (tag->Kind() == kTagMove) {
      // The panel reads an axis's offset only while the axis is on.
      const auto* move = static_cast<const CMobileTag*>(tag);
      if (move->XAxis())
        fn({place, "X axis address", &move->XAddress(),
            CTagAddress::WordValueSize(move->XAddress().DataSize()), false});
      if (move->YAxis())
        fn({place, "Y axis address", &move->YAddress(),
            CTagAddress::WordValueSize(move->YAddress().DataSize()), false});
      // Skips ForEachAddress, so a move tag reports only its axis addresses.
      continue;
    }
    // ForEachAddress hands out mutable blocks because the PLC type change
    // rewrites them through it; this walk only reads them.
    tag->ForEachAddress([&](CTagAddress& address, uint32_t valueSize, bool readOnly) {
      fn({place, readOnly ? "read address" : "write address", &address, valueSize, !readOnly});
    });
  }
}

// Reports one address per key whose function lies in the device-function range, decoded with that
// key's value size.
void WalkKeyAddresses(const CScreenData& screen, const DriverSlots& drivers,
                      const std::function<void(const AddressUse&)>& fn) {
  const auto& keys = screen.FunctionKeys();
  for (size_t k = 0; k < keys.size(); ++k) {
    const FunctionKeyRecord& key = keys[k];
    // Only the device functions act on the key's address.
    if (key.word64 < kKeyBit || key.word64 > kKeyDecrement) continue;
    const uint32_t size = KeyValueSize(key);
    // A local copy: the AddressUse points at it, so the callback must not keep the pointer after
    // it returns.
    const CTagAddress address = Decoded(key.address, drivers, size);
    // Key addresses are always reported as writable.
    fn({KeyPlace(screen.Number(), static_cast<int>(k), "address"), KeyRole(static_cast<int>(k), key.word64),
        &address, size, true});
  }
}

// Decodes one stored block and reports it. The decoded address lives only until this call returns.
void Use(const std::function<void(const AddressUse&)>& fn, const ProjectPlace& place, const std::string& role,
         const TagAddressBlock& block, const DriverSlots& drivers, uint32_t valueSize, bool writable) {
  const CTagAddress address = Decoded(block, drivers, valueSize);
  fn({place, role, &address, valueSize, writable});
}

void WalkResourceAddresses(const ResourceLists& lists, const DriverSlots& drivers,
                           const std::function<void(const AddressUse&)>& fn) {
  // Alarm triggers are reported for every row, with no trigger-condition test, as read-only bits.
  for (size_t r = 0; r < lists.alarms.size(); ++r) {
    const AlarmRecord& a = lists.alarms[r];
    Use(fn, RowPlace(ProjectPlace::kAlarms, r, "trigger"), "trigger address", a.trigger, drivers, kPlcBit, false);
  }
  for (size_t r = 0; r < lists.calculations.size(); ++r) {
    const CalcRecord& c = lists.calculations[r];
    const auto place = [&](const char* item) { return RowPlace(ProjectPlace::kCalculations, r, item); };
    // A zero trigger condition leaves the trigger address out.
    if (c.triggerCondition != 0)
      Use(fn, place("trigger"), "trigger address", c.trigger, drivers, kPlcBit, false);
    // Channel 3 marks a constant operand, which names no device.
    if (c.operand1.channel != 3)
      Use(fn, place("operand 1"), "operand 1 address", c.operand1, drivers, WordSize(c.operand1), false);
    if (c.operand2.channel != 3)
      Use(fn, place("operand 2"), "operand 2 address", c.operand2, drivers, WordSize(c.operand2), false);
    // The result is always reported, and as the only writable address of a calculation.
    Use(fn, place("result"), "result address", c.result, drivers, WordSize(c.result), true);
  }
  for (size_t r = 0; r < lists.blockComms.size(); ++r) {
    const BlockCommRecord& b = lists.blockComms[r];
    const auto place = [&](const char* item) { return RowPlace(ProjectPlace::kBlockTransfers, r, item); };
    if (b.triggerCondition != 0)
      Use(fn, place("trigger"), "trigger address", b.trigger, drivers, kPlcBit, false);
    // Direction 0 copies PLC words into the panel, 1 the other way.
    const bool toPanel = b.direction == 0;
    // Any nonzero direction counts as panel to PLC. For example, direction 1 reports the PLC
    // address writable and the panel address read-only, and direction 0 the reverse.
    Use(fn, place("PLC address"), "PLC address", b.plc, drivers, WordSize(b.plc), !toPanel);
    Use(fn, place("panel address"), "panel address", b.panel, drivers, WordSize(b.panel), toPanel);
  }
  for (size_t r = 0; r < lists.reservations.size(); ++r) {
    const ReservationRecord& v = lists.reservations[r];
    const auto place = [&](const char* item) { return RowPlace(ProjectPlace::kReservations, r, item); };
    if (v.triggerCondition != 0)
      Use(fn, place("trigger"), "trigger address", v.trigger, drivers, kPlcBit, false);
    // The run address is reported as a writable bit whenever the row exists, whatever the trigger
    // condition.
    Use(fn, place("run address"), "run address", v.run, drivers, kPlcBit, true);
  }
}

// Rebuilds each enabled settings item as a word-sized block so it can go through the same decode
// and report path as the other addresses.
void WalkSettingsAddresses(const ProjectSettings& settings, const DriverSlots& drivers,
                           const std::function<void(const AddressUse&)>& fn) {
  struct Item {
    int index;
    const char* name;
    bool writable;
  };
  // The panel reads the screen to show from the first and writes the shown
  // screen's number to the second.
  static constexpr std::array<Item, 2> kItems{{
      {kSettingsOnlineScreenItem, "online screen change address", false},
      {kSettingsScreenOutItem, "current screen number address", true},
  }};
  for (const Item& item : kItems) {
    // Assumes settings.items holds at least as many entries as the highest index in kItems, here
    // two.
    const AddressItem& stored = settings.items[static_cast<size_t>(item.index)];
    // A disabled item names no address the panel uses, so it is not reported.
    if (stored.enabled == 0) continue;
    TagAddressBlock block;
    block.address = stored.address;
    block.channel = stored.channel;
    block.station = stored.station;
    // The size is forced to a word whatever the item stored, matching the kPlcWord value size
    // passed below.
    block.dataSize = kSizeWord;
    Use(fn, SettingsPlace(item.name), item.name, block, drivers, kPlcWord, item.writable);
  }
}

}  // namespace

// Exported so other code can build the same tag place as these walks.
ProjectPlace TagPlace(int screen, size_t index, int kind) {
  ProjectPlace p;
  p.kind = ProjectPlace::kTag;
  p.screen = screen;
  p.tagIndex = static_cast<int>(index);
  p.tagKind = kind;
  return p;
}

// Keys 0 to 3 become "F1" to "F4" and 4 to 7 the arrows. Anything else, such as 9, becomes "key
// 9".
std::string KeyName(int key) {
  static const char* const kArrows[] = {"Up", "Down", "Left", "Right"};
  if (key >= 0 && key < 4) return "F" + std::to_string(key + 1);
  if (key >= 4 && key < 8) return kArrows[key - 4];
  return "key " + std::to_string(key);
}

// The table is indexed only when IsValidTagKind accepts the kind; any other kind reads "Tag".
std::string TagKindName(int kind) {
  static const char* const kNames[] = {"Digit",     "Message",     "Text",   "Lamp",  "Button",
                                       "Pie Graph", "Image",       "Bar Graph", "Trend Graph",
                                       "Rotate",    "Move",        "Rect",   "Line",  "Circle", "Clock"};
  return IsValidTagKind(kind) ? kNames[kind] : "Tag";
}

// Order of reports: settings items first, then each screen's function keys before its tags, then
// alarms, calculations, block transfers and reservations.
void ForEachAddressUse(const COrbisDoc& doc, const DriverSlots& drivers,
                       const std::function<void(const AddressUse&)>& fn) {
  WalkSettingsAddresses(doc.Settings(), drivers, fn);
  for (const CScreenData* screen : doc.Screens()) {
    WalkKeyAddresses(*screen, drivers, fn);
    WalkTagAddresses(*screen, fn);
  }
  WalkResourceAddresses(doc.Resources(), drivers, fn);
}

// Reports each entry of every message tag with its message ID. The place and role number entries
// from 1, and the role adds the entry's value, e.g. "message entry 2 (value 5)".
void ForEachMessageUse(const COrbisDoc& doc,
                       const std::function<void(const ProjectPlace&, const std::string&, int)>& fn) {
  for (const CScreenData* screen : doc.Screens()) {
    for (size_t i = 0; i < screen->TagCount(); ++i) {
      const CTag* tag = screen->TagAt(i);
      if (tag->Kind() != kTagMessage) continue;
      const auto& entries = static_cast<const CMessageTag*>(tag)->Entries();
      for (size_t e = 0; e < entries.size(); ++e) {
        // A fresh place for each entry, so the item text of one entry never carries over to the
        // next.
        ProjectPlace place = TagPlace(screen->Number(), i, tag->Kind());
        const std::string role = "message entry " + std::to_string(e + 1) + " (value " +
                                 std::to_string(entries[e].value) + ")";
        place.item = "message entry " + std::to_string(e + 1);
        fn(place, role, entries[e].message);
      }
    }
  }
}

void ForEachImageUse(const COrbisDoc& doc,
                     const std::function<void(const ProjectPlace&, const std::string&, int, int)>& fn) {
  // The background image is reported only when the screen uses one, in the user category.
  for (const CScreenData* screen : doc.Screens()) {
    if (screen->UseBackground()) {
      ProjectPlace place;
      place.kind = ProjectPlace::kScreen;
      place.screen = screen->Number();
      place.item = "background image";
      fn(place, "background image", kCategoryUser, screen->BackgroundImage());
    }
    for (size_t i = 0; i < screen->TagCount(); ++i) {
      const CTag* tag = screen->TagAt(i);
      // One place per tag; each use call overwrites its item with the role before reporting.
      ProjectPlace place = TagPlace(screen->Number(), i, tag->Kind());
      const auto use = [&](const std::string& role, int category, int number) {
        place.item = role;
        fn(place, role, category, number);
      };
      switch (tag->Kind()) {
        case kTagImage:
          use("image", kCategoryUser, static_cast<const CBitmapTag*>(tag)->ImageNumber());
          break;
        case kTagLamp:
        case kTagButton: {
          const auto* bit = static_cast<const CBitImageTag*>(tag);
          // Lamps and buttons check their off and on images against different catalogue
          // categories.
          const int category = tag->Kind() == kTagLamp ? kCategoryLamp : kCategoryButton;
          use("off image", category, bit->OffImage());
          use("on image", category, bit->OnImage());
          break;
        }
        case kTagRotate: {
          const auto* motor = static_cast<const CMotorTag*>(tag);
          // Bounded by both the stated count and the stored list. For example, a count of 5 with 3
          // stored images reports 3.
          const size_t count = std::min<size_t>(motor->ImageCount(), motor->Images().size());
          for (size_t n = 0; n < count; ++n)
            use("image " + std::to_string(n + 1), kCategoryRotate, motor->Images()[n]);
          break;
        }
        case kTagMove:
          use("image", kCategoryMove, static_cast<const CMobileTag*>(tag)->Image());
          break;
        // Other tag kinds name no picture.
        default:
          break;
      }
    }
  }
}

void ForEachScreenUse(const COrbisDoc& doc,
                      const std::function<void(const ProjectPlace&, const std::string&, int)>& fn) {
  const ProjectSettings& settings = doc.Settings();
  // The initial screen is reported unconditionally.
  fn(SettingsPlace("initial screen"), "initial screen", settings.initialScreen);
  // The saver's screen is only shown while the saver is on.
  if (settings.screenSaverWait != 0)
    fn(SettingsPlace("screen saver screen"), "screen saver screen", settings.screenSaverScreen);
  for (const CScreenData* screen : doc.Screens()) {
    // Next and Prev are reported for every screen, whatever target they hold.
    for (const auto& [item, target] : {std::pair<const char*, int>{"Next", screen->Next()},
                                       std::pair<const char*, int>{"Prev", screen->Previous()}}) {
      ProjectPlace place;
      place.kind = ProjectPlace::kScreenLink;
      place.screen = screen->Number();
      place.item = item;
      fn(place, std::string(item) + " link", target);
    }
    const auto& keys = screen->FunctionKeys();
    for (size_t k = 0; k < keys.size(); ++k) {
      // Only keys whose function is Screen name a target screen.
      if (keys[k].word64 != kKeyScreen) continue;
      const int key = static_cast<int>(k);
      fn(KeyPlace(screen->Number(), key, "screen"), KeyRole(key, kKeyScreen),
         static_cast<int>(std::min<uint32_t>(keys[k].dword66, 0x7FFFFFFF)));
    }
  }
}

}  // namespace orx
