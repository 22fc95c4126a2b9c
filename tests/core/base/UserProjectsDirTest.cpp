// Where an installed program proposes new projects: the user's documents
// when there is such a folder, else a folder in the home; nothing without a
// usable HOME.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScopedEnv.h"
#include "ScratchDir.h"
#include "base/UserSettingsDir.h"

namespace orx {
namespace {

TEST(UserProjectsDir, DocumentsWhenThereAreSome) {
  test::ScratchDir home;
  {
    test::ScopedEnv env("HOME", home.Path().c_str());
    EXPECT_EQ(UserProjectsDir(), home.Path() + "/ORX-Editor");
    std::filesystem::create_directory(home.File("Documents"));
    EXPECT_EQ(UserProjectsDir(), home.Path() + "/Documents/ORX-Editor");
  }
  {
    test::ScopedEnv env("HOME", "relative/home");
    EXPECT_EQ(UserProjectsDir(), "");
  }
  {
    test::ScopedEnv env("HOME", nullptr);
    EXPECT_EQ(UserProjectsDir(), "");
  }
}

}  // namespace
}  // namespace orx
