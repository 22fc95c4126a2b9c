#pragma once
// The project's edit history. After every user action the editor (or a
// script) calls Checkpoint with the action's name: the document is
// snapshotted and compared with the state the history stands at. When
// anything of the project changed, the snapshot becomes a new step; when
// only the selection or the shown screen moved, the current state just
// remembers them, so an undo later brings back the selection as it was
// right before the step.
//
// Every edit path is covered because nothing is recorded per edit: a
// snapshot is the document's four encoded areas (what a save writes, so
// byte-exact by construction) plus what the file does not keep: each
// screen's stacking order of tags of different kinds, their lock flags,
// the selection and the shown screen. Areas equal to the previous state's
// are shared, so a step costs the areas it changed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/ProjectFile.h"

namespace orx {

class COrbisDoc;

struct DocSnapshot {
  // The used bytes of each area.
  std::array<std::shared_ptr<const std::vector<uint8_t>>, kAreaCount> areas;
  struct Screen {
    uint16_t number = 0;
    std::vector<uint8_t> kinds;      // tag kinds in stacking order
    std::vector<uint8_t> locks;      // lock flag per tag, same order
    std::vector<uint32_t> selected;  // indexes into the stacking order, in selection order
  };
  std::vector<Screen> screens;
  int shownScreen = -1;  // -1: none

  // Equal as a project: areas, stacking order and locks (not the selection
  // nor the shown screen).
  bool SameProject(const DocSnapshot& other) const;
  size_t Bytes() const;
  // A 64-bit digest of what SameProject compares (for tests and scripts).
  uint64_t ProjectDigest() const;
};

class EditHistory {
 public:
  // At most this many steps are kept (the oldest go first), and at most
  // about this many bytes of snapshots.
  static constexpr size_t kMaxSteps = 100;
  static constexpr size_t kMaxBytes = 64u << 20;

  explicit EditHistory(COrbisDoc& doc);

  // Starts afresh from the document as it stands (after New, Open): no
  // undo, no redo, and this state is the saved one.
  void Reset();
  // After the user action `name`: records a step when the project changed.
  // Returns true when a step was recorded.
  // `encoded`, when given, is the document's areas just encoded (a save
  // has them), so they are not encoded again.
  bool Checkpoint(const std::string& name, const AreaBuffers* encoded = nullptr);

  bool CanUndo() const { return m_current > 0; }
  bool CanRedo() const { return m_current + 1 < m_states.size(); }
  // The name of the step an Undo / Redo would take back / do again.
  std::string UndoName() const;
  std::string RedoName() const;
  // Restores the state before (after) the step. Any change not yet
  // checkpointed is recorded first, so it is what Undo takes back.
  bool Undo();
  bool Redo();

  // The project as saved is the current state (after a save).
  void MarkClean() { m_clean = static_cast<long>(m_current); }
  // No state is the saved one: a project that never was a file (an imported
  // text) counts as modified until it is saved.
  void MarkNeverSaved() { m_clean = -1; }
  // True when the current state is not the saved one.
  bool IsModified() const { return m_clean != static_cast<long>(m_current); }
  // The document differs from the state the history stands at (a change no
  // checkpoint recorded yet).
  bool HasUnrecordedChange() const;

  size_t StepCount() const { return m_states.empty() ? 0 : m_states.size() - 1; }
  // The document as it stands now.
  DocSnapshot Snapshot() const { return Take(); }
  size_t Bytes() const;

 private:
  struct State {
    DocSnapshot snapshot;
    std::string name;  // of the step that led here (empty for the first)
  };
  DocSnapshot Take(const AreaBuffers* encoded = nullptr) const;
  void Trim();

  COrbisDoc& m_doc;
  std::vector<State> m_states;
  size_t m_current = 0;
  // The index of the saved state; -1 when it was dropped from the history.
  long m_clean = 0;
};

}  // namespace orx
