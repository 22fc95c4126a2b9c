#pragma once
// "Option": the autosave interval and the six editor colours. The dialog
// edits copies; its OK stores the colours in the scheme, and Apply() then does
// what the editor does after the dialog: the document takes the interval, the
// tags take the colours and both are written to APP.INI.
#include <QDialog>
#include <array>

#include "app/AppSettings.h"
#include "editor/CRCManager.h"

class QPushButton;
class QSpinBox;

namespace orx {

class AppContext;
class COrbisDoc;
class GuiPrompt;

class COptionDlg : public QDialog {
  Q_OBJECT

 public:
  COptionDlg(int autosaveMinutes, CRCManager& scheme, GuiPrompt& prompt, QWidget* parent = nullptr);

  // Results, valid after accept().
  int Interval() const { return m_interval; }
  bool IntervalChanged() const { return m_interval != m_initialInterval; }
  const ColorSettings& Colors() const { return m_colors; }
  bool ColorsChanged() const;

  // What the fields show now (also what tests set instead of clicking).
  void SetIntervalField(int minutes);
  int IntervalField() const;
  void SetColorField(EditorColor which, uint32_t bgr);
  uint32_t ColorField(EditorColor which) const;

  // After exec() returned Accepted: the interval to the document (which
  // writes "AutoSave"/"Interval"), the colours to the tags and to section
  // "Color". False when APP.INI could not be written. The caller repaints.
  bool Apply(COrbisDoc& doc, AppContext& app) const;

 public slots:
  void accept() override;

 private slots:
  void OnPickColor(int which);

 private:
  void PaintButton(int which);

  CRCManager& m_scheme;
  GuiPrompt& m_prompt;
  int m_initialInterval;
  int m_interval;
  ColorSettings m_initialColors;
  ColorSettings m_colors;
  std::array<uint32_t, 6> m_fields{};  // indexed by EditorColor
  QSpinBox* m_intervalSpin = nullptr;
  std::array<QPushButton*, 6> m_buttons{};
};

}  // namespace orx
