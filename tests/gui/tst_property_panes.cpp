// The property panes in the editor: placing a tag shows its kind's pane; one
// field of each type (a typed text, a check box, a list, the address block
// through "Input Address") reaches the tag and the canvas shows it; a drag on
// the canvas shows in the pane; a double click puts the focus into the pane;
// reselecting the same tag keeps its pane; the message pane opens Message
// Edit.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

#include "FrameTestWorld.h"
#include "canvas/CanvasWidget.h"
#include "dialogs/CAddressDlg.h"
#include "dialogs/CMessageEditDlg.h"
#include "dialogs/TagPaneModel.h"
#include "panes/CAddressBlockWidget.h"
#include "panes/CFormPane.h"
#include "panes/CScreenPropDlg.h"
#include "resources/CMessageTable.h"
#include "tags/CMessageTag.h"
#include "tags/CTagAddress.h"

using namespace orx;
using namespace orx::test;

namespace {

int ToolCommandFor(int kind) {
  for (int id = 32768; id < 33024; ++id)
    if (CSCREEN::ToolForCommand(id) == kind) return id;
  return -1;
}

// The canvas as the user sees it.
QImage Picture(CanvasWidget* canvas) { return canvas->grab().toImage(); }

// What a fresh page on the tag shows for a field: the tag's own value.
std::string TagValue(COrbisDoc& doc, CTag& tag, const std::string& key) {
  SilentPrompt silent;
  const std::optional<FormField> f = MakeTagPane(tag, PaneContext::Of(doc), silent)->Field(key);
  return f ? f->value : std::string();
}

}  // namespace

class TestPropertyPanes : public QObject {
  Q_OBJECT

  std::unique_ptr<FrameWorld> w;

  CanvasWidget* canvas() const { return w->View().Canvas(); }
  CScreenData* shown() const { return w->View().ShownScreen(); }

  // Places a tag of the kind at the canvas point with its tool (the shapes
  // are dragged out), then picks the Selection tool again.
  CTag* Place(int kind, QPoint at) {
    if (!canvas()->ExecuteCommand(ToolCommandFor(kind))) return nullptr;
    if (kind == kTagRect || kind == kTagLine || kind == kTagCircle) {
      const QPoint to = at + QPoint(30, 30);
      QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, at);
      QMouseEvent move(QEvent::MouseMove, to, canvas()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(canvas(), &move);
      QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, to);
    } else {
      QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, at);
    }
    canvas()->ExecuteCommand(kCmdSelectionTool);
    const auto& sel = shown()->Selection();
    return sel.size() == 1 ? sel.front() : nullptr;
  }

 private slots:
  void init() {
    w = std::make_unique<FrameWorld>();
    QVERIFY(w->started);
    QVERIFY(w->OpenSample());
    w->frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(w->frame.get()));
    shown()->RemoveAll();
    canvas()->RefreshAll();
  }
  void cleanup() { w.reset(); }

  void eachFieldTypeReachesTheTag_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("address");  // typed into Input Address, or empty
    const char* names[] = {"digit", "message", "text",  "lamp", "button", "pie",    "image", "bar",
                           "trend", "rotate",  "move",  "rect", "line",   "circle", "clock"};
    for (int kind = 0; kind <= 14; ++kind) {
      QString address;
      if (kind == kTagLamp || kind == kTagButton) address = QStringLiteral("12F");
      else if (kind != kTagText && kind != kTagImage && kind != kTagRect && kind != kTagLine &&
               kind != kTagCircle && kind != kTagClock)
        address = QStringLiteral("12");
      QTest::newRow(names[kind]) << kind << address;
    }
  }

  void eachFieldTypeReachesTheTag() {
    QFETCH(int, kind);
    QFETCH(QString, address);
    CTag* tag = Place(kind, QPoint(20, 20));
    QVERIFY(tag);
    CFormPane* pane = w->View().TagPane();
    QVERIFY(pane);
    QCOMPARE(pane->Tag(), tag);
    QCOMPARE(w->View().PropertyPaneKind(), kind);
    // The pane fills the area at the pane rectangle (scrolled there when
    // it needs more room than the window leaves).
    QVERIFY(w->View().PaneArea()->geometry() == w->View().PaneRect());
    QCOMPARE(w->View().PaneArea()->widget(), static_cast<QWidget*>(pane));
    w->doc->SetModified(false);

    // A typed text: the place, taken when Enter is pressed.
    const std::string xKey = kind == kTagLine ? "x1" : "x";
    auto* x = qobject_cast<QLineEdit*>(pane->FieldWidget(xKey));
    QVERIFY(x);
    const QImage before = Picture(canvas());
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("40"));
    QTest::keyClick(x, Qt::Key_Return);
    QCOMPARE(TagValue(*w->doc, *tag, xKey), std::string("40"));
    QVERIFY(w->doc->IsModified());
    QVERIFY2(Picture(canvas()) != before, "the canvas shows the tag at its new place");

    // A refused text comes back as it was.
    x->setText(QStringLiteral("500"));
    QTest::keyClick(x, Qt::Key_Return);
    QCOMPARE(x->text(), QStringLiteral("40"));
    QCOMPARE(TagValue(*w->doc, *tag, xKey), std::string("40"));

    // Every check box and list of the page: each change reaches the tag.
    for (const FormField& f : pane->Model().Fields()) {
      if (!f.enabled || !f.visible) continue;
      QWidget* widget = pane->FieldWidget(f.key);
      if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        // Ticked and unticked again: both ways reach the tag, and the box
        // and the tag always agree.
        for (int round = 0; round < 2; ++round) {
          const std::string old = pane->Model().Field(f.key)->value;
          check->click();
          const std::string now = pane->Model().Field(f.key)->value;
          QCOMPARE(QString::fromStdString(TagValue(*w->doc, *tag, f.key)), QString::fromStdString(now));
          QCOMPARE(check->isChecked(), now == f.choices[1].value);
          QVERIFY2(now != old, f.key.c_str());
        }
      } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        int other = -1;
        for (size_t i = 0; i < f.choices.size(); ++i)
          if (f.choices[i].value != f.value && f.choices[i].enabled) other = static_cast<int>(i);
        if (other < 0) continue;
        box->setCurrentIndex(other);
        emit box->activated(other);
        QCOMPARE(QString::fromStdString(TagValue(*w->doc, *tag, f.key)),
                 QString::fromStdString(f.choices[static_cast<size_t>(other)].value));
        QCOMPARE(box->currentIndex(), other);
      }
    }

    // The address block, through "Input Address".
    CAddressBlockWidget* block = pane->AddressWidget(kind == kTagMove ? "x_address" : "address");
    QCOMPARE(block != nullptr, !address.isEmpty());
    if (!block) return;
    pane->SetDialogRunner([&](QDialog& d) {
      auto* dialog = qobject_cast<CAddressDlg*>(&d);
      if (!dialog) return int(QDialog::Rejected);
      dialog->InputField()->setText(address);
      dialog->accept();
      return dialog->result();
    });
    QTest::mouseClick(block->AddressButton(), Qt::LeftButton);
    QCOMPARE(QString::fromStdString(TagValue(*w->doc, *tag, block->Part().Prefix() + ".text")), address);
    QCOMPARE(block->AddressDisplay()->text(), address);
  }

  void dragOnTheCanvasShowsInThePane() {
    CTag* tag = Place(kTagRect, QPoint(20, 20));
    QVERIFY(tag);
    CFormPane* pane = w->View().TagPane();
    QVERIFY(pane);
    auto* x = qobject_cast<QLineEdit*>(pane->FieldWidget("x"));
    QVERIFY(x);
    const QPoint inside(tag->EditorRect().left + 6, tag->EditorRect().top + 6);
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, inside);
    QMouseEvent move(QEvent::MouseMove, inside + QPoint(40, 0), canvas()->mapToGlobal(inside + QPoint(40, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, inside + QPoint(40, 0));
    QVERIFY(tag->X() > 10);
    QCOMPARE(x->text(), QString::number(tag->X()));
    QCOMPARE(w->View().TagPane(), pane);

    // A nudge with the arrow keys too.
    canvas()->setFocus();
    const int before = tag->X();
    QTest::keyClick(canvas(), Qt::Key_Right);
    QVERIFY(tag->X() != before);
    QCOMPARE(x->text(), QString::number(tag->X()));
  }

  void reselectingTheSameTagKeepsItsPane() {
    CTag* tag = Place(kTagDigit, QPoint(20, 20));
    QVERIFY(tag);
    CFormPane* pane = w->View().TagPane();
    QVERIFY(pane);
    const QPoint inside(tag->EditorRect().left + 4, tag->EditorRect().top + 4);
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, inside);
    QCOMPARE(w->View().TagPane(), pane);
    // A click on empty canvas shows the screen's pane, and again keeps it.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(370, 120));
    CScreenPropDlg* screenPane = w->View().ScreenPane();
    QVERIFY(screenPane);
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(360, 110));
    QCOMPARE(w->View().ScreenPane(), screenPane);
  }

  void doubleClickPutsTheFocusIntoThePane() {
    CTag* tag = Place(kTagText, QPoint(20, 20));
    QVERIFY(tag);
    canvas()->ExecuteCommand(kCmdSelectionTool);
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(370, 120));
    QVERIFY(shown()->Selection().empty());
    const QPoint inside(tag->EditorRect().left + 4, tag->EditorRect().top + 4);
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, inside);
    // The second click of a double click: the double-click event, then the
    // button comes up.
    QTest::mouseDClick(canvas(), Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, inside);
    CFormPane* pane = w->View().TagPane();
    QVERIFY(pane);
    QCOMPARE(pane->Tag(), tag);
    QVERIFY(QApplication::focusWidget() != nullptr);
    QVERIFY(pane->isAncestorOf(QApplication::focusWidget()));
  }

  void messagePaneOpensMessageEdit() {
    CTag* tag = Place(kTagMessage, QPoint(20, 20));
    QVERIFY(tag);
    CFormPane* pane = w->View().TagPane();
    QVERIFY(pane);
    auto* button = qobject_cast<QPushButton*>(pane->FieldWidget("message_edit"));
    QVERIFY(button);
    const auto& messages = w->app.Messages().Entries();
    QVERIFY(!messages.empty());
    const uint16_t id = messages.front().id;
    bool opened = false;
    w->dialogs = [&](QDialog& d) {
      auto* dialog = qobject_cast<CMessageEditDlg*>(&d);
      if (!dialog) return int(QDialog::Rejected);
      opened = true;
      dialog->Model().Set("value.1", "3");
      dialog->Model().Set("id.1", std::to_string(id));
      return dialog->Model().Ok().Applied() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    w->doc->SetModified(false);
    button->click();
    QVERIFY(opened);
    auto* message = static_cast<CMessageTag*>(tag);
    QCOMPARE(message->Entries().size(), size_t(1));
    QCOMPARE(message->Entries()[0].value, uint16_t(3));
    QCOMPARE(message->Entries()[0].message, id);
    QVERIFY(w->doc->IsModified());
  }
};

QTEST_MAIN(TestPropertyPanes)
#include "tst_property_panes.moc"
