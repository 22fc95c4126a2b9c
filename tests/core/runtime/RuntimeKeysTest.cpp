// The operator's side of a running project: what each function-key function
// does to memory or to the shown screen, the arrow keys' screen links, the
// button actions, digit entry with its limits, input order and the panel
// password. Every case starts from a new project with screen 0 shown.
#include <gtest/gtest.h>

#include "RuntimeTestWorld.h"
#include "tags/CButtonTag.h"
#include "tags/CDigitTag.h"

namespace orx {
namespace {

using test::RuntimeTest;

// Function numbers as KeyRecord writes them into a record's word64; the value each works with goes
// in dword66.
enum KeyFunction : uint16_t { kNone = 0, kBit = 1, kDriveOut = 2, kIncrement = 3, kDecrement = 4, kScreen = 5 };

class RuntimeKeys : public RuntimeTest {
 protected:
  // Fills the function-key record at index on the given screen, or on the shown screen when on is
  // null, and returns it so the caller can add the address; index 0 is F1, 1 is F2, 2 is F3, and
  // on screen 4 below 4 is UP and 7 is RIGHT.
  FunctionKeyRecord& KeyRecord(size_t index, uint16_t function, uint32_t value, CScreenData* on = nullptr) {
    FunctionKeyRecord& rec = (on ? on : screen)->FunctionKeys()[index];
    rec.word64 = function;
    rec.dword66 = value;
    return rec;
  }
  // Adds a digit reading and writing one address; write enable is what makes it an input target,
  // as the read-only tag in the order test shows.
  CDigitTag* Digit(const std::string& address, int x, int y) {
    auto* d = Add<CDigitTag>(kTagDigit, x, y);
    d->Address().SetAddress("", address, address);
    d->SetWriteEnable(true);
    return d;
  }
  // The setters' results are checked so an action or on value the button refuses fails the test
  // here.
  CButtonTag* Button(const std::string& address, int action, int onValue, int x, int y) {
    auto* b = Add<CButtonTag>(kTagButton, x, y);
    b->Address().SetAddress("", address, address);
    EXPECT_TRUE(b->SetAction(action));
    EXPECT_TRUE(b->SetOnValue(onValue));
    return b;
  }
  // Integer midpoint of the editor rect, a touch point inside the tag.
  static Point Centre(const CTag& tag) {
    const Rect r = tag.EditorRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

// Action 0 writes off, 1 on, 2 toggles, and 9 leaves an off bit off. Bit address 1235 is bit 5 of
// word 123, mask 0x20, so the word's other bits, set to 0x00F0 first, must survive each write.
TEST_F(RuntimeKeys, BitFunctionWritesOffOnAndToggles) {
  const struct {
    uint32_t action;
    uint32_t before;
    uint32_t after;
  } cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 0, 1}, {2, 1, 0}, {1, 1, 1}, {9, 0, 0}};
  for (const auto& c : cases) {
    KeyRecord(0, kBit, c.action).address = Block("1235", 1);
    Start();
    Set("0:0:123", 0x00F0);
    Set("0:0:1235", c.before);
    runtime->Key(PanelKey::kF1);
    EXPECT_EQ(Get("0:0:1235"), c.after) << "action " << c.action << " from " << c.before;
    // The other bits of the word stay as they were.
    EXPECT_EQ(Get("0:0:123") & ~0x20u, 0x00F0u & ~0x20u);
  }
}

// Action 3 holds the bit on from press to release; the KEY_F2 word follows the key and is read
// after a step.
TEST_F(RuntimeKeys, MomentaryOnHoldsTheBitWhileTheKeyIsDown) {
  KeyRecord(1, kBit, 3).address = Block("1230", 1);
  Start();
  runtime->PressKey(PanelKey::kF2);
  EXPECT_EQ(Get("0:0:1230"), 1u);
  runtime->Step(100);
  EXPECT_EQ(Get("0:0:1230"), 1u);
  EXPECT_EQ(Get("0:0:KEY_F2"), 1u);
  runtime->ReleaseKey(PanelKey::kF2);
  EXPECT_EQ(Get("0:0:1230"), 0u);
  runtime->Step(10);
  EXPECT_EQ(Get("0:0:KEY_F2"), 0u);
}

// A long drive-out splits its value over two words: 0x00030005 puts 5 in word 210 and 3 in word
// 211.
TEST_F(RuntimeKeys, DriveOutWritesWordsAndLongs) {
  KeyRecord(0, kDriveOut, 1234).address = Block("200", 2);
  FunctionKeyRecord& longKey = KeyRecord(1, kDriveOut, 0x00030005);
  longKey.address = Block("210", 4, kSizeLong);
  longKey.address.dataSize = kSizeLong;
  Start();
  runtime->Key(PanelKey::kF1);
  runtime->Key(PanelKey::kF2);
  EXPECT_EQ(Get("0:0:200"), 1234u);
  EXPECT_EQ(Get("0:0:210"), 5u);
  EXPECT_EQ(Get("0:0:211"), 3u);
}

// The step is added or taken off and the result held within the block's limits: 8 + 4 gives 10, 2
// - 4 gives 0 rather than wrapping, signed -3 - 4 gives -5, and 65535 + 1 stays 65535.
TEST_F(RuntimeKeys, IncrementAndDecrementStayWithinTheBlocksLimits) {
  const struct {
    uint16_t function;
    bool isSigned;
    int32_t minimum, maximum, step, before, after;
  } cases[] = {
      {kIncrement, false, 0, 10, 4, 5, 9},   {kIncrement, false, 0, 10, 4, 8, 10},
      {kDecrement, false, 0, 10, 4, 2, 0},   {kDecrement, true, -5, 5, 4, -3, -5},
      {kIncrement, true, -5, 5, 3, -4, -1},  {kIncrement, false, 0, 65535, 1, 65535, 65535},
  };
  for (const auto& c : cases) {
    FunctionKeyRecord& rec = KeyRecord(2, c.function, static_cast<uint32_t>(c.step));
    rec.address = Block("300", 2);
    rec.address.isSigned = c.isSigned ? 1 : 0;
    rec.address.minimum = static_cast<uint32_t>(c.minimum);
    rec.address.maximum = static_cast<uint32_t>(c.maximum);
    Start();
    Set("0:0:300", static_cast<uint16_t>(c.before));
    runtime->Key(PanelKey::kF3);
    EXPECT_EQ(Get("0:0:300"), static_cast<uint16_t>(c.after)) << c.before << " step " << c.step;
  }
}

// The key's value is a screen number; F2 names screen 7, which was never added, so screen 0 stays
// shown.
TEST_F(RuntimeKeys, ScreenKeyShowsOnlyScreensThatExist) {
  AddScreen(5);
  KeyRecord(0, kScreen, 5);
  KeyRecord(1, kScreen, 7);
  Start();
  runtime->Key(PanelKey::kF2);
  EXPECT_EQ(runtime->ScreenNumber(), 0);
  runtime->Key(PanelKey::kF1);
  EXPECT_EQ(runtime->ScreenNumber(), 5);
}

// RIGHT on 0 follows next to 3; RIGHT on 3 names the missing screen 8 and stays; UP and DOWN on 3
// have no link or function; LEFT goes to 0, then to 4; on 4 RIGHT runs its drive-out instead of a
// link and UP runs its screen function to 3.
TEST_F(RuntimeKeys, ArrowsFollowTheScreensLinksUnlessTheyHaveAFunction) {
  CScreenData* s3 = AddScreen(3);
  CScreenData* s4 = AddScreen(4);
  screen->SetNext(3);
  screen->SetPrevious(4);
  s3->SetPrevious(0);
  s3->SetNext(8);  // missing
  KeyRecord(4, kScreen, 3, s4);  // UP on screen 4
  KeyRecord(7, kDriveOut, 77, s4).address = Block("400", 2);  // RIGHT on screen 4
  Start();
  runtime->Key(PanelKey::kRight);
  EXPECT_EQ(runtime->ScreenNumber(), 3);
  runtime->Key(PanelKey::kRight);
  EXPECT_EQ(runtime->ScreenNumber(), 3);
  runtime->Key(PanelKey::kUp);
  runtime->Key(PanelKey::kDown);
  EXPECT_EQ(runtime->ScreenNumber(), 3);
  runtime->Key(PanelKey::kLeft);
  EXPECT_EQ(runtime->ScreenNumber(), 0);
  runtime->Key(PanelKey::kLeft);
  EXPECT_EQ(runtime->ScreenNumber(), 4);
  runtime->Key(PanelKey::kRight);
  EXPECT_EQ(runtime->ScreenNumber(), 4);
  EXPECT_EQ(Get("0:0:400"), 77u);
  runtime->Key(PanelKey::kUp);
  EXPECT_EQ(runtime->ScreenNumber(), 3);
}

// Off writes the opposite of the on value and On writes the on value; Toggle flips the stored bit;
// Momentary On writes the on value on touch and its opposite on release. Each case restarts with
// the word set to before.
TEST_F(RuntimeKeys, ButtonActionsByOnValue) {
  const struct {
    int action, onValue;
    uint32_t before, pressed, released;
  } cases[] = {
      {CButtonTag::kActionOff, 1, 1, 0, 0},         {CButtonTag::kActionOff, 0, 0, 1, 1},
      {CButtonTag::kActionOn, 1, 0, 1, 1},          {CButtonTag::kActionOn, 0, 1, 0, 0},
      {CButtonTag::kActionToggle, 1, 0, 1, 1},      {CButtonTag::kActionToggle, 0, 1, 0, 0},
      {CButtonTag::kActionMomentaryOn, 1, 0, 1, 0}, {CButtonTag::kActionMomentaryOn, 0, 1, 0, 1},
  };
  CButtonTag* button = Button("5002", 0, 1, 40, 10);
  for (const auto& c : cases) {
    button->SetAction(c.action);
    button->SetOnValue(c.onValue);
    Start();
    Set("0:0:5002", c.before);
    runtime->Touch(Centre(*button));
    EXPECT_EQ(Get("0:0:5002"), c.pressed) << c.action << "/" << c.onValue;
    runtime->ReleaseTouch();
    EXPECT_EQ(Get("0:0:5002"), c.released) << c.action << "/" << c.onValue;
  }
  // A touch beside the button does nothing.
  Start();
  // Four pixels past the rect's right edge is outside the button, so the restarted word stays 0.
  runtime->Touch({button->EditorRect().right + 4, button->EditorRect().top});
  runtime->ReleaseTouch();
  EXPECT_EQ(Get("0:0:5002"), 0u);
}

// ENTER enters input mode on tag 0. A refused entry leaves the word, keeps the typed text and
// shows the notice; ESC then clears both yet stays in input mode, and ESC with nothing being
// edited leaves input mode.
TEST_F(RuntimeKeys, DigitEntryIsRefusedOutsideTheLimitsAndWrittenInside) {
  CDigitTag* digit = Digit("300", 10, 10);
  digit->Address().SetMinimum(10);
  digit->Address().SetMaximum(500);
  Start();
  runtime->Type("1");  // not in input mode: ignored
  runtime->Key(PanelKey::kEnter);
  ASSERT_TRUE(runtime->InputMode());
  EXPECT_EQ(runtime->FocusedTag(), 0u);
  runtime->Type("600");
  runtime->Key(PanelKey::kEnter);
  EXPECT_EQ(runtime->Notice(), "Out of range");
  EXPECT_EQ(Get("0:0:300"), 0u);
  EXPECT_EQ(runtime->LiveState().tags[0].entry, "600");
  runtime->Key(PanelKey::kEsc);  // clears the entry, and the notice
  EXPECT_EQ(runtime->Notice(), "");
  EXPECT_TRUE(runtime->LiveState().tags[0].entry.empty());
  runtime->Type("5");
  runtime->Key(PanelKey::kEnter);
  EXPECT_EQ(runtime->Notice(), "Out of range");  // below the minimum
  runtime->Key(PanelKey::kEsc);
  runtime->Type("250");
  runtime->Key(PanelKey::kEnter);
  EXPECT_EQ(Get("0:0:300"), 250u);
  EXPECT_TRUE(runtime->InputMode());
  EXPECT_FALSE(runtime->LiveState().tags[0].editing);
  runtime->Key(PanelKey::kEsc);
  EXPECT_FALSE(runtime->InputMode());
}

// Typed text is read in the tag's format: the point is not typed, so "1234" stores 1234; "-50"
// stores 0xFFCE; a 3-digit tag keeps "123" of "12345"; hex takes lower case; BCD "0129" stores the
// nibbles 0x129.
TEST_F(RuntimeKeys, DigitEntryReadsTheStoredNumberOfEachFormat) {
  const struct {
    uint16_t format;
    bool isSigned;
    uint16_t size;
    int total, fraction;
    const char* typed;
    uint32_t stored;
  } cases[] = {
      {kFormatDec, false, kSizeWord, 5, 2, "1234", 1234},
      {kFormatDec, true, kSizeWord, 5, 0, "-50", 0xFFCE},
      {kFormatDec, false, kSizeWord, 3, 0, "12345", 123},  // no more than the digits
      {kFormatHex, false, kSizeWord, 4, 0, "1f", 0x1F},
      {kFormatBcd, false, kSizeWord, 4, 0, "0129", 0x129},
      {kFormatDec, false, kSizeLong, 10, 0, "70000", 70000},
  };
  for (const auto& c : cases) {
    // Each case starts with a single tag, so ENTER focuses it.
    screen->RemoveAll();
    CDigitTag* digit = Digit("300", 0, 0);
    digit->SetDataSize(c.size);
    digit->SetDisplayFormat(c.format);
    digit->SetSigned(c.isSigned);
    // With the range reset, no case here is refused for its limits.
    digit->Address().ResetRange();
    digit->SetTotalDigits(c.total);
    digit->SetFraction(c.fraction);
    Start();
    runtime->Key(PanelKey::kEnter);
    runtime->Type(c.typed);
    runtime->Key(PanelKey::kEnter);
    EXPECT_EQ(runtime->Notice(), "") << c.typed;
    // The long case is read back through the @long form of the address.
    const std::string address = c.size == kSizeLong ? "0:0:300@long" : "0:0:300";
    EXPECT_EQ(Get(address), c.stored) << c.typed;
  }
}

// Tags are numbered in the order added: 0 is digit 310 at y 20, 1 the button at y 40, 2 digit 300
// at y 0, 3 the read-only one. Focus runs 2, 0, 1; DOWN and RIGHT go forward and wrap, UP goes
// back.
TEST_F(RuntimeKeys, InputOrderIsByPositionAndArrowsWrap) {
  // Added out of order: the focus goes by y, then x.
  Digit("310", 50, 20);
  CButtonTag* button = Button("3200", CButtonTag::kActionToggle, 1, 0, 40);
  Digit("300", 10, 0);
  auto* readOnly = Add<CDigitTag>(kTagDigit, 0, 0);  // not write-enabled: no target
  readOnly->Address().SetAddress("", "330", "330");
  Start();
  runtime->Key(PanelKey::kEnter);
  EXPECT_EQ(runtime->FocusedTag(), 2u);
  runtime->Key(PanelKey::kDown);
  EXPECT_EQ(runtime->FocusedTag(), 0u);
  runtime->Key(PanelKey::kRight);
  EXPECT_EQ(runtime->FocusedTag(), 1u);
  runtime->Key(PanelKey::kDown);
  EXPECT_EQ(runtime->FocusedTag(), 2u);
  runtime->Key(PanelKey::kUp);
  EXPECT_EQ(runtime->FocusedTag(), 1u);
  EXPECT_TRUE(runtime->LiveState().tags[1].focused);
  EXPECT_FALSE(runtime->LiveState().tags[2].focused);
  // ENTER on a button acts as a touch.
  runtime->Key(PanelKey::kEnter);
  EXPECT_EQ(Get("0:0:3200"), 1u);
  (void)button;
}

// word62 set to 1 puts a function key behind the password, as SetUsePassword does for the digit
// and the button.
TEST_F(RuntimeKeys, PasswordGuardsEntriesKeysAndButtons) {
  CDigitTag* digit = Digit("300", 0, 0);
  digit->SetUsePassword(true);
  FunctionKeyRecord& key = KeyRecord(0, kBit, 2);
  key.address = Block("3100", 1);
  key.word62 = 1;
  FunctionKeyRecord& momentary = KeyRecord(1, kBit, 3);
  momentary.address = Block("3101", 1);
  momentary.word62 = 1;
  CButtonTag* button = Button("3200", CButtonTag::kActionOn, 1, 60, 20);
  button->SetUsePassword(true);

  // Without a panel password the flag asks nothing.
  Start();
  runtime->Key(PanelKey::kF1);
  EXPECT_FALSE(runtime->PasswordAsked());
  EXPECT_EQ(Get("0:0:3100"), 1u);

  Start();
  runtime->SetPanelPassword("42");
  // ENTER, 77 and ENTER ask the password before writing; a wrong one shows the notice, writes
  // nothing and closes the prompt, yet the typed 77 is kept, so ENTER and 42 then store it.
  runtime->Key(PanelKey::kEnter);
  runtime->Type("77");
  runtime->Key(PanelKey::kEnter);
  EXPECT_TRUE(runtime->PasswordAsked());
  runtime->Type("41");
  runtime->Key(PanelKey::kEnter);
  EXPECT_FALSE(runtime->PasswordAsked());
  EXPECT_EQ(runtime->Notice(), "Wrong password");
  EXPECT_EQ(Get("0:0:300"), 0u);
  runtime->Key(PanelKey::kEnter);
  runtime->Type("42");
  runtime->Key(PanelKey::kEnter);
  EXPECT_EQ(runtime->Notice(), "");
  EXPECT_EQ(Get("0:0:300"), 77u);
  runtime->Key(PanelKey::kEsc);
  ASSERT_FALSE(runtime->InputMode());

  // ESC cancels: nothing acts.
  runtime->Key(PanelKey::kF1);
  ASSERT_TRUE(runtime->PasswordAsked());
  runtime->Type("42");
  runtime->Key(PanelKey::kEsc);
  EXPECT_FALSE(runtime->PasswordAsked());
  EXPECT_EQ(Get("0:0:3100"), 0u);
  // Once the password is given, action 2 toggles the restarted word from 0 to 1.
  runtime->Key(PanelKey::kF1);
  runtime->Type("42");
  runtime->Key(PanelKey::kEnter);
  EXPECT_EQ(Get("0:0:3100"), 1u);

  // A momentary key behind the password pulses and is left off.
  runtime->PressKey(PanelKey::kF2);
  // Pressing writes nothing while the password is outstanding.
  EXPECT_EQ(Get("0:0:3101"), 0u);
  runtime->ReleaseKey(PanelKey::kF2);
  runtime->Type("42");
  runtime->Key(PanelKey::kEnter);
  EXPECT_EQ(Get("0:0:3101"), 0u);

  // A touch on the guarded button only asks; its On action writes 1 once 42 is entered.
  runtime->Touch(Centre(*button));
  runtime->ReleaseTouch();
  EXPECT_EQ(Get("0:0:3200"), 0u);
  runtime->Type("42");
  runtime->Key(PanelKey::kEnter);
  EXPECT_EQ(Get("0:0:3200"), 1u);
}

}  // namespace
}  // namespace orx
