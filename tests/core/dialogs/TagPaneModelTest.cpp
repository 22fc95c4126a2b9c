// The property panes as models: a table of edit sequences per kind, each
// with the field values and messages it must leave, then the rules that need
// more than a table (the channel buttons and the driver, the address
// entry, the image lists, the screen's pane).
//
// Invariants: a refused edit leaves every field as it was; an edit of a
// disabled or hidden field changes nothing; every accepted edit reaches the
// tag through its setters, so the tag's own state is what the fields show.
#include <gtest/gtest.h>

#include "../project/ProjectTestWorld.h"
#include "base/Strings.h"
#include "dialogs/ScreenPaneModel.h"
#include "dialogs/TagPaneModel.h"
#include "editor/CanvasHost.h"
#include "project/CImageCatalogue.h"
#include "tags/CBitImageTag.h"
#include "tags/CDigitTag.h"
#include "tags/CMobileTag.h"
#include "tags/CScreenData.h"
#include "tags/CTextTag.h"

namespace orx {
namespace {

using test::ProjectWorld;

// One edit within a case: the key and raw text handed to Set, and the status Set must return.
// Steps run in order on the same pane, so each step sees what the earlier ones did.
struct Step {
  const char* key;
  const char* value;
  EditStatus status;
};

// One table row, run as its own parameterised test under name. A fresh tag of kind takes the
// steps. Afterwards only the keys listed in fields are compared, and messages must equal the
// prompt's whole message log, so an empty list means no message was shown at all.
struct Case {
  const char* name;
  TagKind kind;
  std::vector<Step> steps;
  // Field values afterwards.
  std::vector<std::pair<const char*, const char*>> fields;
  // Messages shown on the way, in order.
  std::vector<std::string> messages;
};

// Short aliases keep each table row on a few lines. kBad appears where the value is not one the
// field offers, and kUnknown where the pane has no such key. kRefused is kept for values the
// field's rules turn down.
constexpr EditStatus kApplied = EditStatus::kApplied;
constexpr EditStatus kRefused = EditStatus::kRefused;
constexpr EditStatus kDisabled = EditStatus::kDisabled;
constexpr EditStatus kUnknown = EditStatus::kUnknownField;
constexpr EditStatus kBad = EditStatus::kBadValue;
constexpr EditStatus kSame = EditStatus::kUnchanged;

// Turns a status into a word for the failure text in the run loop. The trailing return covers a
// value outside the six enumerators the switch handles.
const char* StatusName(EditStatus s) {
  switch (s) {
    case EditStatus::kApplied: return "applied";
    case EditStatus::kUnchanged: return "unchanged";
    case EditStatus::kRefused: return "refused";
    case EditStatus::kDisabled: return "disabled";
    case EditStatus::kUnknownField: return "unknown";
    case EditStatus::kBadValue: return "bad value";
  }
  return "?";
}

// Fixture shared by the table run and the single tests. Each test starts a new project and keeps
// its first screen, and tags are added onto that screen.
class TagPaneModelTest : public ::testing::Test {
 protected:
  // ASSERT inside SetUp stops the test before any step can run against a null screen.
  void SetUp() override {
    world.Start();
    world.NewProject();
    screen = world.doc->ScreenAt(1);
    ASSERT_NE(screen, nullptr);
  }
  // AddTag reports 0 on success and hands the new tag back through the out-parameter. On failure
  // the EXPECT records it and nullptr comes back, which callers ASSERT against.
  CTag* Add(TagKind kind) {
    CTag* tag = nullptr;
    EXPECT_EQ(screen->AddTag(kind, false, &tag), 0);
    return tag;
  }
  // Builds a new pane on the tag on every call. The table test calls it twice to show that the
  // values live in the tag and not in the pane.
  std::unique_ptr<TagPaneModel> Pane(CTag& tag) {
    return MakeTagPane(tag, PaneContext::Of(*world.doc), world.prompt);
  }
  // A missing key yields a text that no expected value equals. The comparison then fails and names
  // the key, instead of dereferencing an empty optional.
  std::string Value(const FormModel& model, const std::string& key) {
    const std::optional<FormField> f = model.Field(key);
    return f ? f->value : "<no field " + key + ">";
  }

  ProjectWorld world;
  CScreenData* screen = nullptr;
};

// Built once in a function-local static so ValuesIn can take it by reference. Each name must be a
// unique, valid test-name suffix, because the name generator uses it as it stands.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // ---- position (every kind but the line) ----
      {"PositionInsideThePanelMovesTheTag", kTagRect,
       {{"x", "100", kApplied}, {"y", " 20 ", kApplied}},
       {{"x", "100"}, {"y", "20"}}, {}},
      {"PositionOutsideThePanelIsRefusedSilently", kTagRect,
       {{"x", "192", kRefused}, {"y", "64", kRefused}, {"x", "-1", kRefused}, {"x", "1e3", kRefused},
        {"x", "", kRefused}},
       {{"x", "0"}, {"y", "0"}}, {}},
      {"MoveTagPlaceCountsItsTravel", kTagMove,
       {{"travel_width", "40", kApplied}, {"x", "150", kRefused}, {"x", "130", kApplied}},
       {{"x", "130"}, {"travel_width", "40"}}, {}},

      // ---- digit ----
      {"DigitTotalDigitsFollowDataSizeAndFormat", kTagDigit,
       {{"total_digits", "6", kRefused}, {"total_digits", "0", kRefused}, {"address.size", "3", kApplied},
        {"total_digits", "10", kApplied}, {"address.format", "2", kApplied}},
       {{"total_digits", "8"}, {"fraction_digits", "0"}, {"address.max", "4294967295"}}, {}},
      {"DigitFractionMovesTheTotalAlong", kTagDigit,
       {{"total_digits", "3", kApplied}, {"fraction_digits", "3", kApplied}, {"fraction_digits", "5", kRefused}},
       {{"total_digits", "4"}, {"fraction_digits", "3"}}, {}},
      {"DigitTotalMovesTheFractionAlong", kTagDigit,
       {{"fraction_digits", "4", kApplied}, {"total_digits", "2", kApplied}},
       {{"total_digits", "2"}, {"fraction_digits", "1"}}, {}},
      {"HexAndBcdHaveNoSignAndNoFraction", kTagDigit,
       {{"address.signed", "true", kApplied}, {"fraction_digits", "2", kApplied}, {"address.format", "3", kApplied},
        {"address.signed", "true", kDisabled}, {"fraction_digits", "1", kDisabled}},
       {{"address.signed", "false"}, {"fraction_digits", "0"}, {"address.max", "39321"}}, {}},
      {"DigitLimitsOnlyWithWriteEnable", kTagDigit,
       {{"address.min", "5", kDisabled}, {"use_password", "true", kDisabled}, {"write_enable", "true", kApplied},
        {"address.min", "-5", kRefused}, {"address.min", "5", kApplied}, {"address.max", "4", kRefused},
        {"address.max", "70000", kRefused}, {"address.max", "100", kApplied}, {"use_password", "true", kApplied}},
       {{"address.min", "5"}, {"address.max", "100"}, {"use_password", "true"}}, {}},
      {"SignedDecLimitsTakeAMinus", kTagDigit,
       {{"write_enable", "true", kApplied}, {"address.signed", "true", kApplied}, {"address.min", "-", kRefused},
        {"address.min", "-32769", kRefused}, {"address.min", "-100", kApplied}},
       {{"address.min", "-100"}, {"address.max", "32767"}}, {}},
      {"ChangingTheCombinationResetsTheRange", kTagDigit,
       {{"write_enable", "true", kApplied}, {"address.max", "99", kApplied}, {"address.signed", "true", kApplied}},
       {{"address.min", "-32768"}, {"address.max", "32767"}}, {}},
      {"WritableDigitRefusesSpecialBuffers", kTagDigit,
       {{"write_enable", "true", kApplied}, {"address.text", "900", kRefused}, {"address.text", "899", kApplied},
        {"address.text", "12F", kRefused}},
       {{"address.text", "899"}},
       {text::kInvalidAddress, text::kInvalidAddress}},
      {"ReadDigitTakesASpecialBufferByName", kTagDigit,
       {{"address.text", "RTC_SEC", kApplied}},
       {{"address.text", "905"}}, {}},
      {"FontChoicesExcludeEachOther", kTagDigit,
       {{"size", "2", kApplied}, {"small_font", "true", kApplied}},
       {{"size", "1"}, {"small_font", "true"}}, {}},
      {"ChoiceValuesMustBeOffered", kTagDigit,
       {{"size", "3", kBad}, {"address.format", "4", kBad}, {"no_such_field", "1", kUnknown}, {"size", "1", kSame}},
       {{"size", "1"}, {"address.format", "1"}}, {}},

      // ---- text ----
      {"TextTakesItsTextAndFont", kTagText,
       {{"text", "Pump 1", kApplied}, {"outline", "true", kApplied}, {"reverse", "on", kApplied}},
       {{"text", "Pump 1"}, {"outline", "true"}, {"reverse", "true"}}, {}},
      {"SmallFontRefusesDoubleByteText", kTagText,
       {{"small_font", "true", kApplied}, {"text", "\xea\xb0\x80", kRefused}, {"text", "", kApplied}},
       {{"text", "Text"}, {"small_font", "true"}}, {}},
      {"SmallFontOnForeignTextAsksAndClears", kTagText,
       {{"text", "\xea\xb0\x80\xeb\x82\x98", kApplied}, {"size", "2", kApplied}, {"small_font", "true", kApplied}},
       {{"text", "Text"}, {"small_font", "true"}, {"size", "1"}}, {}},
      {"TextTheCodePageCannotHoldIsRefused", kTagText,
       {{"text", "\xe2\x98\x83", kRefused}},
       {{"text", "Text"}}, {text::kTextNotInCodePage}},

      // ---- message, clock ----
      {"MessageHasAWordAddressAndNoSmallFont", kTagMessage,
       {{"address.size", "3", kUnknown}, {"small_font", "true", kUnknown}, {"address.text", "12", kApplied},
        {"size", "2", kApplied}},
       {{"address.text", "12"}, {"size", "2"}}, {}},
      {"ClockFormatChangesTheSample", kTagClock,
       {{"display_format", "13", kApplied}, {"display_format", "14", kBad}},
       {{"display_format", "13"}}, {}},

      // ---- lamp, button, image ----
      {"LampShapeAndOnValue", kTagLamp,
       {{"shape", "1", kApplied}, {"on_value", "0", kApplied}, {"on_value", "2", kBad}, {"action", "1", kUnknown}},
       {{"shape", "1"}, {"on_value", "0"}}, {}},
      {"ButtonActionAndPassword", kTagButton,
       {{"action", "2", kApplied}, {"use_password", "true", kApplied}, {"shape", "0", kApplied}},
       {{"action", "2"}, {"use_password", "true"}, {"shape", "0"}}, {}},
      {"ButtonBitIsWrittenSoSpecialBuffersAreRefused", kTagButton,
       {{"address.text", "9280", kRefused}, {"address.text", "12F", kApplied}},
       {{"address.text", "12F"}}, {text::kInvalidAddress}},
      {"LampReadsAnyBitIncludingKeys", kTagLamp,
       {{"address.text", "KEY_F1", kApplied}},
       {{"address.text", "9280"}}, {}},

      // ---- graphs ----
      {"BarDirectionSwapsTheSides", kTagBar,
       {{"direction", "2", kApplied}, {"width", "300", kRefused}, {"height", "7", kRefused}},
       {{"width", "48"}, {"height", "16"}, {"direction", "2"}}, {}},
      {"TrendSamplingFollowsTheWidth", kTagTrend,
       {{"width", "20", kApplied}, {"sampling_number", "19", kRefused}, {"sampling_time", "0", kRefused},
        {"sampling_time", "65535", kApplied}, {"outline", "1", kApplied}, {"direction", "1", kUnknown}},
       {{"sampling_number", "18"}, {"sampling_time", "65535"}, {"outline", "1"}}, {}},
      {"GraphRangeIsTheAddressLimits", kTagBar,
       {{"address.size", "3", kApplied}, {"address.max", "1000000", kApplied}, {"address.format", "2", kUnknown}},
       {{"address.max", "1000000"}, {"address.min", "0"}}, {}},
      {"PieRadiusAndAngles", kTagPie,
       {{"radius", "33", kRefused}, {"radius", "8", kApplied}, {"start_angle", "90", kApplied},
        {"start_angle", "30", kBad}, {"max_angle", "360", kApplied}, {"pattern", "1", kApplied}},
       {{"radius", "8"}, {"start_angle", "90"}, {"max_angle", "360"}, {"pattern", "1"}}, {}},

      // ---- animations ----
      {"RotateMaxRpmIsTheAddressMaximum", kTagRotate,
       {{"max_rpm", "1500", kApplied}, {"max_rpm", "-1", kRefused}, {"direction", "1", kApplied},
        {"address.min", "1", kUnknown}},
       {{"max_rpm", "1500"}, {"direction", "1"}}, {}},
      {"MoveAxisOffDisablesItsBlock", kTagMove,
       {{"x_axis", "false", kApplied}, {"x_address.text", "5", kDisabled}, {"travel_width", "10", kDisabled},
        {"y_address.text", "6", kApplied}},
       {{"x_axis", "false"}, {"y_address.text", "6"}}, {}},

      // ---- shapes ----
      {"RectSizeWithinThePanel", kTagRect,
       {{"width", "193", kRefused}, {"width", "192", kApplied}, {"height", "64", kApplied}, {"thickness", "6", kBad},
        {"thickness", "5", kApplied}, {"line_kind", "2", kApplied}, {"fill", "true", kApplied}},
       {{"width", "192"}, {"height", "64"}, {"thickness", "5"}, {"line_kind", "2"}, {"fill", "true"}}, {}},
      {"LineEndPointsAreTyped", kTagLine,
       {{"x", "5", kUnknown}, {"x2", "192", kRefused}, {"x2", "50", kApplied}, {"y1", "30", kApplied}},
       {{"x1", "0"}, {"y1", "30"}, {"x2", "50"}, {"y2", "16"}}, {}},
      {"CircleRadius", kTagCircle,
       {{"radius", "33", kRefused}, {"radius", "0", kRefused}, {"radius", "32", kApplied}},
       {{"radius", "32"}}, {}},
  };
  return cases;
}

// The fixture mixed with GetParam, so every Case runs on a new project through SetUp.
class TagPaneCases : public TagPaneModelTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TagPaneCases, EditsLeaveTheFieldsAndMessages) {
  const Case& c = GetParam();
  CTag* tag = Add(c.kind);
  ASSERT_NE(tag, nullptr);
  std::unique_ptr<TagPaneModel> pane = Pane(*tag);
  ASSERT_NE(pane, nullptr);
  // Every field is snapshotted before each step. A step that is not applied can then be checked to
  // have changed no field at all, not just its own.
  for (const Step& step : c.steps) {
    const std::vector<FormField> before = pane->Fields();
    const EditAnswer answer = pane->Set(step.key, step.value);
    // The streamed text names the step and gives the returned status in words.
    EXPECT_EQ(answer.status, step.status)
        << step.key << " = \"" << step.value << "\": " << StatusName(answer.status);
    // kUnchanged, kDisabled, kUnknown, kBad and kRefused all land here. Each of them must leave
    // every value equal.
    if (answer.status != kApplied) {
      // Nothing but an accepted edit changes what the page shows.
      const std::vector<FormField> after = pane->Fields();
      // The field count must match as well. Comparing by index relies on Fields listing the keys
      // in the same order both times.
      ASSERT_EQ(before.size(), after.size());
      for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].value, after[i].value) << before[i].key << " changed by " << step.key;
    }
  }
  for (const auto& [key, value] : c.fields) EXPECT_EQ(Value(*pane, key), value) << key;
  // Messages build up across all the steps, so this checks both their order and their count over
  // the whole sequence.
  EXPECT_EQ(world.prompt.messages, c.messages);
  // A new page on the same tag shows the same: the tag holds the values.
  std::unique_ptr<TagPaneModel> again = Pane(*tag);
  for (const auto& [key, value] : c.fields) EXPECT_EQ(Value(*again, key), value) << key;
}

// Each case's name becomes the test suffix, for example Panes/TagPaneCases.CircleRadius.
INSTANTIATE_TEST_SUITE_P(Panes, TagPaneCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Kinds are taken as the integers 0 through 14. Each must yield a pane with a positive id, and
// every key in that pane's field list must be found again through Field.
TEST_F(TagPaneModelTest, EveryKindHasItsPane) {
  for (int kind = 0; kind <= 14; ++kind) {
    CTag* tag = Add(static_cast<TagKind>(kind));
    ASSERT_NE(tag, nullptr);
    std::unique_ptr<TagPaneModel> pane = Pane(*tag);
    ASSERT_NE(pane, nullptr) << kind;
    EXPECT_GT(pane->PaneId(), 0);
    // Every field the page lists can be looked up by its key.
    for (const FormField& f : pane->Fields()) EXPECT_TRUE(pane->Field(f.key).has_value()) << f.key;
  }
  // PaneIdOf gives a fixed id for each kind named here, and the screen property pane has its own.
  // 15 lies past the range the loop covers and gives -1.
  EXPECT_EQ(PaneIdOf(kTagDigit), 148);
  EXPECT_EQ(PaneIdOf(kTagClock), 240);
  EXPECT_EQ(PaneIdOf(kScreenPropertyPane), 149);
  EXPECT_EQ(PaneIdOf(15), -1);
}

// With the prompt's answer set to no, the question is asked once with kSmallFontClearsText. The
// edit is refused, and both small_font and the text keep their values. The table case
// SmallFontOnForeignTextAsksAndClears leaves the answer unchanged, and there the text is cleared.
TEST_F(TagPaneModelTest, SmallFontQuestionAnsweredNoKeepsTheText) {
  CTag* tag = Add(kTagText);
  auto pane = Pane(*tag);
  ASSERT_TRUE(pane->Set("text", "\xea\xb0\x80").Applied());
  world.prompt.answer = false;
  EXPECT_EQ(pane->Set("small_font", "true").status, kRefused);
  ASSERT_EQ(world.prompt.questions.size(), 1u);
  EXPECT_EQ(world.prompt.questions[0], text::kSmallFontClearsText);
  EXPECT_EQ(Value(*pane, "small_font"), "false");
  EXPECT_EQ(Value(*pane, "text"), "\xea\xb0\x80");
}

// Channel 0 is expected to be enabled. Channels 1 and 2 are enabled only where the app's driver
// slots hold a driver, so the test follows the shipped settings instead of assuming them.
TEST_F(TagPaneModelTest, ChannelButtonsFollowTheDrivers) {
  CTag* tag = Add(kTagDigit);
  auto pane = Pane(*tag);
  const DriverSlots drivers(world.app.Drivers());
  const std::optional<FormField> channel = pane->Field("address.channel");
  ASSERT_TRUE(channel);
  ASSERT_EQ(channel->choices.size(), 3u);
  EXPECT_TRUE(channel->choices[0].enabled);
  EXPECT_EQ(channel->choices[1].enabled, drivers.HasDriver(1));
  EXPECT_EQ(channel->choices[2].enabled, drivers.HasDriver(2));
  EXPECT_FALSE(pane->Field("address.station")->enabled) << "S has no stations";

  // For each channel with a driver, choosing it must load that channel's slave station from the
  // document settings and enable the station field. A channel without a driver answers kDisabled
  // and is skipped.
  for (int ch = 1; ch <= 2; ++ch) {
    const EditAnswer answer = pane->Set("address.channel", std::to_string(ch));
    if (!drivers.HasDriver(ch)) {
      EXPECT_EQ(answer.status, kDisabled);
      continue;
    }
    ASSERT_TRUE(answer.Applied());
    // The station set for the channel, and the driver's default address.
    EXPECT_EQ(Value(*pane, "address.station"),
              std::to_string(world.doc->Settings().Channel(ch).slaveStation));
    EXPECT_TRUE(pane->Field("address.station")->enabled);
    // 31 must reach the tag's own address through its setter, and is read back from the CDigitTag.
    ASSERT_TRUE(pane->Set("address.station", "31").Applied());
    EXPECT_EQ(static_cast<CDigitTag*>(tag)->Address().Station(), 31);
  }
  // The condition also passes when channel 1 has no driver. Either way, with channel 0 selected
  // the station and the address text must both read 0.
  ASSERT_TRUE(pane->Set("address.channel", "0").Applied() || drivers.HasDriver(1) == false);
  EXPECT_EQ(Value(*pane, "address.station"), "0");
  EXPECT_EQ(Value(*pane, "address.text"), "0");
}

// Sets address 12F, then switches to channel 1 and back to 0. Coming back to channel 0 must leave
// the address text as "00". Without a driver on channel 1 no real change is possible, so the test
// skips.
TEST_F(TagPaneModelTest, LampChannelSResetsToBitZeroOfWordZero) {
  CTag* tag = Add(kTagLamp);
  auto pane = Pane(*tag);
  ASSERT_TRUE(pane->Set("address.text", "12F").Applied());
  const DriverSlots drivers(world.app.Drivers());
  if (drivers.HasDriver(1)) {
    ASSERT_TRUE(pane->Set("address.channel", "1").Applied());
    ASSERT_TRUE(pane->Set("address.channel", "0").Applied());
  } else {
    // Choosing S again is no change; the channel buttons still reset on a
    // real change, which needs a driver.
    GTEST_SKIP() << "the shipped settings have no driver on channel 1";
  }
  EXPECT_EQ(static_cast<CBitImageTag*>(tag)->Address().AddressText(), "00");
}

// SetEditorRect moves the tag directly, not through the pane, and the pane must still follow.
// Editor rect {40,20,80,60} reads as x 20, y 10 and width 20, which is the editor coordinates
// halved.
TEST_F(TagPaneModelTest, PaneFollowsTheTagWhenItMoves) {
  CTag* tag = Add(kTagRect);
  auto pane = Pane(*tag);
  tag->SetEditorRect({40, 20, 80, 60});
  EXPECT_EQ(Value(*pane, "x"), "20");
  EXPECT_EQ(Value(*pane, "y"), "10");
  EXPECT_EQ(Value(*pane, "width"), "20");
}

// One user image with id 7 is added before the tag. The image field must offer only that id, start
// at -1 and reject 8. Choosing 7 makes the 8-wide picture 16 editor units wide, and size 2 doubles
// that to 32.
TEST_F(TagPaneModelTest, ImageListIsTheUserPictures) {
  MonoBitmap picture(8, 4);
  ASSERT_EQ(world.app.Images().Add(kCategoryUser, 7, "seven", picture), 0);
  CTag* tag = Add(kTagImage);
  auto pane = Pane(*tag);
  const std::optional<FormField> image = pane->Field("image");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->choices.size(), 1u);
  EXPECT_EQ(image->choices[0].value, "7");
  EXPECT_EQ(image->value, "-1");
  EXPECT_EQ(pane->Set("image", "8").status, kBad);
  ASSERT_TRUE(pane->Set("image", "7").Applied());
  EXPECT_EQ(tag->EditorRect().Width(), 16);
  ASSERT_TRUE(pane->Set("size", "2").Applied());
  EXPECT_EQ(tag->EditorRect().Width(), 32);
}

// Travel is set to 30 before the axis is turned off. Afterwards the x address channel and
// travel_width report disabled, and the tag's own XAxis flag is false.
TEST_F(TagPaneModelTest, MoveAxisOffLeavesTheTravelOutOfTheRecord) {
  CTag* tag = Add(kTagMove);
  auto pane = Pane(*tag);
  ASSERT_TRUE(pane->Set("travel_width", "30").Applied());
  ASSERT_TRUE(pane->Set("x_axis", "false").Applied());
  EXPECT_FALSE(pane->Field("x_address.channel")->enabled);
  EXPECT_FALSE(pane->Field("travel_width")->enabled);
  EXPECT_FALSE(static_cast<CMobileTag*>(tag)->XAxis());
}

// ------------------------------------------------------------ screen pane

TEST_F(TagPaneModelTest, ScreenPaneRules) {
  // A second screen numbered 5 is added so that renumbering the first screen to 5 hits a
  // duplicate.
  CScreenData* other = nullptr;
  ASSERT_EQ(world.doc->AddScreen(5, &other), 0);
  ScreenPaneModel pane(*world.doc, *screen, PaneContext::Of(*world.doc), world.prompt);
  const uint16_t number = screen->Number();

  // 1000 is refused with no message, while 5 is refused with kSameScreenRegistered. Neither
  // changes Number. 7 is accepted, and FindScreen then finds this screen under 7.
  EXPECT_EQ(pane.Set("number", "1000").status, kRefused);
  EXPECT_TRUE(world.prompt.messages.empty()) << "1000 is restored without a message";
  EXPECT_EQ(pane.Set("number", "5").status, kRefused);
  ASSERT_EQ(world.prompt.messages.size(), 1u);
  EXPECT_EQ(world.prompt.messages[0], text::kSameScreenRegistered);
  EXPECT_EQ(screen->Number(), number);
  ASSERT_TRUE(pane.Set("number", "7").Applied());
  EXPECT_EQ(screen->Number(), 7);
  EXPECT_EQ(world.doc->FindScreen(7), screen);

  // A 23-character name is accepted, while 24 characters or an empty name is refused.
  EXPECT_EQ(pane.Set("name", std::string(24, 'n')).status, kRefused);
  EXPECT_EQ(pane.Set("name", "").status, kRefused);
  ASSERT_TRUE(pane.Set("name", std::string(23, 'n')).Applied());
  EXPECT_EQ(screen->Name(), std::string(23, 'n'));

  // next refuses 1000 and accepts 999, and both values reach the screen through its setters.
  EXPECT_EQ(pane.Set("next", "1000").status, kRefused);
  ASSERT_TRUE(pane.Set("next", "999").Applied());
  ASSERT_TRUE(pane.Set("previous", "3").Applied());
  EXPECT_EQ(screen->Next(), 999);
  EXPECT_EQ(screen->Previous(), 3);

  // background is hidden, and edits to it answer kDisabled until use_background is on. With no
  // image chosen, the size text reads ( 0 x 0 ).
  EXPECT_FALSE(pane.Field("background")->visible);
  EXPECT_EQ(pane.Set("background", "1").status, kDisabled);
  ASSERT_TRUE(pane.Set("use_background", "true").Applied());
  EXPECT_TRUE(pane.Field("background")->visible);
  EXPECT_EQ(pane.ImageSizeText(), "( 0 x 0 )");
}

// A 12x10 user image with id 3, once chosen as the background, sets the screen's image id and size
// text. use_background takes "1" as true here.
TEST_F(TagPaneModelTest, ScreenPaneShowsTheChosenImageSize) {
  ASSERT_EQ(world.app.Images().Add(kCategoryUser, 3, "three", MonoBitmap(12, 10)), 0);
  ScreenPaneModel pane(*world.doc, *screen, PaneContext::Of(*world.doc), world.prompt);
  ASSERT_TRUE(pane.Set("use_background", "1").Applied());
  ASSERT_TRUE(pane.Set("background", "3").Applied());
  EXPECT_EQ(screen->BackgroundImage(), 3);
  EXPECT_EQ(pane.ImageIdText(), "3");
  EXPECT_EQ(pane.ImageSizeText(), "( 12 x 10 )");
}

}  // namespace
}  // namespace orx
