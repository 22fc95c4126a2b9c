#pragma once
// "Function Key Property": what one function key does while one screen is
// shown on the panel. The dialog edits a copy of the key's record; Result()
// is the record to store back, valid only after accept(), so Cancel leaves
// the screen as it was.
#include <QDialog>

#include "app/DialogRunner.h"
#include "editor/FunctionKeyEdit.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orx {

class GuiPrompt;
struct ProjectSettings;

class CFuncKeyDlg : public QDialog {
  Q_OBJECT

 public:
  // `settings` gives the station numbers set for the two channels; `drivers`
  // the converters of the three slots.
  CFuncKeyDlg(int keyIndex, const FunctionKeyRecord& record, const DriverSlots& drivers,
              const ProjectSettings& settings, GuiPrompt& prompt, QWidget* parent = nullptr);

  // Runs the Input Address dialog (exec() when unset).
  void SetDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

  const FunctionKeyRecord& Result() const { return m_result; }
  const FunctionKeyEdit& Edit() const { return m_edit; }

  // The controls, for tests and callers without a mouse.
  QComboBox* FunctionList() const { return m_function; }
  QGroupBox* AddressGroup() const { return m_addressGroup; }
  QGroupBox* DataGroup() const { return m_dataGroup; }
  QGroupBox* FormatGroup() const { return m_formatGroup; }
  QGroupBox* InputGroup() const { return m_inputGroup; }
  QRadioButton* ChannelButton(int channel) const;
  QComboBox* StationList() const { return m_station; }
  QLineEdit* AddressDisplay() const { return m_addressText; }
  QPushButton* AddressButton() const { return m_addressButton; }
  QRadioButton* WordButton() const { return m_word; }
  QRadioButton* LongButton() const { return m_long; }
  QCheckBox* PasswordBox() const { return m_password; }
  QCheckBox* SignBox() const { return m_sign; }
  QRadioButton* DecButton() const { return m_dec; }
  QRadioButton* HexButton() const { return m_hex; }
  QRadioButton* BitActionButton(int action) const;
  QLabel* ValueCaption() const { return m_valueCaption; }
  QLineEdit* ValueField() const { return m_value; }

 public slots:
  void OnFunctionChosen(int index);
  void OnChannel(int channel);
  void OnStation(int index);
  void OnDataSize(int dataSize);
  void OnFormat(int format);
  void OnSign(bool on);
  void OnPassword(bool on);
  void OnBitAction(int action);
  // The address button: the Input Address dialog for the key's channel.
  void OnAddressButton();
  // The value field lost the focus: checks it; a refusal shows the message
  // and puts the focus back. True when the value was taken.
  bool OnValueFocusLost();
  // OK: the value must pass its check; the address goes through the
  // channel's converter.
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the edit's state in every control and the groups its function uses.
  void Refresh();
  // The value field from the edit's value (the typed text is otherwise left
  // as it is until it is checked).
  void ShowValue();
  bool CheckValue();

  FunctionKeyEdit m_edit;
  DriverSlots m_drivers;
  uint16_t m_stations[2] = {0, 0};
  GuiPrompt& m_prompt;
  DialogRunner m_runner;
  FunctionKeyRecord m_result;
  bool m_checking = false;

  QComboBox* m_function = nullptr;
  QGroupBox* m_addressGroup = nullptr;
  QButtonGroup* m_channels = nullptr;
  QButtonGroup* m_sizes = nullptr;
  QButtonGroup* m_formats = nullptr;
  QButtonGroup* m_actions = nullptr;
  QRadioButton* m_channel[3] = {nullptr, nullptr, nullptr};
  QComboBox* m_station = nullptr;
  QLineEdit* m_addressText = nullptr;
  QPushButton* m_addressButton = nullptr;
  QGroupBox* m_dataGroup = nullptr;
  QRadioButton* m_word = nullptr;
  QRadioButton* m_long = nullptr;
  QCheckBox* m_password = nullptr;
  QCheckBox* m_sign = nullptr;
  QGroupBox* m_formatGroup = nullptr;
  QRadioButton* m_dec = nullptr;
  QRadioButton* m_hex = nullptr;
  QGroupBox* m_inputGroup = nullptr;
  QRadioButton* m_bitAction[4] = {nullptr, nullptr, nullptr, nullptr};
  QLabel* m_valueCaption = nullptr;
  QLineEdit* m_value = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};

}  // namespace orx
