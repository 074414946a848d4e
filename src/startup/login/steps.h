#pragma once

#include "protocol/delegate_set.h"
#include "startup/login/sequence.h"

// The login steps that are long enough for a source file of their own. The others are in steps.cpp.
namespace Tumbleroo::OutGame {

/// Compares the shipped bundles with the server's, starts loading them, and diverts to the step that waits for that.
class SequenceDataPatchCheck : public SequenceBase {
 public:
  SequenceDataPatchCheck() : SequenceBase(SequenceType::DATAPATCHCHECK, "패치 확인중") {}

 private:
  void Begin() override;
  Routine CheckPath();
};

/// Binds the platform's identity to a game account and opens the session that all later requests use.
class SequenceJoinCheck : public SequenceBase {
 public:
  SequenceJoinCheck() : SequenceBase(SequenceType::JOINCHECK, "로그인 상태 체크") {}

 private:
  void Begin() override;
  void OnReply(const cs_lumio_login_c& reply);
  void OfferToCancelWithdrawal();
};

/// Loads the friends that the platform, or Facebook, knows.
class SequencePlatformFriend : public SequenceBase {
 public:
  SequencePlatformFriend() : SequenceBase(SequenceType::PLATFORMFRIEND, "친구정보 확인중") {}

  /// The last load gave every friend. If not, being absent from the caches says nothing about a friend.
  bool IsListComplete() const { return isListComplete_; }

 private:
  void Begin() override;

  bool isListComplete_ = false;
};

/// Brings the server's friend list in line with the platform's, adds the random friends, and stores the result.
class SequenceGameFriend : public SequenceBase {
 public:
  explicit SequenceGameFriend(const SequencePlatformFriend& platformStep)
      : SequenceBase(SequenceType::GAMEFRIEND, "친구정보 확인중"), platformStep_(platformStep) {}

 private:
  void Begin() override;
  Routine GameFriendProcess();
  /// The callbacks of the request that the routine waits for next.
  template <class Reply>
  DelegateSet<Reply> Expect(std::function<void(const Reply&)> handler);
  Wait Answered() const;

  void CompareWithPlatform(const std::vector<friend_list>& serverFriends);
  void CompareWithFacebook(const std::vector<friend_list>& serverFriends);
  void TakePlatformProfiles();
  void OnRandomFriends(const cs_random_friend_c& reply);

  const SequencePlatformFriend& platformStep_;
  RoutineHandle process_;
  std::vector<std::string> addfriendids;
  std::vector<std::string> removefriendids;
  std::vector<friend_list> gamefriendlist;
  bool iswait = false;
};

}  // namespace Tumbleroo::OutGame
