// The common resource lists and Parameter from the main window's commands:
// the list dialog runs its property dialog, OK hands the rows to the
// project and Cancel leaves it alone; a calculation's "Const" box swaps the
// address for a typed value; Parameter and Block Communication need a PLC.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include "FrameTestWorld.h"
#include "app/CommandIds.h"
#include "base/Strings.h"
#include "dialogs/CFormDialog.h"
#include "dialogs/CResourceListDlg.h"
#include "panes/CAddressBlockWidget.h"
#include "panes/CFormPane.h"

using namespace orx;
using namespace orx::test;

namespace {

// Runs the list dialog through `list` and each property dialog through
// `property`, in the order the dialogs come up.
struct Answers {
  // Called when the dialog is the resource list; its return value becomes the dialog's result as
  // if it had been executed.
  std::function<int(CResourceListDlg&)> list;
  std::function<int(CFormDialog&)> property;

  // Picks the handler by the dialog's type, list first; any other dialog is rejected without
  // running a handler.
  int operator()(QDialog& d) const {
    if (auto* l = qobject_cast<CResourceListDlg*>(&d)) return list(*l);
    if (auto* p = qobject_cast<CFormDialog*>(&d)) return property(*p);
    return int(QDialog::Rejected);
  }
};

// Returns what the dialog ended with after accept(). A dialog that refuses to close on bad input
// does not report Accepted here.
int Accept(QDialog& d) {
  d.accept();
  return d.result();
}

// Collects the text of each column of a top-level row. A missing row gives an empty list, because
// the null item stops the loop.
QStringList RowTexts(QTreeWidget* list, int row) {
  QStringList out;
  QTreeWidgetItem* item = list->topLevelItem(row);
  for (int c = 0; item && c < item->columnCount(); ++c) out << item->text(c);
  return out;
}

}  // namespace

class TestResourceDialogs : public QObject {
  Q_OBJECT

 private slots:
  void commandsNeedAProject() {
    FrameWorld w;
    QVERIFY(w.started);
    QVERIFY(w.OpenSample());
    // Each resource command and Parameter must be enabled once the sample is open; the failure
    // message names the command id.
    for (int id : {kCmdAlarm, kCmdCalculation, kCmdBlockComm, kCmdReservation, kCmdParameter})
      QVERIFY2(w.frame->IsCommandEnabled(id), qPrintable(QString::number(id)));
    QCOMPARE(w.frame->Action(kCmdParameter)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QCOMPARE(w.frame->Action(kCmdAlarm)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
  }

  void alarmAddedThroughTheListAndItsPropertyDialog() {
    FrameWorld w;
    QVERIFY(w.started);
    QVERIFY(w.OpenSample());
    const size_t before = w.doc->Resources().alarms.size();
    w.doc->SetModified(false);
    QStringList shownRow;
    // The aggregate fills the members in order: the list handler first, then the property handler
    // that its OnAdd brings up.
    w.dialogs = Answers{[&](CResourceListDlg& list) {
                          list.OnAdd();
                          const int rows = list.List()->topLevelItemCount();
                          shownRow = RowTexts(list.List(), rows - 1);
                          return Accept(list);
                        },
                        [&](CFormDialog& p) {
                          // An empty message keeps the dialog open.
                          p.Pane()->Edit("message", "");
                          p.accept();
                          if (p.result() == QDialog::Accepted) return int(QDialog::Accepted);
                          p.Pane()->Edit("message", "Tank full");
                          p.Pane()->Edit("buzzer_action", "1");
                          p.Pane()->Edit("buzzer_seconds", "5");
                          return Accept(p);
                        }};
    w.frame->ExecuteCommand(kCmdAlarm);
    QCOMPARE(w.prompt.Texts(), std::vector<std::string>{"Alarm message is not input"});
    // Columns of the new row as the list shows it: code, state, buzzer action with its seconds,
    // and message.
    QCOMPARE(shownRow, QStringList({"0-0-00", "On", "5sec buzzer on", "Tank full"}));
    QCOMPARE(w.doc->Resources().alarms.size(), before + 1);
    QCOMPARE(QString::fromStdString(w.doc->Resources().alarms.back().message), QStringLiteral("Tank full"));
    QVERIFY(w.doc->IsModified());
  }

  void cancelLeavesTheProjectAlone() {
    FrameWorld w;
    QVERIFY(w.started);
    QVERIFY(w.OpenSample());
    // A full copy of the lists, compared with operator== after the four commands have run.
    const ResourceLists before = w.doc->Resources();
    w.dialogs = Answers{[&](CResourceListDlg& list) {
                          list.OnAdd();
                          list.List()->setCurrentItem(list.List()->topLevelItem(0));
                          list.OnDelete();
                          list.reject();
                          return list.result();
                        },
                        Accept};
    for (int id : {kCmdAlarm, kCmdCalculation, kCmdBlockComm, kCmdReservation}) w.frame->ExecuteCommand(id);
    QVERIFY(w.doc->Resources() == before);
  }

  void constBoxSwapsTheAddressForAValue() {
    FrameWorld w;
    QVERIFY(w.started);
    QVERIFY(w.OpenSample());
    bool swapped = false;
    QStringList shownRow;
    w.dialogs = Answers{[&](CResourceListDlg& list) {
                          list.OnAdd();
                          shownRow = RowTexts(list.List(), list.List()->topLevelItemCount() - 1);
                          return Accept(list);
                        },
                        [&](CFormDialog& p) {
                          CAddressBlockWidget* operand = p.Pane()->AddressWidget("operand2");
                          // A missing operand block or Const box rejects the dialog. That leaves
                          // swapped false, so the test fails.
                          if (!operand) return int(QDialog::Rejected);
                          auto* box = operand->findChild<QCheckBox*>(QStringLiteral("operand2.constant"));
                          if (!box) return int(QDialog::Rejected);
                          box->click();
                          // isVisibleTo measures against the block itself, so the check holds even
                          // though the dialog window is never shown.
                          swapped = operand->TypedValue()->isVisibleTo(operand) &&
                                    !operand->AddressDisplay()->isVisibleTo(operand);
                          operand->TypedValue()->setText(QStringLiteral("7"));
                          // setText does not emit editingFinished, so it is sent by hand to commit
                          // the typed value.
                          emit operand->TypedValue()->editingFinished();
                          return Accept(p);
                        }};
    w.frame->ExecuteCommand(kCmdCalculation);
    QVERIFY(swapped);
    // value(4) gives an empty string when the row has fewer than five columns, so a short row
    // fails the comparison instead of crashing.
    QCOMPARE(shownRow.value(4), QStringLiteral("7, Const"));
  }

  void parameterAndBlockCommunicationNeedAPlc() {
    FrameWorld w;
    QVERIFY(w.started);
    QVERIFY(w.OpenSample());
    int shown = 0;
    w.dialogs = [&](QDialog& d) {
      ++shown;
      auto* p = qobject_cast<CFormDialog*>(&d);
      if (!p) return int(QDialog::Rejected);
      // Start 10 above end 5 is refused with a prompt; the second try with end 20 is taken, all
      // within one dialog run.
      p->Pane()->Edit("latch.enabled", "true");
      p->Pane()->Edit("latch.start", "10");
      p->Pane()->Edit("latch.end", "5");
      p->accept();
      if (p->result() == QDialog::Accepted) return int(QDialog::Accepted);
      p->Pane()->Edit("latch.end", "20");
      return Accept(*p);
    };
    w.frame->ExecuteCommand(kCmdParameter);
    // Both attempts happen in the same dialog, so only one dialog is counted.
    QCOMPARE(shown, 1);
    QCOMPARE(w.prompt.Texts(),
             std::vector<std::string>{"the begin Address cannot be bigger than the end address. Please check."});
    QCOMPARE(w.doc->Settings().latchEnabled, uint16_t{1});
    QCOMPARE(w.doc->Settings().latchEnd, uint16_t{20});

    // Without a PLC on either channel neither dialog opens.
    w.doc->Settings().Channel(1).plcType = 0;
    w.doc->Settings().Channel(2).plcType = 0;
    w.doc->LoadChannelDrivers();
    w.prompt.Clear();
    w.frame->ExecuteCommand(kCmdParameter);
    w.frame->ExecuteCommand(kCmdBlockComm);
    // Neither command opened a dialog; each left one prompt with the no-PLC text.
    QCOMPARE(shown, 1);
    QCOMPARE(w.prompt.Texts(), std::vector<std::string>(2, text::kNoPlcForDialog));
  }
};

QTEST_MAIN(TestResourceDialogs)
#include "tst_resource_dialogs.moc"
