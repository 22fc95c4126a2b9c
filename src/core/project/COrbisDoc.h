#pragma once
// The application's single document: the four panel memory areas, the
// objects decoded from them (settings, resource lists, screens) and the
// project's path. The editor view shows one screen at a time and changes the
// project only through the document.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "comm/PanelPortSettings.h"
#include "project/GlobalArea.h"
#include "project/ProjectFile.h"
#include "project/ProjectSettings.h"
#include "tags/CScreenData.h"
#include "tags/ScreenUsage.h"

namespace orx {

class AppContext;
class Prompt;
class UsageObserver;
struct StoredScreen;

// What the document asks of the editor view.
struct DocSnapshot;
class EditHistory;

class DocumentView {
 public:
  virtual ~DocumentView() = default;
  virtual void ShowNoScreen() {}
  virtual void ClosePropertyPane() {}
  virtual void RefreshScreen() {}
  // The number of the screen the view shows, -1 for none.
  virtual int ShownScreenNumber() const { return -1; }
  // After an undo or redo rebuilt the screens: show this screen again (or
  // the first when it is gone), with the selection the screen holds.
  virtual void ShowRestoredScreen(int number) {
    (void)number;
    RefreshScreen();
  }
};

// The choices of the New Project dialog that the document takes over.
struct NewProjectData {
  std::string path;
  PanelPortSettings port;
  std::array<ChannelBlock, 2> channels;
};

inline constexpr uint32_t kConstantImageCapacity = 0x2000;
inline constexpr uint32_t kDriverImageCapacity = 0x10000;
inline constexpr uint32_t kDriverImageLength = 40960;
inline constexpr uint32_t kChannel2DriverOffset = 0x3000;
inline constexpr uint32_t kFontBufferCapacity = 0x40000;

class COrbisDoc {
 public:
  enum AddScreenResult { kScreenAdded = 0, kScreenAreaFull = 1, kScreenExists = 2 };

  // Reads the PC-side connection settings and the autosave interval and
  // starts with default settings and no screens.
  explicit COrbisDoc(AppContext& app);
  ~COrbisDoc();
  COrbisDoc(const COrbisDoc&) = delete;
  COrbisDoc& operator=(const COrbisDoc&) = delete;

  void SetView(DocumentView* view) { m_view = view; }
  DocumentView* View() const { return m_view; }
  // The edit history (undo and redo).
  EditHistory& History() { return *m_history; }
  const EditHistory& History() const { return *m_history; }
  void SetPrompt(Prompt* prompt) { m_prompt = prompt; }
  Prompt* GetPrompt() const { return m_prompt; }
  void SetUsageObserver(UsageObserver* observer);
  // Receives the PC-side settings whenever they change (the serial link).
  void SetPortListener(std::function<void(const PanelPortSettings&)> listener) {
    m_portListener = std::move(listener);
  }

  // ---- File commands ----
  // File New. Before the view is first prepared (not initialised) it only
  // clears the modified mark. Afterwards `choice` is the New Project dialog's
  // result; null means the dialog was cancelled and nothing changes.
  bool OnNewDocument(const NewProjectData* choice);
  // File Open. A refused file leaves the project untouched; the message is
  // shown through the prompt (when one is set) and returned.
  FileCheck Open(const std::string& path);
  // The same with the file's bytes already in memory; `path` becomes the
  // project path.
  FileCheck OpenBytes(std::span<const uint8_t> file, const std::string& path);
  // Encodes the areas and writes the file safely. Does not change the
  // modified mark.
  bool Save(const std::string& path, std::string* error = nullptr);

  // True when the project differs from the state last saved, opened or
  // created: the edit history's record, and a change not yet recorded in it.
  bool IsModified() const;
  // `false`: the project as it stands is the saved state. `true` only notes
  // an edit, which the history sees by itself.
  void SetModified(bool modified);
  const std::string& PathName() const { return m_path; }
  void SetPathName(std::string path) { m_path = std::move(path); }
  bool IsInitialised() const { return m_initialised; }
  void SetInitialised(bool value) { m_initialised = value; }

  // ---- Screens ----
  int AddScreen(uint16_t number, CScreenData** screen = nullptr);
  void DeleteScreen(uint16_t number);
  CScreenData* FindScreen(uint16_t number) const;
  bool ScreenExists(uint16_t number) const { return FindScreen(number) != nullptr; }
  // 1-based position in ascending number order; null outside.
  CScreenData* ScreenAt(size_t position) const;
  bool RenumberScreen(CScreenData* screen, uint16_t number);
  uint16_t NextFreeScreenNumber() const;
  void RemoveAllScreens();
  size_t ScreenCount() const { return m_screens.size(); }
  std::vector<CScreenData*> Screens() const;
  // Estimate of the screen area's bytes: 10 + 704 per screen + tag records.
  uint32_t ScreenUsage() const { return m_usage.Value(); }
  // Raises or lowers the estimate as tags are added and removed; the main
  // window hears of every change.
  void AddScreenUsage(int64_t delta);

  // ---- Project data ----
  ProjectSettings& Settings() { return m_settings; }
  const ProjectSettings& Settings() const { return m_settings; }
  ResourceLists& Resources() { return m_resources; }
  const ResourceLists& Resources() const { return m_resources; }
  const PanelPortSettings& Port() const { return m_port; }
  AppContext& App() { return m_app; }
  const AppContext& App() const { return m_app; }
  // Format version of the file last opened (0x0100 for a new project).
  uint16_t FileVersion() const { return m_fileVersion; }

  // The channel drivers from the channel blocks' PLC types.
  void LoadChannelDrivers();

  // ---- Areas ----
  AreaBuffers& Buffers() { return m_buffers; }
  const AreaBuffers& Buffers() const { return m_buffers; }
  // Runs the four encoders (global, string, image, screen).
  void EncodeAreas();
  // After an upload wrote `area` into the buffers with its used length:
  // decodes it into the project. Returns false (objects unchanged) when the
  // uploaded area is damaged.
  bool TakeOverUploadedArea(int area, uint32_t usedLength);
  // The four encoders into other buffers (the edit history's snapshots).
  void EncodeAreasInto(AreaBuffers& out);
  // Undo and redo: the project becomes the snapshot's (its areas decoded
  // as on open, then each screen's stacking order, locks and selection);
  // the view shows the snapshot's screen. False, nothing changed, when an
  // area does not decode.
  bool RestoreSnapshot(const DocSnapshot& snapshot);
  // After an upload into buffers of its own: the areas whose bit is set in
  // `areas` (1 << kAreaGlobal, ...) are each checked first, and only when
  // every one decodes are they copied in and decoded, the global area first
  // so the screens meet the uploaded channel drivers. Otherwise the project
  // is left exactly as it was and `reason` says which area was damaged.
  bool TakeOverUploadedAreas(const AreaBuffers& received, unsigned areas, std::string* reason);

  // ---- Autosave ----
  int AutosaveInterval() const { return m_autosaveMinutes; }
  // Option dialog: stores the interval (0..120) and writes it to APP.INI.
  bool SetAutosaveInterval(int minutes);
  // Timer period in milliseconds, 0 when off.
  uint32_t AutosavePeriodMs() const { return static_cast<uint32_t>(m_autosaveMinutes) * 60000u; }
  // One timer tick: saves to the project path without a prompt when the
  // project is initialised and has a path. Returns true when it saved.
  bool OnAutosaveTick();

  // ---- Project-wide commands ----
  // Change PLC Type with the dialog's copy of both channel blocks. Asks for
  // confirmation when a PLC type changed; false when the user said no.
  bool ChangePlcType(const std::array<ChannelBlock, 2>& blocks);
  // Change COM Port: stores, writes APP.INI, hands to the serial link.
  void ChangeComPort(const PanelPortSettings& port);

  // ---- Download images ----
  // Each shows message 10030 through the prompt and returns false when a
  // file is missing or does not fit its room.
  bool BuildConstantImage(std::string* message = nullptr);
  bool BuildDriverImage(std::string* message = nullptr);
  const std::vector<uint8_t>& ConstantImage() const { return m_constImage; }
  uint32_t ConstantImageLength() const { return m_constLength; }
  const std::vector<uint8_t>& DriverImage() const { return m_driverImage; }
  std::vector<uint8_t>& FontBuffer() { return m_fontBuffer; }

 private:
  void ApplyScreens(const std::vector<StoredScreen>& stored, std::span<const uint8_t> area);
  void ShowMessage(const std::string& text);
  void ResetAddressBlock(TagAddressBlock& block, uint32_t dataType) const;

  AppContext& m_app;
  DocumentView* m_view = nullptr;
  Prompt* m_prompt = nullptr;
  std::function<void(const PanelPortSettings&)> m_portListener;

  std::unique_ptr<EditHistory> m_history;
  AreaBuffers m_buffers;
  ProjectSettings m_settings;
  ResourceLists m_resources;
  std::map<uint16_t, std::unique_ptr<CScreenData>> m_screens;
  orx::ScreenUsage m_usage;
  PanelPortSettings m_port;
  std::string m_path;
  bool m_modified = false;
  bool m_initialised = false;
  int m_autosaveMinutes = 0;
  uint16_t m_fileVersion = kFormatVersion;

  std::vector<uint8_t> m_constImage;
  uint32_t m_constLength = 0;
  std::vector<uint8_t> m_driverImage;
  std::vector<uint8_t> m_fontBuffer;
};

}  // namespace orx
