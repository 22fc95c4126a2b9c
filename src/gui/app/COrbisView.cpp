/*
 * Runs the editor's central area: a sortable list of screens on the left, the panel front (COPU
 * and its canvas) to its right, and a scroll area holding the property pane of the shown screen or
 * of the one selected tag. Layout places these from the GUI settings, the zoom and the size of the
 * host widget, which is the parent tracked through ParentChange, and Layout runs again on each
 * resize of the host. Choosing an item in the list shows that screen, and showing a screen brings
 * up its pane. Canvas and pane edits all pass through Modified, which marks the document and emits
 * documentModified and commandStateChanged. The command methods answer the list's commands
 * according to whether the list or the canvas last had focus, and they pass everything else to the
 * canvas. A repeating timer set to the document's period drives auto-save.
 */
#include "app/COrbisView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollArea>
#include <QStyle>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <algorithm>

#include "app/AppContext.h"
#include "app/CommandIds.h"
#include "base/Strings.h"
#include "canvas/COPU.h"
#include "canvas/CanvasWidget.h"
#include "common/GuiPrompt.h"
#include "common/Thumbnail.h"
#include "dialogs/CFuncKeyDlg.h"
#include "dialogs/CMessageEditDlg.h"
#include "dialogs/CNewScreenDlg.h"
#include "dialogs/PaneContext.h"
#include "dialogs/TagPaneModel.h"
#include "dialogs/TextLikePaneModels.h"
#include "editor/Arrange.h"
#include "editor/ClipboardCommands.h"
#include "editor/ClipboardHost.h"
#include "panes/CFormPane.h"
#include "panes/CScreenPropDlg.h"
#include "project/CImageCatalogue.h"
#include "tags/CMessageTag.h"

namespace orx {

namespace {

// The front view starts this many pixels right of the picture's own left edge.
constexpr int kListWidth = 140;
// The room a pane is assumed to need, and also the cap Layout puts on a pane's size hint.
constexpr int kPaneHeight = 425;
// Below this the pane area is not worth scrolling in: the view scrolls.
constexpr int kMinPaneRoom = 120;
// The two columns, 40 + 95 = 135 pixels, fit inside the 140-pixel list.
constexpr int kNumberColumnWidth = 40;
constexpr int kNameColumnWidth = 95;

// Items sort by screen number, not by the text of the number.
class ScreenItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Compares the numbers kept under UserRole, so 9 sorts before 10; comparing the text would put
  // "10" first.
  bool operator<(const QTreeWidgetItem& other) const override {
    return data(0, Qt::UserRole).toInt() < other.data(0, Qt::UserRole).toInt();
  }
};

// The number is kept as an int under UserRole and is cut back to the 16-bit range that screens are
// numbered in.
uint16_t NumberOf(const QTreeWidgetItem* item) { return static_cast<uint16_t>(item->data(0, Qt::UserRole).toInt()); }

}  // namespace

// The list, the pane area and the front start hidden. Layout shows the pane area only while there
// is a pane, and it shows the list and the front once the document reports itself initialised.
COrbisView::COrbisView(COrbisDoc& doc, GuiPrompt& prompt, ClipboardHost& clipboard, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_app(doc.App()), m_prompt(prompt), m_clipboard(clipboard) {
  m_list = new QTreeWidget(this);
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  m_list->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Screen name")});
  m_list->header()->setSectionsClickable(true);
  m_list->header()->setStretchLastSection(false);
  m_list->setColumnWidth(0, kNumberColumnWidth);
  m_list->setColumnWidth(1, kNameColumnWidth);
  // Lets eventFilter turn the Delete key in the list into Delete Screen.
  m_list->installEventFilter(this);
  m_list->hide();

  m_paneArea = new QScrollArea(this);
  m_paneArea->setObjectName(QStringLiteral("PaneArea"));
  m_paneArea->setFrameShape(QFrame::NoFrame);
  m_paneArea->setWidgetResizable(true);
  m_paneArea->hide();

  // The canvas comes from the COPU and may be null, so every use of m_canvas below is guarded.
  m_opu = new COPU(m_app, m_prompt, m_clipboard, this);
  m_canvas = m_opu->Canvas();
  m_opu->hide();
  if (m_canvas) {
    m_canvas->SetDocument(&m_doc);
    connect(m_canvas, &CanvasWidget::propertyPaneRequested, this, &COrbisView::ShowPropertyPane);
    connect(m_canvas, &CanvasWidget::propertyPaneClosed, this, &COrbisView::ClosePropertyPane);
    connect(m_canvas, &CanvasWidget::popupRequested, this, &COrbisView::popupRequested);
    connect(m_canvas, &CanvasWidget::screenModified, this, &COrbisView::Modified);
    connect(m_canvas, &CanvasWidget::commandStateChanged, this, &COrbisView::commandStateChanged);
    connect(m_canvas, &CanvasWidget::tagPositionChanged, this, &COrbisView::ShowTagPosition);
    connect(m_canvas, &CanvasWidget::paneFocusRequested, this, &COrbisView::FocusPane);
  }
  connect(m_opu, &COPU::popupRequested, this, &COrbisView::popupRequested);
  // The index sent with the signal is unused; AssignKey() reads the key index from the COPU
  // instead.
  connect(m_opu, &COPU::assignKeyRequested, this, [this](int) { AssignKey(); });

  // A click, a double click and a change of current item all show the item's screen;
  // OnListItemActivated ignores them while RefreshList is refilling the list.
  connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnListItemActivated(item); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { OnListItemActivated(item); });
  connect(m_list, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item, QTreeWidgetItem*) { OnListItemActivated(item); });
  connect(m_list, &QTreeWidget::itemSelectionChanged, this, &COrbisView::commandStateChanged);
  connect(m_list, &QTreeWidget::customContextMenuRequested, this, &COrbisView::OnListContextMenu);
  // Only a click on the number column changes the order; the name column does not sort.
  connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section == 0) ToggleSortOrder();
  });
  // Focus changes anywhere in the application are watched, because whether the list or the canvas
  // last had focus decides what Copy, Cut, Paste and Delete act on.
  connect(qApp, &QApplication::focusChanged, this, &COrbisView::OnFocusChanged);

  // The document knows this view until the destructor unregisters it.
  m_doc.SetView(this);
  // The timer repeats and stays stopped until RestartAutosave finds a nonzero period.
  m_autosave.setSingleShot(false);
  connect(&m_autosave, &QTimer::timeout, this, &COrbisView::OnAutosaveTick);
  RestartAutosave();
}

COrbisView::~COrbisView() {
  // The children go after this destructor, as plain widgets: the focus
  // leaving them, or a canvas notice, must not reach this view any more.
  disconnect(qApp, nullptr, this, nullptr);
  if (m_canvas) disconnect(m_canvas, nullptr, this, nullptr);
  // Detaching and closing the pane here keeps a field that loses focus later from editing the
  // document through this view.
  ClosePropertyPane();
  m_doc.SetView(nullptr);
  // The screens outlive the canvas; none may keep pointing at it.
  for (CScreenData* screen : m_doc.Screens()) screen->SetCanvas(nullptr);
}

// ---------------------------------------------------------------- layout

void COrbisView::Layout() {
  // The front's size comes from the settings' front picture rectangle, and the canvas's place
  // within the front comes from the screen rectangle.
  const GuiSettings& gui = m_app.Gui();
  DotRect front = gui.image;
  const DotRect& screen = gui.screen;
  // Without a front picture in GUI.INI the canvas still needs room.
  if (front.right <= front.left || front.bottom <= front.top) {
    // For example, a screen rectangle of 0,0,320,240 with no picture gives a front of 0,0,384,240:
    // at least 384 by 128 and never smaller than the screen.
    front = {0, 0, std::max(screen.right, 384), std::max(screen.bottom, 128)};
  }
  const QSize frontBase(front.right - front.left, front.bottom - front.top);
  // An empty screen rectangle is passed on as an empty QRect.
  const QRect canvasBase = screen.right > screen.left && screen.bottom > screen.top
                               ? QRect(screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top)
                               : QRect();
  m_opu->SetBase(frontBase, canvasBase);
  m_opu->SetZoom(m_zoom);
  // The front is scaled by the zoom; a 400×300 front at zoom 2 takes 800×600 pixels.
  const QSize shown = frontBase * m_zoom;

  // The front view keeps its place right of the list; the pane goes below
  // it, or beside it when only that way it fits the window. What does not
  // fit the window is reached by scrolling.
  const int frontLeft = front.left + kListWidth;
  const int frontRight = frontLeft + shown.width();
  const int frontBottom = front.top + shown.height();
  const QSize avail = AvailableSize();
  // The pane's preferred size, its minimum hint grown to its size hint, is bounded by the default
  // need: the front's width plus the list's width by kPaneHeight.
  QSize need(front.right + kListWidth, kPaneHeight);
  if (m_pane) need = m_pane->minimumSizeHint().expandedTo(m_pane->sizeHint()).boundedTo(need);
  const int roomBelow = avail.height() - frontBottom;
  const bool belowFits = roomBelow >= need.height();
  // Beside needs the width right of the front and the pane's whole height in the window.
  const bool besideFits = avail.width() - frontRight >= need.width() && avail.height() >= need.height();
  int listHeight = shown.height();
  // Beside is chosen only when below does not fit and beside does; when neither fits the pane
  // still goes below and the host scrolls.
  if (!belowFits && besideFits) {
    const int height = std::max(avail.height(), frontBottom);
    // Beside, the pane runs from the top down to the window or the front, whichever is lower, and
    // the list is stretched to that same bottom.
    m_paneRect = QRect(frontRight, 0, avail.width() - frontRight, height);
    listHeight = height - front.top;
  } else {
    // Below the front view: the room the window leaves, scrolled when the
    // pane needs more; with hardly any room, the pane's own height and the
    // window scrolls instead.
    const int width = std::max({frontRight, front.right + kListWidth, avail.width()});
    // For example, a window 700 high with the front ending at 600 leaves 100, which is under 120,
    // so the pane takes its need (at most 425) and the view grows past the window.
    m_paneRect = QRect(0, frontBottom, width, roomBelow >= kMinPaneRoom ? roomBelow : need.height());
  }
  m_opu->move(frontLeft, front.top);
  m_list->setGeometry(0, front.top, kListWidth, listHeight);
  // The view's size is the box around the pane, the front and the list. It is set as the minimum
  // too, so a scroll area holding the view scrolls to all of it.
  const QRect content = m_paneRect.united(m_opu->geometry()).united(m_list->geometry());
  const QSize size(content.right() + 1, content.bottom() + 1);
  setMinimumSize(size);
  resize(size);
  m_paneArea->setGeometry(m_paneRect);
  m_paneArea->setVisible(m_pane != nullptr);
  // Until the document is initialised only the pane area can show.
  const bool visible = m_doc.IsInitialised();
  m_list->setVisible(visible);
  m_opu->setVisible(visible);
}

// Without a host the available size is empty, so any pane goes below at its needed height.
QSize COrbisView::AvailableSize() const { return m_host ? m_host->size() : QSize(); }

void COrbisView::SetZoom(int zoom) {
  // The zoom always stays within 1..kMaxViewScale; a request for the current value changes nothing
  // and emits nothing.
  zoom = std::clamp(zoom, 1, CanvasWidget::kMaxViewScale);
  if (zoom == m_zoom) return;
  m_zoom = zoom;
  Layout();
  emit commandStateChanged();
}

int COrbisView::FitZoom() const {
  // Measured without the scroll bars, less room for one of each: the factor
  // must not depend on whether the bars show just now, or Zoom to Fit would
  // give another answer once its own result brought a bar in or out.
  QSize avail = AvailableSize();
  // This applies when the host's parent is a scroll area, that is, when the host is its viewport.
  if (auto* scroll = qobject_cast<QAbstractScrollArea*>(m_host ? m_host->parentWidget() : nullptr)) {
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    avail = scroll->contentsRect().size() - QSize(bar, bar);
  }
  const QSize base = m_opu->BaseSize();
  // With no room or no front to measure, the fit is 1.
  if (avail.isEmpty() || base.isEmpty()) return 1;
  const QPoint at = m_opu->pos();
  // Whole steps only: 1000 wide with the front at x 140 and a base 400 wide gives 860 / 400 = 2.
  const int byWidth = (avail.width() - at.x()) / base.width();
  const int byHeight = (avail.height() - at.y()) / base.height();
  return std::clamp(std::min(byWidth, byHeight), 1, CanvasWidget::kMaxViewScale);
}

bool COrbisView::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) {
    // The layout follows the area the view is shown in (the scroll area's
    // viewport once the main window takes the view).
    if (m_host) m_host->removeEventFilter(this);
    // On each reparent the filter moves from the old host to the new one, so only the current
    // host's resizes trigger Layout.
    m_host = parentWidget();
    if (m_host) m_host->installEventFilter(this);
  }
  return QWidget::event(event);
}

void COrbisView::InitialUpdate() {
  // The list is filled and its first screen shown before the document is marked initialised.
  Layout();
  RefreshList(kFirstScreen);
  m_doc.SetInitialised(true);
  emit commandStateChanged();
}

// ---------------------------------------------------------------- list

void COrbisView::RefreshList(int target) {
  m_filling = true;
  {
    // With signals blocked, clearing and refilling the list does not report item changes, and so
    // does not show screens mid-refill.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (CScreenData* screen : m_doc.Screens()) {
      auto* item = new ScreenItem(m_list);
      item->setText(0, QString::number(screen->Number()));
      item->setText(1, QString::fromStdString(m_app.Panel().ToUtf8(screen->Name())));
      item->setData(0, Qt::UserRole, screen->Number());
    }
  }
  CScreenData* shown = nullptr;
  if (target >= 0) {
    // Numbers above 0xFFFF cannot name a screen, so the canvas is cleared.
    shown = target <= 0xFFFF ? m_doc.FindScreen(static_cast<uint16_t>(target)) : nullptr;
    if (shown)
      ShowScreen(shown);
    else if (m_canvas)
      m_canvas->Screen().ClearScreen();
  } else if (target == kFirstScreen && m_list->topLevelItemCount() > 0) {
    shown = m_doc.ScreenAt(1);
    ShowScreen(shown);
  }
  // The shown screen's item becomes the only selected item and the current one, without signals,
  // so nothing is shown a second time.
  if (shown) {
    const QSignalBlocker block(m_list);
    QTreeWidgetItem* item = ItemOf(shown->Number());
    m_list->clearSelection();
    m_list->setCurrentItem(item);
    if (item) item->setSelected(true);
  }
  // The list is sorted last; sorting moves items but keeps their selection.
  SortList();
  m_filling = false;
  emit commandStateChanged();
}

void COrbisView::SortList() {
  const QSignalBlocker block(m_list);
  m_list->sortItems(0, m_sortOrder == kAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void COrbisView::ToggleSortOrder() {
  m_sortOrder = m_sortOrder == kAscending ? kDescending : kAscending;
  SortList();
}

// A linear scan; returns null for a number that is not listed.
QTreeWidgetItem* COrbisView::ItemOf(uint16_t number) const {
  for (int i = 0; i < m_list->topLevelItemCount(); ++i)
    if (NumberOf(m_list->topLevelItem(i)) == number) return m_list->topLevelItem(i);
  return nullptr;
}

// Numbers come in the list's shown order, which depends on the sort direction.
std::vector<uint16_t> COrbisView::MarkedScreens() const {
  std::vector<uint16_t> marked;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i)
    if (m_list->topLevelItem(i)->isSelected()) marked.push_back(NumberOf(m_list->topLevelItem(i)));
  return marked;
}

// DeleteScreen uses this order to find where the first deleted screen stood.
std::vector<uint16_t> COrbisView::ListedScreens() const {
  std::vector<uint16_t> listed;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) listed.push_back(NumberOf(m_list->topLevelItem(i)));
  return listed;
}

// Numbers that are not listed are skipped. Signals are blocked, so marking shows no screen.
void COrbisView::MarkScreens(const std::vector<uint16_t>& numbers) {
  const QSignalBlocker block(m_list);
  m_list->clearSelection();
  for (uint16_t number : numbers)
    if (QTreeWidgetItem* item = ItemOf(number)) item->setSelected(true);
  emit commandStateChanged();
}

void COrbisView::OnListItemActivated(QTreeWidgetItem* item) {
  if (m_filling || !item) return;
  // Showing the screen brings up its property pane.
  if (CScreenData* screen = m_doc.FindScreen(NumberOf(item))) ShowScreen(screen);
  FocusList();
}

void COrbisView::OnListContextMenu(const QPoint& pos) {
  // While the popup request is handled, a right click on empty space makes Delete Screen and the
  // list's Copy and Cut disabled; afterwards the flag is true again, so outside a popup those
  // commands depend only on the marks.
  m_popupOnItem = m_list->itemAt(pos) != nullptr;
  emit popupRequested(kScreenListPopupMenu, 0, m_list->viewport()->mapToGlobal(pos));
  m_popupOnItem = true;
}

bool COrbisView::eventFilter(QObject* watched, QEvent* event) {
  // Returning false lets the host handle its own resize as well.
  if (watched == m_host && event->type() == QEvent::Resize) {
    Layout();
    return false;
  }
  if (watched == m_list && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // Delete in the list asks before removing the marked screens, then the key is consumed.
    DeleteScreen();
    FocusList();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void COrbisView::OnFocusChanged(QWidget*, QWidget* now) {
  if (!now) return;
  // The canvas counts only when it has focus itself; any other widget in this window clears the
  // view's focus.
  if (now == m_list || m_list->isAncestorOf(now))
    m_focus = Focus::kList;
  else if (m_canvas && now == m_canvas)
    m_focus = Focus::kCanvas;
  else if (now->window() == window())
    m_focus = Focus::kNone;
  else
    return;  // a dialog or a menu of its own: the view keeps its focus
  emit commandStateChanged();
}

void COrbisView::FocusList() {
  m_focus = Focus::kList;
  m_list->setFocus();
  emit commandStateChanged();
}

void COrbisView::FocusCanvas() {
  m_focus = Focus::kCanvas;
  if (m_canvas) m_canvas->setFocus();
  emit commandStateChanged();
}

// ---------------------------------------------------------------- screens

CScreenData* COrbisView::ShownScreen() const { return m_canvas ? m_canvas->Screen().GetScreen() : nullptr; }

void COrbisView::ShowScreen(CScreenData* screen) {
  if (!m_canvas) return;
  // A gesture in progress belongs to the screen it started on.
  if (m_canvas->HasCapture()) m_canvas->Screen().CancelTool();
  m_canvas->Screen().SetScreen(screen);
  CScreenPropDlg* pane = ScreenPane();
  // The pane is rebuilt only when there is no screen pane or it belongs to another screen; a tag
  // pane gets replaced.
  if (screen && (!pane || &pane->Screen() != screen)) ShowPropertyPane(kScreenPropertyPane);
  emit commandStateChanged();
}

bool COrbisView::GoTo(int number, int tagIndex) {
  // A number outside 0..0xFFFF, or a missing screen or canvas, gives false and changes nothing.
  CScreenData* screen = number >= 0 && number <= 0xFFFF ? m_doc.FindScreen(static_cast<uint16_t>(number)) : nullptr;
  if (!screen || !m_canvas) return false;
  // The list is refreshed only when another screen is shown; this also selects the screen's item.
  if (ShownScreen() != screen) RefreshList(number);
  // An index outside the screen's tags shows the screen without selecting anything.
  if (tagIndex >= 0 && static_cast<size_t>(tagIndex) < screen->TagCount()) {
    // A locked tag cannot be selected; the screen is shown all the same.
    m_canvas->Screen().Select(screen->TagAt(static_cast<size_t>(tagIndex)), false);
    m_canvas->RefreshAll();
  }
  emit commandStateChanged();
  return true;
}

void COrbisView::ShowNoScreen() {
  if (m_canvas) {
    if (m_canvas->HasCapture()) m_canvas->Screen().CancelTool();
    m_canvas->Screen().ClearScreen();
  }
  ClosePropertyPane();
  // The screens behind the items are about to go.
  const QSignalBlocker block(m_list);
  // The list is emptied without signals, so no handler looks up a screen while it is being
  // removed.
  m_list->clear();
  emit commandStateChanged();
}

void COrbisView::RefreshScreen() {
  // With no screen shown, the list is refreshed and shows the first screen.
  if (ShownScreen())
    m_canvas->RefreshAll();
  else
    RefreshList(kFirstScreen);
}

int COrbisView::ShownScreenNumber() const {
  const CScreenData* shown = ShownScreen();
  // -1 means no screen is shown.
  return shown ? shown->Number() : -1;
}

void COrbisView::ShowRestoredScreen(int number) {
  // Falls back to the first screen when the number is negative or no longer names a screen.
  RefreshList(number >= 0 && m_doc.FindScreen(static_cast<uint16_t>(number)) ? number : kFirstScreen);
  if (m_canvas) m_canvas->RefreshAll();
  emit commandStateChanged();
}

CScreenPropDlg* COrbisView::ScreenPane() const { return qobject_cast<CScreenPropDlg*>(m_pane.data()); }

void COrbisView::ClosePropertyPane() {
  if (m_pane) {
    QWidget* pane = m_pane;
    // m_pane is cleared before the pane is detached and hidden, so a call that comes back in while
    // it is going sees no pane.
    m_pane = nullptr;
    // Leaving a field of the pane as it hides must not edit a screen or a tag
    // that may be on its way out.
    if (auto* screenPane = qobject_cast<CScreenPropDlg*>(pane)) screenPane->Detach();
    if (auto* tagPane = qobject_cast<CFormPane*>(pane)) tagPane->Detach();
    // The area would delete it at once; it goes once its events are done.
    if (m_paneArea->widget() == pane) {
      // Taking the pane out of the area and parenting it back to this view keeps the area from
      // deleting it; deleteLater frees it once its pending events are handled.
      m_paneArea->takeWidget();
      pane->setParent(this);
    }
    pane->hide();
    pane->deleteLater();
  }
  // The kind is reset even when there was no pane.
  m_paneKind = -1;
}

CTag* COrbisView::OnlySelectedTag() const {
  const CScreenData* screen = ShownScreen();
  // Null unless exactly one tag is selected on the shown screen.
  if (!screen || screen->Selection().size() != 1) return nullptr;
  return screen->Selection().front();
}

CFormPane* COrbisView::TagPane() const { return qobject_cast<CFormPane*>(m_pane.data()); }

void COrbisView::ShowPropertyPane(int kind) {
  // The pane of the object already shown stays as it is: a selection that
  // ends on the same tag or screen (a rubber band, a click on the selected
  // tag) must not build the pane again.
  if (kind == kScreenPropertyPane) {
    CScreenPropDlg* pane = ScreenPane();
    if (pane && &pane->Screen() == ShownScreen()) return;
  } else if (IsValidTagKind(kind)) {
    CFormPane* pane = TagPane();
    CTag* tag = OnlySelectedTag();
    if (pane && tag && pane->Tag() == tag) {
      pane->Refresh();
      return;
    }
  }
  // Every other request first closes the current pane, so a failed request below leaves no pane at
  // all.
  ClosePropertyPane();
  if (kind == kScreenPropertyPane) {
    CScreenData* screen = ShownScreen();
    if (!screen) return;
    auto* pane = new CScreenPropDlg(m_doc, m_prompt, *screen, this);
    // A renumbered screen is listed again and shown under its new number.
    connect(pane, &CScreenPropDlg::screenRenumbered, this, [this](int number) { RefreshList(number); });
    connect(pane, &CScreenPropDlg::screenRenamed, this, [this](int number) {
      QTreeWidgetItem* item = ItemOf(static_cast<uint16_t>(number));
      CScreenData* s = m_doc.FindScreen(static_cast<uint16_t>(number));
      if (item && s) item->setText(1, QString::fromStdString(m_app.Panel().ToUtf8(s->Name())));
    });
    connect(pane, &CScreenPropDlg::backgroundChanged, this, [this] {
      if (m_canvas) m_canvas->Screen().RebuildBackground();
    });
    connect(pane, &CScreenPropDlg::screenChanged, this, &COrbisView::Modified);
    m_pane = pane;
    m_paneKind = kind;
    m_paneArea->setWidget(pane);
    Layout();
    pane->show();
  } else if (IsValidTagKind(kind)) {
    CTag* tag = OnlySelectedTag();
    // No pane unless exactly one tag is selected and it is of the requested kind; the old pane is
    // already closed.
    if (!tag || static_cast<int>(tag->Kind()) != kind) return;
    auto* pane = new CFormPane(MakeTagPane(*tag, PaneContext::Of(m_doc), m_prompt), m_prompt, this);
    pane->SetDialogRunner(m_runner);
    if (kind == kTagImage) {
      pane->SetChoiceIcons("image", [this](const std::string& value) {
        // Each choice value is read as the number of a user image, and its 32-pixel thumbnail
        // becomes the icon; an unknown number gets an empty icon.
        const CatalogueImage* image = m_app.Images().Find(kCategoryUser, static_cast<uint16_t>(std::stoi(value)));
        return image ? QIcon(Thumbnail(image->picture, 32)) : QIcon();
      });
    }
    connect(pane, &CFormPane::changed, this, &COrbisView::Modified);
    pane->OfferFindUsages();
    connect(pane, &CFormPane::usagesRequested, this, &COrbisView::usagesRequested);
    // The pane is captured so the message dialog edits that pane's tag.
    connect(pane, &CFormPane::buttonPressed, this, [this, pane](const std::string& key) {
      if (key == MessagePaneModel::kMessageEditKey) OpenMessageEdit(pane);
    });
    m_pane = pane;
    m_paneKind = kind;
    m_paneArea->setWidget(pane);
    Layout();
    pane->show();
  }
}

void COrbisView::OpenMessageEdit(CFormPane* pane) {
  // Only message tags have this dialog; any other tag, or no pane, does nothing.
  auto* tag = dynamic_cast<CMessageTag*>(pane ? pane->Tag() : nullptr);
  if (!tag) return;
  CMessageEditDlg dialog(*tag, m_app.Messages(), m_app.Panel(), m_prompt, this);
  dialog.SetDialogRunner(m_runner);
  const bool accepted = RunDialog(m_runner, dialog) == QDialog::Accepted;
  // Message texts edited in the dialog stay in the table even on Cancel.
  if (accepted || dialog.MessagesChanged()) Modified();
  if (m_canvas) {
    // The canvas is told in every case, since table texts may have changed even on Cancel.
    m_canvas->Screen().OnMessagesChanged();
  }
  // The pane is refreshed only if it is still the shown tag pane.
  if (TagPane() == pane) pane->Refresh();
}

void COrbisView::ShowTagPosition(const CTag* tag) {
  CFormPane* pane = TagPane();
  // Only the pane of that very tag is refreshed.
  if (pane && pane->Tag() == tag) pane->Refresh();
}

void COrbisView::FocusPane() {
  if (CFormPane* pane = TagPane()) pane->FocusFirstField();
}

void COrbisView::NewScreen() {
  // Needs a shown screen, the same rule that enables the command.
  if (!ShownScreen()) return;
  const uint16_t proposal = m_doc.NextFreeScreenNumber();
  CNewScreenDlg dialog(m_prompt, m_app.Panel(), proposal, this);
  if (RunDialog(m_runner, dialog) != QDialog::Accepted) return;
  CScreenData* screen = nullptr;
  // AddScreen's result picks the message shown: a full screen area and a duplicate number each
  // give a message and add nothing.
  const int result = m_doc.AddScreen(static_cast<uint16_t>(dialog.Number()), &screen);
  if (result == COrbisDoc::kScreenAreaFull) {
    m_prompt.ShowMessage(GetString(msg::kMemoryFull));
    return;
  }
  if (result == COrbisDoc::kScreenExists) {
    m_prompt.ShowMessage(text::kSameScreenId);
    return;
  }
  // The name is set only after the screen exists.
  screen->SetName(dialog.Name());
  Modified();
  RefreshList(screen->Number());
  ShowPropertyPane(kScreenPropertyPane);
}

bool COrbisView::CanDeleteScreens() const {
  // Needs at least two listed screens and at least one marked, since the last screen is never
  // deleted.
  return m_list->topLevelItemCount() >= 2 && !MarkedScreens().empty();
}

void COrbisView::DeleteScreen(bool ask) {
  if (!CanDeleteScreens()) return;
  const std::vector<uint16_t> marked = MarkedScreens();
  if (ask) {
    // The one edit that loses the most at once: it asks, naming what goes.
    std::vector<uint16_t> going;
    for (uint16_t number : marked)
      if (m_doc.FindScreen(number) && going.size() + 1 < m_doc.ScreenCount()) going.push_back(number);
    size_t tags = 0;
    for (uint16_t number : going) tags += m_doc.FindScreen(number)->TagCount();
    QString question;
    if (going.size() == 1) {
      const CScreenData* screen = m_doc.FindScreen(going.front());
      question = QStringLiteral("Delete screen %1 \"%2\" and its %3 tags?")
                     .arg(screen->Number())
                     .arg(QString::fromStdString(m_app.Panel().ToUtf8(screen->Name())))
                     .arg(tags);
    } else {
      question = QStringLiteral("Delete %1 screens and their %2 tags?").arg(going.size()).arg(tags);
    }
    // With nothing to delete nobody is asked; the loop below then deletes nothing either.
    if (!going.empty() && !m_prompt.AskYesNo(question.toStdString())) return;
  }
  const std::vector<uint16_t> listed = ListedScreens();
  // Starts past the end, so the minimum found below is the list position of the first deleted
  // screen.
  size_t firstPosition = listed.size();
  if (m_canvas && m_canvas->HasCapture()) m_canvas->Screen().CancelTool();
  bool deleted = false;
  for (uint16_t number : marked) {
    // The last screen stays: without a screen shown nothing enables New
    // Screen again, and the project could not be edited any more.
    if (m_doc.ScreenCount() < 2) break;
    CScreenData* screen = m_doc.FindScreen(number);
    if (!screen) continue;
    // The screen's position in the list as shown before the deletion.
    const auto at = static_cast<size_t>(std::find(listed.begin(), listed.end(), number) - listed.begin());
    firstPosition = std::min(firstPosition, at);
    // The canvas drops the screen before the document deletes it.
    if (m_canvas && screen == ShownScreen()) m_canvas->Screen().ClearScreen();
    screen->SetCanvas(nullptr);
    m_doc.DeleteScreen(number);
    deleted = true;
  }
  if (!deleted) return;
  Modified();
  // Refills the list without changing what is shown; the screen to show is chosen below.
  RefreshList(kNoChange);
  const int count = m_list->topLevelItemCount();
  if (count == 0) return;
  // The item now at the first deleted position is shown, or the last item if that position is past
  // the end: with 5 listed and positions 3 and 4 deleted, 3 remain and position min(3, 2) = 2 is
  // chosen.
  const int position = std::min(static_cast<int>(firstPosition), count - 1);
  QTreeWidgetItem* item = m_list->topLevelItem(position);
  {
    const QSignalBlocker block(m_list);
    m_list->clearSelection();
    m_list->setCurrentItem(item);
    item->setSelected(true);
  }
  ShowScreen(m_doc.FindScreen(NumberOf(item)));
  emit commandStateChanged();
}

void COrbisView::CopyScreensCmd() {
  const std::vector<uint16_t> marked = MarkedScreens();
  // Copying changes nothing in the project, so there is no Modified call; only command states are
  // updated.
  if (CanCopyScreens(marked)) CopyScreens(m_doc, marked, m_clipboard);
  emit commandStateChanged();
}

void COrbisView::CutScreensCmd() {
  const std::vector<uint16_t> marked = MarkedScreens();
  // The marked screens are deleted only when copying them succeeded, and no question is asked.
  if (!CanCopyScreens(marked) || !CopyScreens(m_doc, marked, m_clipboard)) return;
  DeleteScreen(false);
}

void COrbisView::PasteScreensCmd() {
  if (!CanPasteScreens(m_clipboard)) return;
  const ScreenPasteOutcome outcome = PasteScreens(m_doc, m_clipboard, &m_prompt);
  if (outcome.pasted.empty()) return;
  Modified();
  // The canvas is cleared before the list is refilled with the last pasted screen, or the first
  // screen when no last screen was reported.
  if (m_canvas) m_canvas->Screen().ClearScreen();
  RefreshList(outcome.lastScreen >= 0 ? outcome.lastScreen : kFirstScreen);
  ShowPropertyPane(kScreenPropertyPane);
  FocusList();
}

void COrbisView::Modified() {
  // Every edit in the view goes through here; the signals let the frame update its title, undo and
  // command states.
  m_doc.SetModified(true);
  emit documentModified();
  emit commandStateChanged();
}

// ---------------------------------------------------------------- commands

bool COrbisView::HandlesCommand(int id) const {
  switch (id) {
    case kCmdNewScreen:
    case kCmdDeleteScreen:
    case kCmdEditCopy:
    case kCmdEditCut:
    case kCmdEditPaste:
    case kCmdDelete:
    case kCmdListCopy:
    case kCmdListCut:
    case kCmdListPaste:
    case kCmdAssignKey:
    case kCmdZoomIn:
    case kCmdZoomOut:
    case kCmdZoomActual:
    case kCmdZoomFit:
      return true;
    default:
      // Commands outside this list are the view's only when the canvas claims them.
      return m_canvas && m_canvas->IsCanvasCommand(id);
  }
}

bool COrbisView::IsCommandEnabled(int id) const {
  // Copy, Cut, Paste and Delete act on the list when it had focus last, on the canvas when the
  // canvas did, and are disabled otherwise.
  const bool list = m_focus == Focus::kList;
  const bool canvas = m_focus == Focus::kCanvas && m_canvas;
  switch (id) {
    case kCmdNewScreen:
      return ShownScreen() != nullptr;
    case kCmdDeleteScreen:
      return m_popupOnItem && CanDeleteScreens();
    case kCmdEditCopy:
    case kCmdEditCut:
      return list ? !MarkedScreens().empty() : canvas && m_canvas->IsCommandEnabled(id);
    case kCmdEditPaste:
      return list ? CanPasteScreens(m_clipboard) : canvas && m_canvas->IsCommandEnabled(id);
    case kCmdDelete:
      return list ? CanDeleteScreens() : canvas && m_canvas->IsCommandEnabled(id);
    case kCmdListCopy:
    case kCmdListCut:
      // The popup's Copy and Cut also need the right click to be on an item.
      return m_popupOnItem && !MarkedScreens().empty();
    case kCmdListPaste:
      return CanPasteScreens(m_clipboard);
    case kCmdAssignKey:
      return true;  // with no screen or no key it does nothing
    case kCmdZoomIn:
      return m_zoom < CanvasWidget::kMaxViewScale;
    case kCmdZoomOut:
      return m_zoom > 1;
    case kCmdZoomActual:
      return m_zoom != 1;
    case kCmdZoomFit:
      // Enabled only when fitting would change the zoom.
      return FitZoom() != m_zoom;
    default:
      return m_canvas && m_canvas->IsCanvasCommand(id) && m_canvas->IsCommandEnabled(id);
  }
}

bool COrbisView::IsCommandChecked(int id) const { return m_canvas && m_canvas->IsCommandChecked(id); }

bool COrbisView::ExecuteCommand(int id) {
  // Each command runs only under the same rule that enables it.
  if (!IsCommandEnabled(id)) return false;
  const bool list = m_focus == Focus::kList;
  switch (id) {
    case kCmdNewScreen:
      NewScreen();
      return true;
    case kCmdDeleteScreen:
      DeleteScreen();
      return true;
    case kCmdListCopy:
      CopyScreensCmd();
      return true;
    case kCmdListCut:
      CutScreensCmd();
      return true;
    case kCmdListPaste:
      PasteScreensCmd();
      return true;
    case kCmdEditCopy:
      // With the canvas focused, the edit commands fall through to the canvas below.
      if (!list) break;
      CopyScreensCmd();
      return true;
    case kCmdEditCut:
      if (!list) break;
      CutScreensCmd();
      return true;
    case kCmdEditPaste:
      if (!list) break;
      PasteScreensCmd();
      return true;
    case kCmdDelete:
      if (!list) break;
      DeleteScreen();
      // Focus goes back to the list so the next Delete acts on the list again.
      FocusList();
      return true;
    case kCmdAssignKey:
      AssignKey();
      return true;
    case kCmdZoomIn:
      SetZoom(m_zoom + 1);
      return true;
    case kCmdZoomOut:
      SetZoom(m_zoom - 1);
      return true;
    case kCmdZoomActual:
      SetZoom(1);
      return true;
    case kCmdZoomFit:
      SetZoom(FitZoom());
      return true;
    default:
      break;
  }
  if (!m_canvas) return false;
  // The command state is announced only when the canvas handled the command.
  const bool done = m_canvas->ExecuteCommand(id);
  if (done) emit commandStateChanged();
  return done;
}

// ---------------------------------------------------------------- function keys

void COrbisView::AssignKey() { AssignKey(m_opu ? m_opu->KeyIndex() : -1); }

void COrbisView::AssignKey(int key) {
  CScreenData* screen = ShownScreen();
  // GUI.INI may describe more keys than a screen keeps records for.
  if (screen == nullptr || key < 0 || key >= static_cast<int>(screen->FunctionKeys().size())) return;
  // The dialog edits a copy, so Cancel leaves the screen's record untouched.
  const FunctionKeyRecord copy = screen->FunctionKeys()[static_cast<size_t>(key)];
  CFuncKeyDlg dialog(key, copy, DriverSlots(m_app.Drivers()), m_doc.Settings(), m_prompt, this);
  dialog.SetDialogRunner(m_runner);
  if (RunDialog(m_runner, dialog) == QDialog::Accepted) {
    // The record goes back only into the screen it was copied from, and only
    // while that screen is still the one shown (so the pointer is alive).
    if (ShownScreen() == screen) {
      screen->FunctionKeys()[static_cast<size_t>(key)] = dialog.Result();
      Modified();
    }
  }
  // The front is repainted in every case, accepted or not.
  m_opu->update();
}

// ---------------------------------------------------------------- auto-save

void COrbisView::RestartAutosave() {
  m_autosave.stop();
  // A period of 0 leaves auto-save stopped.
  const uint32_t period = m_doc.AutosavePeriodMs();
  if (period != 0) m_autosave.start(static_cast<int>(period));
}

bool COrbisView::OnAutosaveTick() {
  // autosaved is emitted only when a save could be attempted, with an initialised document that
  // has a path; the save's result is still returned in every case.
  const bool tries = m_doc.IsInitialised() && !m_doc.PathName().empty();
  const bool saved = m_doc.OnAutosaveTick();
  if (tries) emit autosaved(saved);
  return saved;
}

}  // namespace orx
