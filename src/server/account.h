#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/record.h"
#include "masterdata/records/enums.h"
#include "protocol/packets/pages.h"
#include "protocol/packets/server_define.h"

// What the server keeps of a player. Every point in time is in Unix seconds; a day is counted in the player's own zone.
namespace Tumbleroo::Server {

using namespace OutGame;

/// An amount of goods. `id` says which one for items, characters, pieces and packages, and is 0 otherwise.
struct Amount {
  eGoodsType type = eGoodsType::None;
  int id = 0;
  int count = 0;

  bool operator==(const Amount&) const = default;
  RECORD(Amount, type, id, count);
};

/// The kinds of mail. The number is the key of the text, and of its row in Description_Mail.
ENUM(MailMessage, FromOperator = 800, Welcome, StageClear, ChapterClear, HeartGift, HeartDemand, Attendance, DailyLogin,
     Invitation, AccountLink, CheerUp, Reservation, MonthlyPass, DailyPost, Package, Overflow = 859);

struct Mail {
  MailMessage message = MailMessage::FromOperator;
  Amount goods = {};
  std::string text = {};
  /// The friend who sent it; 0 for a gift from the game.
  int senderUid = 0;
  std::string senderName = {};
  std::string senderPicture = {};
  int seq = 0;
  int64_t expiresAt = 0;
  /// Whether a reply has told the game of it.
  bool announced = false;

  RECORD(Mail, message, goods, text, senderUid, senderName, senderPicture, seq, expiresAt, announced);
};

struct OwnedCharacter {
  /// Its number among the player's characters, from 1.
  int index = 0;
  /// Its row in the character table.
  int id = 0;
  int level = 1;
  int exp = 0;
  /// When its production skill next yields; 0 without such a skill.
  int64_t harvestAt = 0;

  RECORD(OwnedCharacter, index, id, level, exp, harvestAt);
};

/// The best result on a cleared stage.
struct StageRecord {
  int score = 0;
  int grade = 0;
  bool pieceFound = false;

  RECORD(StageRecord, score, grade, pieceFound);
};

/// One started stage.
struct Play {
  std::string key;
  int stage = 0;
  bool hidesPiece = false;
  int continues = 0;
  /// The reply to its result, once it has one.
  std::optional<cs_game_end_c> result = {};

  RECORD(Play, key, stage, hidesPiece, continues, result);
};

/// The failures in a row on one stage.
struct LosingStreak {
  int stage = 0;
  int count = 0;
  int64_t lastAt = 0;

  RECORD(LosingStreak, stage, count, lastAt);
};

struct Quest {
  int progress = 0;
  /// `None` once its time has run out.
  ServerDefine::QuestState state = ServerDefine::QuestState::Progress;
  /// 0 when it is not timed.
  int64_t endsAt = 0;

  RECORD(Quest, progress, state, endsAt);
};

ENUM(FriendKind, Lumio, Facebook, Random);

struct Friendship {
  FriendKind kind = FriendKind::Lumio;
  /// From when a heart may be sent, and asked for, again.
  int64_t nextGiftAt = 0;
  int64_t nextDemandAt = 0;
  /// An ended friendship is kept for its waiting times.
  bool ended = false;

  RECORD(Friendship, kind, nextGiftAt, nextDemandAt, ended);
};

struct Options {
  int music = 1, sound = 1, lang = 1, push = 1, lumioAlert = 1, randomFriends = 1;

  RECORD(Options, music, sound, lang, push, lumioAlert, randomFriends);
};

struct Identity {
  std::string playerId;
  /// The login provider ("guest", "lumio", "facebook"...) and the player's id there.
  std::string provider;
  std::string providerId;
  /// Set for anyone who can be found as a Facebook friend.
  std::string facebookId;
  std::string name;
  /// An address; for a made-up player the name of a picture on this server.
  std::string picture;
  bool madeUp = false;
  int utcOffsetHours = 0;
  /// Digests of the platform's access token and of the current session key.
  std::string tokenDigest;
  std::string sessionDigest;
  /// Whether the session key's digest is keyed with the server's secret; earlier versions stored a plain one.
  bool sessionKeyed = false;

  RECORD(Identity, playerId, provider, providerId, facebookId, name, picture, madeUp, utcOffsetHours, tokenDigest,
         sessionDigest, sessionKeyed);
};

struct Account {
  int uid = 0;
  Identity identity;
  int64_t createdAt = 0;
  /// When a requested withdrawal becomes final; 0 when none is pending.
  int64_t withdrawsAt = 0;
  bool suspended = false;
  Options options;
  bool reviewed = false;
  std::vector<int> clearedTutorials;

  /// Rubies, gold, hearts, tickets and coupons.
  std::map<eGoodsType, int> currencies;
  std::map<int, int> items;
  /// When the heart that is recharging now began.
  int64_t heartRechargeFrom = 0;
  int64_t unlimitedHeartsUntil = 0;
  int64_t freeCapsuleAt = 0;

  std::vector<OwnedCharacter> characters;
  /// The `index` of the one in use; 0 before the starter is picked.
  int activeCharacter = 0;
  /// By character id, one "0" or "1" for each piece.
  std::map<int, std::string> puzzles;

  /// The furthest stage that is open, and the one started last.
  int stageMax = 1;
  int currentStage = 1;
  std::map<int, StageRecord> stages;
  /// The latest few, oldest first.
  std::vector<Play> plays;
  LosingStreak streak;
  std::vector<int> rewardedBuildings;
  std::map<int, Quest> quests;

  std::vector<Mail> mailbox;
  int lastMailSeq = 0;
  /// By name, the gifts that come once or once a day, and the day on which each last came.
  std::map<std::string, int> giftDays;
  /// The days on which the player has attended, over all calendars.
  int attendedDays = 0;
  /// By product id, the last day of each monthly pass whose end has not been announced.
  std::map<int, int> passes;
  std::vector<int> ownedPackages;
  int advertsToday = 0;
  int64_t nextAdvertAt = 0;

  /// By account.
  std::map<int, Friendship> friends;
  int lumioInvitations = 0;
  std::vector<friend_invite_list> facebookInvitations;
  /// By step of the Facebook ladder, when its reward was taken.
  std::map<int, int64_t> invitationRewards;

  RECORD(Account, uid, identity, createdAt, withdrawsAt, suspended, options, reviewed, clearedTutorials, currencies,
         items, heartRechargeFrom, unlimitedHeartsUntil, freeCapsuleAt, characters, activeCharacter, puzzles, stageMax,
         currentStage, stages, plays, streak, rewardedBuildings, quests, mailbox, lastMailSeq, giftDays, attendedDays,
         passes, ownedPackages, advertsToday, nextAdvertAt, friends, lumioInvitations, facebookInvitations,
         invitationRewards);
};

}  // namespace Tumbleroo::Server
