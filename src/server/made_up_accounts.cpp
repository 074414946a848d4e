#include "server/made_up_accounts.h"

#include "platform/local_accounts.h"
#include "server/request.h"

namespace Tumbleroo::Server {
namespace {

// How far each has come, in the order of `kPeople`: someone is always a little ahead of the player.
constexpr int kProgressPercent[] = {7, 15, 27, 45, 70, 100, 10, 35, 58};
constexpr int kStagesPerCharacter = 9;
constexpr int kStagesPerLevel = 4;
constexpr int kBaseScore = 6000;
constexpr int kScorePerMedal = 9000;
constexpr int kScorePerStage = 250;

void MakeUpProgress(Request& request, Player& player, int percent, int stageCount) {
  // Chance of their own, so that they are the same everywhere and leave the players' draws alone.
  RandomGenerator random(percent);
  Account& account = player.account();
  account.stageMax = std::max(stageCount * percent / 100, 1);
  for (int stage = 1; stage < account.stageMax; ++stage) {
    const int grade = random.Range(ServerDefine::BronzeMedal, ServerDefine::GoldMedal + 1);
    const int score =
        kBaseScore + kScorePerStage * stage + random.Range(kScorePerMedal * (grade - 1), kScorePerMedal * grade);
    account.stages[stage] = {score / 10 * 10, grade};
  }

  std::vector<mst_character> characters = request.master.Getmst_characters();
  std::erase_if(characters, [](const mst_character& row) { return !row.open; });
  random.Shuffle(characters);
  characters.resize(std::min<size_t>(characters.size(), 2 + account.stageMax / kStagesPerCharacter));
  for (const mst_character& row : characters) {
    player.GiveCharacter(row.id).level =
        std::min(1 + random.Range(0, account.stageMax / kStagesPerLevel + 1), row.lv_max);
  }
  account.activeCharacter = 1;
}

// Counted by SQLite: a long map has thousands of stage rows, and reading them all would cost milliseconds at every
// start.
int StageCount(Request& request) {
  MyData::SqliteQuery query = request.master.connection().Query("SELECT COUNT(*) AS count FROM mst_stage");
  return query.Step() ? static_cast<int>(query.GetInteger("count")) : 0;
}

}  // namespace

void CreateMadeUpAccounts(Request& request) {
  std::optional<int> stageCount;
  size_t playerCount = 0;
  for (const LocalAccounts::Person& person : LocalAccounts::kPeople) {
    const std::string playerId(person.playerId);
    if (playerId.empty()) continue;
    const int percent = kProgressPercent[playerCount++ % std::size(kProgressPercent)];
    if (request.store.FindByPlayerId(playerId)) continue;

    // With no token digest, nobody can log in as one of them.
    Player& player = request.CreateAccount(playerId);
    Identity& identity = player.account().identity;
    identity.provider = "lumio";
    identity.providerId = person.lumioId;
    identity.facebookId = person.facebookId;
    identity.name = person.name;
    identity.picture = person.picture;
    identity.madeUp = true;
    player.account().options.randomFriends = person.role == LocalAccounts::Role::Stranger;
    if (!stageCount) stageCount = StageCount(request);
    MakeUpProgress(request, player, percent, *stageCount);
  }
}

}  // namespace Tumbleroo::Server
