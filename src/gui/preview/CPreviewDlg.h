#pragma once
// "Preview": the open project running as the panel would run it. The panel
// face with its live display and keys on the left; on the right the panel's
// state, Run / Pause / Step, a table of watched device addresses (type a
// value, double-click a bit to toggle it) and the active alarms. The window
// works on the project as it was when it opened; opening it again after
// edits runs the edited project.
#include <QDialog>
#include <QElapsedTimer>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTimer;

namespace orx {

class AppContext;
class COrbisDoc;
class CPanelFaceWidget;
class GuiPrompt;
class PreviewModel;

class CPreviewDlg : public QDialog {
  Q_OBJECT
 public:
  // `zoom` is the editor's view scale.
  CPreviewDlg(const AppContext& app, const COrbisDoc& doc, GuiPrompt& prompt, int zoom, QWidget* parent = nullptr);
  ~CPreviewDlg() override;

  PreviewModel& Model() { return *m_model; }
  CPanelFaceWidget* Face() const { return m_face; }
  QTableWidget* WatchTable() const { return m_watches; }
  QListWidget* AlarmList() const { return m_alarms; }
  QLabel* StatusLabel() const { return m_status; }
  // Advances the panel by `ms` as the window's timer does, and shows it
  // (tests drive time with it instead of waiting).
  void Advance(uint32_t ms);
  // Shows the model's state in every control.
  void Refresh();

 private:
  void AddWatch();
  void WatchEdited(QTableWidgetItem* item);
  void WatchDoubleClicked(int row, int column);
  void RemoveWatch();
  void RunOrPause();
  void StepOnce();
  void TimerTick();
  void RefreshWatchValues();

  GuiPrompt& m_prompt;
  std::unique_ptr<PreviewModel> m_model;
  CPanelFaceWidget* m_face = nullptr;
  QLabel* m_status = nullptr;
  QPushButton* m_run = nullptr;
  QPushButton* m_step = nullptr;
  QLineEdit* m_watchInput = nullptr;
  QTableWidget* m_watches = nullptr;
  QPushButton* m_remove = nullptr;
  QListWidget* m_alarms = nullptr;
  QTimer* m_timer = nullptr;
  QElapsedTimer m_clock;
  bool m_filling = false;  // the table is being filled: its edits are not the user's
};

}  // namespace orx
