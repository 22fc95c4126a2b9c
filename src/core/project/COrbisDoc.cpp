/*
 * Loads, saves and rebuilds the project from its four panel memory areas, and keeps the screens
 * and channel drivers that come from them. Opening a file, restoring an undo snapshot and taking
 * over an upload follow the same pattern: each area is first decoded by CheckArea into a
 * DecodedAreas, and only then are the settings, resources, messages, user images and screens
 * replaced. The channel drivers are reloaded before ApplyScreens, because tag addresses decode
 * against them. Saving runs the encoders into m_buffers and writes them out. Separately, the
 * constant and driver download images are assembled from files in the protocol folder.
 */
#include "project/COrbisDoc.h"

#include <algorithm>

#include "app/AppContext.h"
#include "base/ByteReader.h"
#include "base/Checksum.h"
#include "base/Format.h"
#include "base/Observers.h"
#include "base/ProgramDir.h"
#include "base/Strings.h"
#include "project/CImageCatalogue.h"
#include "project/EditHistory.h"
#include "project/ImageArea.h"
#include "project/StringArea.h"
#include "resources/CMessageTable.h"
#include "tags/CTagAddress.h"
#include "tags/DriverSlots.h"
#include "tags/ScreenArea.h"

namespace orx {

namespace {

// Channel 1's driver takes the bytes from 0 up to where channel 2's begins, and channel 2 takes
// the rest up to kDriverImageLength. With the header's values that is 0x3000 = 12288 bytes for
// channel 1 and 40960 - 12288 = 28672 bytes for channel 2, so the two can never overlap.
constexpr uint32_t kChannel1DriverRoom = kChannel2DriverOffset;
constexpr uint32_t kChannel2DriverRoom = kDriverImageLength - kChannel2DriverOffset;

// Everything an area decodes to, checked before the project is touched.
struct DecodedAreas {
  ProjectSettings settings;
  ResourceLists resources;
  std::vector<StoredScreen> screens;
  std::vector<MessageEntry> messages;
  std::vector<StoredPicture> pictures;
};

// Decodes only the used bytes of one area into that area's own fields of `out`. Because each case
// touches only its own fields, one DecodedAreas can gather all four areas across a loop. A damaged
// area returns false with `reason` set, and an area number outside the four is refused as unknown.
bool CheckArea(int area, const AreaBuffers& buffers, DecodedAreas* out, std::string* reason) {
  const auto span = buffers.Span(area);
  const uint32_t used = buffers.used[area];
  switch (area) {
    case kAreaGlobal:
      if (!DecodeGlobalArea(span, used, out->settings, out->resources)) {
        *reason = "the global area is damaged";
        return false;
      }
      return true;
    case kAreaString: {
      if (!ReadStringArea(span, used, &out->messages)) {
        *reason = "the string area is damaged";
        return false;
      }
      return true;
    }
    case kAreaImage: {
      if (!ReadImageArea(span, used, &out->pictures)) {
        *reason = "the image area is damaged";
        return false;
      }
      return true;
    }
    case kAreaScreen:
      // The screen parser sets `reason` itself, so it can say which part of the area failed.
      return ParseScreenArea(span, used, &out->screens, reason);
    default:
      *reason = "unknown area";
      return false;
  }
}

// The prefix names the kind of file (constant or driver) and is joined to the detail before it
// goes into the cannot-open message text.
std::string CannotOpenMessage(const char* prefix, const std::string& detail) {
  return Format(GetString(msg::kCannotOpenFile), (std::string(prefix) + detail).c_str());
}

}  // namespace

// The three download buffers are allocated at full capacity and zero-filled, so later builds can
// copy into them at fixed offsets. The history is created last, because it is bound to a document
// whose settings are already in place.
COrbisDoc::COrbisDoc(AppContext& app)
    : m_app(app),
      m_constImage(kConstantImageCapacity, 0),
      m_driverImage(kDriverImageCapacity, 0),
      m_fontBuffer(kFontBufferCapacity, 0) {
  m_port = PanelPortSettings::Read(app.AppIni());
  m_settings = ProjectSettings::Defaults(
      static_cast<uint16_t>(app.Languages().IndexOfCode(DefaultLanguageId())));
  // A missing INI entry reads as 0, which means autosave is off. Any stored value outside
  // 0..kMaxAutosaveMinutes is clamped into that range.
  m_autosaveMinutes = std::clamp(app.AppIni().GetInt("AutoSave", "Interval", 0), 0, kMaxAutosaveMinutes);
  m_history = std::make_unique<EditHistory>(*this);
  // An empty project is where the history starts until one is made or opened.
  m_history->Reset();
}

COrbisDoc::~COrbisDoc() = default;

void COrbisDoc::SetUsageObserver(UsageObserver* observer) { m_usage.SetObserver(observer); }

void COrbisDoc::ShowMessage(const std::string& text) {
  if (m_prompt && !text.empty()) m_prompt->ShowMessage(text);
}

void COrbisDoc::AddScreenUsage(int64_t delta) { m_usage.Add(delta); }

// m_modified is not consulted: the answer comes from the history alone, either a recorded
// difference from the clean point or an edit not yet turned into a step.
bool COrbisDoc::IsModified() const {
  if (m_history->IsModified()) return true;
  return m_history->HasUnrecordedChange();
}

// Clearing the mark first turns any pending edit into a step named "Edit" and then marks that step
// clean, so the clean point includes the pending edit. Setting the mark only stores the flag.
void COrbisDoc::SetModified(bool modified) {
  m_modified = modified;
  if (!modified) {
    m_history->Checkpoint("Edit");
    m_history->MarkClean();
  }
}

// ---------------------------------------------------------------- files

bool COrbisDoc::OnNewDocument(const NewProjectData* choice) {
  // Before the first open, the project's data is left alone and only the flag and the history
  // baseline are reset.
  if (!m_initialised) {
    // The call made at start-up: the program starts with an empty project.
    m_modified = false;
    m_history->Reset();
    return true;
  }
  // A cancelled dialog returns here, before anything has been changed.
  if (!choice) return false;
  m_settings = ProjectSettings::Defaults(
      static_cast<uint16_t>(m_app.Languages().IndexOfCode(DefaultLanguageId())));
  m_settings.channels = choice->channels;
  m_port = choice->port;
  // The chosen port is saved to APP.INI and handed to the serial link before the project data is
  // rebuilt.
  m_port.Write(m_app.AppIni());
  if (m_portListener) m_portListener(m_port);
  m_path = choice->path;
  // RemoveAllScreens also resets the usage estimate. Screen 0 is added only after the user images,
  // messages and resources are cleared, so a new project always starts with exactly that one
  // screen.
  RemoveAllScreens();
  m_app.Images().Clear(kCategoryUser);
  m_app.Messages().Clear();
  m_resources.Clear();
  AddScreen(0);
  LoadChannelDrivers();
  m_modified = true;
  // The freshly created project becomes the history's starting point. m_modified stays true, so
  // the project still counts as unsaved.
  m_history->Reset();
  return true;
}

FileCheck COrbisDoc::Open(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  bool tooLarge = false;
  // Reading stops at kMaxProjectFileSize. An oversize file is reported as unreadable with its own
  // reason, while any other failure is reported as unopenable with the reader's error.
  if (!ReadWholeFile(path, kMaxProjectFileSize, &bytes, &error, &tooLarge)) {
    FileCheck check;
    check.status = tooLarge ? FileCheck::kCannotRead : FileCheck::kCannotOpen;
    check.reason = tooLarge ? "file is larger than any project" : error;
    ShowMessage(check.MessageFor(path));
    return check;
  }
  return OpenBytes(bytes, path);
}

FileCheck COrbisDoc::OpenBytes(std::span<const uint8_t> file, const std::string& path) {
  // Everything is read and checked before the open project is touched, so a
  // refused file leaves it exactly as it was.
  auto staged = std::make_unique<AreaBuffers>();
  // The file is split into staged buffers, then each area is decoded in area order. The first
  // damaged area stops the loop and its reason goes into the check.
  FileCheck check = ReadProjectBytes(file, *staged);
  DecodedAreas decoded;
  if (check.ok()) {
    std::string reason;
    for (int area = 0; area < kAreaCount; ++area) {
      if (!CheckArea(area, *staged, &decoded, &reason)) {
        check.status = FileCheck::kCannotRead;
        check.reason = reason;
        break;
      }
    }
  }
  if (!check.ok()) {
    ShowMessage(check.MessageFor(path));
    return check;
  }

  // The view stops showing a screen first, because ApplyScreens destroys every screen the view
  // could still point at.
  if (m_view) m_view->ShowNoScreen();
  m_buffers = std::move(*staged);
  m_settings = decoded.settings;
  m_resources = std::move(decoded.resources);
  // Drivers are loaded from the new channel blocks before the screens are rebuilt, since each tag
  // decodes its address through DriverSlots.
  LoadChannelDrivers();
  FillMessageTable(std::move(decoded.messages), m_app.Messages());
  FillUserImages(std::move(decoded.pictures), m_app.Images());
  ApplyScreens(decoded.screens, m_buffers.Span(kAreaScreen));
  m_path = path;
  m_fileVersion = check.version;
  // Marking the project initialised lets autosave work and sends later File New calls down the
  // dialog path.
  m_initialised = true;
  m_modified = true;
  m_history->Reset();
  return check;
}

// Each encoder returns the number of bytes it wrote, and that becomes the area's used length.
// EncodeAreasInto must run the same four encoders so that snapshots match what a save would write.
void COrbisDoc::EncodeAreas() {
  m_buffers.used[kAreaGlobal] = EncodeGlobalArea(m_buffers.Span(kAreaGlobal), m_settings, m_resources);
  m_buffers.used[kAreaString] = EncodeStringArea(m_buffers.Span(kAreaString), m_app.Messages());
  m_buffers.used[kAreaImage] = EncodeImageArea(m_buffers.Span(kAreaImage), m_app.Images());
  m_buffers.used[kAreaScreen] =
      EncodeScreenArea(m_buffers.Span(kAreaScreen), Screens(), DriverSlots(m_app.Drivers()));
}

void COrbisDoc::EncodeAreasInto(AreaBuffers& out) {
  out.used[kAreaGlobal] = EncodeGlobalArea(out.Span(kAreaGlobal), m_settings, m_resources);
  out.used[kAreaString] = EncodeStringArea(out.Span(kAreaString), m_app.Messages());
  out.used[kAreaImage] = EncodeImageArea(out.Span(kAreaImage), m_app.Images());
  out.used[kAreaScreen] = EncodeScreenArea(out.Span(kAreaScreen), Screens(), DriverSlots(m_app.Drivers()));
}

bool COrbisDoc::RestoreSnapshot(const DocSnapshot& snapshot) {
  // Each snapshot area is copied into fresh buffers and decoded at once. A missing area, or one
  // longer than its buffer, refuses the restore before anything in the project has changed.
  auto staged = std::make_unique<AreaBuffers>();
  DecodedAreas decoded;
  std::string reason;
  for (int area = 0; area < kAreaCount; ++area) {
    const std::vector<uint8_t>* bytes = snapshot.areas[area].get();
    if (bytes == nullptr || bytes->size() > staged->area[area].size()) return false;
    std::copy(bytes->begin(), bytes->end(), staged->area[area].begin());
    staged->used[area] = static_cast<uint32_t>(bytes->size());
    if (!CheckArea(area, *staged, &decoded, &reason)) return false;
  }
  if (m_view) m_view->ShowNoScreen();
  // The channel blocks are captured before the settings are replaced, so the comparison below sees
  // the old and new PLC choices.
  const auto channelsBefore = m_settings.channels;
  m_buffers = std::move(*staged);
  m_settings = decoded.settings;
  m_resources = std::move(decoded.resources);
  // Loading a driver library is the costly part: only when a channel's PLC
  // changed.
  if (!(m_settings.channels == channelsBefore)) LoadChannelDrivers();
  FillMessageTable(std::move(decoded.messages), m_app.Messages());
  FillUserImages(std::move(decoded.pictures), m_app.Images());
  ApplyScreens(decoded.screens, m_buffers.Span(kAreaScreen));
  // Stacking order, locks and selection are put back only for screens the decoded area recreated;
  // snapshot entries for any other number are ignored.
  for (const DocSnapshot::Screen& s : snapshot.screens)
    if (CScreenData* screen = FindScreen(s.number)) screen->RestoreStacking(s.kinds, s.locks, s.selected);
  m_initialised = true;
  if (m_view) m_view->ShowRestoredScreen(snapshot.shownScreen);
  return true;
}

bool COrbisDoc::Save(const std::string& path, std::string* error) {
  // Areas are always encoded into m_buffers first, so the file and the later checkpoint both see
  // the current objects.
  EncodeAreas();
  std::string why;
  if (!WriteProjectFile(path, m_buffers, &why)) {
    // On a write failure the history is left untouched, and the reason is passed back only when
    // the caller asked for it.
    if (error) *error = why;
    return false;
  }
  // What was written is the saved state; a change not yet recorded as a
  // step becomes one first.
  m_history->Checkpoint("Edit", &m_buffers);
  m_history->MarkClean();
  return true;
}

bool COrbisDoc::TakeOverUploadedArea(int area, uint32_t usedLength) {
  // The bytes were already written into m_buffers by the upload; here only the length is bounded
  // by the area's capacity before decoding.
  if (area < 0 || area >= kAreaCount || usedLength > AreaCapacity(area)) return false;
  m_buffers.used[area] = usedLength;
  DecodedAreas decoded;
  std::string reason;
  if (!CheckArea(area, m_buffers, &decoded, &reason)) return false;
  switch (area) {
    case kAreaGlobal:
      m_settings = decoded.settings;
      m_resources = std::move(decoded.resources);
      LoadChannelDrivers();
      break;
    case kAreaString:
      // String and image areas are decoded again, straight into the message table and the
      // catalogue, rather than taken from the checked copy.
      DecodeStringArea(m_buffers.Span(area), usedLength, m_app.Messages());
      break;
    case kAreaImage:
      DecodeImageArea(m_buffers.Span(area), usedLength, m_app.Images());
      break;
    case kAreaScreen:
      if (m_view) m_view->ShowNoScreen();
      ApplyScreens(decoded.screens, m_buffers.Span(kAreaScreen));
      m_initialised = true;
      if (m_view) m_view->RefreshScreen();
      break;
  }
  return true;
}

bool COrbisDoc::TakeOverUploadedAreas(const AreaBuffers& received, unsigned areas, std::string* reason) {
  DecodedAreas decoded;
  std::string why;
  for (int area = 0; area < kAreaCount; ++area) {
    // Bit n selects area n; for example, a mask of 0b0101 selects areas 0 and 2.
    if (!(areas & (1u << area))) continue;
    // The length is bounded by both the area's capacity and the received buffer before CheckArea
    // reads any bytes.
    if (received.used[area] > AreaCapacity(area) || received.used[area] > received.area[area].size()) {
      if (reason) *reason = "an uploaded area is longer than its room";
      return false;
    }
    if (!CheckArea(area, received, &decoded, &why)) {
      if (reason) *reason = why;
      return false;
    }
  }
  // Only the used bytes are copied in; bytes past that length in m_buffers keep their earlier
  // contents.
  auto copyIn = [&](int area) {
    std::copy_n(received.area[area].begin(), received.used[area], m_buffers.area[area].begin());
    m_buffers.used[area] = received.used[area];
  };
  // The global area goes first, so its drivers are loaded before any screen area in the same
  // upload decodes its tags.
  if (areas & (1u << kAreaGlobal)) {
    copyIn(kAreaGlobal);
    m_settings = decoded.settings;
    m_resources = std::move(decoded.resources);
    LoadChannelDrivers();
  }
  if (areas & (1u << kAreaString)) {
    copyIn(kAreaString);
    DecodeStringArea(m_buffers.Span(kAreaString), m_buffers.used[kAreaString], m_app.Messages());
  }
  if (areas & (1u << kAreaImage)) {
    copyIn(kAreaImage);
    DecodeImageArea(m_buffers.Span(kAreaImage), m_buffers.used[kAreaImage], m_app.Images());
  }
  if (areas & (1u << kAreaScreen)) {
    copyIn(kAreaScreen);
    if (m_view) m_view->ShowNoScreen();
    ApplyScreens(decoded.screens, m_buffers.Span(kAreaScreen));
    m_initialised = true;
    if (m_view) m_view->RefreshScreen();
  }
  return true;
}

// ---------------------------------------------------------------- screens

int COrbisDoc::AddScreen(uint16_t number, CScreenData** screen) {
  // A taken number is not an error for the caller that needs the screen: the existing screen is
  // handed back along with kScreenExists.
  if (auto it = m_screens.find(number); it != m_screens.end()) {
    if (screen) *screen = it->second.get();
    return kScreenExists;
  }
  if (!m_usage.Fits(kScreenCost)) return kScreenAreaFull;
  // The neighbour links are clamped at the ends: screen 0 gets previous 0, screen 5 gets 4 and 6,
  // and screen 999 gets next 999.
  uint16_t previous = number == 0 ? 0 : static_cast<uint16_t>(number - 1);
  uint16_t next = number > 998 ? 999 : static_cast<uint16_t>(number + 1);
  auto created = std::make_unique<CScreenData>(
      number, previous, next, std::string(GetString(msg::kScreen)) + std::to_string(number), &m_usage,
      &m_app.TagEnv());
  // The pointer is taken before the move; moving the unique_ptr into the map does not move the
  // screen object, so the pointer stays valid.
  if (screen) *screen = created.get();
  m_screens.emplace(number, std::move(created));
  m_usage.Add(kScreenCost);
  return kScreenAdded;
}

void COrbisDoc::DeleteScreen(uint16_t number) {
  auto it = m_screens.find(number);
  if (it == m_screens.end()) return;
  // The property pane is closed before the screen is erased, because it may be showing one of that
  // screen's tags.
  if (m_view) m_view->ClosePropertyPane();
  // The screen's tags give their bytes back as the screen is destroyed.
  m_screens.erase(it);
  m_usage.Add(-static_cast<int64_t>(kScreenCost));
}

CScreenData* COrbisDoc::FindScreen(uint16_t number) const {
  auto it = m_screens.find(number);
  return it == m_screens.end() ? nullptr : it->second.get();
}

// The map iterates in ascending number order, so position 1 is the lowest number. Reaching a
// position walks the map step by step.
CScreenData* COrbisDoc::ScreenAt(size_t position) const {
  if (position < 1 || position > m_screens.size()) return nullptr;
  auto it = m_screens.begin();
  std::advance(it, position - 1);
  return it->second.get();
}

std::vector<CScreenData*> COrbisDoc::Screens() const {
  std::vector<CScreenData*> list;
  list.reserve(m_screens.size());
  for (const auto& [number, screen] : m_screens) list.push_back(screen.get());
  return list;
}

bool COrbisDoc::RenumberScreen(CScreenData* screen, uint16_t number) {
  // A null screen, or a target number already in use (including the screen's own number), is
  // refused.
  if (!screen || m_screens.count(number)) return false;
  auto it = m_screens.find(screen->Number());
  // The screen must be the very object stored under its current number; otherwise the document
  // does not own it.
  if (it == m_screens.end() || it->second.get() != screen) return false;
  // Ownership is moved out before the erase, so changing the map key never destroys the screen.
  std::unique_ptr<CScreenData> owned = std::move(it->second);
  m_screens.erase(it);
  owned->SetNumber(number);
  m_screens.emplace(number, std::move(owned));
  return true;
}

uint16_t COrbisDoc::NextFreeScreenNumber() const {
  if (m_screens.empty()) return 0;
  // Gaps are not reused: with screens {0, 3} the result is 4. The result never goes above
  // kMaxScreenNumber.
  uint32_t next = static_cast<uint32_t>(m_screens.rbegin()->first) + 1;
  return static_cast<uint16_t>(std::min<uint32_t>(next, kMaxScreenNumber));
}

void COrbisDoc::RemoveAllScreens() {
  if (m_view) m_view->ShowNoScreen();
  m_screens.clear();
  // The usage estimate goes back to its starting value, the same as for a project with no screens.
  m_usage.Set(kScreenUsageStart);
}

void COrbisDoc::ApplyScreens(const std::vector<StoredScreen>& stored, std::span<const uint8_t> area) {
  RemoveAllScreens();
  const DriverSlots drivers(m_app.Drivers());
  // A single reader spans the whole screen area, since section offsets are positions within the
  // area rather than within the screen.
  const ByteReader in(area);
  // One screen at a time, straight from the area.
  for (const StoredScreen& s : stored) {
    CScreenData* screen = nullptr;
    // Screens the document refuses (area full, number taken) are skipped.
    if (AddScreen(s.number, &screen) != kScreenAdded) continue;
    const StoredScreenHeader h = ReadScreenHeader(area, s);
    screen->SetName(h.name);
    screen->SetNext(h.next);
    screen->SetPrevious(h.previous);
    screen->SetBackgroundImage(h.background);
    screen->SetUseBackground(h.useBackground);
    screen->FunctionKeys() = h.keys;
    // Records join kind by kind; a record the screen's limits or the area's
    // room refuse is skipped, as adding the tag by hand would be. The
    // records after it are of the same kind and size and meet the same
    // refusal, so the rest of the section is passed over at once.
    for (int kind : DecodeOrder()) {
      const StoredScreen::Section& section = s.sections[kind];
      const uint32_t size = TagRecordSize(kind);
      for (uint16_t i = 0; i < section.count; ++i) {
        CTag* tag = nullptr;
        if (screen->AddTag(kind, false, &tag) != CScreenData::kAdded) break;
        // Record i sits at section.offset + i * size; for example, with offset 200 and size 24,
        // record 2 starts at 248.
        tag->Decode(in, section.offset + size_t{i} * size, drivers);
        // The tag is rebuilt only after its fields are decoded, so whatever it derives from those
        // fields reflects the stored record.
        tag->Rebuild();
      }
    }
  }
}

// ---------------------------------------------------------------- drivers

void COrbisDoc::LoadChannelDrivers() {
  // Channel numbers are 1 and 2; the settings and the application both index their channel blocks
  // and drivers by them.
  for (int ch = 1; ch <= 2; ++ch) {
    CPlcDriver& driver = m_app.Driver(ch);
    const ChannelBlock& block = m_settings.Channel(ch);
    const PlcListEntry* entry = m_app.Plc().FindByCode(ch, block.plcType);
    const std::string library =
        entry ? JoinProgramPath(m_app.DriverLibraryFolder(), entry->libraryFile) : std::string();
    // The library a channel already has stays loaded (a project of the same
    // PLC opens without loading it again).
    if (!entry || !driver.IsLoadedFrom(library)) driver.Unload();
    if (!entry) continue;
    // A library that cannot be loaded leaves the slot on the panel memory
    // rules, but the channel keeps its type and panel driver file.
    if (!driver.HasLibrary()) driver.Load(library);
    driver.SetTypeCode(static_cast<uint16_t>(entry->typeCode));
    driver.SetSlaveStation(block.slaveStation);
    driver.SetDriverFileName(entry->driverFile);
  }
}

// ---------------------------------------------------------------- autosave

bool COrbisDoc::SetAutosaveInterval(int minutes) {
  m_autosaveMinutes = std::clamp(minutes, 0, kMaxAutosaveMinutes);
  // The clamped value is kept in memory even when writing it to APP.INI fails; only the write's
  // success is returned.
  return m_app.AppIni().WriteString("AutoSave", "Interval", std::to_string(m_autosaveMinutes));
}

bool COrbisDoc::OnAutosaveTick() {
  // Without a path there is nowhere to save to. Save's error text is dropped here and only its
  // success is reported.
  if (!m_initialised || m_path.empty()) return false;
  return Save(m_path);
}

// ---------------------------------------------------------------- commands

void COrbisDoc::ResetAddressBlock(TagAddressBlock& block, uint32_t dataType) const {
  // The new driver's default address (or panel word 0 without a driver) in
  // the channel's stored form; the block's other fields stay as they are.
  const DriverSlots drivers(m_app.Drivers());
  // The address is decoded from the block, reset to the driver's default and encoded again. Only
  // the address and driverValue are copied back, so the channel, size and station stay as they
  // were.
  CTagAddress address(block.dataSize);
  address.DecodeBlock(block, drivers, dataType);
  address.ResetAddress(drivers, dataType);
  const TagAddressBlock encoded = address.EncodeBlock(drivers, dataType);
  block.address = encoded.address;
  block.driverValue = encoded.driverValue;
}

bool COrbisDoc::ChangePlcType(const std::array<ChannelBlock, 2>& blocks) {
  // The array is indexed by channel number, with index 0 unused, so a block's channel field can
  // index it directly.
  bool changed[3] = {false, blocks[0].plcType != m_settings.channels[0].plcType,
                     blocks[1].plcType != m_settings.channels[1].plcType};
  if (changed[1] || changed[2]) {
    // Without a prompt set, the change goes ahead without asking.
    if (m_prompt && !m_prompt->AskYesNo(GetString(msg::kPlcTypeDifferent))) return false;
  }
  m_settings.channels = blocks;
  LoadChannelDrivers();

  // Only channels 1 and 2 can count as changed; a block with any other channel value is never
  // reset.
  auto isChanged = [&](uint16_t channel) { return channel >= 1 && channel <= 2 && changed[channel]; };
  const uint16_t slave1 = m_settings.channels[0].slaveStation;
  const uint16_t config2 = m_settings.channels[1].configuration;
  // Channel 2's slave station is handed on only in the 1:1 and N:1 configurations.
  const bool ch2TakesSlave = config2 == 0 || config2 == 2;  // "1:1" or "N:1"
  const uint16_t slave2 = m_settings.channels[1].slaveStation;
  auto takeSlave = [&](uint16_t channel, uint16_t& station) {
    if (channel == 1) station = slave1;
    else if (channel == 2 && ch2TakesSlave) station = slave2;
  };
  auto reset = [&](TagAddressBlock& block, uint32_t dataType, bool slave) {
    if (isChanged(block.channel)) ResetAddressBlock(block, dataType);
    if (slave) takeSlave(block.channel, block.station);
  };

  for (CScreenData* screen : Screens()) {
    for (CTag* tag : screen->Tags()) {
      tag->OnDriverChanged(changed[1], changed[2]);
      tag->OnStationChanged(1, slave1);
      if (ch2TakesSlave) tag->OnStationChanged(2, slave2);
    }
  }
  for (int i = 0; i < 2; ++i) {
    AddressItem& item = m_settings.items[i];
    if (isChanged(item.channel)) {
      // A default block carrying only the item's channel is reset as a word address, and only the
      // resulting address is kept.
      TagAddressBlock probe;
      probe.channel = item.channel;
      ResetAddressBlock(probe, kPlcWord);
      item.address = probe.address;
    }
    takeSlave(item.channel, item.station);
  }
  for (auto& alarm : m_resources.alarms) reset(alarm.trigger, kPlcBit, true);
  for (auto& calc : m_resources.calculations) {
    for (TagAddressBlock* b : {&calc.operand1, &calc.operand2, &calc.result})
      reset(*b, b->dataSize == kSizeWord ? kPlcWord : kPlcDword, false);
    reset(calc.trigger, kPlcBit, true);
  }
  for (auto& block : m_resources.blockComms) {
    reset(block.plc, kPlcWord, true);
    reset(block.trigger, kPlcBit, true);
  }
  for (auto& r : m_resources.reservations) {
    reset(r.run, kPlcBit, true);
    reset(r.trigger, kPlcBit, true);
  }
  if (m_view) m_view->RefreshScreen();
  return true;
}

void COrbisDoc::ChangeComPort(const PanelPortSettings& port) {
  m_port = port;
  m_port.Write(m_app.AppIni());
  if (m_portListener) m_portListener(m_port);
}

// ---------------------------------------------------------------- images

bool COrbisDoc::BuildConstantImage(std::string* message) {
  const std::string file = m_app.Languages().ConstFileOf(m_settings.language);
  const std::string path = JoinProgramPath(m_app.ProtocolFolder(), file);
  std::vector<uint8_t> bytes;
  std::string error;
  bool tooLarge = false;
  std::string text;
  // An empty constant-file name for the language is refused the same way as a file that cannot be
  // read.
  if (file.empty() || !ReadWholeFile(path, kConstantImageCapacity, &bytes, &error, &tooLarge)) {
    // A constant file longer than its room would overrun the image: refuse
    // it with the reason rather than cutting it silently.
    text = CannotOpenMessage(text::kConstFilePrefix,
                             tooLarge ? Format("%s (longer than the %u bytes the panel has room for)", path.c_str(),
                                               kConstantImageCapacity)
                                      : path);
  }
  if (!text.empty()) {
    if (message) *message = text;
    ShowMessage(text);
    return false;
  }
  // The whole buffer is cleared first, so a shorter file leaves no bytes from an earlier build.
  // The prefix then records the new length.
  std::fill(m_constImage.begin(), m_constImage.end(), uint8_t{0});
  std::copy(bytes.begin(), bytes.end(), m_constImage.begin());
  m_constLength = static_cast<uint32_t>(bytes.size());
  StoreAreaPrefix(m_constImage, m_constLength);
  return true;
}

bool COrbisDoc::BuildDriverImage(std::string* message) {
  // The image is cleared once before both parts are copied, so any room a driver file does not
  // fill is zero.
  std::fill(m_driverImage.begin(), m_driverImage.end(), uint8_t{0});
  struct Part {
    int channel;
    const char* unused;
    uint32_t offset;
    uint32_t room;
  };
  const Part parts[2] = {{1, "ch1_nouse.drv", 0, kChannel1DriverRoom},
                         {2, "ch2_nouse.drv", kChannel2DriverOffset, kChannel2DriverRoom}};
  for (const Part& part : parts) {
    const std::string& given = m_app.Driver(part.channel).DriverFileName();
    // A channel without a driver file takes its "nouse" file, so both parts are always filled from
    // some file.
    const std::string file = given.empty() ? part.unused : given;
    const std::string path = JoinProgramPath(m_app.ProtocolFolder(), file);
    std::vector<uint8_t> bytes;
    std::string error;
    bool tooLarge = false;
    // Each read is limited to its part's room, so channel 1's file cannot run into channel 2's
    // offset.
    if (!ReadWholeFile(path, part.room, &bytes, &error, &tooLarge)) {
      std::string text = CannotOpenMessage(
          text::kDriverFilePrefix,
          tooLarge ? Format("%s (longer than the %u bytes the panel has room for)", path.c_str(), part.room)
                   : path);
      if (message) *message = text;
      ShowMessage(text);
      return false;
    }
    std::copy(bytes.begin(), bytes.end(), m_driverImage.begin() + part.offset);
  }
  // The prefix always records the full kDriverImageLength, whatever sizes the two files have.
  StoreAreaPrefix(m_driverImage, kDriverImageLength);
  return true;
}

}  // namespace orx
