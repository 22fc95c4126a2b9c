/*
 * Edits one function key's record through a FunctionKeyEdit. Each control's slot passes its change
 * to the edit, then Refresh redraws every control from the edit and shows only the groups the
 * chosen function uses; signals are blocked while it does so, so redrawing never calls the slots
 * again. The typed value is the exception: the text is left as typed and is checked only when the
 * field loses the focus or on OK. m_checking keeps the message box's own focus change from
 * starting a second check. The address button runs the Input Address dialog on the current
 * address, and OK copies the edit's record into Result().
 */
#include "dialogs/CFuncKeyDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/Strings.h"
#include "common/GuiPrompt.h"
#include "dialogs/CAddressDlg.h"
#include "project/ProjectSettings.h"

namespace orx {

namespace {

// Stations 0 to 31 fill the station list, and a stored station at or above this count selects no
// entry.
constexpr int kStationCount = 32;

// The panel writes to the device of every key that has one (a bit action or
// a value), so the address entry asks for a writable address.
constexpr bool kKeyWritesItsDevice = true;

// Sets the state without emitting toggled, so Refresh can mirror the edit without calling OnSign
// or OnPassword back.
void SetCheckedQuietly(QAbstractButton* button, bool on) {
  const QSignalBlocker block(button);
  button->setChecked(on);
}

// Checks the button with the id and no other; none for an id no button has
// (a damaged record's channel or format), which an exclusive group would not
// allow.
void CheckInGroup(QButtonGroup* group, int id) {
  // Exclusivity is off only while the states are set; with it on, the one checked button could not
  // be unchecked, so no id could leave every button clear.
  const QSignalBlocker block(group);
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) SetCheckedQuietly(button, group->id(button) == id);
  group->setExclusive(true);
}

}  // namespace

CFuncKeyDlg::CFuncKeyDlg(int keyIndex, const FunctionKeyRecord& record, const DriverSlots& drivers,
                         const ProjectSettings& settings, GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_edit(record, drivers), m_drivers(drivers), m_prompt(prompt), m_result(record) {
  // Each channel's slave station is the station an address takes when OnChannel switches to that
  // channel.
  m_stations[0] = settings.Channel(1).slaveStation;
  m_stations[1] = settings.Channel(2).slaveStation;

  setWindowTitle(QStringLiteral("Function Key Property"));
  const std::string title = FunctionKeyEdit::Title(keyIndex);
  // The fixed caption stays when the key index has no title.
  if (!title.empty()) setWindowTitle(QString::fromStdString(title));

  auto* top = new QVBoxLayout(this);
  auto* functionRow = new QHBoxLayout;
  functionRow->addWidget(new QLabel(QStringLiteral("Select function:"), this));
  m_function = new QComboBox(this);
  for (const char* name : FunctionKeyEdit::FunctionNames()) m_function->addItem(QString::fromUtf8(name));
  functionRow->addWidget(m_function, 1);
  top->addLayout(functionRow);

  // Address: channel, station, the address and the button to edit it.
  m_addressGroup = new QGroupBox(QStringLiteral("Address"), this);
  auto* addressGrid = new QGridLayout(m_addressGroup);
  m_channels = new QButtonGroup(this);
  // Button ids 0 to 2 are the address's channel numbers, so CheckInGroup and OnChannel use them
  // directly.
  const char* channelNames[3] = {"S", "Ch1", "Ch2"};
  for (int ch = 0; ch < 3; ++ch) {
    m_channel[ch] = new QRadioButton(QString::fromUtf8(channelNames[ch]), m_addressGroup);
    m_channels->addButton(m_channel[ch], ch);
    addressGrid->addWidget(m_channel[ch], 0, ch);
  }
  // Only a channel with a PLC driver has addresses of its own to offer.
  m_channel[1]->setEnabled(drivers.HasDriver(1));
  m_channel[2]->setEnabled(drivers.HasDriver(2));
  m_station = new QComboBox(m_addressGroup);
  // The row index is the station number, which OnStation relies on.
  for (int s = 0; s < kStationCount; ++s) m_station->addItem(QString::number(s));
  addressGrid->addWidget(m_station, 0, 3);
  m_addressText = new QLineEdit(m_addressGroup);
  m_addressText->setReadOnly(true);
  addressGrid->addWidget(m_addressText, 1, 0, 1, 3);
  m_addressButton = new QPushButton(QStringLiteral("..."), m_addressGroup);
  addressGrid->addWidget(m_addressButton, 1, 3);
  top->addWidget(m_addressGroup);

  auto* middle = new QHBoxLayout;
  m_dataGroup = new QGroupBox(QStringLiteral("Data"), this);
  auto* dataGrid = new QGridLayout(m_dataGroup);
  auto* sizes = m_sizes = new QButtonGroup(this);
  m_word = new QRadioButton(QStringLiteral("Word"), m_dataGroup);
  m_long = new QRadioButton(QStringLiteral("Long"), m_dataGroup);
  // The size buttons carry the data-size codes as ids, so idClicked hands the code itself to
  // OnDataSize.
  sizes->addButton(m_word, kSizeWord);
  sizes->addButton(m_long, kSizeLong);
  m_password = new QCheckBox(QStringLiteral("Use Password"), m_dataGroup);
  m_sign = new QCheckBox(QStringLiteral("Sign"), m_dataGroup);
  dataGrid->addWidget(m_word, 0, 0);
  dataGrid->addWidget(m_long, 0, 1);
  dataGrid->addWidget(m_password, 1, 0);
  dataGrid->addWidget(m_sign, 1, 1);
  middle->addWidget(m_dataGroup);

  m_formatGroup = new QGroupBox(QStringLiteral("Format"), this);
  auto* formatBox = new QVBoxLayout(m_formatGroup);
  auto* formats = m_formats = new QButtonGroup(this);
  m_dec = new QRadioButton(QStringLiteral("DEC"), m_formatGroup);
  m_hex = new QRadioButton(QStringLiteral("HEX"), m_formatGroup);
  formats->addButton(m_dec, kFormatDec);
  formats->addButton(m_hex, kFormatHex);
  formatBox->addWidget(m_dec);
  formatBox->addWidget(m_hex);
  middle->addWidget(m_formatGroup);
  top->addLayout(middle);

  m_inputGroup = new QGroupBox(QStringLiteral("Input Value"), this);
  auto* inputGrid = new QGridLayout(m_inputGroup);
  auto* actions = m_actions = new QButtonGroup(this);
  for (int a = 0; a < 4; ++a) {
    m_bitAction[a] = new QRadioButton(QString::fromUtf8(FunctionKeyEdit::BitActionNames()[a]), m_inputGroup);
    actions->addButton(m_bitAction[a], a);
    // Two actions per row: actions 0 and 1 on row 0, actions 2 and 3 on row 1.
    inputGrid->addWidget(m_bitAction[a], a / 2, a % 2);
  }
  m_valueCaption = new QLabel(m_inputGroup);
  m_value = new QLineEdit(m_inputGroup);
  // The dialog watches this field's focus loss in eventFilter to check the typed value.
  m_value->installEventFilter(this);
  inputGrid->addWidget(m_valueCaption, 2, 0);
  inputGrid->addWidget(m_value, 2, 1);
  top->addWidget(m_inputGroup);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Kept so eventFilter can tell a move to OK or Cancel from any other focus change.
  m_ok = buttons->button(QDialogButtonBox::Ok);
  m_cancel = buttons->button(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &CFuncKeyDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CFuncKeyDlg::reject);
  top->addWidget(buttons);

  connect(m_function, &QComboBox::activated, this, &CFuncKeyDlg::OnFunctionChosen);
  connect(m_channels, &QButtonGroup::idClicked, this, &CFuncKeyDlg::OnChannel);
  connect(m_station, &QComboBox::activated, this, &CFuncKeyDlg::OnStation);
  connect(sizes, &QButtonGroup::idClicked, this, &CFuncKeyDlg::OnDataSize);
  connect(formats, &QButtonGroup::idClicked, this, &CFuncKeyDlg::OnFormat);
  connect(m_sign, &QCheckBox::toggled, this, &CFuncKeyDlg::OnSign);
  connect(m_password, &QCheckBox::toggled, this, &CFuncKeyDlg::OnPassword);
  connect(actions, &QButtonGroup::idClicked, this, &CFuncKeyDlg::OnBitAction);
  connect(m_addressButton, &QPushButton::clicked, this, &CFuncKeyDlg::OnAddressButton);

  // ShowValue is kept out of Refresh so that later refreshes do not overwrite text still being
  // typed.
  Refresh();
  ShowValue();
}

QRadioButton* CFuncKeyDlg::ChannelButton(int channel) const {
  return channel >= 0 && channel < 3 ? m_channel[channel] : nullptr;
}

QRadioButton* CFuncKeyDlg::BitActionButton(int action) const {
  return action >= 0 && action < 4 ? m_bitAction[action] : nullptr;
}

void CFuncKeyDlg::Refresh() {
  const uint16_t function = m_edit.Function();
  const CTagAddress& address = m_edit.Address();
  const KeyGroups groups = FunctionKeyEdit::GroupsFor(function);
  {
    const QSignalBlocker block(m_function);
    // A code no list entry has (a damaged record) selects nothing.
    m_function->setCurrentIndex(function < kKeyFunctionCount ? function : -1);
  }

  m_addressGroup->setVisible(groups.address);
  // A channel outside 0 to 2 leaves every channel button unchecked.
  CheckInGroup(m_channels, address.Channel());
  {
    const QSignalBlocker block(m_station);
    m_station->setCurrentIndex(address.Station() < kStationCount ? address.Station() : -1);
  }
  // Channel 0 ("S") has no station to choose.
  m_station->setEnabled(address.Channel() != 0);
  m_addressText->setText(QString::fromStdString(m_edit.AddressDisplay()));

  m_dataGroup->setVisible(groups.data);
  m_word->setVisible(groups.dataSize);
  m_long->setVisible(groups.dataSize);
  // Any size code other than long is shown as Word.
  CheckInGroup(m_sizes, address.DataSize() == kSizeLong ? kSizeLong : kSizeWord);
  SetCheckedQuietly(m_password, m_edit.UsePassword());
  m_sign->setVisible(groups.sign);
  m_sign->setEnabled(m_edit.SignEnabled());
  SetCheckedQuietly(m_sign, address.IsSigned());

  m_formatGroup->setVisible(groups.format);
  CheckInGroup(m_formats, address.Format());

  m_inputGroup->setVisible(groups.input);
  for (QRadioButton* action : m_bitAction) action->setVisible(groups.bitActions);
  // For a bit-action function the edit's value is the action number; for any other function no
  // action button is checked.
  CheckInGroup(m_actions, groups.bitActions ? static_cast<int>(m_edit.Value()) : -1);
  m_valueCaption->setVisible(groups.valueField);
  m_valueCaption->setText(QString::fromUtf8(groups.valueCaption));
  m_value->setVisible(groups.valueField);
}

void CFuncKeyDlg::ShowValue() { m_value->setText(QString::fromStdString(m_edit.ValueText())); }

void CFuncKeyDlg::OnFunctionChosen(int index) {
  // An index outside the list, or the function already chosen, changes nothing, so choosing the
  // same entry again keeps the typed value.
  if (index < 0 || index >= kKeyFunctionCount) return;
  if (index == m_edit.Function()) return;
  m_edit.SetFunction(static_cast<uint16_t>(index));
  Refresh();
  // A new function can change what the value means, so the field is rewritten from the edit.
  ShowValue();
}

void CFuncKeyDlg::OnChannel(int channel) {
  if (channel < 0 || channel > 2) return;
  // A channel without a driver is refused even when the slot is called directly.
  if (channel > 0 && !m_channel[channel]->isEnabled()) return;
  // Channel 0 always takes station 0; e.g. choosing channel 2 takes the slave station set for
  // channel 2.
  const uint16_t station = channel == 0 ? 0 : m_stations[channel - 1];
  m_edit.SelectChannel(static_cast<uint16_t>(channel), station);
  // No ShowValue here, so a value still being typed is kept.
  Refresh();
}

void CFuncKeyDlg::OnStation(int index) {
  if (index < 0 || index >= kStationCount) return;
  m_edit.SetStation(static_cast<uint16_t>(index));
  Refresh();
}

void CFuncKeyDlg::OnDataSize(int dataSize) {
  m_edit.SetDataSize(static_cast<uint16_t>(dataSize));
  Refresh();
}

void CFuncKeyDlg::OnFormat(int format) {
  m_edit.SetFormat(static_cast<uint16_t>(format));
  Refresh();
  // The number reads differently in the other format.
  ShowValue();
}

void CFuncKeyDlg::OnSign(bool on) {
  m_edit.SetSigned(on);
  Refresh();
}

void CFuncKeyDlg::OnPassword(bool on) {
  m_edit.SetUsePassword(on);
  // The box is read back from the edit, so a change the edit refuses puts the box back as it was.
  SetCheckedQuietly(m_password, m_edit.UsePassword());
}

void CFuncKeyDlg::OnBitAction(int action) {
  // The group is checked again from the edit's value either way, so an action the edit does not
  // take reverts the buttons.
  if (action >= 0) m_edit.SetBitAction(static_cast<uint32_t>(action));
  CheckInGroup(m_actions, static_cast<int>(m_edit.Value()));
}

void CFuncKeyDlg::OnAddressButton() {
  const CTagAddress& address = m_edit.Address();
  AddressEntryInput input;
  input.displayText = m_edit.AddressDisplay();
  input.slot = address.Channel();
  // The entry dialog starts from the current address and takes the key's value size as its data
  // type.
  input.dataType = m_edit.ValueSize();
  input.addressText = address.AddressText();
  input.areaName = address.AreaName();
  input.writable = kKeyWritesItsDevice;
  CAddressDlg dialog(m_drivers, input, m_prompt, this);
  // Cancelling the address dialog leaves the edit as it was.
  if (RunDialog(m_runner, dialog) != QDialog::Accepted) return;
  const AddressEntryResult& result = dialog.Result();
  m_edit.SetAddress(result.areaName, result.addressText, result.displayText);
  Refresh();
}

bool CFuncKeyDlg::CheckValue() {
  // The edit parses the typed text; a refusal shows the message and returns the focus to the field
  // for correction.
  if (m_edit.SetValueText(m_value->text().toStdString())) return true;
  m_prompt.ShowMessage(text::kInvalidValue);
  m_value->setFocus();
  return false;
}

bool CFuncKeyDlg::OnValueFocusLost() {
  // The message box takes the focus from the field too; that loss is not
  // another edit to check.
  if (m_checking) return false;
  // The flag is set only around the check, so a focus loss caused by the message box returns false
  // without a second message.
  m_checking = true;
  const bool ok = CheckValue();
  m_checking = false;
  return ok;
}

bool CFuncKeyDlg::eventFilter(QObject* watched, QEvent* event) {
  // Only a visible value field is checked when it loses the focus.
  if (watched == m_value && event->type() == QEvent::FocusOut && m_value->isVisible()) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Leaving for another window (the message box itself) or for Cancel is
    // not a finished entry; OK checks the value itself, so it is not checked
    // twice.
    const bool toOtherWindow = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    // The widget that has the focus at this point is compared with OK and Cancel.
    QWidget* next = QApplication::focusWidget();
    if (!toOtherWindow && next != m_cancel && next != m_ok) OnValueFocusLost();
  }
  // The filter never consumes the event itself, so the field keeps its normal focus handling.
  return QDialog::eventFilter(watched, event);
}

void CFuncKeyDlg::accept() {
  // An OK that arrives while a value check is running is ignored.
  if (m_checking) return;
  m_checking = true;
  const bool ok = CheckValue();
  m_checking = false;
  if (!ok) return;
  // Result is set only after the value passes, so Cancel or a refused OK leaves Result() as the
  // original record.
  m_result = m_edit.Record();
  QDialog::accept();
}

}  // namespace orx
