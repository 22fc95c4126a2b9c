#pragma once
// "Create New Screen": the number and name of a screen to add. OK refuses a
// name the screen record cannot hold and a number beyond the last screen,
// and keeps the dialog open.
#include <QDialog>
#include <string>

class QLineEdit;

namespace orx {

class CodePage;
class GuiPrompt;
class ScreenNumberSpin;

class CNewScreenDlg : public QDialog {
  Q_OBJECT

 public:
  CNewScreenDlg(GuiPrompt& prompt, const CodePage& codePage, int proposedNumber, QWidget* parent = nullptr);

  int Number() const;
  // The name in the panel's code page, as the screen stores it.
  const std::string& Name() const { return m_name; }

  ScreenNumberSpin* NumberField() const { return m_number; }
  QLineEdit* NameField() const { return m_nameEdit; }

  // The name a screen gets by default: "Screen" and its number.
  static QString DefaultName(int number);

 public slots:
  void accept() override;

 private:
  GuiPrompt& m_prompt;
  const CodePage& m_codePage;
  ScreenNumberSpin* m_number = nullptr;
  QLineEdit* m_nameEdit = nullptr;
  std::string m_name;
};

}  // namespace orx
