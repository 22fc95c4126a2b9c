// The Message Management and Image Management dialogs. Invariants: every
// change goes straight into the application's table or catalogue and the list
// shows exactly what they hold; every refusal shows its own text and changes
// nothing; a refused update never loses the entry that was there; user image
// IDs stay below the reserved range so they survive saving.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>

#include "GuiTestSupport.h"
#include "app/AppContext.h"
#include "base/BmpReader.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "dialogs/CImageDlg.h"
#include "dialogs/CMessageDlg.h"
#include "project/CImageCatalogue.h"
#include "resources/CMessageTable.h"

using namespace orx;
using namespace orx::test;

namespace {

// Bundles one isolated application per test: the installation, host and app context, plus a prompt
// that records every box and question. Members are built in declaration order, so install exists
// before Startup reads install.Dir(). The destructor's Shutdown runs before the members themselves
// are destroyed.
struct World {
  TestInstallation install;
  AppHost host;
  AppContext app;
  RecordingPrompt prompt;
  bool started = false;
  World() {
    // Test mode points QStandardPaths at test locations. It is set before Startup so that any path
    // Startup looks up is already a test one.
    QStandardPaths::setTestModeEnabled(true);
    // && short-circuits, so Startup is never called when the installation failed, and started
    // stays false.
    started = install.ok() && app.Startup(host, install.Dir());
  }
  ~World() { app.Shutdown(host); }
};

// Wraps one text in the vector shape that prompt.Texts() returns, so a comparison also asserts
// that exactly one box was shown.
std::vector<std::string> One(const std::string& text) { return {text}; }

// A picture with a diagonal so a wrong orientation shows.
MonoBitmap Picture(int w, int h) {
  MonoBitmap b(w, h, true);
  // Clears one pixel per step for min(w, h) steps. For 8 x 9 that is (0,0) through (7,7), leaving
  // the last row untouched.
  for (int i = 0; i < std::min(w, h); ++i) b.Set(i, i, false);
  return b;
}

// Writes the picture as a one-bit BMP into the temporary folder. The ofstream is a temporary,
// closed at the end of the statement, so the file is complete before the path is returned.
QString WriteBmp(const QTemporaryDir& dir, const QString& name, const MonoBitmap& picture) {
  const QString path = dir.filePath(name);
  const std::vector<uint8_t> bytes = EncodeBmp1(picture);
  std::ofstream(path.toStdString(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Writes arbitrary text under any name. It is used to give a non-picture a .bmp name.
QString WriteText(const QTemporaryDir& dir, const QString& name, const std::string& text) {
  const QString path = dir.filePath(name);
  std::ofstream(path.toStdString(), std::ios::binary) << text;
  return path;
}

// Fills in 192 and 64, the largest accepted width and height. The refusal rows use 193x64 and
// 192x65, one over each.
std::string Big(int id) { return Format(GetString(id), 192, 64); }

}  // namespace

// Each slot builds its own World, so no table or catalogue content carries from one test to the
// next.
class TestResourceDialogs : public QObject {
  Q_OBJECT

 private slots:
  // ---------------------------------------------------------------- messages

  void messageOpensSortedWithNextId() {
    World w;
    QVERIFY(w.started);
    CMessageTable& t = w.app.Messages();
    t.Add(5, "five");
    t.Add(1, "one");
    t.Add(3, "three");
    // Entries were added as 5, 1, 3. The dialog lists them ascending and proposes 6, one above the
    // highest ID.
    CMessageDlg dlg(t, w.app.Panel(), w.prompt);
    QCOMPARE(dlg.RowIds(), (std::vector<uint16_t>{1, 3, 5}));
    QCOMPARE(dlg.IdField(), 6);
    // Each toggle flips the order, so two toggles restore ascending.
    dlg.OnToggleSort();
    QCOMPARE(dlg.RowIds(), (std::vector<uint16_t>{5, 3, 1}));
    dlg.OnToggleSort();
    QCOMPARE(dlg.RowIds(), (std::vector<uint16_t>{1, 3, 5}));
    // SelectRow takes an ID, not a row index; with rows 1, 3, 5 there is no index 3. Selecting
    // fills both fields from that entry.
    QVERIFY(dlg.SelectRow(3));
    QCOMPARE(dlg.IdField(), 3);
    QCOMPARE(dlg.TextField(), QString("three"));
  }

  void messageMouseAndButtons() {
    World w;
    QVERIFY(w.started);
    w.app.Messages().Add(2, "two");
    w.app.Messages().Add(8, "eight");
    CMessageDlg dlg(w.app.Messages(), w.app.Panel(), w.prompt);
    // The dialog must be shown and exposed before header and item geometry are real enough for
    // mouse clicks.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* list = dlg.findChild<QTreeWidget*>();
    QVERIFY(list);
    QHeaderView* header = list->header();
    // A click five pixels into the first header section toggles the sort, giving 8 then 2.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 5, 5));
    QCOMPARE(dlg.RowIds(), (std::vector<uint16_t>{8, 2}));
    // After the toggle, the second row holds ID 2, and clicking it selects that entry.
    const QRect second = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(dlg.IdField(), 2);
    QCOMPARE(dlg.TextField(), QString("two"));
    QPushButton* del = nullptr;
    // Matches the exact caption including its mnemonic. If no button matches, del stays null and
    // the QVERIFY below fails.
    for (auto* b : dlg.findChildren<QPushButton*>())
      if (b->text() == "Delete(&D)") del = b;
    QVERIFY(del);
    // The click deletes the entry the mouse selected, ID 2, straight from the table.
    del->click();
    QVERIFY(!w.app.Messages().Contains(2));
  }

  void messageAddMainPath() {
    World w;
    QVERIFY(w.started);
    CMessageTable& t = w.app.Messages();
    CMessageDlg dlg(t, w.app.Panel(), w.prompt);
    // An empty table proposes ID 0.
    QCOMPARE(dlg.IdField(), 0);
    // A character the panel's code page cannot hold is refused, not stored
    // as a substitute.
    dlg.SetTextField(QString::fromUtf8("Pump \u0915"));
    dlg.OnAdd();
    QCOMPARE(w.prompt.Texts(), std::vector<std::string>{text::kTextNotInCodePage});
    QVERIFY(!t.Contains(0));
    // Clears the recorded boxes so the next check sees only what the following add shows.
    w.prompt.Clear();
    dlg.SetTextField("Pump on");
    dlg.OnAdd();
    QVERIFY(w.prompt.boxes.empty());
    QCOMPARE(t.Find(0)->text, std::string("Pump on"));
    // A successful add advances the ID field to one above the highest and empties the text field.
    QCOMPARE(dlg.IdField(), 1);
    QCOMPARE(dlg.TextField(), QString());
    dlg.SetIdField(7);
    dlg.SetTextField("Valve");
    dlg.OnAdd();
    dlg.SetIdField(4);
    dlg.SetTextField("Fan");
    dlg.OnAdd();
    // Adding 7 and then 4 still lists 0, 4, 7. The proposed ID is 8, one above the highest, not
    // the first free gap.
    QCOMPARE(dlg.RowIds(), (std::vector<uint16_t>{0, 4, 7}));
    QCOMPARE(dlg.IdField(), 8);
    QVERIFY(dlg.Changed());
    // The text field takes at most 24 characters.
    dlg.SetTextField(QString(30, QChar('x')));
    QCOMPARE(dlg.TextField().size(), CMessageDlg::kMaxTextLength);
  }

  void messageTextsAreKeptInThePanelCodePage() {
    World w;
    QVERIFY(w.started);
    CMessageDlg dlg(w.app.Messages(), w.app.Panel(), w.prompt);
    const QString korean = QString::fromUtf8("\xED\x95\x9C\xEA\xB8\x80");  // two Hangul syllables
    dlg.SetTextField(korean);
    dlg.OnAdd();
    const MessageEntry* e = w.app.Messages().Find(0);
    QVERIFY(e);
    // The table stores the panel code page's bytes from Panel().FromUtf8, not the UTF-8 that the
    // field holds.
    QCOMPARE(e->text, w.app.Panel().FromUtf8(korean.toStdString()));
    QCOMPARE(e->text.size(), size_t{4});  // what the string area counts
    // The row converts the stored bytes back, so the list shows the same text that was typed.
    QCOMPARE(dlg.RowText(0), korean);
  }

  void messageAddRefusals() {
    World w;
    QVERIFY(w.started);
    CMessageTable& t = w.app.Messages();
    t.Add(2, "two");
    CMessageDlg dlg(t, w.app.Panel(), w.prompt);
    dlg.SetIdField(9);
    // Also sets the ID to 9, so the check below proves the refusal stored nothing under that ID.
    dlg.OnAdd();  // no text
    QCOMPARE(w.prompt.Texts(), One(text::kTextNotInput));
    QVERIFY(!t.Contains(9));
    w.prompt.Clear();
    dlg.SetIdField(2);
    dlg.SetTextField("again");
    // ID 2 is taken, so the add is refused. The old text stays, the list is unchanged and
    // Changed() stays false.
    dlg.OnAdd();
    QCOMPARE(w.prompt.Texts(), One(text::kSameTextId));
    QCOMPARE(t.Find(2)->text, std::string("two"));
    QCOMPARE(dlg.RowIds(), (std::vector<uint16_t>{2}));
    QVERIFY(!dlg.Changed());
  }

  void messageFullTableAtTheBoundary() {
    World w;
    QVERIFY(w.started);
    CMessageTable& t = w.app.Messages();
    // 1023 entries of 24 characters bring the count to 32746.
    for (uint16_t id = 0; id < 1023; ++id) QCOMPARE(t.Add(id, std::string(24, 'a')), int(CMessageTable::kAdded));
    QCOMPARE(t.ByteCount(), 32746u);
    CMessageDlg dlg(t, w.app.Panel(), w.prompt);
    // 32746 + 14 + 8 = 32768, which is accepted exactly at the limit.
    dlg.SetTextField(QString(14, QChar('b')));  // exactly 32768
    dlg.OnAdd();
    QVERIFY(w.prompt.boxes.empty());
    QCOMPARE(t.ByteCount(), 32768u);
    // "c" would need 1 + 8 = 9 more bytes, reaching 32777, so it is refused and the count stays
    // 1024.
    dlg.SetTextField("c");
    dlg.OnAdd();
    QCOMPARE(w.prompt.Texts(), One(GetString(msg::kMemoryFull)));
    QCOMPARE(t.Count(), size_t{1024});

    // An update that would grow past the area is refused and the entry stays.
    w.prompt.Clear();
    // 1023 is the ID the dialog proposed for the 14-b entry, one above the highest of 0..1022.
    QVERIFY(dlg.SelectRow(1023));
    dlg.SetIdField(5000);
    dlg.SetTextField(QString(15, QChar('d')));
    // Moving to 5000 with 15 characters needs one byte more than the 14 it frees, 32769. It is
    // refused: 1023 keeps its text and 5000 is not created.
    dlg.OnUpdate();
    QCOMPARE(w.prompt.Texts(), One(GetString(msg::kMemoryFull)));
    QCOMPARE(t.Find(1023)->text, std::string(14, 'b'));
    QVERIFY(!t.Contains(5000));
    w.prompt.Clear();
    // The text field still holds 15 d's, so an in-place update is refused for the same one byte.
    dlg.SetIdField(1023);
    dlg.OnUpdate();
    QCOMPARE(w.prompt.Texts(), One(GetString(msg::kMemoryFull)));
    QCOMPARE(t.Find(1023)->text, std::string(14, 'b'));
  }

  void messageUpdate() {
    World w;
    QVERIFY(w.started);
    CMessageTable& t = w.app.Messages();
    t.Add(1, "one");
    t.Add(2, "two");
    CMessageDlg dlg(t, w.app.Panel(), w.prompt);

    dlg.SetTextField("x");
    dlg.OnUpdate();  // nothing selected
    QCOMPARE(w.prompt.Texts(), One(text::kNoSelectedText));
    w.prompt.Clear();

    QVERIFY(dlg.SelectRow(1));
    dlg.SetTextField("");
    // An empty text is refused even with a row selected.
    dlg.OnUpdate();
    QCOMPARE(w.prompt.Texts(), One(text::kTextNotInput));
    w.prompt.Clear();

    // Same ID: the text is replaced in place.
    dlg.SetTextField("uno");
    // The selected row's ID field is still 1, so this replaces the text without moving the entry.
    dlg.OnUpdate();
    QCOMPARE(t.Find(1)->text, std::string("uno"));
    QCOMPARE(dlg.RowText(1), QString("uno"));

    // To an ID another row uses: refused, both stay.
    dlg.SetIdField(2);
    dlg.SetTextField("clash");
    dlg.OnUpdate();
    QCOMPARE(w.prompt.Texts(), One(text::kSameTextId));
    QCOMPARE(t.Find(1)->text, std::string("uno"));
    QCOMPARE(t.Find(2)->text, std::string("two"));
    w.prompt.Clear();

    // To a free ID: the entry moves and the row follows.
    dlg.SetIdField(9);
    dlg.SetTextField("nine");
    dlg.OnUpdate();
    QVERIFY(w.prompt.boxes.empty());
    QVERIFY(!t.Contains(1));
    QCOMPARE(t.Find(9)->text, std::string("nine"));
    QCOMPARE(dlg.RowIds(), (std::vector<uint16_t>{2, 9}));
    // 10 + ("two" 3 + 8) + ("nine" 4 + 8) = 33. The old "uno" entry no longer counts.
    QCOMPARE(t.ByteCount(), 10u + (3 + 8) + (4 + 8));
  }

  void messageDelete() {
    World w;
    QVERIFY(w.started);
    CMessageTable& t = w.app.Messages();
    t.Add(1, "one");
    t.Add(2, "two");
    CMessageDlg dlg(t, w.app.Panel(), w.prompt);
    // With nothing selected, delete is refused and both entries remain.
    dlg.OnDelete();
    QCOMPARE(w.prompt.Texts(), One(text::kNoSelectedText));
    QCOMPARE(t.Count(), size_t{2});
    QVERIFY(dlg.SelectRow(1));
    dlg.OnDelete();
    QVERIFY(!t.Contains(1));
    QCOMPARE(dlg.RowIds(), (std::vector<uint16_t>{2}));
    // The Delete key in the list does the same.
    QVERIFY(dlg.SelectRow(2));
    auto* list = dlg.findChild<QTreeWidget*>();
    QVERIFY(list);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(t.Count(), size_t{0});
    QVERIFY(dlg.RowIds().empty());
  }

  // ------------------------------------------------------------------ images

  void imageOpensWithUserImagesAndNextId() {
    World w;
    QVERIFY(w.started);
    CImageCatalogue& c = w.app.Images();
    // Added as 7 then 3. The ID field still proposes 8, one above the highest.
    c.Add(kCategoryUser, 7, "", Picture(8, 8));
    c.Add(kCategoryUser, 3, "", Picture(8, 8));
    CImageDlg dlg(c, w.app.ProgramDirectory(), w.prompt);
    QCOMPARE(dlg.RowIds(), (std::vector<uint16_t>{7, 3}));  // list order, not ID order
    QCOMPARE(dlg.IdField(), 8);
    QVERIFY(dlg.SelectRow(3));
    QCOMPARE(dlg.IdField(), 3);
    // SizeText has the form "( w x h )" for the selected picture.
    QCOMPARE(dlg.SizeText(), QString("( 8 x 8 )"));
  }

  void imageAddAndPreview() {
    World w;
    QVERIFY(w.started);
    QTemporaryDir dir;
    CImageCatalogue& c = w.app.Images();
    // The catalogue already holds reserved pictures, so costs are measured from this starting
    // count.
    const uint32_t before = c.MemoryCount();
    CImageDlg dlg(c, w.app.ProgramDirectory(), w.prompt);
    QCOMPARE(dlg.IdField(), 0);

    const QString small = WriteBmp(dir, "small.bmp", Picture(8, 9));
    dlg.SetFileName(small);
    dlg.OnPreview();
    QVERIFY(w.prompt.boxes.empty());
    QCOMPARE(dlg.SizeText(), QString("( 8 x 9 )"));
    // The decoded preview equals the source picture, so the diagonal proves rows and columns kept
    // their places.
    QCOMPARE(dlg.PreviewPicture(), Picture(8, 9));
    QVERIFY(!c.Contains(kCategoryUser, 0));  // a preview adds nothing

    const QString full = WriteBmp(dir, "full.bmp", Picture(192, 64));
    dlg.SetFileName(full);
    dlg.OnAdd();
    QVERIFY(w.prompt.boxes.empty());
    const CatalogueImage* added = c.Find(kCategoryUser, 0);
    QVERIFY(added);
    // The stored name is the full path of the file that was added.
    QCOMPARE(added->name, full.toStdString());
    QCOMPARE(added->picture, Picture(192, 64));
    // A 192 x 64 picture adds 192 * 8 + 12 = 1548 to the count.
    QCOMPARE(c.MemoryCount(), before + 192 * 8 + 12);
    QCOMPARE(dlg.RowIds(), (std::vector<uint16_t>{0}));
    QCOMPARE(dlg.IdField(), 1);
    QVERIFY(dlg.Changed());
  }

  void imageRefusals_data() {
    QTest::addColumn<QString>("file");  // "" none, "/" a folder, "*name" a text file, else w x h
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file name") << "" << 0 << false << GetString(msg::kFileNameNotInput);
    QTest::newRow("not a bitmap") << "*junk" << 0 << false << GetString(msg::kNotBitmapFile);
    QTest::newRow("a folder") << "/" << 0 << false << GetString(msg::kNotBitmapFile);
    QTest::newRow("preview not a bitmap") << "*junk" << 0 << true << GetString(msg::kNotBitmapFile);
    QTest::newRow("too wide") << "193x64" << 0 << false << Big(msg::kCannotAddBigImage).c_str();
    QTest::newRow("too high") << "192x65" << 0 << false << Big(msg::kCannotAddBigImage).c_str();
    QTest::newRow("preview too wide") << "193x64" << 0 << true << Big(msg::kCannotPreviewBigImage).c_str();
    // 5 is the ID of the picture that imageRefusals adds first, so this row clashes.
    QTest::newRow("same id") << "8x8" << 5 << false << GetString(msg::kSameImageId);
    // 1000 is the first ID outside 0..999.
    QTest::newRow("reserved range") << "8x8" << 1000 << false
                                    << "The image ID must be between 0 and 999. Please check.";
  }
  void imageRefusals() {
    QFETCH(QString, file);
    QFETCH(int, id);
    QFETCH(bool, preview);
    QFETCH(QString, message);
    World w;
    QVERIFY(w.started);
    QTemporaryDir dir;
    CImageCatalogue& c = w.app.Images();
    // This picture both makes the same-ID clash and is checked afterwards to prove a refusal never
    // touches it.
    c.Add(kCategoryUser, 5, "", Picture(4, 4));
    const uint32_t before = c.MemoryCount();
    CImageDlg dlg(c, w.app.ProgramDirectory(), w.prompt);
    QString path;
    if (file == "/") {
      path = dir.path();
    } else if (file.startsWith('*')) {
      // The text begins with "BM", the BMP signature, so the refusal must rest on more than the
      // extension and the first two bytes.
      path = WriteText(dir, file.mid(1) + ".bmp", "BM this is no picture");
    } else if (!file.isEmpty()) {
      const QStringList wh = file.split('x');
      // "193x64" splits into a width of 193 and a height of 64.
      path = WriteBmp(dir, "p.bmp", Picture(wh[0].toInt(), wh[1].toInt()));
    }
    dlg.SetFileName(path);
    dlg.SetIdField(id);
    preview ? dlg.OnPreview() : dlg.OnAdd();
    // Every refusal shows exactly its own text and leaves the count, the list, picture 5, the
    // preview and Changed() as they were.
    QCOMPARE(w.prompt.Texts(), One(message.toStdString()));
    QCOMPARE(c.MemoryCount(), before);
    QCOMPARE(dlg.RowIds(), (std::vector<uint16_t>{5}));
    QCOMPARE(c.Find(kCategoryUser, 5)->picture, Picture(4, 4));
    QVERIFY(dlg.PreviewPicture().IsEmpty());
    QVERIFY(!dlg.Changed());
  }

  void imageMemoryFull() {
    World w;
    QVERIFY(w.started);
    QTemporaryDir dir;
    CImageCatalogue& c = w.app.Images();
    const uint32_t cost = 192 * 8 + 12;
    uint16_t id = 0;
    // The loop stops when one more 1548-byte picture would pass kImageAreaCapacity, so the
    // dialog's add below must overflow.
    while (c.MemoryCount() + cost <= kImageAreaCapacity)
      QCOMPARE(c.Add(kCategoryUser, id++, "", Picture(192, 64)), int(CImageCatalogue::kAdded));
    CImageDlg dlg(c, w.app.ProgramDirectory(), w.prompt);
    // id counts the pictures added from 0, so it is one above the highest ID.
    QCOMPARE(dlg.IdField(), int(id));
    dlg.SetFileName(WriteBmp(dir, "full.bmp", Picture(192, 64)));
    dlg.OnAdd();
    QCOMPARE(w.prompt.Texts(), One(GetString(msg::kMemoryFull)));
    QVERIFY(!c.Contains(kCategoryUser, id));
  }

  void imageDelete() {
    World w;
    QVERIFY(w.started);
    CImageCatalogue& c = w.app.Images();
    c.Add(kCategoryUser, 1, "", Picture(8, 8));
    c.Add(kCategoryUser, 2, "", Picture(16, 8));
    CImageDlg dlg(c, w.app.ProgramDirectory(), w.prompt);
    // Images refuse with kSelectImageToDelete rather than the message dialog's kNoSelectedText.
    dlg.OnDelete();
    QCOMPARE(w.prompt.Texts(), One(GetString(msg::kSelectImageToDelete)));
    QCOMPARE(dlg.RowIds().size(), size_t{2});
    QVERIFY(dlg.SelectRow(1));
    dlg.OnDelete();
    QVERIFY(!c.Contains(kCategoryUser, 1));
    // Deleting the selected picture also clears its size text and preview.
    QCOMPARE(dlg.SizeText(), QString());
    QVERIFY(dlg.PreviewPicture().IsEmpty());
    QVERIFY(dlg.SelectRow(2));
    QCOMPARE(dlg.SizeText(), QString("( 16 x 8 )"));
    auto* list = dlg.findChild<QListWidget*>();
    QVERIFY(list);
    // The Delete key in the image list deletes the selected picture, just as the button does.
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(!c.Contains(kCategoryUser, 2));
    QVERIFY(dlg.RowIds().empty());
    // The reserved pictures are never touched.
    QVERIFY(c.Contains(kCategoryLamp, 1000));
  }
};

QTEST_MAIN(TestResourceDialogs)
#include "tst_dialogs_resources.moc"
