// The commands that start a stage, read its board and play it.
#include "drive/menu_commands.h"
#include "drive/stage_play.h"
#include "engine/io/files.h"
#include "engine/scene/scenes.h"
#include "masterdata/data_manager.h"
#include "protocol/www_manager.h"
#include "protocol/www_request.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/dialogs/play_dialogs.h"
#include "puzzle/effects/dialogs/result_dialogs.h"
#include "puzzle/effects/dialogs/tutorial_dialogs.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/objects/bosses/boss_base.h"
#include "puzzle/stage/stage_file.h"
#include "screens/outgame_ui_manager.h"
#include "startup/loading_manager.h"
#include "startup/stage_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace drive {
namespace {

using namespace Tumbleroo;
using namespace Tumbleroo::Game;
using OutGame::DelegateSet;
using OutGame::UserInfoManager;

/// A long last fever takes minutes.
constexpr int kSettleFrameLimit = 10 * Driver::kDefaultFrameLimit;
/// More than any stage has turns, bonuses included.
constexpr int kMoveLimit = 1000;
constexpr int kFullHearts = 5;

bool IsOpen(const auto& dialog) { return dialog && dialog->isEnable; }
bool TakesInput(const auto& dialog) { return IsOpen(dialog) && dialog->isEnableSelectable; }
// Needs a running stage, since the UI manager is used without a check; Settle makes sure of one
// through Board.
bool IsContinueOffered() { return TakesInput(GameUIManager::I()->gameContinueDialog); }

GameStageManager& Board() {
  if (!GameStageManager::I()) throw std::runtime_error("no stage is being played");
  return *GameStageManager::I();
}

void Prepare(Server::Player& player, const StageSetup& setup) {
  // Stage 0 is the tutorial stage, so the account is opened at least up to stage 1.
  player.OpenUpTo(std::max(setup.id, 1));
  player.UseCharacter(setup.character);
  player.FinishTutorials();
  player.SetCount(eGoodsType::Heart, 0, kFullHearts);
  // Sets the count rather than adding to it, so an item listed twice still leaves the player with
  // one.
  for (const int item : setup.readyItems) player.SetCount(eGoodsType::Item, item, 1);
  // Runs last, so that the caller's own changes win over the defaults above.
  if (setup.arrange) setup.arrange(player);
}

/// A separate server keeps its accounts to itself: the player is the one who logs in, as far as they have come.
void LogInAsThePlayerFor(Driver& driver, const StageSetup& setup) {
  if (!setup.readyItems.empty() || setup.arrange) throw std::runtime_error("only the embedded server gives items");
  const Ref<UserInfoManager> known = UserInfoManager::Instance();
  // Without a user or a chosen character nobody has got as far as the map yet, so the login comes
  // first. Otherwise the account in play is kept.
  if (!known || known->SelectCharMIDX == 0) LogIn(driver);
  const int opened = OutGame::CurrentUser().stageInfo_.lastOpenedStageID_;
  // With stages opened up to 12, asking for 15 throws and suggests `campaign 14`, while asking for
  // 12 goes through.
  if (setup.id > opened) {
    throw std::runtime_error(Format("this account has opened the stages up to {0}; `campaign {1}` plays on to {2}",
                                    opened, setup.id - 1, setup.id));
  }
}

void LogInWithAccountFor(Driver& driver, const StageSetup& setup) {
  Server::GameServer* server = driver.game().embeddedServer();
  if (!server) return LogInAsThePlayerFor(driver, setup);
  const Ref<UserInfoManager> known = UserInfoManager::Instance();
  // A fresh login starts with an account that is already past its first run. A player who is
  // logged in keeps the account, and the Arrange below brings it up to date instead.
  if (!known || known->SelectCharMIDX == 0) LogInAtStage(driver, std::max(setup.id, 1));

  UserInfoManager& user = *UserInfoManager::Instance();
  server->Arrange(user.uid, [&](Server::Player& player) { Prepare(player, setup); });
  // Arrange changed the account on the server only; the game holds its own copy of characters and
  // items, which these two requests renew.
  OutGame::WWWRequest::Requestchar_info(
      DelegateSet<OutGame::cs_char_info_c>::ErrorNDataDel(&UserInfoManager::SetCharacterInfo));
  OutGame::WWWRequest::Requestitem_info(
      DelegateSet<OutGame::cs_item_info_c>::ErrorNDataDel(&UserInfoManager::SetItemInfo));
  driver.RunUntil("the account", [] { return OutGame::WWWManager::Instance()->IsIdle(); });
  // Must follow the wait: the character's index is looked up in the list that the request has just
  // refreshed, and the result is used without a null check.
  user.SetChangeCharIndex(user.UserInfo().characterInfo.SearchCharInfoFromMIdx(setup.character)->char_idx);
  user.UpdateUserInfo_LastOpenedStageID(setup.id);
  user.UserInfo().itemInfo.SetReadySelectItemList(setup.readyItems);
}

Value Describe(const Cell& cell) {
  const BlockBase* block = cell.linkBlock;
  // A cell without a block reports the type and special of a default BlockInfo, so both keys are
  // present for every cell.
  const BlockInfo info = block ? block->blockInfo : BlockInfo();
  Value entry = Value::Map({{"x", cell.coord.x},
                            {"y", cell.coord.y},
                            {"cell", EnumName(cell.cellInfo.type)},
                            {"block", EnumName(info.type)},
                            {"special", EnumName(info.special)}});
  // Generic in `type` because each layer has an enum of its own. A front layer at level 2 adds
  // "front" and "frontLevel": 2; at level 0 it adds only "front".
  const auto addLayer = [&](const std::string& name, const ObjectBase& layer, auto type) {
    entry.Set(name, EnumName(type));
    if (layer.level > 0) entry.Set(name + "Level", layer.level);
  };
  if (cell.linkDummy) addLayer("dummy", *cell.linkDummy, cell.linkDummy->dummyInfo.type);
  if (cell.linkDevice) addLayer("device", *cell.linkDevice, cell.linkDevice->deviceInfo.type);
  if (cell.linkFront) addLayer("front", *cell.linkFront, cell.linkFront->frontInfo.type);
  if (cell.linkSkin) addLayer("skin", *cell.linkSkin, cell.linkSkin->skinInfo.type);
  if (cell.linkBack) addLayer("back", *cell.linkBack, cell.linkBack->backInfo.type);
  if (cell.linkHiding) addLayer("hiding", *cell.linkHiding, cell.linkHiding->hidingInfo.type);
  if (cell.linkBoss) addLayer("boss", *cell.linkBoss, cell.linkBoss->bossInfo.type);
  return entry;
}

const StateFields kStageField([](Value& state) {
  const GameManager* game = GameManager::I();
  // Outside a stage the empty "stage" that State set beforehand stays in the answer.
  if (!game) return;
  const std::optional<std::string> result = StageResult();
  state.Set("stage", Value::Map({{"id", game->stageId},
                                 {"state", EnumName(game->state)},
                                 {"turn", game->turn},
                                 {"score", game->score},
                                 {"remain", game->missionBoard->missionBoardInfo.remainCount},
                                 {"result", result ? Value(*result) : Value()}}));
});

const Command kStage("stage ID [FILE]", [](Driver& driver, const Arguments& arguments, Value&) {
  StageSetup setup{.id = arguments.Int(0)};
  if (arguments.size() > 1) {
    setup.file = Files::Read(arguments.Text(1));
    if (!setup.file) throw std::runtime_error("cannot read " + arguments.Text(1));
  }
  EnterStage(driver, setup);
  Settle(driver);
});

const Command kSettle("settle", [](Driver& driver, const Arguments&, Value&) { Settle(driver); });

const Command kBoard("board", [](Driver&, const Arguments&, Value& answer) {
  // Set gives a reference to the list inside the answer, so the cells appended below land there
  // directly.
  Value& cells = answer.Set("cells", Value::List());
  for (const Point at : AllCoords()) {
    if (const Cell* cell = Board().CellAt(at); cell && !cell->IsEmpty()) cells.Append(Describe(*cell));
  }
});

const Command kSwap("swap X Y X Y", [](Driver& driver, const Arguments& arguments, Value&) {
  const Point from{arguments.Int(0), arguments.Int(1)}, to{arguments.Int(2), arguments.Int(3)};
  // The distance must be exactly 1: (3,4) to (3,5) passes, the diagonal (3,4) to (4,5) gives 2 and
  // the same cell gives 0. The grid check matters because DragCell uses both cells without a null
  // check.
  if (!StageInfo::IsOnGrid(from) || !StageInfo::IsOnGrid(to) ||
      std::abs(from.x - to.x) + std::abs(from.y - to.y) != 1) {
    throw std::runtime_error("these cells are not neighbours");
  }
  DragCell(driver, from, to);
  Settle(driver);
});

const Command kAutoplay("autoplay [--player PLAYER]", [](Driver& driver, const Arguments& arguments, Value&) {
  Autoplay(driver, PlayerOption(arguments, 0));
});

}  // namespace

void EnterStage(Driver& driver, const StageSetup& setup) {
  LogInWithAccountFor(driver, setup);
  StageFile::Substitute(setup.id, setup.file);
  // The stage's lesson is about its own board.
  if (setup.file) {
    DataManager::OpenDb()->connection().Run(
        Format("UPDATE mst_stage SET tutorial_id = 0 WHERE stage_index = {0}", setup.id));
  }
  // When a stage is entered from within another, GameManager::I() is set from the start. The wait
  // below therefore also asks for this reference to become empty, which tells the new stage from
  // the old one.
  const Ref<GameManager> previous = GameManager::I();
  OutGame::StageManager& stages = *OutGame::StageManager::Instance();
  stages.CurSelectedStageID = setup.id;
  setup.id == 0 ? stages.StartTutorialStage() : stages.StartCurrentStage(LoadingManager::InGameLoad);
  driver.RunUntil("the stage to load", [&] { return GameManager::I() && !previous; });
  driver.RunFrames();
}

std::optional<std::string> StageResult() {
  const GameUIManager* ui = GameUIManager::I();
  if (!ui) return std::nullopt;
  // The result exists only once one of these dialogs is open, so a stage that is decided but still
  // playing its effects has none yet. Any state other than SUCCESS then reads as "fail".
  if (!IsOpen(ui->stageClearDialog) && !IsOpen(ui->stageFailDialog) && !IsOpen(ui->tutorialMessageDialog)) {
    return std::nullopt;
  }
  return GameManager::I()->state == GameManager::State::SUCCESS ? "clear" : "fail";
}

// Returns when the board takes a move, the stage has a result or a continue is offered, and
// callers must find out which. Tutorial pages are closed with the back key on the way, with a new
// wait after each.
void Settle(Driver& driver) {
  const auto inTutorial = [] { return TakesInput(GameUIManager::I()->tutorialDialog); };
  const auto needsPlayer = [&] {
    // Board comes first because it throws a clear message when no stage is running; the lines
    // after it use the managers unchecked.
    if (Board().cellList.list.empty() && GameManager::I()->IsOver()) throw std::runtime_error("the stage did not load");
    return GameManager::I()->IsWaitingForTouch() || StageResult() || IsContinueOffered() || inTutorial();
  };
  for (int pages = 0; pages < kMoveLimit; ++pages) {
    driver.RunUntil("the board to settle", needsPlayer, kSettleFrameLimit);
    if (!inTutorial()) return;
    driver.Back();
  }
  throw std::runtime_error("the tutorial does not close");
}

void DragCell(Driver& driver, Point from, Point to) {
  const auto middleOf = [](Point at) { return Camera::WorldToScreen().Apply(Board().CellAt(at)->position()); };
  // Both ends are worked out before the drag runs its first frame, so a board that moves meanwhile
  // does not shift the target.
  driver.Drag(middleOf(from), middleOf(to));
}

Player ParsePlayer(std::string_view name) {
  static const std::map<std::string_view, Player> kNames{
      {"casual", Player::Casual}, {"fair", Player::Fair}, {"greedy", Player::Greedy}};
  if (!kNames.contains(name)) throw std::runtime_error("the players are casual, fair and greedy");
  return kNames.at(name);
}

Player PlayerOption(const Arguments& arguments, size_t at) {
  if (arguments.size() == at) return Player::Greedy;
  // "autoplay fair" passes the word count in Run, which allows one to three words, and is turned
  // away here. "autoplay --player fair" has two arguments, matching at + 2 for at 0.
  if (arguments.size() != at + 2 || arguments.Text(at) != "--player") throw std::runtime_error("expected --player");
  return ParsePlayer(arguments.Text(at + 1));
}

void Autoplay(Driver& driver, Player player, uint64_t seed) {
  engine::RandomGenerator chance(seed);
  for (int moves = 0; moves < kMoveLimit; ++moves) {
    Settle(driver);
    // Asked before a move is chosen, since Settle also returns for a finished stage.
    if (StageResult()) return;
    // A gift from the server after a run of defeats can arrive over the board of the next try.
    if (OutGame::Screens().PopupKind() != OutGame::eOutGamePopUpUIType::None || IsContinueOffered()) {
      // Going back closes the popup or declines to continue, and the next round settles again.
      // Such a round counts towards kMoveLimit like a move, so a popup that never closes cannot
      // keep the loop going.
      driver.Back();
    } else if (const std::optional<Move> move = ChooseMove(player, chance)) {
      DragCell(driver, move->from, move->to);
    } else {
      throw std::runtime_error("the board waits for a move, but has none");
    }
  }
  throw std::runtime_error("the stage does not end");
}

}  // namespace drive
