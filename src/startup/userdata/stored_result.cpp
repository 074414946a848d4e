/*
 * Keeps one stage result in the stored settings, beside a flag that says whether it still waits.
 * Saving writes the fields first and the flag last. Loading goes through the same table of keys
 * but does not look at the flag, so a caller has to ask for that itself.
 */
#include "startup/userdata/stored_result.h"

#include "engine/io/prefs.h"
#include "foundation/storage/save_local_util.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr const char* kFlagKey = "InGame_Result_SuccessFlag";
constexpr const char* kStartKeyKey = "InGame_Result_StageStartKey";
constexpr std::pair<const char*, int StoredResult::*> kNumbers[] = {
    {"InGame_Result_StageId", &StoredResult::stageId},
    {"InGame_Result_Score", &StoredResult::score},
    {"InGame_Result_RemainTurn", &StoredResult::remainTurn},
    {"InGame_Result_MedalGrade", &StoredResult::medalGrade},
    {"InGame_Result_CharacterPieceFindFlag", &StoredResult::pieceFound},
};

}  // namespace

void StoredResult::Save() const {
  // Raising the flag writes it all in one step, so the file never holds a mix of two results.
  for (const auto& [key, field] : kNumbers) Prefs::SetInt(key, this->*field);
  Prefs::SetString(kStartKeyKey, startKey);
  SetFlag(1);
}

StoredResult StoredResult::Load() {
  StoredResult result{.startKey = SaveLocalUtil::GetString(kStartKeyKey)};
  for (const auto& [key, field] : kNumbers) result.*field = SaveLocalUtil::GetInt(key);
  return result;
}

int StoredResult::Flag() { return SaveLocalUtil::GetInt(kFlagKey); }
void StoredResult::SetFlag(int flag) { SaveLocalUtil::SaveValue(kFlagKey, flag); }

void StoredResult::DropIfRefused(int errorCode) {
  constexpr int kUnparsed = 172, kUnreadable = 915, kFirstOutage = 980;
  // Every other code lowers the flag, 0 and negative ones included: 979 drops the result, while
  // 172, 915 and anything from 980 up keep it waiting.
  if (errorCode != kUnparsed && errorCode != kUnreadable && errorCode < kFirstOutage) SetFlag(0);
}

}  // namespace Tumbleroo::OutGame
