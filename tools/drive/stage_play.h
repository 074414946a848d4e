#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drive/driver.h"
#include "puzzle/define.h"
#include "server/rules/player.h"

// Playing stages under the driver.
namespace drive {

using Tumbleroo::Game::Point;

struct StageSetup {
  int id = 1;
  /// The text of a stage file, in place of the packed one.
  std::optional<std::string> file;
  int character = Tumbleroo::Server::Player::kPlainCharacter;
  /// These are given to the player and chosen.
  std::vector<int> readyItems;
  /// Anything else that the account needs. The game fetches its characters and items afterwards.
  std::function<void(Tumbleroo::Server::Player&)> arrange;
};

/// Logs in if need be, opens the account up to the stage, and starts it. Returns once its board has been built.
void EnterStage(Driver& driver, const StageSetup& setup);
/// Runs until the player may move, is offered a continue or has the result, paging through tutorials on the way.
void Settle(Driver& driver);
/// Drags from the middle of one cell to that of another. It does not settle.
void DragCell(Driver& driver, Point from, Point to);
/// "clear" or "fail" once the result is on show.
std::optional<std::string> StageResult();

struct Move {
  Point from, to;
};
/// The move that does most for the mission at once; nothing when the board has none.
std::optional<Move> BestMove();
/// Plays the best move until the result is on show, declining a continue.
void Autoplay(Driver& driver);

}  // namespace drive
