#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/io/kept_file.h"
#include "masterdata/sqlite.h"
#include "server/account.h"

namespace Tumbleroo::Server {

/// A reply, written as JSON once: where and when it is first wanted.
class WrittenReply {
 public:
  explicit WrittenReply(std::function<std::string()> write) : write_(std::move(write)) {}
  explicit WrittenReply(std::string text) : text_(std::move(text)) {}

  /// From any thread: one that comes while another writes it waits for that. A write that throws is tried again by the
  /// next caller.
  const std::string& Text() {
    std::call_once(written_, [this] {
      if (write_) text_ = write_();
    });
    return text_;
  }

 private:
  // Empty for a text given whole.
  std::function<std::string()> write_;
  std::string text_;
  std::once_flag written_;
};

/// The accounts in a SQLite database. An account is always read and written whole, so it is one JSON document; only
/// what accounts are searched by has columns of its own. The accounts used last are also kept as they were committed,
/// so that a player's requests do not read the same document again and again.
class AccountStore {
 public:
  /// What a request writes is kept in memory once it is committed, and forgotten when it is not. Inside a `Batch` it is
  /// a savepoint of the batch's transaction: undone alone, or kept with the batch.
  class Transaction {
   public:
    explicit Transaction(AccountStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

   private:
    AccountStore& store_;
    // Outside a batch.
    std::optional<MyData::SqliteTransaction> transaction_;
    bool isOpen_ = true;
  };

  /// Requests carried out together, each a `Transaction` of its own, and committed in one go: the log is written once
  /// for all of them, the pages that they share among them. Nothing of it is kept, in the file or in memory, unless it
  /// commits.
  class Batch {
   public:
    explicit Batch(AccountStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    /// Whether it can still commit. Some failures, such as a full disk, make SQLite undo the whole transaction.
    bool IsOpen() const { return store_.database_.InTransaction(); }
    void Commit();

   private:
    AccountStore& store_;
    MyData::SqliteTransaction transaction_;
  };

  /// The most accounts kept in memory: enough for many players at once and their friends.
  static constexpr size_t kMostKeptAccounts = 128;

  /// Creates the file and its folder when they are missing; an empty path keeps everything in memory. A damaged file is
  /// set aside and replaced by its last good copy, or else by an empty database; see `TakeRepair`.
  explicit AccountStore(const std::filesystem::path& file);
  /// Replaces the last good copy of the file by the database as it ends.
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  /// What was done about a damaged file, once.
  std::optional<engine::FileRepair> TakeRepair() { return std::exchange(repair_, std::nullopt); }

  /// Soon replaces the last good copy of the file, in one step, by the database as committed now or later: within a
  /// second or so. The copy is made on a thread of its own, so that no request waits for it. Trouble is logged.
  void KeepGoodCopy();

  /// Every change below belongs to one, and only one is open at a time.
  Transaction Begin() { return Transaction(*this); }
  /// Only one is open at a time, and every transaction begun meanwhile belongs to it.
  Batch BeginBatch() { return Batch(*this); }

  /// A blank account for a player who has none. Account ids are never used twice.
  Account Create(const std::string& playerId);
  /// The account, and the document that it was read from.
  std::optional<std::pair<Account, std::string>> Load(int uid);
  /// Writes nothing when the account's document is still `loaded`, the one it was read from.
  void Save(Account account, std::string_view loaded = {});
  void Delete(int uid);

  std::optional<int> FindByPlayerId(const std::string& playerId);
  std::optional<int> FindByFacebookId(const std::string& facebookId);
  /// Every account but the made-up ones, oldest first.
  std::vector<int> PlayerUids();
  /// Up to `limit` made-up strangers and other players who allow it, those nearest to the stage first.
  std::vector<int> StrangersNear(int stage, int limit);

  /// The last reply that an account got from each page, with the digest of the form that it answered. In a batch, it
  /// is written with the batch's commit.
  void RememberReply(int uid, std::string_view page, std::string_view formDigest,
                     const std::shared_ptr<WrittenReply>& reply);
  std::optional<std::string> LastReply(int uid, std::string_view page, std::string_view formDigest);

 private:
  struct Kept {
    Account account;
    /// In a batch, what the file holds until it commits.
    std::string document;
    uint64_t lastUse = 0;
  };
  /// What accounts are searched by.
  struct Columns {
    std::string playerId;
    std::string facebookId;
    bool madeUp = false;
    bool openToStrangers = false;
    int stageMax = 0;

    explicit Columns(const Account& account);
    bool operator==(const Columns&) const = default;
  };
  class Writers;
  /// What a committed request of the open batch left of an account.
  struct Batched {
    /// Read by the helper that writes its JSON, and changed by nobody until that is done.
    std::shared_ptr<Account> account;
    /// What the file holds until the batch commits.
    std::string document;
    /// The account's JSON, which the helpers begin at once.
    std::shared_ptr<WrittenReply> written;
  };
  struct LastReplyOf {
    std::string formDigest;
    std::shared_ptr<WrittenReply> reply;
  };
  using Replies = std::map<std::pair<int, std::string>, LastReplyOf>;

  /// The account and its document, as `Load` gives them.
  std::optional<std::pair<Account, std::string>> Read(int uid);
  void KeepCopies(const std::stop_token& stop);
  void CopyLogIntoFile(const std::stop_token& stop);
  /// Keeps what `commits` committed transactions saved, making room by forgetting the accounts used least recently.
  void KeepSaved(std::unordered_map<int, Kept>& saved, int commits);

  std::filesystem::path file_;
  std::optional<engine::FileRepair> repair_;
  MyData::SqliteDatabase database_;
  std::unordered_map<int, Kept> kept_;
  /// What the open transaction saved, to be kept when it commits.
  std::unordered_map<int, Kept> saved_;
  /// Whether a transaction is open.
  bool inTransaction_ = false;
  /// The last replies that the open transaction, and the open batch's committed ones, remembered.
  Replies savedReplies_;
  Replies batchedReplies_;
  /// The accounts that the open transaction deleted, inside a batch.
  std::unordered_set<int> deleted_;
  /// The columns of the accounts that the open transaction loaded, as the file holds them.
  std::unordered_map<int, Columns> loadedColumns_;
  /// Write the batch's accounts and replies as JSON beside the thread that commits it.
  std::unique_ptr<Writers> writers_;
  /// In the open batch, what its committed transactions saved, and how many they were. Their documents are written
  /// when the batch commits.
  bool inBatch_ = false;
  std::unordered_map<int, Batched> batched_;
  int batchedCommits_ = 0;
  bool isCopyDue_ = false;
  uint64_t uses_ = 0;
  std::mutex copyMutex_;
  std::condition_variable_any copyWanted_;
  bool isCopyWanted_ = false;
  std::mutex logMutex_;
  std::condition_variable_any logPause_;
  int commitsSinceCheckpoint_ = 0;
  // Last, so that they start once the rest is there.
  std::jthread keeper_;
  std::jthread checkpointer_;
};

}  // namespace Tumbleroo::Server
