#pragma once

#include <string>

#include "drive/stage_play.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "support/game_test.h"

namespace test_support {

/// The whole game on a board of the test's own, played through real drags. Boards are written as in docs/stages.md,
/// with "/" between the rows, and their top left cell is (1, 1). One test may start any number of them.
///
///     Start("b b c b / c d k r", "turn: 5");
///     Swap({4, 1}, {3, 1});
///     EXPECT_EQ(Blocks(), ". . . c / c d k r");
class StageTest : public GameTest {
 protected:
  using Point = drive::Point;

  /// The file of a stage. `settings` is YAML on top of these defaults: 20 turns, a score that cannot be reached, no
  /// first fill and no refill.
  static std::string FileOf(const std::string& rows, const std::string& settings = "");
  /// Returns with the board built and the opening still to come.
  void Enter(const std::string& rows, const std::string& settings = "");
  /// Also runs the opening, and waits for the player's turn. The board must have a move.
  void Start(const std::string& rows, const std::string& settings = "");
  /// Drags, and runs until the move has been undone or has run its course; the board's reactions are still to come.
  void Swap(Point from, Point to);
  void Settle() { drive::Settle(driver()); }
  void RunUntilState(Tumbleroo::Game::GameManager::State state);

  /// The blocks in the symbols of a board: "." for none, "#" for a hole.
  static std::string Blocks();
  static Tumbleroo::Game::GameManager& game() { return *Tumbleroo::Game::GameManager::I(); }
  static Tumbleroo::Game::GameStageManager& board() { return *Tumbleroo::Game::GameStageManager::I(); }
  static Tumbleroo::Game::Cell& cell(int x, int y) { return *board().cellArray.at(x).at(y); }
  static int remaining() { return game().missionBoard->missionBoardInfo.remainCount; }
  Tumbleroo::Server::GameServer& server() { return *driver().game().embeddedServer(); }
  /// The families of effects, of those that the director waits on, that have a member alive.
  static std::vector<std::string> LiveEffects();

  /// The stage's id, the character and the items of the next start.
  drive::StageSetup setup;
};

}  // namespace test_support
