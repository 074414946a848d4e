#pragma once

#include <set>
#include <span>
#include <unordered_map>

#include "masterdata/master_database.h"
#include "server/account.h"

namespace Tumbleroo::Server {

using Error = WWWDefine::ErrorType;

/// Ends a request with an error code. Whatever the request had changed is dropped.
struct Refusal : std::runtime_error {
  explicit Refusal(Error code) : std::runtime_error(EnumName(code)), code(code) {}
  Error code;
};

inline void Require(bool condition, Error otherwise) {
  if (!condition) throw Refusal(otherwise);
}

/// The row of a one-row read, or the first of several.
template <class Rows>
auto Require(Rows rows, Error otherwise)
  requires requires { rows.value(); } || requires { rows.front(); }
{
  if constexpr (requires { rows.value(); }) {
    if (!rows) throw Refusal(otherwise);
    return std::move(*rows);
  } else {
    Require(!rows.empty(), otherwise);
    return std::move(rows.front());
  }
}

/// The amount in a master row's goods_ or item_ columns.
Amount GoodsOf(const auto& row) { return {row.goods_type, row.goods_price, row.goods_vol}; }
Amount ItemOf(const auto& row) { return {row.item_type, row.item_price, row.item_vol}; }

/// An amount as one of the replies' records of goods.
template <class Element>
Element ToElement(const Amount& amount) {
  return {static_cast<int>(amount.type), amount.id, amount.count};
}

/// The rows of a master table by one of their columns, read once: every request of some pages looks them up.
template <class Row, auto kColumn>
class RowBook {
 public:
  explicit RowBook(std::vector<Row> rows) : all_(std::move(rows)) {
    for (const Row& row : all_) byKey_[row.*kColumn].push_back(row);
  }
  /// In the master data's order.
  const std::vector<Row>& All() const { return all_; }
  /// In the master data's order; none for a key that no row has.
  std::span<const Row> Find(int key) const {
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? std::span<const Row>() : found->second;
  }

 private:
  std::vector<Row> all_;
  std::unordered_map<int, std::vector<Row>> byKey_;
};

/// Every result looks up each quest that the player holds.
using QuestBook = RowBook<MST_QUEST, &MST_QUEST::id>;
/// Every stage's start and result looks up its stage, and the buildings of its chapter.
using StageBook = RowBook<mst_stage, &mst_stage::stage_index>;
using BuildingBook = RowBook<mst_village_restore, &mst_village_restore::chapter>;

/// What one request sees of the world around the accounts.
struct Circumstances {
  MasterDatabase& master;
  const MST_CONFIG& config;
  const QuestBook& quests;
  const StageBook& stages;
  const BuildingBook& buildings;
  RandomGenerator& random;
  int64_t now;
  /// The address under which the sender reached this server.
  std::string serverUrl;
  /// The sender's network address, as the connection gives it; empty for work that comes from nobody.
  std::string clientAddress = {};

  /// One of `rows`, each with a chance in proportion to its `weight`.
  template <class Row>
  Row Draw(const std::vector<Row>& rows, int Row::* weight) const {
    int total = 0;
    for (const Row& row : rows) total += row.*weight;
    int left = random.Range(0, total);
    for (const Row& row : rows) {
      left -= row.*weight;
      if (left < 0) return row;
    }
    throw Refusal(Error::ERROR_MST_INFO);
  }
  bool Chance(int percent) const { return random.Range(0, 100) < percent; }
  /// Where a profile's picture can be fetched. This server's own go by name, since its address may change; an address
  /// that is no picture address gives no picture.
  std::string PictureUrl(const std::string& picture) const;
};

/// The longest picture address that a player's profile keeps.
inline constexpr size_t kLongestPictureAddress = 512;
/// Whether a player may give this as the picture that other players' games fetch: an http or https address, not longer
/// than `kLongestPictureAddress`.
bool IsPictureAddress(std::string_view address);

/// The most combining marks that one letter of a player's name keeps. Vietnamese, Thai and Devanagari stack three or
/// four, a Tibetan stack or the tags of a regional flag a few more; hundreds only draw over other players' screens.
inline constexpr int kMostMarksOnALetter = 8;
/// A player's name as other players get it: broken UTF-8 is replaced, controls and direction overrides are left out,
/// and so are the marks past `kMostMarksOnALetter` on one letter.
std::string BoundedName(std::string_view name);

/// The `quest_type` of a quest's master row.
enum class QuestGoal {
  ClearStages = 8100,
  WinGoldMedals = 8200,
  UseItems = 8300,
  RestoreBuildings = 8400,  ///< Counts those restored before the quest began too.
  ClearStage = 8600,        ///< The stage is `goal_val`.
  CollectAnimals = 8800,
  CollectObjects = 8900,
};

/// One account under the game's rules, for the length of a request. It notes what changes, for the reply. An operation
/// that the rules forbid throws a `Refusal`.
class Player {
 public:
  static constexpr int kStarterCharacters[] = {201101, 202101};
  /// The character without skills, whose stages are the easiest to predict.
  static constexpr int kPlainCharacter = 206101;
  /// Hearts recharge up to this many.
  static constexpr int kRechargedHearts = 5;
  /// The most letters that a mailbox keeps; a player who takes their mail now and then never has half as many.
  static constexpr size_t kMostLetters = 200;
  // Wide, so that the times worked out with them are too.
  static constexpr int64_t kSecondsPerMinute = 60;
  static constexpr int64_t kSecondsPerHour = 3600;

  /// Catches the account up with the time that has passed: hearts recharge, mail and quests expire.
  Player(Account account, const Circumstances& world);

  Account& account() { return account_; }
  const Account& account() const { return account_; }
  /// Gives a blank account what everybody starts with.
  void Begin();

  /// A reply whose lists of goods, characters, pieces, quests and mail, and whose hearts, tell what has changed.
  template <class Reply>
  Reply Report();
  /// Leaves what has changed so far out of the next report.
  void ForgetChanges() { changes_ = {}; }

  // Time

  /// The number of the day in the player's zone, and the seconds until it ends.
  int Today() const;
  int SecondsLeftToday() const;
  /// 0 once the time has passed.
  int SecondsUntil(int64_t time) const;
  /// Whether the gift of that name is due, as it is once in an account's life, or once a day. It then counts as given.
  bool ClaimOnce(const std::string& gift);
  bool ClaimDaily(const std::string& gift);

  // Goods

  int Count(eGoodsType type, int id = 0) const;
  void SetCount(eGoodsType type, int id, int count);
  bool CanHold(const Amount& amount) const;
  /// Any kind of goods. What the player cannot hold goes to the mailbox instead.
  void Give(const Amount& amount);
  void Spend(const Amount& price);
  /// Puts the total into the report although it may not have changed.
  void ReportTotal(eGoodsType type, int id = 0) { changes_.totals.emplace(type, id); }
  /// 0 while no heart is recharging.
  int SecondsToNextHeart() const;

  // Characters

  /// A character that is owned already gains a level. The reference lasts until the next is given.
  OwnedCharacter& GiveCharacter(int id);
  /// Gives the character unless it is owned, and puts it in use.
  void UseCharacter(int id);
  OwnedCharacter* FindCharacter(int index);
  void GiveExperience(int points);
  /// Gives that piece or, when it is owned or not named, any missing one. The last piece brings the character.
  void GivePiece(int characterId, std::optional<int> piece = {});
  /// Takes what the character's production skill has made, and starts it anew.
  void Harvest(OwnedCharacter& character);
  char_info Describe(const OwnedCharacter& character) const;

  // Mail

  /// Gives the mail its number and its time to live. Past `kMostLetters`, the oldest letters without goods make room;
  /// what the player has earned goes in even when there are none.
  void Deliver(Mail mail);
  /// Delivers a letter from another player, unless the mailbox is full of letters with goods. A refused letter leaves
  /// the account as it was.
  bool DeliverFromPlayer(Mail mail);
  /// Describes a mail to the game, which then knows of it.
  mail_box_info Announce(Mail& mail);

  // Stages and the village

  /// Counts every stage before `stage` as cleared with at least that medal, without rewards, and opens `stage`.
  void OpenUpTo(int stage, int grade = ServerDefine::BronzeMedal);
  void FinishTutorials();
  /// Opens the stage behind the furthest when that one is cleared and another exists.
  bool OpenNextStage();
  StageRecord RecordOf(int stage) const;
  int GoldMedals() const;
  /// The failures in a row on that stage. They are forgotten after a pause.
  int Failures(int stage) const;
  ServerDefine::VillageRestoreState StateOf(const mst_village_restore& building) const;

  // Quests

  /// Starts those whose stage is open.
  void StartDueQuests();
  void StartQuest(const MST_QUEST& row);
  /// Adds to the running quests with that goal; a goal that counts blocks takes only its own `block`.
  void AdvanceQuests(QuestGoal goal, int amount, eBlockKind block = eBlockKind::None);
  /// Gives the reward of a completed quest and starts the one that follows it.
  void RewardQuest(int id);
  /// Those that are running or complete.
  std::vector<quest_info> DescribeQuests() const;

 private:
  struct Changes {
    std::set<std::pair<eGoodsType, int>> totals;
    std::vector<Amount> gains;
    /// By index, the one to show first in front.
    std::vector<int> characters;
    /// The game takes one piece from a reply, with the character that it completed.
    std::optional<char_piece> puzzle;
    int completedCharacter = 0;
    std::set<int> quests;
    std::set<int> mail;
  };

  void RechargeHearts();
  /// Drops the oldest letters without goods until one more fits; false, dropping none, when too few are without goods.
  bool MakeRoomForLetter();
  void GiveItem(const Amount& amount);
  void GivePieces(const Amount& amount);
  void GiveProduct(int productId);
  void GivePackage(int packageId);
  std::optional<mst_character_skill> ProductionSkillOf(const OwnedCharacter& character) const;
  void StartProduction(OwnedCharacter& character);
  void NoteChange(const OwnedCharacter& character);
  void ExpireQuests();
  void SetProgress(const MST_QUEST& row, int progress);
  int ProgressSoFar(const MST_QUEST& row) const;
  quest_info Describe(int questId, const Quest& quest) const;

  std::vector<final_goods_info> ChangedTotals() const;
  std::vector<get_goods_info> Gains() const;
  std::vector<char_info> ChangedCharacters();
  std::vector<quest_info> ChangedQuests() const;
  std::vector<mail_box_info> AnnounceNewMail();

  Account account_;
  const Circumstances& world_;
  Changes changes_;
};

template <class Reply>
Reply Player::Report() {
  Reply reply;
  if constexpr (requires { reply.final_goods_info; }) reply.final_goods_info = ChangedTotals();
  if constexpr (requires { reply.get_goods_info; }) reply.get_goods_info = Gains();
  if constexpr (requires { reply.char_info; }) reply.char_info = ChangedCharacters();
  if constexpr (requires { reply.quest_info; }) reply.quest_info = ChangedQuests();
  if constexpr (requires { reply.mail_box_info; }) reply.mail_box_info = AnnounceNewMail();
  if constexpr (requires { reply.heart; }) reply.heart = Count(eGoodsType::Heart);
  if constexpr (requires { reply.heart_time; }) reply.heart_time = SecondsToNextHeart();
  if constexpr (requires { reply.heart_charge_time; }) reply.heart_charge_time = world_.config.heart_charge_time;
  if constexpr (requires { reply.unlimit_heart_time; }) {
    reply.unlimit_heart_time = SecondsUntil(account_.unlimitedHeartsUntil);
  }
  if (!changes_.puzzle) return reply;
  if constexpr (requires { reply.char_piece_idx; }) {
    reply.char_piece = {*changes_.puzzle};
    reply.char_piece_idx = changes_.completedCharacter;
  } else if constexpr (requires { reply.fix_char_midx; }) {
    reply.piece = changes_.puzzle->piece;
    reply.fix_char_midx = changes_.puzzle->char_midx;
  }
  return reply;
}

}  // namespace Tumbleroo::Server
