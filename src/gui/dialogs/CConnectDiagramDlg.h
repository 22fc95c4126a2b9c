#pragma once
// Shows a connection or wiring diagram picture ("Connection Diagram..." and
// "Wiring" of the New Project dialog).
#include <QDialog>
#include <string>

#include "app/DialogRunner.h"

class QLabel;

namespace orx {

class AppContext;
class GuiPrompt;

class CConnectDiagramDlg : public QDialog {
  Q_OBJECT

 public:
  CConnectDiagramDlg(const QString& caption, const std::string& picturePath, QWidget* parent = nullptr);
  // False when the picture could not be read (the dialog then says so).
  bool HasPicture() const { return m_loaded; }

  // Runs the dialog (through `runner` when set), or says why the picture
  // cannot be shown.
  static void Show(const QString& caption, const std::string& path, GuiPrompt& prompt, const DialogRunner& runner,
                   QWidget* parent);
  // The "Connection Diagram..." button of every dialog that offers it: the
  // picture named in "comm_setup", or a message when none is named.
  static void ShowConnectionDiagram(const AppContext& app, GuiPrompt& prompt, const DialogRunner& runner,
                                    QWidget* parent);

 private:
  bool m_loaded = false;
};

}  // namespace orx
