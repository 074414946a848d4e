/*
 * Checks that a home folder serves one running game at a time, and that a folder that cannot be
 * written is refused by name and works again, with its progress, once it can.
 */
#include "engine/io/home_folder.h"

#include <unistd.h>

#include "drive/menu_commands.h"
#include "startup/userdata/user_info_manager.h"
#include "support/game_test.h"

namespace Tumbleroo {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::ThrowsMessage;

using HomeFolderTest = test_support::GameTest;

TEST_F(HomeFolderTest, ASecondCopyIsTurnedAwayAndTheFirstPlaysOn) {
  Do("map 3");
  EXPECT_THAT([&] { GameApp second(options); }, ThrowsMessage<HomeFolderError>(HasSubstr("already running")));
  driver().Restart();
  Do("login");
  EXPECT_EQ(OutGame::CurrentUser().stageInfo_.lastOpenedStageID_, 3);
}

TEST_F(HomeFolderTest, AReadOnlyFolderIsNamedAndWorksAgainOnceWritable) {
  {
    // The block ends this game before the permissions change, so that the folder is free for the
    // next one.
    drive::Driver first(options);
    drive::LogInAtStage(first, 3);
  }
  // Permissions do not bind root.
  constexpr uid_t kNobody = 65534;
  const uid_t user = geteuid();
  fs::permissions(home.path(), fs::perms{0555});
  const bool isBound = user != 0 || seteuid(kNobody) == 0;
  if (isBound) {
    EXPECT_THAT([&] { GameApp game(options); },
                ThrowsMessage<HomeFolderError>(HasSubstr("cannot save in " + home.path().string())));
  }
  // The user must be restored before the permissions, which the other user may not change.
  ASSERT_EQ(seteuid(user), 0);
  fs::permissions(home.path(), fs::perms::owner_all);
  if (!isBound) GTEST_SKIP() << "root cannot become another user here";

  Do("login");
  EXPECT_EQ(OutGame::CurrentUser().stageInfo_.lastOpenedStageID_, 3);
}

}  // namespace
}  // namespace Tumbleroo
