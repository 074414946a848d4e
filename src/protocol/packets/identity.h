#pragma once

#include <string>

namespace Tumbleroo::OutGame {

/// Who sends a request. A form reads only `ukey` and `uid` of it. Implementations derive from this and keep the values
/// up to date.
struct IUserInfo {
  /// The session key of the current login.
  int ukey = 0;
  /// The game account.
  int uid = 0;
  std::string NickName;
  /// The chosen character: its index among the owned ones, and its row in the character table.
  int SelectCharIDX = 0;
  int SelectCharMIDX = 0;
  /// The key that the server gave the running stage.
  std::string StageStartKey;
  int LastPlayStageId = 0;

 protected:
  IUserInfo() = default;
  ~IUserInfo() = default;
};

/// A stand-alone sender, for reports that go out before the server login.
struct DummyUserinfo : IUserInfo {
  DummyUserinfo(int accountId, int key) {
    uid = accountId;
    ukey = key;
  }
};

}  // namespace Tumbleroo::OutGame
