#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drive/driver.h"
#include "engine/base/random.h"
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

/// Who plays: `Casual` makes any match at random, `Fair` the biggest match or special without a thought for the
/// mission, `Greedy` the best move for the mission. None looks ahead.
enum class Player { Casual, Fair, Greedy };
/// "casual", "fair" or "greedy"; throws on anything else.
Player ParsePlayer(std::string_view name);
/// The player of an optional "--player NAME" from the argument `at` on; greedy without one.
Player PlayerOption(const Arguments& arguments, size_t at);
/// The move that such a player makes, choosing among equals by `chance`; nothing when the board has none.
std::optional<Move> ChooseMove(Player player, engine::RandomGenerator& chance);
/// Plays that player's moves until the result is on show, declining a continue. The seed decides among equal moves.
void Autoplay(Driver& driver, Player player = Player::Greedy, uint64_t seed = 1);

}  // namespace drive
