#pragma once
// The item-selection dialog of Download ("Download...") and Upload
// ("Upload..."). The view keeps one, so the boxes keep their state while the
// program runs. Its OK connects to the panel: the dialog closes only with the
// port connected and the password gate passed.
#include <QDialog>

#include "app/DialogRunner.h"
#include "comm/PanelPortSettings.h"
#include "comm/PanelTransfer.h"

class QCheckBox;
class QComboBox;

namespace orx {

class COrbisDoc;
class CPanelLink;
class GuiPrompt;

class CTransferDlg : public QDialog {
  Q_OBJECT

 public:
  CTransferDlg(COrbisDoc& doc, CPanelLink& link, GuiPrompt& prompt, QWidget* parent = nullptr);

  // Called before each showing: the caption decides download or upload.
  void Prepare(bool upload, const PanelPortSettings& settings, bool confirmReplace);
  bool IsUpload() const { return m_upload; }
  TransferChoice Choice() const;
  void SetChoice(const TransferChoice& choice);
  bool DriverFlag() const { return m_driverFlag; }
  const PanelPortSettings& Settings() const { return m_settings; }
  QComboBox* PortList() const { return m_port; }
  QCheckBox* SelectAllBox() const { return m_all; }
  // Runs the "Confirm Password" dialog; tests put their own runner in.
  void SetDialogRunner(const DialogRunner* runner) { m_runner = runner; }

 public slots:
  void accept() override;

 private:
  void OnSelectAll(bool on);
  void OnConnectionDiagram();
  // "Ports...": maps COM1..COM8 to devices; the list shows the new map.
  void OnPorts();

  COrbisDoc& m_doc;
  CPanelLink& m_link;
  GuiPrompt& m_prompt;
  const DialogRunner* m_runner = nullptr;
  QCheckBox* m_screen;
  QCheckBox* m_image;
  QCheckBox* m_string;
  QCheckBox* m_global;
  QCheckBox* m_constant;
  QCheckBox* m_all;
  QComboBox* m_port;
  PanelPortSettings m_settings;
  bool m_upload = false;
  bool m_confirmReplace = false;
  bool m_driverFlag = false;
};

}  // namespace orx
