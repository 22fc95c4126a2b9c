// The COM port lists show the device each number opens, and "Ports..." in
// Change COM Port and in the item selection edits that map: after its OK the
// list shows the new device at the same position; Cancel or a refused path
// changes nothing.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "FrameTestWorld.h"
#include "app/AppSettings.h"
#include "app/CommandIds.h"
#include "base/IniProfile.h"
#include "base/Strings.h"
#include "comm/CComPortDlg.h"
#include "comm/CPanelLink.h"
#include "comm/CPortsDlg.h"
#include "comm/CTransferDlg.h"

using namespace orx;
using namespace orx::test;

namespace {

// Lists a combo's item texts in order, so lists taken before and after a change can be compared by
// position.
QStringList Items(const QComboBox& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
  return items;
}

// Finds the button by its exact text and returns nullptr when none matches, which a test must
// check before clicking.
QPushButton* PortsButton(QDialog& dialog) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("Ports...")) return b;
  return nullptr;
}

// Answers the Ports dialog: types `path` for COMn and presses OK (or Cancel).
std::function<int(QDialog&)> AnswerPorts(int port, QString path, bool ok, int* seen) {
  // The lambda copies its arguments. Any dialog other than the Ports dialog is rejected without
  // counting, so `seen` counts only Ports dialogs.
  return [=](QDialog& d) {
    auto* ports = qobject_cast<CPortsDlg*>(&d);
    if (!ports) return int(QDialog::Rejected);
    ++*seen;
    ports->PathList(port)->setEditText(path);
    if (!ok) return int(QDialog::Rejected);
    // OK goes through accept(), and result() then tells whether the dialog took the path, so a
    // refused path gives something other than Accepted.
    ports->accept();
    return ports->result();
  };
}

}  // namespace

class TestPorts : public QObject {
  Q_OBJECT

 private slots:
  void changeComPortListShowsDevicesAndPortsRefreshesIt() {
    FrameWorld w;
    QVERIFY(w.started);
    int portsSeen = 0;
    QStringList before, after;
    int indexAfter = -1;
    std::function<int(QDialog&)> answerPorts = AnswerPorts(3, "/dev/pts/42", true, &portsSeen);
    // One hook answers both dialogs: Change COM Port is handled here, and the Ports dialog that
    // its button opens falls through to answerPorts.
    w.dialogs = [&](QDialog& d) {
      if (auto* dialog = qobject_cast<CComPortDlg*>(&d)) {
        before = Items(*dialog->PortList());
        // Selecting position 2, which is COM3, before Ports lets the test check that the same
        // position stays selected after the list is rebuilt.
        dialog->PortList()->setCurrentIndex(2);
        QPushButton* ports = PortsButton(*dialog);
        if (ports) ports->click();
        after = Items(*dialog->PortList());
        indexAfter = dialog->PortList()->currentIndex();
        dialog->accept();
        return dialog->result();
      }
      return answerPorts(d);
    };
    QVERIFY(w.frame->ExecuteCommand(kCmdChangeComPort));
    QCOMPARE(portsSeen, 1);
    QCOMPARE(before.size(), 8);
    QCOMPARE(before[0], QString("COM1 (/dev/ttyS0)"));
    QCOMPARE(before[2], QString("COM3 (/dev/ttyUSB0)"));
    QCOMPARE(after[2], QString("COM3 (/dev/pts/42)"));
    QCOMPARE(after[3], before[3]);
    QCOMPARE(indexAfter, 2);  // the same position still means COM3
    // Accepting Change COM Port puts COM3 in the document, its new device in the link, and the
    // mapping in the user's APP.INI.
    QCOMPARE(w.doc->Port().port, 3);
    QCOMPARE(w.frame->Link().DevicePath(), std::string("/dev/pts/42"));
    const IniProfile user(w.install.UserPath("APP.INI"));
    QCOMPARE(user.GetString("SerialDevices", "COM3", "", 260), std::string("/dev/pts/42"));
  }

  void cancelAndRefusalLeaveTheMapAsItWas() {
    FrameWorld w;
    QVERIFY(w.started);
    int portsSeen = 0;
    int portsResult = -1;
    QStringList after;
    // It is captured by reference and reassigned before each run, so one hook serves both the
    // cancel case and the refused path.
    std::function<int(QDialog&)> answerPorts;
    w.dialogs = [&](QDialog& d) {
      if (auto* dialog = qobject_cast<CComPortDlg*>(&d)) {
        if (QPushButton* ports = PortsButton(*dialog)) ports->click();
        after = Items(*dialog->PortList());
        // Change COM Port is rejected here, so only the Ports dialog's effect on the list is
        // checked.
        return int(QDialog::Rejected);
      }
      portsResult = answerPorts(d);
      return portsResult;
    };
    answerPorts = AnswerPorts(1, "/dev/pts/9", false, &portsSeen);
    w.frame->ExecuteCommand(kCmdChangeComPort);
    QCOMPARE(portsSeen, 1);
    QCOMPARE(after[0], QString("COM1 (/dev/ttyS0)"));

    // A name without its folder is refused with a message; the dialog stays.
    answerPorts = AnswerPorts(1, "ttyUSB0", true, &portsSeen);
    w.frame->ExecuteCommand(kCmdChangeComPort);
    QCOMPARE(portsSeen, 2);
    // A path with no folder is refused: the Ports dialog does not end Accepted, exactly one
    // message says why, and both the list and the application INI keep ttyS0.
    QVERIFY(portsResult != QDialog::Accepted);
    QCOMPARE(w.prompt.Texts(), std::vector<std::string>{text::kPortPathNotAbsolute});
    QCOMPARE(after[0], QString("COM1 (/dev/ttyS0)"));
    QCOMPARE(SerialDevicePath(w.app.AppIni(), 1), std::string("/dev/ttyS0"));
  }

  void itemSelectionListShowsDevicesAndFollowsPorts() {
    FrameWorld w;
    QVERIFY(w.started);
    int portsSeen = 0;
    DialogRunner runner = AnswerPorts(5, "/dev/serial/by-id/usb-Bench-if00", true, &portsSeen);
    CTransferDlg dialog(*w.doc, w.frame->Link(), w.prompt);
    // The transfer dialog is built directly, so its Ports dialog is answered through the runner
    // given here.
    dialog.SetDialogRunner(&runner);
    PanelPortSettings settings;
    settings.port = 5;
    // With port 5 the list selects position 4, because COM1 sits at position 0.
    dialog.Prepare(false, settings, false);
    auto* list = dialog.findChild<QComboBox*>();
    QVERIFY(list);
    QCOMPARE(list->count(), 8);
    QCOMPARE(list->itemText(4), QString("COM5 (/dev/ttyACM0)"));
    QCOMPARE(list->currentIndex(), 4);
    QPushButton* ports = PortsButton(dialog);
    QVERIFY(ports);
    ports->click();
    QCOMPARE(portsSeen, 1);
    QCOMPARE(list->itemText(4), QString("COM5 (/dev/serial/by-id/usb-Bench-if00)"));
    QCOMPARE(list->currentIndex(), 4);
    // A map changed elsewhere shows the next time the dialog is prepared.
    QVERIFY(w.app.AppIni().WriteString("SerialDevices", "COM6", "/dev/pts/3"));
    dialog.Prepare(true, settings, false);
    QCOMPARE(list->itemText(5), QString("COM6 (/dev/pts/3)"));
  }
};

QTEST_MAIN(TestPorts)
#include "tst_ports.moc"
