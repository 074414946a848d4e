#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "protocol/packets/pages.h"

namespace MyData::Data {
struct mst_character;
}

namespace Tumbleroo::OutGame {

/// The levels that an owned character has gained over its first, within what its row allows: the level comes from the
/// server, and every bonus and wait that grows with it is worked out from this. 0 for a character not owned.
int LevelsGained(const MyData::Data::mst_character& row, const char_info* owned);

/// The characters that the player owns. `idx` is an owned character's index, `midx` a row of the character table.
/// A pointer to a record is good until the next reply: to keep a record, copy it.
class CharacterInfo {
 public:
  /// Replaces all characters; none of them counts as new.
  void SetCharacterInfos(const std::vector<char_info>& characters);
  /// A character that was not owned before gets the "new" mark.
  void AddOrUpdateCharacterInfo(const std::vector<char_info>& characters);

  const char_info* SearchCharInfoFromIdx(int idx) const;
  const char_info* SearchCharInfoFromMIdx(int midx) const;
  bool ContainIDX(int idx) const { return SearchCharInfoFromIdx(idx) != nullptr; }
  bool ContainMIDX(int midx) const { return SearchCharInfoFromMIdx(midx) != nullptr; }

  /// The marks of the characters that were got in this run and not looked at yet.
  bool IsNewCharInfo() const { return !newCharacterInfoIds.empty(); }
  bool CheckNewCharInfo(int idx) const { return newCharacterInfoIds.contains(idx); }
  void ConfirmNewCharInfo(int idx);
  void ClearNewCharInfos() { newCharacterInfoIds.clear(); }

  /// Each `skill1_endtime` is on the scaled game clock (`Time::Now`).
  std::vector<char_info> characterInfos;

 private:
  std::set<int> newCharacterInfoIds;
};

/// The puzzle pieces collected for each character, and the gains that the puzzle screen is yet to show.
class CharacterPuzzleInfo {
 public:
  struct FxCharPieceData {
    /// The owned index of the character that this gain completed; 0 when it completed none.
    int charIdx = 0;
    char_piece prevPieceInfo;
    /// The piece text that the gain's own reply brought; the record may have moved on since.
    std::string gainedPiece;
  };

  void SetCharacterInfos(const std::vector<char_piece>& pieces) { characterPuzzleInfos = pieces; }
  /// By the character's table id. Good until the next change.
  const char_piece* SearchCharInfoFromIdx(int midx) const;
  /// Applies the first record and queues its effect. With `init_prev_piece_info`, a known character gets no effect.
  void UpdatePuzzleInfos(const std::vector<char_piece>& data, int charidx, bool init_prev_piece_info);

  bool HasFX() const { return !fxPieceDataList.empty(); }
  /// Takes the oldest effect off the queue.
  std::optional<FxCharPieceData> GetFirstNewPuzzleInfo();

  std::vector<char_piece> characterPuzzleInfos;

 private:
  std::deque<FxCharPieceData> fxPieceDataList;
};

/// Where a piece lies on the puzzle board.
struct PuzzlePosition {
  double x = 0;
  double y = 0;

  Vec2 ToVector2() const { return {x, y}; }
};

/// One built-in puzzle layout: the place of each piece, in piece order.
struct PuzzleData {
  std::string PuzzleTableID;
  std::vector<PuzzlePosition> PuzzlePositionList;
};

/// The friends' characters, fetched once a run.
class FriendCharacterInfo {
 public:
  void InitInfo(int friendId, const cs_friend_char_c& reply) { dicFriendCharacterInfo_[friendId] = reply; }
  const cs_friend_char_c* GetFriendCharacterList(int friendId) const;
  /// The cached list; or null, and then `onReceived` gets it from the server.
  const cs_friend_char_c* GetOrRequestFriendCharacterListFromServer(
      int friendId, std::function<void(const cs_friend_char_c&)> onReceived) const;

 private:
  std::map<int, cs_friend_char_c> dicFriendCharacterInfo_;
};

}  // namespace Tumbleroo::OutGame
