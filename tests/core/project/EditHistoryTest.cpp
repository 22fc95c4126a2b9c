// The edit history: a step only when the project changed, undo and redo back
// to byte-identical areas, what the file does not keep (stacking order of
// different kinds, locks, the selection) brought back too, the saved state
// followed through undo, and the bound on the steps kept.
#include <gtest/gtest.h>

#include "ProjectTestWorld.h"
#include "project/EditHistory.h"
#include "resources/CMessageTable.h"
#include "tags/CScreenData.h"

namespace orx {
namespace {

using test::ProjectWorld;

class EditHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    world.NewProject();
    screen = world.doc->ScreenAt(1);
    ASSERT_NE(screen, nullptr);
  }
  EditHistory& History() { return world.doc->History(); }
  uint64_t Digest() { return History().Snapshot().ProjectDigest(); }
  // Undo and redo rebuild the screens: the shown one is looked up afresh.
  CTag* Add(int kind) {
    screen = world.doc->ScreenAt(1);
    CTag* tag = nullptr;
    EXPECT_EQ(screen->AddTag(kind, false, &tag), 0);
    return tag;
  }

  ProjectWorld world;
  CScreenData* screen = nullptr;
};

TEST_F(EditHistoryTest, OnlyChangesMakeSteps) {
  EXPECT_FALSE(History().CanUndo());
  EXPECT_FALSE(History().Checkpoint("Nothing"));
  Add(kTagDigit);
  EXPECT_TRUE(History().Checkpoint("Place"));
  EXPECT_EQ(History().UndoName(), "Place");
  // Selecting is not an edit.
  screen->ClearSelection();
  EXPECT_FALSE(History().Checkpoint("Select"));
  EXPECT_EQ(History().StepCount(), 1u);
}

TEST_F(EditHistoryTest, StackingLocksAndSelectionComeBack) {
  // Kinds interleaved: the screen area stores them kind by kind, so only
  // the history keeps this order.
  CTag* rect = Add(kTagRect);
  CTag* digit = Add(kTagDigit);
  CTag* line = Add(kTagLine);
  (void)rect;
  digit->SetLocked(true);
  screen->SetSelection({line, digit});
  ASSERT_TRUE(History().Checkpoint("Place"));
  const uint64_t before = Digest();

  // A step that loses all of that: the tags deleted.
  screen->ClearSelection();
  screen->RemoveAll();
  ASSERT_TRUE(History().Checkpoint("Delete"));
  ASSERT_TRUE(History().Undo());
  screen = world.doc->ScreenAt(1);
  const std::vector<CTag*> tags = screen->Tags();
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[0]->Kind(), kTagRect);
  EXPECT_EQ(tags[1]->Kind(), kTagDigit);
  EXPECT_EQ(tags[2]->Kind(), kTagLine);
  EXPECT_TRUE(tags[1]->IsLocked());
  EXPECT_FALSE(tags[0]->IsLocked());
  ASSERT_EQ(screen->Selection().size(), 2u);
  EXPECT_EQ(screen->Selection()[0], tags[2]);
  EXPECT_EQ(screen->Selection()[1], tags[1]);
  EXPECT_EQ(Digest(), before);
  EXPECT_EQ(History().RedoName(), "Delete");
  ASSERT_TRUE(History().Redo());
  EXPECT_TRUE(world.doc->ScreenAt(1)->Tags().empty());
}

TEST_F(EditHistoryTest, MessagesSettingsAndResourcesAreStepsToo) {
  const uint64_t start = Digest();
  world.app.Messages().Add(3, "STOP");
  ASSERT_TRUE(History().Checkpoint("Messages"));
  world.doc->Settings().latchEnabled = 1;
  world.doc->Resources().alarms.push_back(AlarmRecord::MakeDefault());
  ASSERT_TRUE(History().Checkpoint("Alarm"));
  ASSERT_TRUE(History().Undo());
  EXPECT_TRUE(world.doc->Resources().alarms.empty());
  EXPECT_EQ(world.doc->Settings().latchEnabled, 0);
  EXPECT_TRUE(world.app.Messages().Contains(3));
  ASSERT_TRUE(History().Undo());
  EXPECT_FALSE(world.app.Messages().Contains(3));
  EXPECT_EQ(Digest(), start);
  EXPECT_FALSE(History().Undo());
}

TEST_F(EditHistoryTest, ModifiedFollowsSaveAndUndo) {
  EXPECT_FALSE(History().IsModified());
  Add(kTagDigit);
  History().Checkpoint("Place");
  EXPECT_TRUE(History().IsModified());
  std::string error;
  ASSERT_TRUE(world.doc->Save(world.File("saved.oep"), &error)) << error;
  EXPECT_FALSE(History().IsModified());
  History().Undo();
  EXPECT_TRUE(History().IsModified());
  History().Redo();
  EXPECT_FALSE(History().IsModified());
  // A new edit after an undo past the saved state: that state cannot come
  // back, so the project stays modified.
  History().Undo();
  Add(kTagLine);
  History().Checkpoint("Place");
  EXPECT_TRUE(History().IsModified());
  EXPECT_FALSE(History().CanRedo());
}

TEST_F(EditHistoryTest, AChangeNotYetRecordedIsWhatUndoTakesBack) {
  Add(kTagDigit);
  History().Checkpoint("Place");
  const uint64_t one = Digest();
  Add(kTagLine);  // no checkpoint
  ASSERT_TRUE(History().Undo());
  EXPECT_EQ(Digest(), one);
}

TEST_F(EditHistoryTest, TheOldestStepsGo) {
  for (size_t i = 0; i < EditHistory::kMaxSteps + 10; ++i) {
    world.doc->Settings().initialScreen = static_cast<uint16_t>(i + 1);
    ASSERT_TRUE(History().Checkpoint("Step"));
  }
  EXPECT_EQ(History().StepCount(), EditHistory::kMaxSteps);
  size_t undone = 0;
  while (History().Undo()) ++undone;
  EXPECT_EQ(undone, EditHistory::kMaxSteps);
  EXPECT_EQ(world.doc->Settings().initialScreen, 10);
  // The saved (new) state went with the oldest steps.
  EXPECT_TRUE(History().IsModified());
}

}  // namespace
}  // namespace orx
