// The commands that measure a stage's difficulty and play the campaign through.
#include "drive/menu_commands.h"
#include "drive/stage_play.h"
#include "engine/base/random.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace drive {
namespace {

using namespace Tumbleroo;
using Game::GameManager;

constexpr int kMostTriesOfAStage = 30;
/// Long enough for every heart to come back.
constexpr double kRestSeconds = 3 * 60 * 60;

/// 0 for none.
int Median(std::vector<int> values) {
  // Sorts its own copy, so the caller's order stays. An even count gives the upper of the middle
  // two: 3 for 1, 2, 3, 4.
  std::ranges::sort(values);
  return values.empty() ? 0 : values[values.size() / 2];
}

void Trial(Driver& driver, const Arguments& arguments, Value& answer) {
  // A run of defeats would bring the server's help.
  const StageSetup setup{.id = arguments.Int(0),
                         .arrange = [](Server::Player& player) { player.account().streak = {}; }};
  const Player player = PlayerOption(arguments, 2);
  std::vector<int> turnsLeft, scores;
  int golds = 0;
  for (int seed = 1; seed <= arguments.Int(1); ++seed) {
    // The game and the player both take the play's number as seed, so the third play of any trial
    // starts from seed 3.
    Random::Seed(seed);
    EnterStage(driver, setup);
    Autoplay(driver, player, seed);
    // Plays that were not won leave no numbers, so the medians and lists describe wins alone;
    // without a win both medians are 0.
    if (StageResult() != "clear") continue;
    turnsLeft.push_back(GameManager::I()->remainTurn);
    scores.push_back(GameManager::I()->score);
    golds += GameManager::MedalGradeOf(scores.back()) == OutGame::ServerDefine::GoldMedal;
  }
  // With PLAYS at 0 the loop enters no stage. The stage's data below is what the last play left
  // loaded.
  if (!GameManager::I()) throw std::runtime_error("a trial needs at least one play");
  const Game::StageInfo& stage = Game::GameStageManager::I()->stageInfo;
  answer.Set("trial", setup.id);
  // The option's name is argument 2 and its value argument 3.
  answer.Set("player", arguments.size() > 2 ? arguments.Text(3) : "greedy");
  answer.Set("mission", EnumName(stage.missionInfo.missioinType));
  answer.Set("turns", stage.turn);
  answer.Set("wins", scores.size());
  answer.Set("golds", golds);
  answer.Set("medianTurnsLeft", Median(turnsLeft));
  answer.Set("medianScore", Median(scores));
  answer.Set("turnsLeft", ToValue(turnsLeft));
  answer.Set("scores", ToValue(scores));
}

void Campaign(Driver& driver, const Arguments& arguments, Value& answer) {
  LogIn(driver);
  int plays = 0;
  // Begins at the account's last opened stage and includes LAST_STAGE; a stage already cleared
  // costs no play.
  for (int stage = OutGame::CurrentUser().stageInfo_.lastOpenedStageID_; stage <= arguments.Int(0); ++stage) {
    for (int tries = 0; !OutGame::CurrentUser().stageInfo_.IsStageAlreadyCleared(stage); ++tries, ++plays) {
      // The count restarts at each stage. After 30 tries without a clear this throws, which ends
      // the whole campaign without an answer.
      if (tries == kMostTriesOfAStage) throw std::runtime_error(Format("stage {0} was not won", stage));
      // Looked at before every try, as the hearts can run out within one stage.
      if (OutGame::CurrentUser().goodsInfo.GetGoodsCount(eGoodsType::Heart) == 0) {
        driver.Skip(kRestSeconds);
        LogIn(driver);
      }
      driver.Press(Format("Stage_{0}", stage));
      driver.Press("Start");
      driver.RunUntil("the stage to load", [] { return GameManager::I() != nullptr; });
      LogIn(driver);
    }
  }
  answer.Set("plays", plays);
}

const Command kCommands[] = {{"trial STAGE PLAYS [--player PLAYER]", Trial}, {"campaign LAST_STAGE", Campaign}};

}  // namespace
}  // namespace drive
