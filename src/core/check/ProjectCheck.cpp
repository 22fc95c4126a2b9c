// The project check: what would make the panel show nonsense, found before a
// download. Errors are things the panel cannot do as the project says;
// warnings are things it does, but hardly as meant.
//
// Screens the panel can reach: it starts on the initial screen; from a
// screen it follows the Next/Prev links (the arrow keys) and the function
// keys set to Screen; the screen saver shows its screen while it is on. When
// the PLC may choose the screen (online screen change), any screen can come,
// so no screen is called unreachable. Buttons only act on bits, so they lead
// nowhere.
//
// A screen created with number n links to n + 1 and n - 1 whether those
// exist or not, so a missing target of a link still at that default is only
// a warning (the arrow key leads nowhere); a link the user changed to a
// missing screen is an error (it was meant to lead somewhere).
#include "check/ProjectCheck.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "app/AppContext.h"
#include "check/AddressChecker.h"
#include "check/ProblemCodes.h"
#include "check/ProjectWalk.h"
#include "editor/FunctionKeyEdit.h"
#include "project/CImageCatalogue.h"
#include "project/COrbisDoc.h"
#include "project/GlobalArea.h"
#include "resources/CMessageTable.h"
#include "tags/CLineTag.h"
#include "tags/CScreenData.h"

namespace orx {

namespace {

constexpr uint32_t kGlobalFixedBytes = 352;

using Problems = std::vector<ProjectProblem>;

void Add(Problems& out, const char* code, std::string text, const ProjectPlace& where) {
  const ProblemCode* entry = FindProblemCode(code);
  out.push_back({entry ? entry->severity : ProblemSeverity::kError, code, std::move(text), where});
}

ProjectPlace ProjectItem(std::string item) {
  ProjectPlace p;
  p.kind = ProjectPlace::kProject;
  p.item = std::move(item);
  return p;
}

ProjectPlace ScreenPlace(int number) {
  ProjectPlace p;
  p.kind = ProjectPlace::kScreen;
  p.screen = number;
  return p;
}

void CheckAreas(const COrbisDoc& doc, Problems& out) {
  const ResourceLists& lists = doc.Resources();
  const uint64_t global = kGlobalFixedBytes + lists.alarms.size() * AlarmRecord::kSize +
                          lists.calculations.size() * CalcRecord::kSize +
                          lists.blockComms.size() * BlockCommRecord::kSize +
                          lists.reservations.size() * ReservationRecord::kSize;
  struct Area {
    const char* name;
    uint64_t used;
    uint64_t capacity;
  };
  const Area areas[] = {
      {"global area", global, kGlobalAreaCapacity},
      {"string area", doc.App().Messages().ByteCount(), kStringAreaCapacity},
      {"image area", doc.App().Images().MemoryCount(), kImageAreaCapacity},
      {"screen area", doc.ScreenUsage(), kScreenUsageLimit},
  };
  for (const Area& a : areas) {
    const std::string figures = std::to_string(a.used) + " of its " + std::to_string(a.capacity) + " bytes";
    if (a.used > a.capacity)
      Add(out, code::kAreaFull, std::string("The ") + a.name + " needs " + figures + ".", ProjectItem(a.name));
    else if (a.used * 10 > a.capacity * 9)
      Add(out, code::kAreaNearlyFull,
          std::string("The ") + a.name + " uses " + figures + " (" + std::to_string(a.used * 100 / a.capacity) +
              " %).",
          ProjectItem(a.name));
  }
}

void CheckReferences(const COrbisDoc& doc, Problems& out) {
  const CMessageTable& messages = doc.App().Messages();
  ForEachMessageUse(doc, [&](const ProjectPlace& where, const std::string& role, int id) {
    if (!messages.Contains(static_cast<uint16_t>(id)))
      Add(out, code::kMissingMessage,
          "The " + role + " names message " + std::to_string(id) + ", which the message table does not hold.",
          where);
  });
  const CImageCatalogue& images = doc.App().Images();
  ForEachImageUse(doc, [&](const ProjectPlace& where, const std::string& role, int category, int number) {
    if (number < 0)
      Add(out, code::kMissingImage, "The " + role + " names no picture.", where);
    else if (!images.Contains(category, static_cast<uint16_t>(number)))
      Add(out, code::kMissingImage,
          "The " + role + " is picture " + std::to_string(number) + ", which the project does not hold.", where);
  });
  ForEachScreenUse(doc, [&](const ProjectPlace& where, const std::string& role, int number) {
    if (number >= 0 && number <= 0xFFFF && doc.ScreenExists(static_cast<uint16_t>(number))) return;
    const std::string missing = "screen " + std::to_string(number) + ", which the project does not have.";
    if (where.kind == ProjectPlace::kFunctionKey) {
      Add(out, code::kKeyScreenMissing, "The " + role + " switches to " + missing, where);
    } else if (where.kind == ProjectPlace::kScreenLink) {
      const int byDefault = where.item == "Next" ? std::min(where.screen + 1, 999) : std::max(where.screen - 1, 0);
      Add(out, number == byDefault ? code::kLinkNowhere : code::kLinkScreenMissing,
          "The " + role + " leads to " + missing, where);
    } else if (where.item == "initial screen") {
      Add(out, code::kInitialScreenMissing, "The initial screen is " + missing, where);
    } else {
      Add(out, code::kSaverScreenMissing, "The screen saver shows " + missing, where);
    }
  });
}

// Where a tag is drawn, in panel dots: left, top and the first dot right of
// and below it.
struct DotBox {
  int left, top, right, bottom;
};

DotBox DrawnBox(const CTag& tag) {
  if (tag.Kind() == kTagLine) {
    // A line's rectangle is the span of its end points, both of which are
    // dots it lights.
    const auto& line = static_cast<const CLineTag&>(tag);
    return {std::min(line.X1(), line.X2()), std::min(line.Y1(), line.Y2()), std::max(line.X1(), line.X2()) + 1,
            std::max(line.Y1(), line.Y2()) + 1};
  }
  // The editor's rectangle is two units a dot; its right and bottom edges
  // are exclusive, and an odd unit still lights the dot it starts.
  const Rect& r = tag.EditorRect();
  return {r.left / kZoom, r.top / kZoom, (r.right + kZoom - 1) / kZoom, (r.bottom + kZoom - 1) / kZoom};
}

void CheckGeometry(const CScreenData& screen, Problems& out) {
  for (size_t i = 0; i < screen.TagCount(); ++i) {
    const CTag& tag = *screen.TagAt(i);
    const ProjectPlace where = TagPlace(screen.Number(), i, tag.Kind());
    const DotBox box = DrawnBox(tag);
    const std::string at = "x " + std::to_string(box.left) + ", y " + std::to_string(box.top);
    if (box.left >= kPanelWidth || box.top >= kPanelHeight) {
      Add(out, code::kTagOutside, "The tag lies at " + at + ", outside the 192 x 64 dot display.", where);
    } else if (box.right > kPanelWidth || box.bottom > kPanelHeight) {
      Add(out, code::kTagRunsPast,
          "The tag at " + at + " is drawn to x " + std::to_string(box.right - 1) + ", y " +
              std::to_string(box.bottom - 1) + ", past the 192 x 64 dot display.",
          where);
    }
  }
}

void CheckOverlaps(const CScreenData& screen, Problems& out) {
  std::vector<size_t> bound;
  for (size_t i = 0; i < screen.TagCount(); ++i)
    if (IsDataBoundKind(screen.TagAt(i)->Kind())) bound.push_back(i);
  for (size_t b = 0; b < bound.size(); ++b) {
    const CTag& later = *screen.TagAt(bound[b]);
    const Rect r = later.EditorRect().Normalized();
    for (size_t a = 0; a < b; ++a) {
      const CTag& earlier = *screen.TagAt(bound[a]);
      const Rect o = earlier.EditorRect().Normalized();
      if (r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom) {
        Add(out, code::kOverlap,
            "The tag covers tag " + std::to_string(bound[a] + 1) + " (" + TagKindName(earlier.Kind()) +
                "); both show data.",
            TagPlace(screen.Number(), bound[b], later.Kind()));
      }
    }
  }
}

void CheckReach(const COrbisDoc& doc, Problems& out) {
  const ProjectSettings& settings = doc.Settings();
  // The PLC may switch to any screen.
  if (settings.items[0].enabled != 0) return;
  // Without a start there is no path to judge; the missing initial screen
  // is an error of its own.
  if (!doc.ScreenExists(settings.initialScreen)) return;
  std::set<int> reached;
  std::vector<int> todo{settings.initialScreen};
  if (settings.screenSaverWait != 0) todo.push_back(settings.screenSaverScreen);
  while (!todo.empty()) {
    const int n = todo.back();
    todo.pop_back();
    if (n < 0 || n > 0xFFFF || reached.count(n)) continue;
    const CScreenData* screen = doc.FindScreen(static_cast<uint16_t>(n));
    if (screen == nullptr) continue;
    reached.insert(n);
    todo.push_back(screen->Next());
    todo.push_back(screen->Previous());
    for (const FunctionKeyRecord& key : screen->FunctionKeys())
      if (key.word64 == kKeyScreen) todo.push_back(static_cast<int>(std::min<uint32_t>(key.dword66, 0xFFFF)));
  }
  for (const CScreenData* screen : doc.Screens()) {
    if (!reached.count(screen->Number()))
      Add(out, code::kUnreachable,
          "No link, function key or setting leads to this screen from the initial screen " +
              std::to_string(settings.initialScreen) + ".",
          ScreenPlace(screen->Number()));
  }
}

// Place order: the project, the settings, the screens by number (the screen
// itself, its links, its keys, its tags), then the resource lists by row.
auto OrderKey(const ProjectProblem& p) {
  const ProjectPlace& w = p.where;
  int group = 0, sub = 0, index = 0;
  switch (w.kind) {
    case ProjectPlace::kProject: group = 0; break;
    case ProjectPlace::kSettings: group = 1; break;
    case ProjectPlace::kScreen: group = 2; sub = 0; break;
    case ProjectPlace::kScreenLink: group = 2; sub = 1; index = w.item == "Prev" ? 1 : 0; break;
    case ProjectPlace::kFunctionKey: group = 2; sub = 2; index = w.key; break;
    case ProjectPlace::kTag: group = 2; sub = 3; index = w.tagIndex; break;
    case ProjectPlace::kResource: group = 3; index = w.row; break;
  }
  return std::make_tuple(p.severity == ProblemSeverity::kError ? 0 : 1, group, w.screen, sub,
                         static_cast<int>(w.list), index);
}

}  // namespace

std::vector<ProjectProblem> CheckProject(const COrbisDoc& doc) {
  Problems out;
  const DriverSlots drivers(doc.App().Drivers());
  CheckAreas(doc, out);
  AddressChecker addresses(drivers);
  ForEachAddressUse(doc, drivers, [&](const AddressUse& use) { addresses.Check(use, out); });
  CheckReferences(doc, out);
  for (const CScreenData* screen : doc.Screens()) {
    CheckGeometry(*screen, out);
    CheckOverlaps(*screen, out);
    if (screen->TagCount() == 0 && !screen->UseBackground())
      Add(out, code::kEmptyScreen, "The screen has no tags and no background image.", ScreenPlace(screen->Number()));
  }
  CheckReach(doc, out);
  // Each key once, and the problems (strings and all) moved once.
  using Key = decltype(OrderKey(out.front()));
  std::vector<std::pair<Key, size_t>> order;
  order.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) order.emplace_back(OrderKey(out[i]), i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Problems sorted;
  sorted.reserve(out.size());
  for (const auto& entry : order) sorted.push_back(std::move(out[entry.second]));
  return sorted;
}

}  // namespace orx
