#pragma once
// "Change PLC Type": the PLC of each panel channel, on a copy of both
// channel communication blocks. The document applies the result (it asks
// before changing a PLC and resets the addresses of a changed channel).
#include <QDialog>
#include <array>

#include "dialogs/CPlcTypeGroup.h"

namespace orx {

class CChangePlcDlg : public QDialog {
  Q_OBJECT

 public:
  CChangePlcDlg(AppContext& app, const std::array<ChannelBlock, 2>& current, GuiPrompt& prompt,
                QWidget* parent = nullptr);

  CPlcTypeGroup* Group() const { return m_group; }
  // Both channel blocks as edited; what COrbisDoc::ChangePlcType takes.
  const std::array<ChannelBlock, 2>& Result() const { return m_group->Channels(); }
  void SetDialogRunner(DialogRunner runner) { m_group->SetDialogRunner(std::move(runner)); }

 private:
  CPlcTypeGroup* m_group;
};

}  // namespace orx
