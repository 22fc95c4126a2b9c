// The Function Key Property dialog and the Input Address dialog, driven
// without exec(), and Assign Key from the front view of a whole editor.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "FrameTestWorld.h"
#include "app/CommandIds.h"
#include "base/Strings.h"
#include "canvas/COPU.h"
#include "dialogs/CAddressDlg.h"
#include "dialogs/CFuncKeyDlg.h"
#include "project/ProjectSettings.h"
#include "tags/CScreenData.h"

using namespace orx;
using namespace orx::test;

namespace {

// The protocol driver loaded into channel 1 by the tests that need a channel with a driver.
const std::string kNxSeries = ORX_RUNTIME_DIR "/Protocols/nx_series.so";

// A key record whose address text is "0", the record every dialog in these tests starts from.
FunctionKeyRecord FreshKey() {
  FunctionKeyRecord r;
  r.address.SetAddressText("0");
  return r;
}

// Three driver slots with nothing loaded, and channel settings with known
// stations.
struct KeyWorld {
  // Slot 0 is the panel and slots 1 and 2 are channels, each built with its own index; they are
  // declared before drivers, which is built from them.
  CPlcDriver panel{0}, ch1{1}, ch2{2};
  DriverSlots drivers{panel, ch1, ch2};
  ProjectSettings settings;
  RecordingPrompt prompt;
  // Stations 6 and 11 let the channel tests see which station a channel switch fills in.
  KeyWorld() {
    settings.Channel(1).slaveStation = 6;
    settings.Channel(2).slaveStation = 11;
  }
};

// Selects the top-level item whose first column reads as the number; selecting it is what makes
// the view show that screen, as ShownScreen later confirms.
void ShowScreenNumber(FrameWorld& w, uint16_t number) {
  QTreeWidget* list = w.View().ScreenList();
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    if (list->topLevelItem(i)->text(0).toInt() == number) list->setCurrentItem(list->topLevelItem(i));
  }
}

}  // namespace

// Dialogs are driven by calling their handlers and accept() directly, and nested dialogs through a
// runner that stands in for exec(); each test builds its own KeyWorld or FrameWorld.
class TestFunctionKeys : public QObject {
  Q_OBJECT

 private slots:
  void titlePerKeyIndex();
  void groupsFollowTheFunction();
  void bitToDriveOutAndBackResetsTheAction();
  void screenNumberLimit();
  void valueCheckedWhenTheFieldLosesFocus();
  void driveOutRange_data();
  void driveOutRange();
  void channelButtonsNeedADriver();
  void okStoresTheEncodedRecord();
  void addressButtonTakesTheEntry();
  void addressDialogMainPathAndRefusal();
  void addressDialogSpecialBuffer();
  void assignKeyStoresPerScreenAndCancelKeepsIt();
  void assignKeyWithoutAKeyDoesNothing();
};

// Key indexes 0 to 3 give F1 to F4, 4 to 7 give the four arrow keys, and any other index, 8 here,
// gives the plain title.
void TestFunctionKeys::titlePerKeyIndex() {
  KeyWorld s;
  const struct {
    int key;
    const char* title;
  } cases[] = {{0, "[ Function Key F1 ]"},     {3, "[ Function Key F4 ]"},
               {4, "[ Function Key Upward ]"}, {5, "[ Function Key Downward ]"},
               {6, "[ Function Key Leftward ]"}, {7, "[ Function Key Rightward ]"},
               {8, "Function Key Property"}};
  for (const auto& c : cases) {
    CFuncKeyDlg dlg(c.key, FreshKey(), s.drivers, s.settings, s.prompt);
    QCOMPARE(dlg.windowTitle(), QString::fromUtf8(c.title));
  }
}

void TestFunctionKeys::groupsFollowTheFunction() {
  KeyWorld s;
  CFuncKeyDlg dlg(0, FreshKey(), s.drivers, s.settings, s.prompt);
  // Hidden state is checked on the widgets themselves (the dialog is never
  // shown): isHidden() is what setVisible(false) sets.
  struct Case {
    int function;
    bool address, data, sizes, sign, format, input, actions, value;
    const char* caption;
  };
  // One row per function: which groups are shown, and the value caption when the value field is
  // shown.
  const Case cases[] = {
      {kKeyNone, false, false, false, false, false, false, false, false, ""},
      {kKeyBit, true, true, false, false, false, true, true, false, ""},
      {kKeyDriveOut, true, true, true, true, true, true, false, true, "Value input"},
      {kKeyIncrement, true, true, true, false, true, true, false, true, "Value input"},
      {kKeyDecrement, true, true, true, false, true, true, false, true, "Value input"},
      {kKeyScreen, false, true, false, false, false, true, false, true, "Screen number"},
  };
  for (const Case& c : cases) {
    // The same dialog is reused, so each row also checks that switching from the previous function
    // hides what it no longer needs.
    dlg.OnFunctionChosen(c.function);
    QCOMPARE(dlg.FunctionList()->currentIndex(), c.function);
    QCOMPARE(!dlg.AddressGroup()->isHidden(), c.address);
    QCOMPARE(!dlg.DataGroup()->isHidden(), c.data);
    // The password box stays shown for every function.
    QVERIFY(dlg.PasswordBox()->isHidden() == false);
    QCOMPARE(!dlg.WordButton()->isHidden(), c.sizes);
    QCOMPARE(!dlg.LongButton()->isHidden(), c.sizes);
    QCOMPARE(!dlg.SignBox()->isHidden(), c.sign);
    QCOMPARE(!dlg.FormatGroup()->isHidden(), c.format);
    QCOMPARE(!dlg.InputGroup()->isHidden(), c.input);
    // The four bit action buttons show only for the bit function.
    for (int a = 0; a < 4; ++a) QCOMPARE(!dlg.BitActionButton(a)->isHidden(), c.actions);
    QCOMPARE(!dlg.ValueField()->isHidden(), c.value);
    if (c.value) QCOMPARE(dlg.ValueCaption()->text(), QString::fromUtf8(c.caption));
  }
  // The list index is the function value, as the currentIndex check above relies on.
  QCOMPARE(dlg.FunctionList()->itemText(2), QStringLiteral("Drive Out"));
}

void TestFunctionKeys::bitToDriveOutAndBackResetsTheAction() {
  KeyWorld s;
  CFuncKeyDlg dlg(1, FreshKey(), s.drivers, s.settings, s.prompt);
  dlg.OnFunctionChosen(kKeyBit);
  // Choosing Bit selects momentary-on first.
  QVERIFY(dlg.BitActionButton(kBitMomentaryOn)->isChecked());
  // Off and the password are set before switching away, to show that the switch resets them.
  dlg.OnBitAction(kBitOff);
  dlg.OnPassword(true);
  dlg.OnFunctionChosen(kKeyDriveOut);
  // Drive Out starts with the password unchecked and the value "0".
  QVERIFY(!dlg.PasswordBox()->isChecked());
  QCOMPARE(dlg.ValueField()->text(), QStringLiteral("0"));
  dlg.OnFunctionChosen(kKeyBit);
  // Back on Bit the action is momentary-on again, not the earlier Off.
  QVERIFY(dlg.BitActionButton(kBitMomentaryOn)->isChecked());
  QVERIFY(!dlg.BitActionButton(kBitOff)->isChecked());
  // accept() runs the dialog's checks without exec(); result() tells whether the dialog closed.
  dlg.accept();
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  // The bit action is stored in dword66, the function in word64, and the address size becomes a
  // bit.
  QCOMPARE(dlg.Result().dword66, uint32_t(kBitMomentaryOn));
  QCOMPARE(dlg.Result().word64, uint16_t(kKeyBit));
  QCOMPARE(dlg.Result().address.dataSize, uint16_t(kSizeBit));
}

void TestFunctionKeys::screenNumberLimit() {
  KeyWorld s;
  CFuncKeyDlg dlg(0, FreshKey(), s.drivers, s.settings, s.prompt);
  dlg.OnFunctionChosen(kKeyScreen);
  // 1000 is one past the highest screen number the dialog takes.
  dlg.ValueField()->setText(QStringLiteral("1000"));
  dlg.accept();
  QCOMPARE(dlg.result(), int(QDialog::Rejected));  // still open
  // The refusal shows the invalid-value prompt exactly once.
  QCOMPARE(s.prompt.Texts(), std::vector<std::string>{text::kInvalidValue});
  // The focus-loss check gives the same verdict as accept().
  QVERIFY(!dlg.OnValueFocusLost());

  s.prompt.Clear();
  dlg.ValueField()->setText(QStringLiteral("999"));
  // 999 passes both the focus check and accept() without any prompt.
  QVERIFY(dlg.OnValueFocusLost());
  dlg.accept();
  QVERIFY(s.prompt.Texts().empty());
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  // The screen number is stored in dword66.
  QCOMPARE(dlg.Result().dword66, 999u);
  QCOMPARE(dlg.Result().word64, uint16_t(kKeyScreen));
}

void TestFunctionKeys::valueCheckedWhenTheFieldLosesFocus() {
  KeyWorld s;
  CFuncKeyDlg dlg(0, FreshKey(), s.drivers, s.settings, s.prompt);
  dlg.OnFunctionChosen(kKeyDriveOut);
  // Unlike the other tests the dialog is shown and activated, because real focus changes are
  // needed.
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  dlg.ValueField()->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(dlg.ValueField()->hasFocus());
  // 70000 is refused with the dialog's starting size and format.
  dlg.ValueField()->setText(QStringLiteral("70000"));
  // Moving focus away triggers the check; on refusal focus is pulled back to the field and the
  // edited value stays 0.
  dlg.SignBox()->setFocus(Qt::TabFocusReason);
  QCOMPARE(s.prompt.Texts(), std::vector<std::string>{text::kInvalidValue});
  QVERIFY(dlg.ValueField()->hasFocus());
  QCOMPARE(dlg.Edit().Value(), 0u);

  s.prompt.Clear();
  // 700 passes, and the edited copy takes the value as soon as focus leaves the field.
  dlg.ValueField()->setText(QStringLiteral("700"));
  dlg.SignBox()->setFocus(Qt::TabFocusReason);
  QVERIFY(s.prompt.Texts().empty());
  QCOMPARE(dlg.Edit().Value(), 700u);
}

void TestFunctionKeys::driveOutRange_data() {
  // Each row gives size, format, sign, the typed text, whether OK is accepted and the dword that
  // must be stored.
  QTest::addColumn<int>("dataSize");
  QTest::addColumn<int>("format");
  QTest::addColumn<bool>("sign");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<uint>("stored");
  // -32768 is stored as its 32-bit two's complement, 0xFFFF8000.
  QTest::newRow("signed word low") << int(kSizeWord) << int(kFormatDec) << true << "-32768" << true << 0xFFFF8000u;
  // One past either end of a signed word is refused.
  QTest::newRow("signed word below") << int(kSizeWord) << int(kFormatDec) << true << "-32769" << false << 0u;
  QTest::newRow("signed word above") << int(kSizeWord) << int(kFormatDec) << true << "32768" << false << 0u;
  QTest::newRow("unsigned word top") << int(kSizeWord) << int(kFormatDec) << false << "65535" << true << 65535u;
  // Unsigned refuses any minus sign.
  QTest::newRow("unsigned word negative") << int(kSizeWord) << int(kFormatDec) << false << "-1" << false << 0u;
  // Hex is bounded by the size too: FFFF fits a word, 10000 does not.
  QTest::newRow("hex word top") << int(kSizeWord) << int(kFormatHex) << false << "FFFF" << true << 0xFFFFu;
  QTest::newRow("hex word above") << int(kSizeWord) << int(kFormatHex) << false << "10000" << false << 0u;
  // The same 10000 fits a long.
  QTest::newRow("hex long") << int(kSizeLong) << int(kFormatHex) << false << "10000" << true << 0x10000u;
  // The lowest signed long is stored as 0x80000000.
  QTest::newRow("signed long low") << int(kSizeLong) << int(kFormatDec) << true << "-2147483648" << true
                                   << 0x80000000u;
  // Trailing non-digits make the whole text invalid.
  QTest::newRow("not a number") << int(kSizeWord) << int(kFormatDec) << false << "12x" << false << 0u;
}

void TestFunctionKeys::driveOutRange() {
  QFETCH(int, dataSize);
  QFETCH(int, format);
  QFETCH(bool, sign);
  QFETCH(QString, text);
  QFETCH(bool, ok);
  QFETCH(uint, stored);
  KeyWorld s;
  CFuncKeyDlg dlg(0, FreshKey(), s.drivers, s.settings, s.prompt);
  dlg.OnFunctionChosen(kKeyDriveOut);
  dlg.OnDataSize(dataSize);
  dlg.OnFormat(format);
  if (sign) dlg.SignBox()->setChecked(true);  // through the box's own signal
  // The sign box is enabled only for decimal format.
  QCOMPARE(dlg.SignBox()->isEnabled(), format == kFormatDec);
  dlg.ValueField()->setText(text);
  dlg.accept();
  // A refused value keeps the dialog open and shows a prompt; an accepted one shows none.
  QCOMPARE(dlg.result() == QDialog::Accepted, ok);
  QCOMPARE(s.prompt.Texts().empty(), ok);
  if (ok) {
    // Size, format and sign flag in the record come from the handlers called above.
    QCOMPARE(dlg.Result().dword66, stored);
    QCOMPARE(dlg.Result().address.dataSize, uint16_t(dataSize));
    QCOMPARE(dlg.Result().address.format, uint16_t(format));
    QCOMPARE(dlg.Result().address.isSigned, uint16_t(sign ? 1 : 0));
  }
}

void TestFunctionKeys::channelButtonsNeedADriver() {
  KeyWorld s;
  {
    CFuncKeyDlg dlg(0, FreshKey(), s.drivers, s.settings, s.prompt);
    // With no driver loaded only the panel channel, button 0, is usable.
    QVERIFY(dlg.ChannelButton(0)->isEnabled());
    QVERIFY(!dlg.ChannelButton(1)->isEnabled());
    QVERIFY(!dlg.ChannelButton(2)->isEnabled());
    dlg.OnFunctionChosen(kKeyDriveOut);
    dlg.OnChannel(1);  // disabled: nothing happens
    QCOMPARE(dlg.Edit().Address().Channel(), uint16_t(0));
    // The station list stays disabled while the address is on the panel channel.
    QVERIFY(!dlg.StationList()->isEnabled());
  }
  std::string error;
  // Loading the protocol into channel 1 and giving it a type code enables its button; channel 2
  // stays empty.
  QVERIFY2(s.ch1.Load(kNxSeries, &error), error.c_str());
  s.ch1.SetTypeCode(1);
  CFuncKeyDlg dlg(0, FreshKey(), s.drivers, s.settings, s.prompt);
  QVERIFY(dlg.ChannelButton(1)->isEnabled());
  QVERIFY(!dlg.ChannelButton(2)->isEnabled());
  dlg.OnFunctionChosen(kKeyDriveOut);
  dlg.ChannelButton(1)->click();
  QCOMPARE(dlg.Edit().Address().Channel(), uint16_t(1));
  // Switching to channel 1 fills in that channel's configured station, 6.
  QCOMPARE(dlg.StationList()->currentText(), QStringLiteral("6"));
  QVERIFY(dlg.StationList()->isEnabled());
  dlg.OnStation(20);
  // OnStation sets the station directly.
  QCOMPARE(dlg.Edit().Address().Station(), uint16_t(20));
  dlg.ChannelButton(0)->click();
  // Back on the panel the station resets to 0 and the address display shows "0".
  QCOMPARE(dlg.Edit().Address().Station(), uint16_t(0));
  QCOMPARE(dlg.AddressDisplay()->text(), QStringLiteral("0"));
  QVERIFY(!dlg.StationList()->isEnabled());
}

void TestFunctionKeys::okStoresTheEncodedRecord() {
  KeyWorld s;
  std::string error;
  QVERIFY2(s.ch1.Load(kNxSeries, &error), error.c_str());
  s.ch1.SetTypeCode(1);
  // Key index 2 is F3.
  CFuncKeyDlg dlg(2, FreshKey(), s.drivers, s.settings, s.prompt);
  dlg.OnFunctionChosen(kKeyIncrement);
  // OnChannel takes effect here because channel 1 has a driver.
  dlg.OnChannel(1);
  dlg.OnDataSize(kSizeLong);
  // The address as the Input Address dialog hands it back.
  dlg.SetDialogRunner([](QDialog& d) {
    // The runner stands in for exec() on the nested Input Address dialog and returns its result
    // code; it returns Rejected when the driver offers no D area.
    auto& address = dynamic_cast<CAddressDlg&>(d);
    const int area = address.AreaList()->findText(QStringLiteral("D"));
    if (area < 0) return int(QDialog::Rejected);
    address.AreaList()->setCurrentIndex(area);
    address.InputField()->setText(QStringLiteral("100"));
    address.accept();
    return address.result();
  });
  // Opens the address dialog through the runner and takes its entry.
  dlg.OnAddressButton();
  QCOMPARE(dlg.Edit().Address().AreaName(), std::string("D"));
  dlg.ValueField()->setText(QStringLiteral("5"));
  dlg.accept();
  QCOMPARE(dlg.result(), int(QDialog::Accepted));

  uint16_t bit = 0;
  std::string stored;
  // The expected text is what the driver itself builds for a double word at the same area and
  // address; the record must carry exactly that.
  s.ch1.BuildDownAddr(kPlcDword, "D", dlg.Edit().Address().AddressText(), &bit, &stored);
  QVERIFY(!stored.empty());
  const FunctionKeyRecord& r = dlg.Result();
  QCOMPARE(r.address.AddressText(), stored);
  QCOMPARE(r.address.channel, uint16_t(1));
  // Station 6 comes from channel 1's settings.
  QCOMPARE(r.address.station, uint16_t(6));
  QCOMPARE(r.address.dataSize, uint16_t(kSizeLong));
  // A long key's maximum is the full 32-bit range.
  QCOMPARE(r.address.maximum, 0xFFFFFFFFu);
  QCOMPARE(r.word64, uint16_t(kKeyIncrement));
  // The step typed into the value field is stored in dword66.
  QCOMPARE(r.dword66, 5u);
}

void TestFunctionKeys::addressButtonTakesTheEntry() {
  KeyWorld s;
  CFuncKeyDlg dlg(0, FreshKey(), s.drivers, s.settings, s.prompt);
  dlg.OnFunctionChosen(kKeyBit);
  bool sawWritable = false;
  // Captures by reference so the runner can report what it saw.
  dlg.SetDialogRunner([&](QDialog& d) {
    auto& address = dynamic_cast<CAddressDlg&>(d);
    // A key writes its device: special buffers are not offered.
    sawWritable = !address.SpecialList()->isEnabled();
    // Typed on the panel slot, where the last hex digit is kept apart as the bit.
    address.InputField()->setText(QStringLiteral("12F"));
    address.accept();
    return address.result();
  });
  dlg.OnAddressButton();
  QVERIFY(sawWritable);
  QCOMPARE(dlg.AddressDisplay()->text(), QStringLiteral("12F"));
  dlg.accept();
  // "12F" is stored as address text "12" with driver value 15 from the trailing F.
  QCOMPARE(dlg.Result().address.AddressText(), std::string("12"));
  QCOMPARE(dlg.Result().address.driverValue, uint16_t(15));

  // Cancel in the address dialog keeps the address.
  dlg.SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
  // A rejected run leaves the displayed address untouched.
  dlg.OnAddressButton();
  QCOMPARE(dlg.AddressDisplay()->text(), QStringLiteral("12F"));
}

void TestFunctionKeys::addressDialogMainPathAndRefusal() {
  KeyWorld s;
  // A writable word on the panel slot, starting at address 0.
  AddressEntryInput in;
  in.displayText = "0";
  in.slot = 0;
  in.dataType = kPlcWord;
  in.addressText = "0";
  in.writable = true;
  CAddressDlg dlg(s.drivers, in, s.prompt);
  QCOMPARE(dlg.windowTitle(), QStringLiteral("Input Address"));
  // The panel slot has no area to choose, so the list is disabled.
  QVERIFY(!dlg.AreaList()->isEnabled());

  dlg.InputField()->setText(QStringLiteral("900"));  // the panel may not write a special buffer
  // Refused: the dialog stays open, the invalid-address prompt shows, and the typed text is kept.
  dlg.accept();
  QCOMPARE(dlg.result(), int(QDialog::Rejected));
  QCOMPARE(s.prompt.Texts(), std::vector<std::string>{text::kInvalidAddress});
  QCOMPARE(dlg.InputField()->text(), QStringLiteral("900"));

  s.prompt.Clear();
  // 899, one below the refused entry, is accepted; stored and shown text are both the typed value.
  dlg.InputField()->setText(QStringLiteral("899"));
  dlg.accept();
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QVERIFY(s.prompt.Texts().empty());
  QCOMPARE(dlg.Result().addressText, std::string("899"));
  QCOMPARE(dlg.Result().displayText, std::string("899"));
}

void TestFunctionKeys::addressDialogSpecialBuffer() {
  KeyWorld s;
  // writable is left unset here, unlike the previous test, and the special list is enabled.
  AddressEntryInput in;
  in.slot = 0;
  in.dataType = kPlcBit;
  in.addressText = "0";
  CAddressDlg dlg(s.drivers, in, s.prompt);
  QVERIFY(dlg.SpecialList()->isEnabled());
  const QList<QListWidgetItem*> found = dlg.SpecialList()->findItems(QStringLiteral("KEY_F1"), Qt::MatchExactly);
  QCOMPARE(found.size(), 1);
  // Choosing an item copies its name into the input field.
  dlg.SpecialList()->setCurrentItem(found.front());
  QCOMPARE(dlg.InputField()->text(), QStringLiteral("KEY_F1"));
  dlg.accept();
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  // The stored text is the buffer's address while the display keeps its name.
  QCOMPARE(dlg.Result().addressText, std::string("9280"));
  QCOMPARE(dlg.Result().displayText, std::string("KEY_F1"));
}

void TestFunctionKeys::assignKeyStoresPerScreenAndCancelKeepsIt() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  // The sample's screens are replaced by screens 1 and 2, whose F2 records start empty.
  w.doc->RemoveAllScreens();
  w.doc->AddScreen(1);
  w.doc->AddScreen(2);
  // Refreshing the list shows the first screen.
  w.View().RefreshList(COrbisView::kFirstScreen);
  CScreenData* first = w.doc->FindScreen(1);
  CScreenData* second = w.doc->FindScreen(2);
  QCOMPARE(w.View().ShownScreen(), first);
  // Cleared so the test can see whether an assignment marks the document modified.
  w.doc->SetModified(false);
  COPU* opu = w.View().FrontView();
  // At least two keys, since F2, index 1, is used.
  QVERIFY(opu->KeyCount() >= 2);
  QVERIFY(w.frame->IsCommandEnabled(kCmdAssignKey));
  const FunctionKeyRecord before = first->FunctionKeys()[1];

  // Cancel: the screen keeps its record even though the dialog changed it.
  int runs = 0;
  // runs counts how often the frame opens the dialog; this runner edits and then cancels.
  w.dialogs = [&](QDialog& d) {
    ++runs;
    auto& key = dynamic_cast<CFuncKeyDlg&>(d);
    key.OnFunctionChosen(kKeyScreen);
    key.ValueField()->setText(QStringLiteral("12"));
    return int(QDialog::Rejected);
  };
  // Double-clicking F2 on the front view opens the dialog once.
  QTest::mouseDClick(opu, Qt::LeftButton, Qt::NoModifier, opu->KeyRect(1).center());
  QCOMPARE(runs, 1);
  QCOMPARE(first->FunctionKeys()[1], before);
  // A cancel does not mark the document modified.
  QVERIFY(!w.doc->IsModified());

  // OK through the menu command stores the edited copy on the first screen.
  QString title;
  w.dialogs = [&](QDialog& d) {
    auto& key = dynamic_cast<CFuncKeyDlg&>(d);
    title = key.windowTitle();
    key.OnFunctionChosen(kKeyScreen);
    key.ValueField()->setText(QStringLiteral("12"));
    key.accept();
    return key.result();
  };
  // The command uses the key index left by the earlier double-click, so the title names F2.
  QVERIFY(w.frame->ExecuteCommand(kCmdAssignKey));
  QCOMPARE(title, QStringLiteral("[ Function Key F2 ]"));
  QCOMPARE(first->FunctionKeys()[1].word64, uint16_t(kKeyScreen));
  QCOMPARE(first->FunctionKeys()[1].dword66, 12u);
  // Storing the edited record marks the document modified.
  QVERIFY(w.doc->IsModified());

  // The same key on the second screen is its own record.
  ShowScreenNumber(w, 2);
  // Selecting screen 2 in the list makes it the shown screen the command works on.
  QCOMPARE(w.View().ShownScreen(), second);
  QCOMPARE(second->FunctionKeys()[1].word64, uint16_t(kKeyNone));
  w.dialogs = [&](QDialog& d) {
    auto& key = dynamic_cast<CFuncKeyDlg&>(d);
    // The dialog opens on this screen's record, not the first screen's.
    if (key.Edit().Function() != kKeyNone) return int(QDialog::Rejected);
    key.OnFunctionChosen(kKeyBit);
    key.OnBitAction(kBitToggle);
    key.accept();
    return key.result();
  };
  QVERIFY(w.frame->ExecuteCommand(kCmdAssignKey));
  QCOMPARE(second->FunctionKeys()[1].word64, uint16_t(kKeyBit));
  QCOMPARE(second->FunctionKeys()[1].dword66, uint32_t(kBitToggle));
  // The first screen's F2 record is untouched by the second assignment.
  QCOMPARE(first->FunctionKeys()[1].word64, uint16_t(kKeyScreen));
  QCOMPARE(first->FunctionKeys()[1].dword66, 12u);
}

void TestFunctionKeys::assignKeyWithoutAKeyDoesNothing() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  COPU* opu = w.View().FrontView();
  int runs = 0;
  w.dialogs = [&](QDialog&) {
    ++runs;
    return int(QDialog::Rejected);
  };
  // A double-click outside every key leaves the key index at -1.
  QPoint outside(1, 1);
  // (1,1) must lie outside every key for the rest of the test to mean anything.
  QVERIFY(opu->KeyAt(outside) < 0);
  QTest::mouseDClick(opu, Qt::LeftButton, Qt::NoModifier, outside);
  QCOMPARE(opu->KeyIndex(), -1);
  const FunctionKeyRecord before = w.View().ShownScreen()->FunctionKeys()[0];
  w.doc->SetModified(false);
  // With KeyIndex at -1 the command opens no dialog; its return value is not checked.
  w.frame->ExecuteCommand(kCmdAssignKey);
  QCOMPARE(runs, 0);
  QCOMPARE(w.View().ShownScreen()->FunctionKeys()[0], before);
  // Nothing is stored, so the document stays unmodified.
  QVERIFY(!w.doc->IsModified());
}

// QTEST_MAIN creates the QApplication and runs every declared private slot.
QTEST_MAIN(TestFunctionKeys)
#include "tst_function_keys.moc"
