// The Message Edit dialog, driven through its grids and buttons without
// exec(). Invariants: the grids always show what the model holds, so a
// refused cell edit shows the previous text again; the tag's entries change
// only when OK is accepted; message texts go into the table at once.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "GuiTestSupport.h"
#include "base/CodePage.h"
#include "base/Strings.h"
#include "dialogs/CMessageDlg.h"
#include "dialogs/CMessageEditDlg.h"
#include "resources/CMessageTable.h"
#include "tags/CMessageTag.h"
#include "tags/TagEnvironment.h"

using namespace orx;
using namespace orx::test;

namespace {

using Entries = std::vector<MessageTagEntry>;

// Messages 1 "one", 4 "four", 9 "nine"; a tag with 5 -> 4 and 10 -> 1.
struct EditWorld {
  // The messages the dialog shows; edits to a message text are written into this table at once,
  // not on OK.
  CMessageTable table;
  // Passed to every dialog under test together with the table and the prompt.
  CodePage codePage{"CP949"};
  // Records the boxes and questions instead of showing them, so the tests compare them through
  // Texts() without a window opening.
  RecordingPrompt prompt;
  TagEnvironment env;
  // The tag whose entries only change when OK is accepted.
  CMessageTag tag;
  // Messages are added as 4, 1, 9, yet the message grid lists them as rows 1, 4, 9, so the grid
  // orders them by ID and not by insertion.
  EditWorld() {
    table.Add(4, "four");
    table.Add(1, "one");
    table.Add(9, "nine");
    // The environment points at the table before the tag is attached to it.
    env.messages = &table;
    tag.Attach(nullptr, &env);
    // Added as 10 -> 1 and then 5 -> 4, but Entries() returns {{5, 4}, {10, 1}} and value row 0
    // holds 5, so the entries are kept in value order.
    tag.AddEntry(10, 1);
    tag.AddEntry(5, 4);
  }
};

// A missing item gives a visible text instead of a null dereference, so a wrong row or column
// fails the comparison with a readable value.
QString CellText(QTableWidget* grid, int row, int column) {
  QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QStringLiteral("<no item>");
}

// Types into a cell as a user does: opens its editor, replaces the text and
// presses Enter.
bool TypeInto(QTableWidget* grid, int row, int column, const QString& text) {
  // Makes the cell current first, so the editor opens on the same cell that is read back.
  grid->setCurrentCell(row, column);
  QTableWidgetItem* item = grid->item(row, column);
  if (!item) return false;
  grid->editItem(item);
  // The line editor exists only while the cell is being edited; a cell without ItemIsEditable gets
  // none, and the helper returns false.
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, column)));
  if (!editor) return false;
  // Selecting all and deleting clears the old text, so the typed text replaces it instead of being
  // appended.
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Delete);
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  // Lets the commit from Return and the closing of the editor run before the cell is checked.
  QCoreApplication::processEvents();
  // True means the editor closed, not that the model accepted the text: a refused value also
  // closes it, as the kValueExists case shows.
  return !grid->indexWidget(grid->model()->index(row, column));
}

// False for an empty cell without an item as well as for an item without ItemIsEditable.
bool Editable(QTableWidget* grid, int row, int column) {
  return grid->item(row, column) && (grid->item(row, column)->flags() & Qt::ItemIsEditable);
}

}  // namespace

// Each test builds its own EditWorld and dialog, so no test sees another's edits.
class TestMessageEdit : public QObject {
  Q_OBJECT

 private slots:
  void opensWithBothGrids() {
    EditWorld w;
    CMessageEditDlg dlg(w.tag, w.table, w.codePage, w.prompt);
    QCOMPARE(dlg.windowTitle(), QString("Message Edit"));
    QTableWidget* values = dlg.ValueTable();
    // Always 50 rows, though the tag has only two entries; the rows that hold no entry stay blank.
    QCOMPARE(values->rowCount(), 50);
    QCOMPARE(values->columnCount(), 4);
    const QStringList headers{"No.", "Value", "ID", "Message"};
    for (int c = 0; c < 4; ++c) QCOMPARE(values->horizontalHeaderItem(c)->text(), headers[c]);
    QCOMPARE(values->columnWidth(0), 27);
    QCOMPARE(values->columnWidth(1), 40);
    QCOMPARE(values->columnWidth(2), 40);
    QCOMPARE(values->rowHeight(7), 20);
    QCOMPARE(CellText(values, 0, 0), QString("0"));
    // Row 0 holds value 5 with ID 4 and its text "four", because entries are shown in value order.
    QCOMPARE(CellText(values, 0, 1), QString("5"));
    QCOMPARE(CellText(values, 0, 2), QString("4"));
    QCOMPARE(CellText(values, 0, 3), QString("four"));
    QCOMPARE(CellText(values, 1, 3), QString("one"));
    QCOMPARE(CellText(values, 2, 1), QString(""));
    QCOMPARE(CellText(values, 49, 0), QString("49"));
    // Only the Value and ID columns take edits; No. and Message are read-only.
    QVERIFY(!Editable(values, 3, 0));
    QVERIFY(Editable(values, 3, 1));
    QVERIFY(Editable(values, 3, 2));
    QVERIFY(!Editable(values, 3, 3));
    // The read-only Message column is painted with the palette's tool tip base colour.
    QCOMPARE(values->item(3, 3)->background().color(), dlg.palette().toolTipBase().color());

    QTableWidget* messages = dlg.MessageTable();
    QCOMPARE(messages->rowCount(), 3);
    QCOMPARE(messages->horizontalHeaderItem(0)->text(), QString("ID"));
    QCOMPARE(messages->horizontalHeaderItem(1)->text(), QString("Message"));
    QCOMPARE(messages->columnWidth(0), 40);
    // IDs are right-aligned to five characters: ID 1 shows as four spaces and "1", and ID 20 later
    // as three spaces and "20".
    QCOMPARE(CellText(messages, 0, 0), QString("    1"));
    QCOMPARE(CellText(messages, 1, 0), QString("    4"));
    QCOMPARE(CellText(messages, 2, 1), QString("nine"));
    // In the message grid only the text column takes edits.
    QVERIFY(!Editable(messages, 0, 0));
    QVERIFY(Editable(messages, 0, 1));

    QCOMPARE(dlg.AddButton()->text(), QString("<-Add"));
    QCOMPARE(dlg.SortButton()->text(), QString("Sort"));
    QCOMPARE(dlg.MessageButton()->text(), QString("Message"));
    QCOMPARE(dlg.OkButton()->text(), QString("OK"));
    QCOMPARE(dlg.CancelButton()->text(), QString("Cancel"));
  }

  void refusedCellEditsRestoreTheCell() {
    EditWorld w;
    CMessageEditDlg dlg(w.tag, w.table, w.codePage, w.prompt);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTableWidget* values = dlg.ValueTable();

    // The leading space does not survive; the cell shows the value as the model holds it.
    QVERIFY(TypeInto(values, 2, 1, " 7"));
    QCOMPARE(CellText(values, 2, 1), QString("7"));
    // Entering ID 9 fills the Message column with "nine" from the table.
    QVERIFY(TypeInto(values, 2, 2, "9"));
    QCOMPARE(CellText(values, 2, 3), QString("nine"));
    QVERIFY(w.prompt.boxes.empty());

    // Value 10 already belongs to row 1, so kValueExists is shown and the cell goes back to its
    // previous empty text.
    QVERIFY(TypeInto(values, 3, 1, "10"));
    QCOMPARE(w.prompt.Texts(), std::vector<std::string>{text::kValueExists});
    QCOMPARE(CellText(values, 3, 1), QString(""));

    w.prompt.Clear();
    // Setting the item's text directly, without the editor, goes through the same check: 70000 is
    // refused and the earlier "7" comes back.
    values->item(2, 1)->setText("70000");
    QCOMPARE(w.prompt.Texts(), std::vector<std::string>{text::kInvalidValue});
    QCOMPARE(CellText(values, 2, 1), QString("7"));

    w.prompt.Clear();
    // ID 3 is not in the table, so kIdNotRegistered is shown and both the ID and its text keep 9
    // and "nine".
    values->item(2, 2)->setText("3");
    QCOMPARE(w.prompt.Texts(), std::vector<std::string>{text::kIdNotRegistered});
    QCOMPARE(CellText(values, 2, 2), QString("9"));
    QCOMPARE(CellText(values, 2, 3), QString("nine"));

    values->item(0, 3)->setText("typed over");  // read-only in the view; the model ignores it
    QCOMPARE(CellText(values, 0, 3), QString("four"));
    // The model holds every row as four strings: number, value, ID and text.
    QCOMPARE(dlg.Model().Rows()[2], (std::vector<std::string>{"2", "7", "9", "nine"}));
    // None of the accepted cell edits above has reached the tag.
    QCOMPARE(w.tag.Entries(), (Entries{{5, 4}, {10, 1}}));
  }

  void messageTextsGoIntoTheTable() {
    EditWorld w;
    CMessageEditDlg dlg(w.tag, w.table, w.codePage, w.prompt);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTableWidget* messages = dlg.MessageTable();
    // Stays false until a message text is actually changed.
    QVERIFY(!dlg.MessagesChanged());
    QVERIFY(TypeInto(messages, 1, 1, "FOUR"));
    QVERIFY(dlg.MessagesChanged());
    // The table is changed at once, and value row 0 (5 -> ID 4) shows the new text too.
    QCOMPARE(w.table.Find(4)->text, std::string("FOUR"));
    QCOMPARE(CellText(dlg.ValueTable(), 0, 3), QString("FOUR"));

    // An empty text is refused with kTextNotInput and the cell shows "FOUR" again.
    messages->item(1, 1)->setText("");
    QCOMPARE(w.prompt.Texts(), std::vector<std::string>{text::kTextNotInput});
    QCOMPARE(CellText(messages, 1, 1), QString("FOUR"));
    // A 25-character text is refused with kTextTooLong; the table keeps "FOUR".
    messages->item(1, 1)->setText(QString(25, 'x'));
    QCOMPARE(w.prompt.Texts().back(), std::string(text::kTextTooLong));
    QCOMPARE(CellText(messages, 1, 1), QString("FOUR"));
    QCOMPARE(w.table.Find(4)->text, std::string("FOUR"));

    dlg.CancelButton()->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(w.table.Find(4)->text, std::string("FOUR"));  // Cancel keeps the table's texts
  }

  void addSortAndOkWriteTheTag() {
    EditWorld w;
    CMessageEditDlg dlg(w.tag, w.table, w.codePage, w.prompt);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTableWidget* values = dlg.ValueTable();
    QTableWidget* messages = dlg.MessageTable();

    // Message row 2 is ID 9 and value row 4 is empty; Add copies that ID and text into the current
    // value row.
    messages->setCurrentCell(2, 1);
    values->setCurrentCell(4, 1);
    dlg.AddButton()->click();
    QCOMPARE(CellText(values, 4, 2), QString("9"));
    QCOMPARE(CellText(values, 4, 3), QString("nine"));
    // After Add the value selection moves down one row, while the message selection stays where it
    // was.
    QCOMPARE(values->currentRow(), 5);
    QCOMPARE(messages->currentRow(), 2);  // the last message stays selected
    // Gives the new row value 2, so Sort has something to move to the top.
    QVERIFY(TypeInto(values, 4, 1, "2"));

    // Sort orders the filled rows by value (2, 5, 10) and leaves the empty rows after them;
    // afterwards the No. column starts at 1, so row 49 reads "50".
    dlg.SortButton()->click();
    QCOMPARE(CellText(values, 0, 0), QString("1"));
    QCOMPARE(CellText(values, 0, 1), QString("2"));
    QCOMPARE(CellText(values, 0, 3), QString("nine"));
    QCOMPARE(CellText(values, 1, 1), QString("5"));
    QCOMPARE(CellText(values, 2, 1), QString("10"));
    QCOMPARE(CellText(values, 3, 1), QString(""));
    QCOMPARE(CellText(values, 49, 0), QString("50"));
    QCOMPARE(w.tag.Entries(), (Entries{{5, 4}, {10, 1}}));  // nothing written before OK

    // OK writes the entries in value order, closes the dialog and shows no box.
    dlg.OkButton()->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(w.tag.Entries(), (Entries{{2, 9}, {5, 4}, {10, 1}}));
    QVERIFY(w.prompt.boxes.empty());
  }

  void refusedOkStaysOpenAndCancelKeepsTheTag() {
    EditWorld w;
    CMessageEditDlg dlg(w.tag, w.table, w.codePage, w.prompt);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Row 3 gets a value but no ID, which OK refuses.
    QVERIFY(TypeInto(dlg.ValueTable(), 3, 1, "44"));
    dlg.OkButton()->click();
    QCOMPARE(w.prompt.Texts(), std::vector<std::string>{text::kInvalidMessage});
    QVERIFY(dlg.isVisible());
    QCOMPARE(w.tag.Entries(), (Entries{{5, 4}, {10, 1}}));

    // A change made after the refused OK is thrown away by Cancel.
    QVERIFY(TypeInto(dlg.ValueTable(), 0, 1, "6"));
    dlg.CancelButton()->click();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(w.tag.Entries(), (Entries{{5, 4}, {10, 1}}));
  }

  void messageButtonTakesInManagementChanges() {
    EditWorld w;
    CMessageEditDlg dlg(w.tag, w.table, w.codePage, w.prompt);
    int runs = 0;
    bool management = false;
    // The runner replaces exec() of the message management dialog, so it is driven here without
    // blocking.
    dlg.SetDialogRunner([&](QDialog& d) {
      ++runs;
      auto* manage = qobject_cast<CMessageDlg*>(&d);
      management = manage != nullptr;
      if (!manage) return int(QDialog::Rejected);
      // Deletes message 4 and adds message 20 "twenty" through the management dialog's own
      // handlers.
      manage->SelectRow(4);
      manage->OnDelete();
      manage->SetIdField(20);
      manage->SetTextField("twenty");
      manage->OnAdd();
      return int(QDialog::Accepted);
    });
    QVERIFY(!dlg.MessagesChanged());
    dlg.MessageButton()->click();
    QCOMPARE(runs, 1);
    QVERIFY(dlg.MessagesChanged());
    QVERIFY(management);
    QTableWidget* messages = dlg.MessageTable();
    // After the management dialog the grid is rebuilt from the table: IDs 1, 9 and 20.
    QCOMPARE(messages->rowCount(), 3);
    QCOMPARE(CellText(messages, 0, 0), QString("    1"));
    QCOMPARE(CellText(messages, 1, 0), QString("    9"));
    QCOMPARE(CellText(messages, 2, 0), QString("   20"));
    QCOMPARE(CellText(messages, 2, 1), QString("twenty"));
    QTableWidget* values = dlg.ValueTable();
    // The row of value 5 keeps its value, but its ID and text are blanked because message 4 no
    // longer exists; the row pointing at message 1 is untouched.
    QCOMPARE(CellText(values, 0, 1), QString("5"));
    QCOMPARE(CellText(values, 0, 2), QString(""));
    QCOMPARE(CellText(values, 0, 3), QString(""));
    QCOMPARE(CellText(values, 1, 3), QString("one"));

    // Message 4 is gone, so the row of 5 must be given another ID first.
    dlg.OkButton()->click();
    // OK is refused while row 0 has a value without an ID.
    QCOMPARE(w.prompt.Texts(), std::vector<std::string>{text::kInvalidMessage});
    // Entering an existing ID fills in its text at once, and OK is then accepted.
    values->item(0, 2)->setText("20");
    QCOMPARE(CellText(values, 0, 3), QString("twenty"));
    dlg.OkButton()->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(w.tag.Entries(), (Entries{{5, 20}, {10, 1}}));
  }
};

// Creates the application object and runs every private slot of the class in order.
QTEST_MAIN(TestMessageEdit)
#include "tst_message_edit.moc"
