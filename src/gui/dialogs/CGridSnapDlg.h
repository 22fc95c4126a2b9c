#pragma once
// "Grid and Snap": snap, grid visibility, pitch and style of the canvas grid.
// The caller hands Result() to the canvas, which writes section "GridSnap".
#include <QDialog>

#include "app/AppSettings.h"

class QCheckBox;
class QComboBox;

namespace orx {

class GuiPrompt;

class CGridSnapDlg : public QDialog {
  Q_OBJECT

 public:
  CGridSnapDlg(const GridSettings& current, GuiPrompt& prompt, QWidget* parent = nullptr);

  // Valid after accept(); before it, the settings the dialog opened with.
  GridSettings Result() const { return m_result; }

  // The seven pitch entries, "XDotxYDot".
  static const QStringList& PitchEntries();

  // Direct access to the fields for tests and callers without a mouse.
  QCheckBox* SnapBox() const { return m_snap; }
  QCheckBox* ShowGridBox() const { return m_showGrid; }
  QComboBox* PitchList() const { return m_pitch; }
  QComboBox* StyleList() const { return m_style; }

 public slots:
  void OnDefault();
  void accept() override;

 private:
  GuiPrompt& m_prompt;
  GridSettings m_result;
  QCheckBox* m_snap = nullptr;
  QCheckBox* m_showGrid = nullptr;
  QComboBox* m_pitch = nullptr;
  QComboBox* m_style = nullptr;
};

}  // namespace orx
