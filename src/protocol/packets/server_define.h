#pragma once

#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

struct WWWDefine {
  /// The `error` of a reply. The player's text for a code is the string whose key is the number.
  NESTED_ENUM(ErrorType, ERROR_NO = 0, ERROR_NORMAL = 1, ERROR_EMPTY = 2, ERROR_TYPE = 3, ERROR_PHONE = 4,
              ERROR_ALREADY = 5, ERROR_UKEY = 6, ERROR_SPECIALCHAR = 7, ERROR_OVERFLOW = 8, ERROR_GOLD = 9,
              ERROR_CASH = 10, ERROR_LACK = 11, ERROR_RUNE = 12, ERROR_CHAR = 13, ERROR_STAGE = 14, ERROR_NOTIME = 15,
              ERROR_NOSTATE = 16, ERROR_ITEM = 17, ERROR_NUMBER = 18, ERROR_UPDATE = 19, ERROR_ALREADY_2 = 20,
              ERROR_BLOCK = 21, ERROR_NOT_LOGIN = 22, ERROR_RUBY = 23, ERROR_GOODS_TYPE = 24, ERROR_FB_ALREADY = 25,
              ERROR_HEART = 26, ERROR_FB_LOGIN = 100, ERROR_QUEST = 200, ERROR_QUEST_NONE_EXIST = 201,
              ERROR_QUEST_INDEX = 202, ERROR_QUEST_REWARD = 203, ERROR_QUEST_REWARD_STATE = 204, ERROR_GAME_ITEM = 210,
              ERROR_GAME_HEART = 211, ERROR_GAME_STAGE = 212, ERROR_GAME_START = 213, ERROR_GAME_KEY = 214,
              ERROR_GAME_CNT = 215, ERROR_GAME_ADD_TURN = 216, ERROR_MAILBOX_NONE_EXIST = 220, ERROR_MAILBOX_SEQ = 221,
              ERROR_MAILBOX_ACQUIRE = 222, ERROR_MAILBOX_ACQUIRE_ITEM = 223, ERROR_STAGE_INFO = 250,
              ERROR_STAGE_CHAPTER = 251, ERROR_VILLAGE_INFO = 255, ERROR_VILLAGE_NOT_EXIST = 256,
              ERROR_VILLAGE_REWARD = 257, ERROR_VILLAGE_NOT_COMPLETE = 258, ERROR_BILL_ALREADY = 700,
              ERROR_MST_INFO = 900, ERROR_VERSION_NONEXIST = 910, ERROR_JSON_PARSING = 915, ERROR_DB = 980,
              ERROR_REDIS_CON = 981, ERROR_REDIS_KEY = 982, ERROR_REDIS_ERR = 983, ERROR_SVR_OFF = 990);
};

/// What the numbers in forms and replies mean.
struct ServerDefine {
  NESTED_ENUM(QuestState, Progress, Complete, Rewarded, None);
  NESTED_ENUM(VillageRestoreState, Progress, Complete, Rewarded, None);
  NESTED_ENUM(QuestType, Game, Event, Tutorial, None);
  NESTED_ENUM(MailMsgIdx, HeartDemand = 805);

  /// `idpstatus`: the standing of an account. Anything below 0 counts as normal too.
  enum IdpStatus : int { IdpNormal = 0, IdpDeleted = 1, IdpWithdrawalPending = 2, IdpSuspended = 3 };
  /// `create` of the login pages.
  enum LoginMode : int { LoginKnownDevice = 0, LoginNewDevice = 1, LoginLink = 2 };
  /// `clear_flag` of a stage result.
  enum ClearFlag : int { OutOfTurns = 0, Cleared = 1, Abandoned = 2 };
  /// `grade` of a stage record.
  enum Grade : int { NoMedal = 0, BronzeMedal = 1, SilverMedal = 2, GoldMedal = 3 };

  /// `tab` of a mail from a friend; any other value is a gift.
  static constexpr int kFriendMailTab = 1;
  /// Stands for "none" in monthly end times and friends' heart times.
  static constexpr int kNoTime = -1;
};

}  // namespace Tumbleroo::OutGame
