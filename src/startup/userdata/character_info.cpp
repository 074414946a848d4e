/*
 * Keeps the player's characters and puzzle pieces, and the friends' characters, in step with the
 * server's replies. Characters and pieces lie in vectors that are searched by one field, and the
 * pointers handed out go straight into them. Both ways of storing a character turn its skill wait
 * into an end time first. A puzzle gain updates the stored record and can also queue a
 * before-and-after pair, which GetFirstNewPuzzleInfo hands out in order of arrival.
 */
#include "startup/userdata/character_info.h"

#include <algorithm>

#include "engine/base/saturating.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "startup/userdata/screen_links.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

char_info WithSkillEndTime(char_info character) {
  if (character.skill1_time >= 0) character.skill1_endtime = UserClock::GameEndSecondAfter(character.skill1_time);
  return character;
}

template <class List, class Record>
auto* FindBy(List& list, int Record::* field, int value) {
  const auto found = std::ranges::find(list, value, field);
  return found != list.end() ? &*found : nullptr;
}

}  // namespace

int LevelsGained(const MyData::Data::mst_character& row, const char_info* owned) {
  if (!owned) return 0;
  // With lv_max 10, level 5 gives 4, level 12 gives 9 and level 0 gives 0. The inner max keeps the
  // upper bound from falling below 0 when lv_max is under 1, since std::clamp needs its bounds in
  // order.
  return std::clamp(SubtractSaturated(owned->lv, 1), 0, std::max(SubtractSaturated(row.lv_max, 1), 0));
}

void CharacterInfo::SetCharacterInfos(const std::vector<char_info>& characters) {
  characterInfos = characters;
  for (char_info& character : characterInfos) character = WithSkillEndTime(character);
}

void CharacterInfo::AddOrUpdateCharacterInfo(const std::vector<char_info>& characters) {
  for (const char_info& character : characters) {
    // A character already owned is overwritten in place and gets no mark and no achievement check.
    if (char_info* owned = FindBy(characterInfos, &char_info::char_idx, character.char_idx)) {
      *owned = WithSkillEndTime(character);
      continue;
    }
    characterInfos.push_back(WithSkillEndTime(character));
    ScreenLinks::EvaluateCharacterAchievement();
    if (newCharacterInfoIds.insert(character.char_idx).second) {
      ScreenLinks::RefreshNewCharacterMark();
    } else {
      Log::Info("Already New Charinfo : {0}", character.char_idx);
    }
  }
}

const char_info* CharacterInfo::SearchCharInfoFromIdx(int idx) const {
  return FindBy(characterInfos, &char_info::char_idx, idx);
}

const char_info* CharacterInfo::SearchCharInfoFromMIdx(int midx) const {
  return FindBy(characterInfos, &char_info::char_midx, midx);
}

void CharacterInfo::ConfirmNewCharInfo(int idx) {
  if (newCharacterInfoIds.erase(idx) == 0) return Log::Info("Already Remove New CharInfo ID : {0}", idx);
  ScreenLinks::RefreshNewCharacterMark();
}

const char_piece* CharacterPuzzleInfo::SearchCharInfoFromIdx(int midx) const {
  return FindBy(characterPuzzleInfos, &char_piece::char_midx, midx);
}

void CharacterPuzzleInfo::UpdatePuzzleInfos(const std::vector<char_piece>& data, int charidx,
                                            bool init_prev_piece_info) {
  if (data.empty()) return;
  const char_piece& gained = data.front();

  if (char_piece* held = FindBy(characterPuzzleInfos, &char_piece::char_midx, gained.char_midx)) {
    if (held->piece.size() != gained.piece.size()) {
      return Log::Warning("Piece Length No Match : {0}_{1}", held->piece, gained.piece);
    }
    // The effect takes its copy of the held record before the next line overwrites the piece text;
    // afterwards the earlier state would be lost.
    if (!init_prev_piece_info) fxPieceDataList.push_back({charidx, *held, gained.piece});
    held->piece = gained.piece;
  } else {
    // A first gain must hold exactly one '1', because the earlier state is made by clearing it:
    // "0010" gives "0000". init_prev_piece_info is not looked at in this branch, so a first gain
    // gets its effect either way.
    if (std::ranges::count(gained.piece, '1') != 1) return Log::Warning("Piece Into Check : {0}", gained.piece);
    characterPuzzleInfos.push_back(gained);
    fxPieceDataList.push_back({charidx, {gained.char_midx, ReplaceAll(gained.piece, "1", "0")}, gained.piece});
  }
  Log::Info("New Puzzle : {0}  last add charidx : {1}", fxPieceDataList.size(), charidx);
}

std::optional<CharacterPuzzleInfo::FxCharPieceData> CharacterPuzzleInfo::GetFirstNewPuzzleInfo() {
  if (fxPieceDataList.empty()) return std::nullopt;
  FxCharPieceData first = std::move(fxPieceDataList.front());
  fxPieceDataList.pop_front();
  return first;
}

const cs_friend_char_c* FriendCharacterInfo::GetFriendCharacterList(int friendId) const {
  const auto found = dicFriendCharacterInfo_.find(friendId);
  return found != dicFriendCharacterInfo_.end() ? &found->second : nullptr;
}

const cs_friend_char_c* FriendCharacterInfo::GetOrRequestFriendCharacterListFromServer(
    int friendId, std::function<void(const cs_friend_char_c&)> onReceived) const {
  if (const cs_friend_char_c* cached = GetFriendCharacterList(friendId)) return cached;
  // The reply is stored through UserInfoManager, which lets this method stay const. The null
  // returned below tells the caller to wait for onReceived, which is not called when the list was
  // cached.
  auto callbacks = DelegateSet<cs_friend_char_c>::ErrorNDataDel([friendId](const cs_friend_char_c& reply) {
    UserInfoManager::Instance()->SetFriendCharacterInfo(friendId, reply);
  });
  callbacks.AddCompleteDataDel(std::move(onReceived));
  WWWRequest::Requestfriend_char(callbacks, friendId);
  return nullptr;
}

}  // namespace Tumbleroo::OutGame
