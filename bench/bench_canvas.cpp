// Selecting, dragging, rubber-banding, Select All, Delete, stacking order,
// paste and placing a tag on one screen as full of tags as the screen area
// lets it be (5,400 small tags over the whole 384 x 128 canvas).
//
// The Core cases drive CSCREEN directly against a host that does what the
// editor's view does when the canvas asks for a property pane: it builds the
// pane model of the screen or of the one selected tag and reads its fields,
// and keeps the pane it already shows for the same object. The Gui cases send
// the same gestures as Qt mouse and key events to the real canvas inside the
// main window, repaint included; their counters show how many panes each
// gesture built, which must not grow with the number of tags.
//
// Every case reports the CPU time of the timed part per gesture (cpu_ms, the
// whole process: Qt may paint on helper threads) against the 16 ms of one
// frame at 60 Hz (ratio_to_16ms); adding a tag also against the same add on a
// screen that holds one tag (ratio_to_one_tag).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardPaths>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppContext.h"
#include "app/CMainFrame.h"
#include "app/COrbisView.h"
#include "app/CommandIds.h"
#include "base/MonoBitmap.h"
#include "base/Observers.h"
#include "base/ProgramDir.h"
#include "canvas/CanvasWidget.h"
#include "common/GuiPrompt.h"
#include "common/QtClipboardHost.h"
#include "dialogs/PaneContext.h"
#include "dialogs/ScreenPaneModel.h"
#include "dialogs/TagPaneModel.h"
#include "editor/Arrange.h"
#include "editor/CSCREEN.h"
#include "editor/CanvasHost.h"
#include "editor/ClipboardCommands.h"
#include "editor/ClipboardHost.h"
#include "editor/ClipboardStreams.h"
#include "panes/CFormPane.h"
#include "panes/CScreenPropDlg.h"
#include "project/CImageCatalogue.h"
#include "project/COrbisDoc.h"
#include "tags/CBitmapTag.h"
#include "tags/CLineTag.h"
#include "tags/CScreenData.h"
#include "tags/CTag.h"
#include "tags/Painter.h"

namespace {

using namespace orx;

constexpr int kWantedTags = 5400;
// Tags keep clear of the top-left corner, so a press there starts a rubber
// band, and leave room on the right for the 10-unit drag and the arrow key.
constexpr int kMargin = 8;
constexpr int kRightRoom = 12;
constexpr Point kEmptyPoint{1, 1};
constexpr Point kFarCorner{kCanvasWidth - 1, kCanvasHeight - 1};
constexpr int kBandSteps = 8;
constexpr int kDragUnits = 10;
constexpr int kDragSteps = 5;
// A Qt gesture with its repaint takes up to a few hundred milliseconds; the
// default half second would time only two or three of them.
constexpr double kGuiMinSeconds = 2.0;
// One frame at 60 Hz: what a gesture on the canvas may take, repaint included.
constexpr double kFrameBudgetMs = 16.0;
// The user picture the image tags show (5 x 4 dots, 10 x 8 units).
constexpr uint16_t kBenchImage = 0;
// A drag whose steps are timed one by one moves between these offsets.
constexpr int kDragStepUnits = 4;

// CPU time of the whole process, helper threads included.
double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The CPU time per gesture and its ratio to one frame.
void ReportFrameBudget(benchmark::State& state, double cpuSeconds) {
  const auto avg = benchmark::Counter::kAvgIterations;
  state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1e3, avg);
  state.counters["budget_ms"] = kFrameBudgetMs;
  state.counters["ratio_to_16ms"] = benchmark::Counter(cpuSeconds * 1e3 / kFrameBudgetMs, avg);
}

// ---------------------------------------------------------------- the world

// A copy of the installation beside the program (INI files, pictures,
// Protocols/, fonts), so starting and ending the application never touches
// the build's own files.
class PrivateInstallation {
 public:
  PrivateInstallation() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "orx-bench-canvas-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    m_dir = pattern;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ProgramDir(), ec)) {
      // The programs themselves stay behind.
      if (entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
        continue;
      fs::copy(entry.path(), fs::path(m_dir) / entry.path().filename(), fs::copy_options::recursive, ec);
      if (ec) return;
    }
    m_ok = !ec;
  }
  ~PrivateInstallation() {
    std::error_code ec;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
  }
  PrivateInstallation(const PrivateInstallation&) = delete;
  PrivateInstallation& operator=(const PrivateInstallation&) = delete;

  bool ok() const { return m_ok; }
  const std::string& Dir() const { return m_dir; }

 private:
  std::string m_dir;
  bool m_ok = false;
};

// Message boxes and questions of the document and the panes: none is shown,
// every question is answered the way that keeps the project as it is.
class SilentPrompt : public GuiPrompt {
 public:
  void ShowMessage(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return true; }
  void ShowBox(const std::string&, const std::string&, Icon) override {}
  Answer AskYesNoCancel(const std::string&) override { return kNo; }
};

// A checkerboard of 5 x 4 dots.
MonoBitmap BenchPicture() {
  MonoBitmap picture(5, 4);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) picture.Set(x, y, (x + y) % 2 == 0);
  return picture;
}

// A new project as File New makes it: one screen (number 0), the channel
// drivers loaded, and one user picture for the image tags.
CScreenData* StartNewProject(COrbisDoc& doc, const std::string& dir) {
  doc.OnNewDocument(nullptr);
  doc.SetInitialised(true);
  NewProjectData data;
  data.path = dir + "/canvas.oep";
  data.port = doc.Port();
  data.channels = doc.Settings().channels;
  doc.OnNewDocument(&data);
  if (doc.App().Images().Add(kCategoryUser, kBenchImage, std::string(), BenchPicture()) != CImageCatalogue::kAdded)
    return nullptr;
  return doc.FindScreen(0);
}

struct ScreenFill {
  int added = 0;
  bool full = false;  // the screen area refused a tag
  int misplaced = 0;  // tags that did not take their place
};

// Deterministic positions: the same screen on every run.
class Scatter {
 public:
  // An even number of units in [0, span], or 0 for a negative span.
  int Even(int span) { return span <= 0 ? 0 : 2 * Next(span / 2 + 1); }
  int Next(int n) {
    m_state = m_state * 1664525u + 1013904223u;
    return static_cast<int>((m_state >> 8) % static_cast<uint32_t>(n));
  }

 private:
  uint32_t m_state = 20240611u;
};

// The kinds whose records are small enough for 5,400 to share the 64 KB
// screen area: rectangles (14 bytes), lines and circles (12) and pictures
// (10), with texts (32) and the ten clocks a screen may hold mixed in. The
// area keeps about a kilobyte free, so a tag can still be added.
int KindOf(int i) {
  if (i % 540 == 270) return kTagClock;
  if (i % 100 == 50) return kTagText;
  constexpr int shapes[] = {kTagRect, kTagImage, kTagLine, kTagCircle, kTagImage};
  return shapes[i % 5];
}

// Places a tag of the given size at a random place that keeps the margins.
void PlaceAt(CTag& tag, Scatter& scatter, int w, int h) {
  const int left = kMargin + scatter.Even(kCanvasWidth - kRightRoom - kMargin - w);
  const int top = kMargin + scatter.Even(kCanvasHeight - kMargin - h);
  if (tag.Kind() == kTagText || tag.Kind() == kTagClock || tag.Kind() == kTagImage) {
    tag.SetPanelPos(left / kZoom, top / kZoom);
  } else {
    tag.SetEditorRect({left, top, left + w, top + h});
  }
}

ScreenFill FillScreen(CScreenData& screen, int wanted) {
  ScreenFill fill;
  Scatter scatter;
  for (int i = 0; i < wanted; ++i) {
    const int kind = KindOf(i);
    CTag* tag = nullptr;
    const int result = screen.AddTag(kind, false, &tag);
    if (result == CScreenData::kMemoryFull) {
      fill.full = true;
      break;
    }
    if (result != CScreenData::kAdded || !tag) continue;
    ++fill.added;
    switch (kind) {
      case kTagRect:
        PlaceAt(*tag, scatter, 8 + scatter.Even(16), 6 + scatter.Even(10));
        break;
      case kTagCircle: {
        const int side = 4 * (2 + scatter.Next(4));  // radius 2..5 dots
        PlaceAt(*tag, scatter, side, side);
        break;
      }
      case kTagLine: {
        // Short horizontal, vertical and diagonal lines, 4 to 12 dots long.
        auto& line = static_cast<CLineTag&>(*tag);
        const int length = 4 + scatter.Next(9);
        const int shape = scatter.Next(3);
        const int dx = shape == 1 ? 0 : length, dy = shape == 0 ? 0 : length;
        const int x = (kMargin + scatter.Even(kCanvasWidth - kRightRoom - kMargin - kZoom * dx)) / kZoom;
        const int y = (kMargin + scatter.Even(kCanvasHeight - kMargin - kZoom * dy - kZoom)) / kZoom;
        line.SetPoints(x, y, x + dx, y + dy);
        break;
      }
      case kTagImage:
        static_cast<CBitmapTag&>(*tag).SetImage(kBenchImage);
        PlaceAt(*tag, scatter, tag->EditorRect().Width(), tag->EditorRect().Height());
        break;
      default:
        PlaceAt(*tag, scatter, tag->EditorRect().Width(), tag->EditorRect().Height());
        break;
    }
    const Rect r = tag->EditorRect().Normalized();
    if (r.left < kMargin || r.top < kMargin || r.right > kCanvasWidth - kRightRoom + kZoom || r.bottom > kCanvasHeight)
      ++fill.misplaced;
  }
  return fill;
}

Point CentreOf(const CTag& tag) {
  const Rect r = tag.EditorRect().Normalized();
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct ClickTarget {
  CTag* tag = nullptr;
  Point point;  // where a click picks it: no tag above covers this point
};

// A point of the tag that a click picks: its centre when that is not covered
// by a tag above, else the first such point of its rectangle.
bool FindClickPoint(const CSCREEN& canvas, CTag& tag, Point& out) {
  if (canvas.TagAt(CentreOf(tag)) == &tag) {
    out = CentreOf(tag);
    return true;
  }
  const Rect r = tag.EditorRect().Normalized();
  for (int y = r.top; y < r.bottom; y += 2)
    for (int x = r.left; x < r.right; x += 2)
      if (canvas.TagAt({x, y}) == &tag) {
        out = {x, y};
        return true;
      }
  return false;
}

// Two tags of `kind` a click can pick, looked for from the middle of the
// z-order on (so the canvas tests about half the tags before it finds one),
// then from the bottom.
std::vector<ClickTarget> ClickTargets(const CSCREEN& canvas, const CScreenData& screen, int kind) {
  std::vector<ClickTarget> found;
  const size_t count = screen.TagCount();
  for (size_t k = 0; k < count && found.size() < 2; ++k) {
    CTag* tag = screen.TagAt((count / 2 + k) % count);
    Point p;
    if (tag->Kind() == kind && FindClickPoint(canvas, *tag, p)) found.push_back({tag, p});
  }
  return found;
}

// The screen measured: how many tags it holds, whether the screen area
// refused any of the tags asked for, and the area's bytes in use.
void ReportScreen(benchmark::State& state, const CScreenData& screen, const ScreenFill& fill, const COrbisDoc& doc) {
  state.counters["tags"] = static_cast<double>(screen.TagCount());
  state.counters["area_full"] = fill.full ? 1 : 0;
  state.counters["screen_bytes"] = doc.ScreenUsage();
}

// ---------------------------------------------------------------- core host

// Drag feedback drawn nowhere, but drawn: every figure a tool asks for is
// counted.
class CountingPainter : public Painter {
 public:
  void SetPen(const Pen&) override {}
  void SetBrush(const Brush&) override {}
  void SetInvert(bool) override {}
  void DrawLine(Point, Point) override { ++figures; }
  void DrawRectangle(const Rect&) override { ++figures; }
  void FillRect(const Rect&, Color) override { ++figures; }
  void DrawEllipse(const Rect&) override { ++figures; }
  void DrawArc(const Rect&, Point, Point) override { ++figures; }
  void DrawPie(const Rect&, Point, Point) override { ++figures; }
  void DrawMonoBitmap(const MonoBitmap&, const Rect&, Color, Color) override { ++figures; }
  int64_t figures = 0;
};

// The window side of the canvas without a window. Invalidations are counted
// (nothing paints); the property pane follows the view's rule: the pane of the
// object already shown stays (a tag's pane reads its fields again), any other
// request builds the new pane's model and reads its fields once.
class PaneCanvasHost : public CanvasHost {
 public:
  PaneCanvasHost(COrbisDoc& doc, Prompt& prompt) : m_doc(doc), m_prompt(prompt) {}
  void SetCanvas(const CSCREEN* canvas) { m_canvas = canvas; }

  void InvalidateRect(const Rect&, bool) override { ++invalidations; }
  void InvalidateClient(bool) override { ++invalidations; }
  void CaptureMouse() override { m_captured = true; }
  void ReleaseMouse() override { m_captured = false; }
  bool HasCapture() const override { return m_captured; }
  void SetCursor(CanvasCursor) override {}
  void DrawFeedback(const std::function<void(Painter&)>& draw) override {
    CountingPainter painter;
    painter.SetInvert(true);
    painter.SetBrush(Brush::Hollow());
    draw(painter);
    feedbackFigures += painter.figures;
  }
  void DrawFocusRect(const Rect&) override { ++feedbackFigures; }
  void TakeFocus() override {}
  void ShowPopupMenu(int, Point) override {}

  void ShowPropertyPane(int kind) override {
    ++paneRequests;
    CScreenData* screen = m_canvas ? m_canvas->GetScreen() : nullptr;
    if (kind == kScreenPropertyPane) {
      if (m_screenPane && screen && &m_screenPane->Screen() == screen) return;
      ClosePropertyPane();
      if (!screen) return;
      m_screenPane = std::make_unique<ScreenPaneModel>(m_doc, *screen, PaneContext::Of(m_doc), m_prompt);
      ++panesBuilt;
      ReadFields(*m_screenPane);
      return;
    }
    CTag* tag = screen && screen->Selection().size() == 1 ? screen->Selection().front() : nullptr;
    if (IsValidTagKind(kind) && m_tagPane && tag && &m_tagPane->Tag() == tag) {
      ReadFields(*m_tagPane);
      return;
    }
    ClosePropertyPane();
    if (!IsValidTagKind(kind) || !tag || static_cast<int>(tag->Kind()) != kind) return;
    m_tagPane = MakeTagPane(*tag, PaneContext::Of(m_doc), m_prompt);
    ++panesBuilt;
    ReadFields(*m_tagPane);
  }
  void ClosePropertyPane() override {
    m_tagPane.reset();
    m_screenPane.reset();
  }
  void ShowTagPosition(const CTag& tag) override {
    if (m_tagPane && &m_tagPane->Tag() == &tag) ReadFields(*m_tagPane);
  }
  void ShowMessage(const std::string&) override {}

  int64_t invalidations = 0;
  int64_t feedbackFigures = 0;
  int64_t paneRequests = 0;
  int64_t panesBuilt = 0;
  int64_t fieldReads = 0;

 private:
  void ReadFields(const FormModel& model) {
    const std::vector<FormField> fields = model.Fields();
    benchmark::DoNotOptimize(fields.data());
    ++fieldReads;
  }

  COrbisDoc& m_doc;
  Prompt& m_prompt;
  const CSCREEN* m_canvas = nullptr;
  bool m_captured = false;
  std::unique_ptr<TagPaneModel> m_tagPane;
  std::unique_ptr<ScreenPaneModel> m_screenPane;
};

// Every tag of the screen as a tag stream from another screen: pasted, it
// gives the same tags at the same places in the same stacking order.
std::vector<uint8_t> StreamOfAllTags(const CScreenData& screen) {
  return BuildTagStream(static_cast<int16_t>(screen.Number() + 1), screen.Tags());
}

// Puts back the tags a case took away (or moved about): the screen is
// emptied and the saved stream pasted, so every tag is there and selected.
bool RestoreTags(CScreenData& screen, const std::vector<uint8_t>& stream, Prompt& prompt) {
  MemoryClipboard clipboard;
  clipboard.Write(kTagClipboardFormat, stream);
  screen.RemoveAll();
  return PasteTags(screen, clipboard, &prompt).result == PasteResult::kPasted;
}

// The application on a private installation, a new project whose screen 0
// holds the tags, and the canvas showing it with the selection tool.
struct CoreWorld {
  PrivateInstallation install;
  AppHost appHost;
  AppContext app;
  SilentPrompt prompt;
  std::unique_ptr<COrbisDoc> doc;
  CScreenData* screen = nullptr;
  ScreenFill fill;
  std::unique_ptr<PaneCanvasHost> host;
  std::unique_ptr<CSCREEN> canvas;
  std::vector<uint8_t> allTags;  // StreamOfAllTags of the filled screen
  bool started = false;

  explicit CoreWorld(int wanted = kWantedTags) {
    started = install.ok() && app.Startup(appHost, install.Dir());
    doc = std::make_unique<COrbisDoc>(app);
    doc->SetPrompt(&prompt);
    if (!started) return;
    screen = StartNewProject(*doc, install.Dir());
    if (!screen) return;
    fill = FillScreen(*screen, wanted);
    allTags = StreamOfAllTags(*screen);
    host = std::make_unique<PaneCanvasHost>(*doc, prompt);
    // Snap off, so a drag moves by exactly the distance the mouse went.
    GridSettings grid = CSCREEN::ReadGridSettings(app.AppIni());
    grid.snap = 0;
    canvas = std::make_unique<CSCREEN>(*host, grid);
    host->SetCanvas(canvas.get());
    canvas->SetScreen(screen);
  }
  ~CoreWorld() {
    if (canvas) canvas->ClearScreen();
    if (screen) screen->SetCanvas(nullptr);
    canvas.reset();
    host.reset();
    doc.reset();
    if (started) app.Shutdown(appHost);
  }
  bool ok() const { return canvas != nullptr && fill.added > 0 && fill.misplaced == 0; }

  void Click(Point p) {
    canvas->OnLButtonDown(0, p);
    canvas->OnLButtonUp(0, p);
  }
  void RubberBand(Point from, Point to) {
    canvas->OnLButtonDown(0, from);
    for (int i = 1; i <= kBandSteps; ++i)
      canvas->OnMouseMove(0, {from.x + (to.x - from.x) * i / kBandSteps, from.y + (to.y - from.y) * i / kBandSteps});
    canvas->OnLButtonUp(0, to);
  }
  void Drag(Point from, int dx) {
    canvas->OnLButtonDown(0, from);
    for (int i = 1; i <= kDragSteps; ++i) canvas->OnMouseMove(0, {from.x + dx * i / kDragSteps, from.y});
    canvas->OnLButtonUp(0, {from.x + dx, from.y});
  }
  // As the canvas widget hands on a key press.
  void Key(CanvasKey key) {
    if (!canvas->OnKeyPreview(key)) canvas->OnKeyDown(key);
  }
  void SelectAll() { canvas->SelectWithinRect({0, 0, kCanvasWidth, kCanvasHeight}, false); }
  bool Restore() { return RestoreTags(*screen, allTags, prompt); }
};

// What the host saw during the timed gestures of a case.
struct HostCounts {
  int64_t built = 0, requests = 0, reads = 0, invalidations = 0, figures = 0;
  static HostCounts Of(const PaneCanvasHost& h) {
    return {h.panesBuilt, h.paneRequests, h.fieldReads, h.invalidations, h.feedbackFigures};
  }
  void AddSince(const HostCounts& before, const HostCounts& now) {
    built += now.built - before.built;
    requests += now.requests - before.requests;
    reads += now.reads - before.reads;
    invalidations += now.invalidations - before.invalidations;
    figures += now.figures - before.figures;
  }
  void Report(benchmark::State& state) const {
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["panes_built"] = benchmark::Counter(static_cast<double>(built), avg);
    state.counters["pane_requests"] = benchmark::Counter(static_cast<double>(requests), avg);
    state.counters["field_reads"] = benchmark::Counter(static_cast<double>(reads), avg);
    state.counters["invalidations"] = benchmark::Counter(static_cast<double>(invalidations), avg);
    state.counters["feedback_figures"] = benchmark::Counter(static_cast<double>(figures), avg);
  }
};

// One gesture per iteration. `prepare` (before) and `check` (after) run
// untimed, and what the host sees during them is not counted; `check`
// returns an error text when the gesture did not do its work, and puts the
// screen back so the next gesture starts from the same state.
template <typename Prepare, typename Gesture, typename Check>
void RunCoreGesture(benchmark::State& state, CoreWorld& w, Prepare prepare, Gesture gesture, Check check) {
  HostCounts total;
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    const HostCounts before = HostCounts::Of(*w.host);
    state.ResumeTiming();
    const double cpu0 = ProcessCpuSeconds();
    gesture();
    cpu += ProcessCpuSeconds() - cpu0;
    state.PauseTiming();
    total.AddSince(before, HostCounts::Of(*w.host));
    const char* error = check();
    state.ResumeTiming();
    if (error) {
      state.SkipWithError(error);
      break;
    }
  }
  ReportScreen(state, *w.screen, w.fill, *w.doc);
  total.Report(state);
  ReportFrameBudget(state, cpu);
}

// ---------------------------------------------------------------- core cases

// A click on a tag that is not selected: it becomes the selection and its
// pane is shown. Alternates between two tags of the kind, so every click
// changes the selection and builds that kind's pane. Microseconds only, so
// nothing is paused: the check is a comparison.
void BM_Core_ClickSelectsOneTag(benchmark::State& state) {
  CoreWorld w;
  if (!w.ok()) return state.SkipWithError("the screen could not be built");
  const int kind = static_cast<int>(state.range(0));
  const std::vector<ClickTarget> targets = ClickTargets(*w.canvas, *w.screen, kind);
  if (targets.size() < 2) return state.SkipWithError("no two clickable tags of the kind");
  w.Click(targets[1].point);
  const HostCounts before = HostCounts::Of(*w.host);
  size_t n = 0;
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    w.Click(targets[n % 2].point);
    const auto& selection = w.screen->Selection();
    if (selection.size() != 1 || selection.front() != targets[n % 2].tag) {
      state.SkipWithError("the click did not select the tag");
      break;
    }
    ++n;
  }
  const double cpu = ProcessCpuSeconds() - cpu0;
  HostCounts total;
  total.AddSince(before, HostCounts::Of(*w.host));
  ReportScreen(state, *w.screen, w.fill, *w.doc);
  total.Report(state);
  ReportFrameBudget(state, cpu);
}
BENCHMARK(BM_Core_ClickSelectsOneTag)
    ->ArgName("kind")
    ->Arg(kTagRect)
    ->Arg(kTagLine)
    ->Arg(kTagCircle)
    ->Arg(kTagText)
    ->Arg(kTagClock)
    ->Unit(benchmark::kMicrosecond);

// A click on an empty point while every tag is selected: the selection is
// dropped (each tag's place repainted) and the screen's pane stays.
void BM_Core_ClickAwayFromFullSelection(benchmark::State& state) {
  CoreWorld w;
  if (!w.ok()) return state.SkipWithError("the screen could not be built");
  if (w.canvas->TagAt(kEmptyPoint)) return state.SkipWithError("the click point is on a tag");
  RunCoreGesture(
      state, w, [&] { w.SelectAll(); }, [&] { w.Click(kEmptyPoint); },
      [&]() -> const char* { return w.screen->Selection().empty() ? nullptr : "the selection stayed"; });
}
BENCHMARK(BM_Core_ClickAwayFromFullSelection)->Unit(benchmark::kMillisecond);

// Press on an empty point, a band over the whole canvas, release: every tag
// is selected and the screen's pane stays as it was. Each band starts with
// nothing selected.
void BM_Core_RubberBandSelectsAll(benchmark::State& state) {
  CoreWorld w;
  if (!w.ok()) return state.SkipWithError("the screen could not be built");
  if (w.canvas->TagAt(kEmptyPoint)) return state.SkipWithError("the band's start point is on a tag");
  RunCoreGesture(
      state, w, [&] { w.canvas->Select(nullptr, false); }, [&] { w.RubberBand(kEmptyPoint, kFarCorner); },
      [&]() -> const char* {
        return w.screen->Selection().size() == w.screen->TagCount() ? nullptr : "the band missed tags";
      });
}
BENCHMARK(BM_Core_RubberBandSelectsAll)->Unit(benchmark::kMillisecond);

// Every tag selected; press on one of them, move 10 units right in five
// steps, release: the whole selection moves by 10 units (and is put back,
// untimed, so every drag has room).
void BM_Core_DragFullSelection(benchmark::State& state) {
  CoreWorld w;
  if (!w.ok()) return state.SkipWithError("the screen could not be built");
  const std::vector<ClickTarget> targets = ClickTargets(*w.canvas, *w.screen, kTagRect);
  if (targets.empty()) return state.SkipWithError("no clickable rectangle");
  const CTag* grip = targets[0].tag;
  const int left = grip->EditorRect().left;
  w.SelectAll();
  RunCoreGesture(
      state, w, [] {}, [&] { w.Drag(targets[0].point, kDragUnits); },
      [&]() -> const char* {
        if (grip->EditorRect().left != left + kDragUnits) return "the selection did not move";
        w.canvas->MoveSelection(-kDragUnits, 0);
        return w.screen->Selection().size() == w.screen->TagCount() ? nullptr : "the selection changed";
      });
}
BENCHMARK(BM_Core_DragFullSelection)->Unit(benchmark::kMillisecond);

// Every tag selected; one press of the Right arrow moves them by a dot (put
// back with Left, untimed).
void BM_Core_NudgeFullSelection(benchmark::State& state) {
  CoreWorld w;
  if (!w.ok()) return state.SkipWithError("the screen could not be built");
  const CTag* probe = w.screen->TagAt(0);
  const int left = probe->EditorRect().left;
  w.SelectAll();
  RunCoreGesture(
      state, w, [] {}, [&] { w.Key(CanvasKey::kRight); },
      [&]() -> const char* {
        if (probe->EditorRect().left != left + kZoom) return "the selection did not move";
        w.Key(CanvasKey::kLeft);
        return nullptr;
      });
}
BENCHMARK(BM_Core_NudgeFullSelection)->Unit(benchmark::kMillisecond);

// Every tag selected and the button down on one of them: each iteration is
// one mouse move of the drag, the outlines erased at the old offset and drawn
// at the new one (the drag goes back and forth between two offsets).
void BM_Core_DragStepFullSelection(benchmark::State& state) {
  CoreWorld w;
  if (!w.ok()) return state.SkipWithError("the screen could not be built");
  const std::vector<ClickTarget> targets = ClickTargets(*w.canvas, *w.screen, kTagRect);
  if (targets.empty()) return state.SkipWithError("no clickable rectangle");
  const Point grip = targets[0].point;
  w.SelectAll();
  w.canvas->OnLButtonDown(0, grip);
  size_t n = 0;
  RunCoreGesture(
      state, w, [] {}, [&] { w.canvas->OnMouseMove(0, {grip.x + kDragStepUnits * (1 + int(++n % 2)), grip.y}); },
      [&]() -> const char* {
        return w.canvas->Gesture().dragMode == DragMode::kMove && w.host->HasCapture() ? nullptr : "the drag ended";
      });
  w.canvas->OnLButtonUp(0, grip);
}
BENCHMARK(BM_Core_DragStepFullSelection)->Unit(benchmark::kMillisecond);

// Select All (Ctrl+A) with nothing selected: every tag joins the selection.
void BM_Core_SelectAll(benchmark::State& state) {
  CoreWorld w;
  if (!w.ok()) return state.SkipWithError("the screen could not be built");
  RunCoreGesture(
      state, w, [&] { w.canvas->Select(nullptr, false); }, [&] { RunArrangeCommand(kCmdSelectAll, w.screen); },
      [&]() -> const char* {
        return w.screen->Selection().size() == w.screen->TagCount() ? nullptr : "Select All missed tags";
      });
}
BENCHMARK(BM_Core_SelectAll)->Unit(benchmark::kMillisecond);

// Every tag selected; the Del key deletes them all. The tags are put back,
// untimed, by pasting a stream of them saved before.
void BM_Core_DeleteFullSelection(benchmark::State& state) {
  CoreWorld w;
  if (!w.ok()) return state.SkipWithError("the screen could not be built");
  const size_t count = w.screen->TagCount();
  w.SelectAll();
  RunCoreGesture(
      state, w, [] {}, [&] { w.Key(CanvasKey::kDelete); },
      [&]() -> const char* {
        if (w.screen->TagCount() != 0 || !w.screen->Selection().empty()) return "tags were left";
        if (!w.Restore() || w.screen->TagCount() != count) return "the tags could not be put back";
        return w.screen->Selection().size() == count ? nullptr : "the restored tags are not selected";
      });
}
BENCHMARK(BM_Core_DeleteFullSelection)->Unit(benchmark::kMillisecond);

// The stacking order the command leaves with every tag selected: Bring to
// Front stacks the tags in selection order, Send to Back in the reverse.
const char* CheckFullSelectionStacking(const CScreenData& screen, int command) {
  const std::vector<CTag*>& selection = screen.Selection();
  const size_t count = screen.TagCount();
  if (selection.size() != count) return "the selection changed";
  for (size_t i = 0; i < count; ++i) {
    const CTag* expected = command == kCmdBringToFront ? selection[i] : selection[count - 1 - i];
    if (screen.TagAt(i) != expected) return "the stacking order is wrong";
  }
  return nullptr;
}

// Every tag selected (in stacking order); Bring to Front or Send to Back.
void BM_Core_StackingOrder(benchmark::State& state) {
  const int command = static_cast<int>(state.range(0));
  CoreWorld w;
  if (!w.ok()) return state.SkipWithError("the screen could not be built");
  w.SelectAll();
  RunCoreGesture(
      state, w, [] {}, [&] { RunArrangeCommand(command, w.screen); },
      [&]() -> const char* { return CheckFullSelectionStacking(*w.screen, command); });
}
BENCHMARK(BM_Core_StackingOrder)
    ->ArgName("command")
    ->Arg(kCmdBringToFront)
    ->Arg(kCmdSendToBack)
    ->Unit(benchmark::kMillisecond);

// Every tag of the screen pasted at once. The screen area holds only one
// copy of them, so the screen is emptied first (untimed); the stream names
// another screen, so the tags land where they were.
void BM_Core_PasteFullSelection(benchmark::State& state) {
  CoreWorld w;
  if (!w.ok()) return state.SkipWithError("the screen could not be built");
  const size_t count = w.screen->TagCount();
  MemoryClipboard clipboard;
  clipboard.Write(kTagClipboardFormat, w.allTags);
  PasteResult result = PasteResult::kPasted;
  RunCoreGesture(
      state, w, [&] { w.screen->RemoveAll(); },
      [&] { result = PasteTags(*w.screen, clipboard, &w.prompt).result; },
      [&]() -> const char* {
        if (result != PasteResult::kPasted || w.screen->TagCount() != count) return "the paste missed tags";
        return w.screen->Selection().size() == count ? nullptr : "the pasted tags are not the selection";
      });
}
BENCHMARK(BM_Core_PasteFullSelection)->Unit(benchmark::kMillisecond);

// Adds to a screen are timed in batches (taken away again untimed): one add
// is far below the resolution of a single measurement.
constexpr int kAddBatch = 50;

// The CPU seconds of kAddBatch rectangles added at the top of the stacking
// order; they are removed again afterwards. Negative when the screen refused
// one of them.
double TimeAddBatch(CScreenData& screen) {
  std::vector<CTag*> added;
  added.reserve(kAddBatch);
  const double cpu0 = ProcessCpuSeconds();
  for (int i = 0; i < kAddBatch; ++i) {
    CTag* tag = nullptr;
    if (screen.AddTag(kTagRect, false, &tag) != CScreenData::kAdded) break;
    added.push_back(tag);
  }
  const double cpu = ProcessCpuSeconds() - cpu0;
  for (CTag* tag : added) screen.RemoveTag(tag);
  return added.size() == kAddBatch ? cpu : -1;
}

// One rectangle added to the full screen (the area keeps room for a few
// dozen). The baseline is the same add on a screen that holds one tag:
// adding a tag must not grow with the tags a screen already holds.
void BM_Core_AddTagToFullScreen(benchmark::State& state) {
  double baseline = 0;
  {
    CoreWorld one(1);
    if (!one.ok() || one.screen->TagCount() != 1) return state.SkipWithError("the one-tag screen could not be built");
    constexpr int kBaselineBatches = 200;
    for (int i = 0; i < kBaselineBatches; ++i) {
      const double cpu = TimeAddBatch(*one.screen);
      if (cpu < 0) return state.SkipWithError("the one-tag screen refused a tag");
      baseline += cpu;
    }
    baseline /= kBaselineBatches * kAddBatch;
  }
  CoreWorld w;
  if (!w.ok()) return state.SkipWithError("the screen could not be built");
  const size_t count = w.screen->TagCount();
  double cpu = 0;
  for (auto _ : state) {
    const double batch = TimeAddBatch(*w.screen);
    if (batch < 0 || w.screen->TagCount() != count) {
      state.SkipWithError("the full screen refused a tag");
      break;
    }
    cpu += batch;
  }
  const double adds = static_cast<double>(state.iterations()) * kAddBatch;
  const double perAdd = adds > 0 ? cpu / adds : 0;
  ReportScreen(state, *w.screen, w.fill, *w.doc);
  state.counters["adds_per_iteration"] = kAddBatch;
  state.counters["cpu_us_per_add"] = perAdd * 1e6;
  state.counters["one_tag_screen_us"] = baseline * 1e6;
  state.counters["ratio_to_one_tag"] = baseline > 0 ? perAdd / baseline : 0;
  state.counters["ratio_to_16ms"] = perAdd * 1e3 / kFrameBudgetMs;
}
BENCHMARK(BM_Core_AddTagToFullScreen)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- Qt cases

// Counts the panes the view creates (each is a new child widget of the view)
// and the panes the canvas asks for.
class PaneCounter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType()) ++built;
    return QObject::eventFilter(watched, event);
  }
  int64_t built = 0;
  int64_t requests = 0;
};

// The main window with the project shown as after opening it, on the
// offscreen platform.
struct GuiWorld {
  PrivateInstallation install;
  AppHost appHost;
  AppContext app;
  SilentPrompt prompt;
  std::unique_ptr<QtClipboardHost> clipboard;
  std::unique_ptr<COrbisDoc> doc;
  std::unique_ptr<CMainFrame> frame;
  CScreenData* screen = nullptr;
  ScreenFill fill;
  PaneCounter panes;
  std::vector<uint8_t> allTags;  // StreamOfAllTags of the filled screen
  bool started = false;

  GuiWorld() {
    started = install.ok() && app.Startup(appHost, install.Dir());
    doc = std::make_unique<COrbisDoc>(app);
    if (!started) return;
    clipboard = std::make_unique<QtClipboardHost>();
    frame = std::make_unique<CMainFrame>(app, *doc, prompt, *clipboard);
    frame->SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    View().AutosaveTimer().stop();
    screen = StartNewProject(*doc, install.Dir());
    if (!screen) return;
    fill = FillScreen(*screen, kWantedTags);
    allTags = StreamOfAllTags(*screen);
    View().InitialUpdate();
    View().AutosaveTimer().stop();
    frame->show();
    Canvas()->Screen().SetGridSettings([&] {
      GridSettings grid = Canvas()->Screen().Grid();
      grid.snap = 0;
      return grid;
    }(), nullptr);
    View().installEventFilter(&panes);
    QObject::connect(Canvas(), &CanvasWidget::propertyPaneRequested, &panes, [this](int) { ++panes.requests; });
    Flush();
  }
  ~GuiWorld() {
    if (frame) View().removeEventFilter(&panes);
    frame.reset();
    Flush();
    doc.reset();
    if (started) app.Shutdown(appHost);
  }
  bool ok() {
    return frame && screen && fill.added > 0 && fill.misplaced == 0 && Canvas() &&
           Canvas()->Screen().GetScreen() == screen && Canvas()->isVisible();
  }
  COrbisView& View() { return *frame->View(); }
  CanvasWidget* Canvas() { return View().Canvas(); }

  // What the event loop does once the gesture's events are handled: the
  // repaint, and the panes closed on the way are deleted.
  static void Flush() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void Mouse(QEvent::Type type, Point p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF local(p.x, p.y);
    QMouseEvent event(type, local, Canvas()->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Canvas(), &event);
  }
  void Press(Point p) { Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
  void Move(Point p) { Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
  void Release(Point p) { Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
  void Key(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(Canvas(), &event);
  }

  void Click(Point p) {
    Press(p);
    Release(p);
  }
  void RubberBand(Point from, Point to) {
    Press(from);
    for (int i = 1; i <= kBandSteps; ++i)
      Move({from.x + (to.x - from.x) * i / kBandSteps, from.y + (to.y - from.y) * i / kBandSteps});
    Release(to);
  }
  void Drag(Point from, int dx) {
    Press(from);
    for (int i = 1; i <= kDragSteps; ++i) Move({from.x + dx * i / kDragSteps, from.y});
    Release({from.x + dx, from.y});
  }
  void SelectAll() { Canvas()->Screen().SelectWithinRect({0, 0, kCanvasWidth, kCanvasHeight}, false); }
  bool Restore() { return RestoreTags(*screen, allTags, prompt); }
};

// Runs one gesture per iteration, then the repaint it caused; the repaint's
// share of the time is reported on its own. `prepare` and `check` run
// untimed, and what they cause is neither timed nor counted.
template <typename Prepare, typename Gesture, typename Check>
void RunGuiGesture(benchmark::State& state, GuiWorld& w, Prepare prepare, Gesture gesture, Check check) {
  using Clock = std::chrono::steady_clock;
  int64_t built = 0, requests = 0, renders = 0;
  double repaintSeconds = 0, cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    GuiWorld::Flush();
    const int64_t built0 = w.panes.built, requests0 = w.panes.requests;
    const int renders0 = w.Canvas()->SceneRenderCount();
    state.ResumeTiming();
    const double cpu0 = ProcessCpuSeconds();
    gesture();
    const auto painted = Clock::now();
    GuiWorld::Flush();
    repaintSeconds += std::chrono::duration<double>(Clock::now() - painted).count();
    cpu += ProcessCpuSeconds() - cpu0;
    state.PauseTiming();
    built += w.panes.built - built0;
    requests += w.panes.requests - requests0;
    renders += w.Canvas()->SceneRenderCount() - renders0;
    const char* error = check();
    state.ResumeTiming();
    if (error) {
      state.SkipWithError(error);
      break;
    }
  }
  const auto avg = benchmark::Counter::kAvgIterations;
  state.counters["panes_built"] = benchmark::Counter(static_cast<double>(built), avg);
  state.counters["pane_requests"] = benchmark::Counter(static_cast<double>(requests), avg);
  state.counters["scene_renders"] = benchmark::Counter(static_cast<double>(renders), avg);
  state.counters["repaint_ms"] = benchmark::Counter(repaintSeconds * 1e3, avg);
  ReportScreen(state, *w.screen, w.fill, *w.doc);
  ReportFrameBudget(state, cpu);
}

// The click of BM_Core_ClickSelectsOneTag through the window: the view
// builds the tag's pane widget once per click.
void BM_Gui_ClickSelectsOneTag(benchmark::State& state) {
  GuiWorld w;
  if (!w.ok()) return state.SkipWithError("the main window could not show the screen");
  const int kind = static_cast<int>(state.range(0));
  const std::vector<ClickTarget> targets = ClickTargets(w.Canvas()->Screen(), *w.screen, kind);
  if (targets.size() < 2) return state.SkipWithError("no two clickable tags of the kind");
  w.Click(targets[1].point);
  size_t n = 0;
  RunGuiGesture(
      state, w, [] {}, [&] { w.Click(targets[n % 2].point); },
      [&]() -> const char* {
        CTag* tag = targets[n % 2].tag;
        const auto& selection = w.screen->Selection();
        const bool hit = selection.size() == 1 && selection.front() == tag && w.View().TagPane() &&
                         w.View().TagPane()->Tag() == tag;
        ++n;
        return hit ? nullptr : "the click did not select the tag and show its pane";
      });
}
BENCHMARK(BM_Gui_ClickSelectsOneTag)
    ->ArgName("kind")
    ->Arg(kTagRect)
    ->Arg(kTagText)
    ->MinTime(kGuiMinSeconds)
    ->Unit(benchmark::kMillisecond);

// The band of BM_Core_RubberBandSelectsAll through the window: the screen's
// pane is already shown and stays, so no pane is built however many tags the
// band selects.
void BM_Gui_RubberBandSelectsAll(benchmark::State& state) {
  GuiWorld w;
  if (!w.ok()) return state.SkipWithError("the main window could not show the screen");
  if (w.Canvas()->Screen().TagAt(kEmptyPoint)) return state.SkipWithError("the band's start point is on a tag");
  RunGuiGesture(
      state, w, [&] { w.Canvas()->Screen().Select(nullptr, false); },
      [&] { w.RubberBand(kEmptyPoint, kFarCorner); },
      [&]() -> const char* {
        if (w.screen->Selection().size() != w.screen->TagCount()) return "the band missed tags";
        return w.View().ScreenPane() ? nullptr : "the screen's pane is not shown";
      });
}
BENCHMARK(BM_Gui_RubberBandSelectsAll)->MinTime(kGuiMinSeconds)->Unit(benchmark::kMillisecond);

// The drag of BM_Core_DragFullSelection through the window: every move
// inverts the outlines of every tag into the feedback overlay twice.
void BM_Gui_DragFullSelection(benchmark::State& state) {
  GuiWorld w;
  if (!w.ok()) return state.SkipWithError("the main window could not show the screen");
  const std::vector<ClickTarget> targets = ClickTargets(w.Canvas()->Screen(), *w.screen, kTagRect);
  if (targets.empty()) return state.SkipWithError("no clickable rectangle");
  const CTag* grip = targets[0].tag;
  const int left = grip->EditorRect().left;
  w.SelectAll();
  RunGuiGesture(
      state, w, [] {}, [&] { w.Drag(targets[0].point, kDragUnits); },
      [&]() -> const char* {
        if (grip->EditorRect().left != left + kDragUnits) return "the selection did not move";
        w.Canvas()->Screen().MoveSelection(-kDragUnits, 0);
        return w.screen->Selection().size() == w.screen->TagCount() ? nullptr : "the selection changed";
      });
}
BENCHMARK(BM_Gui_DragFullSelection)->MinTime(kGuiMinSeconds)->Unit(benchmark::kMillisecond);

// The Right arrow of BM_Core_NudgeFullSelection through the window.
void BM_Gui_NudgeFullSelection(benchmark::State& state) {
  GuiWorld w;
  if (!w.ok()) return state.SkipWithError("the main window could not show the screen");
  const CTag* probe = w.screen->TagAt(0);
  const int left = probe->EditorRect().left;
  w.SelectAll();
  RunGuiGesture(
      state, w, [] {}, [&] { w.Key(Qt::Key_Right); },
      [&]() -> const char* {
        if (probe->EditorRect().left != left + kZoom) return "the selection did not move";
        w.Canvas()->Screen().MoveSelection(-kZoom, 0);
        return nullptr;
      });
}
BENCHMARK(BM_Gui_NudgeFullSelection)->MinTime(kGuiMinSeconds)->Unit(benchmark::kMillisecond);

// One step of the drag of BM_Core_DragStepFullSelection through the window,
// with the overlay's repaint.
void BM_Gui_DragStepFullSelection(benchmark::State& state) {
  GuiWorld w;
  if (!w.ok()) return state.SkipWithError("the main window could not show the screen");
  const std::vector<ClickTarget> targets = ClickTargets(w.Canvas()->Screen(), *w.screen, kTagRect);
  if (targets.empty()) return state.SkipWithError("no clickable rectangle");
  const Point grip = targets[0].point;
  w.SelectAll();
  w.Press(grip);
  GuiWorld::Flush();
  size_t n = 0;
  RunGuiGesture(
      state, w, [] {}, [&] { w.Move({grip.x + kDragStepUnits * (1 + int(++n % 2)), grip.y}); },
      [&]() -> const char* {
        return w.Canvas()->Screen().Gesture().dragMode == DragMode::kMove && w.Canvas()->HasCapture()
                   ? nullptr
                   : "the drag ended";
      });
  w.Release(grip);
}
BENCHMARK(BM_Gui_DragStepFullSelection)->MinTime(kGuiMinSeconds)->Unit(benchmark::kMillisecond);

// Select All through the window with nothing selected.
void BM_Gui_SelectAll(benchmark::State& state) {
  GuiWorld w;
  if (!w.ok()) return state.SkipWithError("the main window could not show the screen");
  RunGuiGesture(
      state, w, [&] { w.Canvas()->Screen().Select(nullptr, false); },
      [&] { w.Canvas()->ExecuteCommand(kCmdSelectAll); },
      [&]() -> const char* {
        return w.screen->Selection().size() == w.screen->TagCount() ? nullptr : "Select All missed tags";
      });
}
BENCHMARK(BM_Gui_SelectAll)->MinTime(kGuiMinSeconds)->Unit(benchmark::kMillisecond);

// The Del key through the window with every tag selected; the tags are put
// back untimed.
void BM_Gui_DeleteFullSelection(benchmark::State& state) {
  GuiWorld w;
  if (!w.ok()) return state.SkipWithError("the main window could not show the screen");
  const size_t count = w.screen->TagCount();
  w.SelectAll();
  RunGuiGesture(
      state, w, [] {}, [&] { w.Key(Qt::Key_Delete); },
      [&]() -> const char* {
        if (w.screen->TagCount() != 0 || !w.screen->Selection().empty()) return "tags were left";
        if (!w.Restore() || w.screen->TagCount() != count) return "the tags could not be put back";
        return w.screen->Selection().size() == count ? nullptr : "the restored tags are not selected";
      });
}
BENCHMARK(BM_Gui_DeleteFullSelection)->MinTime(kGuiMinSeconds)->Unit(benchmark::kMillisecond);

// Bring to Front or Send to Back through the window with every tag selected.
void BM_Gui_StackingOrder(benchmark::State& state) {
  const int command = static_cast<int>(state.range(0));
  GuiWorld w;
  if (!w.ok()) return state.SkipWithError("the main window could not show the screen");
  w.SelectAll();
  RunGuiGesture(
      state, w, [] {}, [&] { w.Canvas()->ExecuteCommand(command); },
      [&]() -> const char* { return CheckFullSelectionStacking(*w.screen, command); });
}
BENCHMARK(BM_Gui_StackingOrder)
    ->ArgName("command")
    ->Arg(kCmdBringToFront)
    ->Arg(kCmdSendToBack)
    ->MinTime(kGuiMinSeconds)
    ->Unit(benchmark::kMillisecond);

// The paste of BM_Core_PasteFullSelection through the window's Paste
// command and the application's clipboard.
void BM_Gui_PasteFullSelection(benchmark::State& state) {
  GuiWorld w;
  if (!w.ok()) return state.SkipWithError("the main window could not show the screen");
  const size_t count = w.screen->TagCount();
  w.clipboard->Write(kTagClipboardFormat, w.allTags);
  RunGuiGesture(
      state, w, [&] { w.screen->RemoveAll(); }, [&] { w.Canvas()->ExecuteCommand(kCmdEditPaste); },
      [&]() -> const char* {
        if (w.screen->TagCount() != count) return "the paste missed tags";
        return w.screen->Selection().size() == count ? nullptr : "the pasted tags are not the selection";
      });
}
BENCHMARK(BM_Gui_PasteFullSelection)->MinTime(kGuiMinSeconds)->Unit(benchmark::kMillisecond);

// A rectangle drawn with the Rect tool on the full screen while every tag is
// selected: the new tag becomes the selection. It is taken away again and
// every tag selected, untimed.
void BM_Gui_AddTagToFullScreen(benchmark::State& state) {
  GuiWorld w;
  if (!w.ok()) return state.SkipWithError("the main window could not show the screen");
  constexpr int kRectToolCommand = 32860;
  if (!w.Canvas()->ExecuteCommand(kRectToolCommand)) return state.SkipWithError("no Rect tool");
  const size_t count = w.screen->TagCount();
  const Point from{100, 50}, to{120, 62};
  RunGuiGesture(
      state, w, [&] { w.SelectAll(); },
      [&] {
        w.Press(from);
        w.Move(to);
        w.Release(to);
      },
      [&]() -> const char* {
        if (w.screen->TagCount() != count + 1) return "no tag was added";
        CTag* added = w.screen->TagAt(count);
        if (w.screen->Selection().size() != 1 || w.screen->Selection().front() != added)
          return "the new tag is not the selection";
        w.screen->RemoveTag(added);
        return nullptr;
      });
}
BENCHMARK(BM_Gui_AddTagToFullScreen)->MinTime(kGuiMinSeconds)->Unit(benchmark::kMillisecond);

// The offscreen platform says on every mouse grab and window that it cannot
// do it; the widgets do not need it, and the notes would bury the results.
QtMessageHandler g_defaultHandler = nullptr;
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && (message.startsWith(QStringLiteral("This plugin does not support")) ||
                               message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))))
    return;
  if (g_defaultHandler) g_defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  // No window ever appears: the Qt cases run on the offscreen platform.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  g_defaultHandler = qInstallMessageHandler(QuietOffscreenNotes);
  QStandardPaths::setTestModeEnabled(true);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
