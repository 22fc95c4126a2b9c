/*
 * Wraps a CPlcTypeGroup, which does the editing of both channel blocks, in a dialog with OK and
 * Cancel. OK closes with no checks of its own, and callers read the edited blocks through Result.
 */
#include "dialogs/CChangePlcDlg.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace orx {

CChangePlcDlg::CChangePlcDlg(AppContext& app, const std::array<ChannelBlock, 2>& current, GuiPrompt& prompt,
                             QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Change PLC Type"));
  auto* layout = new QVBoxLayout(this);
  m_group = new CPlcTypeGroup(app, current, prompt, this);
  layout->addWidget(m_group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CChangePlcDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CChangePlcDlg::reject);
  layout->addWidget(buttons);
}

}  // namespace orx
