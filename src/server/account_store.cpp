#include "server/account_store.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <limits>

#include "engine/io/files.h"
#include "engine/io/kept_file.h"

namespace Tumbleroo::Server {
namespace {

namespace fs = std::filesystem;
using engine::FileRepair;
using engine::Keeping;
using engine::OpenKept;
using MyData::SqliteDatabase;
using MyData::SqliteQuery;

constexpr int kSchemaVersion = 1;
constexpr std::chrono::seconds kLeastTimeBetweenCopies{1};
// How often the log of commits is looked at while requests come, and after how many commits it is copied into the file:
// some 4,000 pages, as SQLite's own default would. Many players at once make some thousands of commits a second.
constexpr std::chrono::milliseconds kCheckpointPause{100};
constexpr int kCommitsBetweenCheckpoints = 500;
// Beside the thread that commits: writing accounts as JSON is most of a batch's work.
constexpr size_t kJsonHelpers = 3;

/// Not damage: the file is kept as it is for the server that wrote it.
struct NewerDatabase : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr const char* kSchema[] = {
    R"(CREATE TABLE accounts (
         uid INTEGER PRIMARY KEY AUTOINCREMENT,
         player_id TEXT NOT NULL UNIQUE,
         facebook_id TEXT NOT NULL DEFAULT '',
         made_up INT NOT NULL DEFAULT 0,
         open_to_strangers INT NOT NULL DEFAULT 0,
         stage_max INT NOT NULL DEFAULT 1,
         document TEXT NOT NULL DEFAULT '{}'))",
    "CREATE INDEX accounts_by_facebook_id ON accounts (facebook_id)",
    R"(CREATE TABLE last_replies (
         uid INT NOT NULL REFERENCES accounts ON DELETE CASCADE,
         page TEXT NOT NULL,
         form_digest TEXT NOT NULL,
         reply TEXT NOT NULL,
         PRIMARY KEY (uid, page)))",
};

std::vector<int> Uids(SqliteQuery query) {
  std::vector<int> uids;
  while (query.Step()) query.Read("uid", uids.emplace_back());
  return uids;
}

std::optional<int> FirstUid(SqliteQuery query) {
  const std::vector<int> uids = Uids(std::move(query));
  return uids.empty() ? std::nullopt : std::optional(uids.front());
}

int64_t SchemaVersion(SqliteDatabase& database) {
  SqliteQuery query = database.Query("PRAGMA user_version");
  query.Step();
  return query.GetInteger("user_version");
}

void CreateSchema(SqliteDatabase& database) {
  database.Run("PRAGMA foreign_keys = ON");
  MyData::SqliteTransaction transaction(database);
  const int64_t version = SchemaVersion(database);
  if (version > kSchemaVersion) throw NewerDatabase("the database was written by a newer server");
  if (version == kSchemaVersion) return;
  for (const char* statement : kSchema) database.Run(statement);
  database.Run(Format("PRAGMA user_version = {0}", kSchemaVersion));
  transaction.Commit();
}

// Every account is read back, since damage inside a document passes SQLite's own check. A document reads with defaults
// for what it lacks, so it must also name the account of its row.
void CheckWhole(SqliteDatabase& database) {
  SqliteQuery check = database.Query("PRAGMA quick_check");
  while (check.Step()) {
    if (const std::string verdict = check.GetText("quick_check"); verdict != "ok") throw MyData::SqliteError(verdict);
  }
  SqliteQuery accounts = database.Query("SELECT uid, player_id, document FROM accounts");
  while (accounts.Step()) {
    const Account account = FromJson<Account>(accounts.GetText("document"));
    if (account.uid != accounts.GetInteger("uid") || account.identity.playerId != accounts.GetText("player_id"))
      throw DataError(Format("the account of row {0} is not the one it holds", accounts.GetInteger("uid")));
  }
}

// SQLite would take a missing or empty file for a new database; no file of ours ever is, unless its log holds the
// data. A pipe or a device would be read without end.
void CheckIsFile(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) throw DataError("it is no file");
  if (fs::file_size(file, error) == 0 && !fs::exists(file.string() + "-wal", error)) throw DataError("it is empty");
}

// Throws for a damaged file, mostly `SqliteError` or `DataError`.
SqliteDatabase OpenChecked(const fs::path& file) {
  std::error_code error;
  if (fs::exists(fs::symlink_status(file, error))) CheckIsFile(file);
  SqliteDatabase database = SqliteDatabase::OpenOrCreate(file);
  // A commit then survives a crash of the program without waiting for the disk, and a power cut cannot damage the file.
  database.Run("PRAGMA synchronous = NORMAL");
  database.Run("PRAGMA journal_mode = WAL");
  // The log is copied into the file on a thread of its own (`CopyLogIntoFile`), which waits for the disk so that no
  // request does. Only a request that finds the log this long, as when that thread cannot keep up, copies it itself.
  database.Run("PRAGMA wal_autocheckpoint = 16000");
  CreateSchema(database);
  CheckWhole(database);
  return database;
}

// A copy, or a draft of one, as the file would be checked on opening, but left as it is.
void CheckCopy(const fs::path& file) {
  CheckIsFile(file);
  // Written for reading, so that its log is taken in and removed when it closes.
  SqliteDatabase database = SqliteDatabase::OpenOrCreate(file);
  if (SchemaVersion(database) != kSchemaVersion) throw DataError("it was written by another version of the server");
  CheckWhole(database);
}

// With the files of its log, which belong to it. Where the file itself went.
std::optional<fs::path> SetAsideWithLog(const fs::path& file) {
  const std::optional<fs::path> aside = Files::SetAside(file);
  for (const char* log : {"-wal", "-shm"}) Files::SetAside(file.string() + log);
  return aside;
}

SqliteDatabase Open(const fs::path& file, std::optional<FileRepair>& done) {
  if (file.empty()) {
    SqliteDatabase database = SqliteDatabase::FromImage();
    CreateSchema(database);
    return database;
  }
  fs::create_directories(fs::absolute(file).parent_path());
  std::optional<SqliteDatabase> opened;
  std::exception_ptr newer;
  const Keeping keeping{
      .check =
          [&](const fs::path& path) {
            std::error_code error;
            if (!fs::exists(fs::symlink_status(path, error))) return false;
            if (path != file) {
              CheckCopy(path);
              return true;
            }
            try {
              opened.emplace(OpenChecked(path));
            } catch (const NewerDatabase&) {
              // Not damage: the file is kept as it is for the server that wrote it.
              newer = std::current_exception();
            }
            return true;
          },
      .setAside =
          [&](const fs::path& path) {
            std::optional<fs::path> aside = SetAsideWithLog(path);
            if (!aside && path == file)
              throw std::runtime_error("the damaged " + file.string() + " cannot be moved out of the way");
            return aside;
          },
      .restore =
          [&](const fs::path& copy) {
            Files::WriteAtomically(file, Files::ReadRegular(copy, std::numeric_limits<size_t>::max()).value_or(""));
            opened.emplace(OpenChecked(file));
          },
  };
  done = OpenKept(file, keeping);
  if (newer) std::rethrow_exception(newer);
  // Else a first run, or a fresh start in place of a damaged file.
  return opened ? std::move(*opened) : OpenChecked(file);
}

void RemoveDraft(const fs::path& draft) {
  std::error_code ignored;
  for (const char* part : {"", "-wal", "-shm"}) fs::remove(draft.string() + part, ignored);
}

// Only a draft that passes the same check as the file replaces the copy, so that the copy stays good whatever the
// database came to hold.
void WriteGoodCopy(const fs::path& file, const SqliteDatabase& database) {
  const fs::path copy = Files::GoodCopyOf(file);
  const fs::path draft = copy.string() + ".tmp";
  try {
    RemoveDraft(draft);
    database.BackUpTo(draft);
    CheckCopy(draft);
    Files::SetAsideUnlessFile(copy);
    fs::rename(draft, copy);
  } catch (const std::exception& failure) {
    Log::Error("No good copy of the accounts was kept: {0}", failure.what());
    RemoveDraft(draft);
  }
}

}  // namespace

/// Writes JSON beside the thread that commits: work is queued as each request of a batch commits, so that helpers write
/// while the service goes on with the next request, and the thread that commits takes what is still queued when it
/// comes to the commit. A helper that the machine keeps waiting holds nobody up.
class AccountStore::Writers {
 public:
  explicit Writers(size_t helpers) {
    helpers_.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) helpers_.emplace_back([this](const std::stop_token& stop) { Help(stop); });
  }
  ~Writers() {
    for (std::jthread& helper : helpers_) helper.request_stop();
    helpers_.clear();
  }
  Writers(const Writers&) = delete;
  Writers& operator=(const Writers&) = delete;

  /// Writes the text soon, on whichever thread comes to it first. A failure is left for the text's next reader.
  void Write(std::shared_ptr<WrittenReply> text) {
    {
      const std::scoped_lock lock(mutex_);
      queue_.push_back(std::move(text));
    }
    wanted_.notify_one();
  }

  /// Writes on the caller's thread what no helper has taken yet.
  void TakeTheRest() {
    while (std::shared_ptr<WrittenReply> text = Next()) WriteQuietly(*text);
  }

 private:
  std::shared_ptr<WrittenReply> Next() {
    const std::scoped_lock lock(mutex_);
    if (queue_.empty()) return nullptr;
    std::shared_ptr<WrittenReply> next = std::move(queue_.front());
    queue_.pop_front();
    return next;
  }

  // Its reader writes it again and meets the failure.
  static void WriteQuietly(WrittenReply& text) {
    try {
      text.Text();
    } catch (const std::exception& failure) {
      Log::Debug("Server: a text was not written ahead of its commit: {0}", failure.what());
    } catch (...) {
      Log::Debug("Server: a text was not written ahead of its commit");
    }
  }

  void Help(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (wanted_.wait(lock, stop, [this] { return !queue_.empty(); })) {
      std::shared_ptr<WrittenReply> next = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      WriteQuietly(*next);
      next.reset();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable_any wanted_;
  std::deque<std::shared_ptr<WrittenReply>> queue_;
  std::vector<std::jthread> helpers_;
};

AccountStore::Columns::Columns(const Account& account)
    : playerId(account.identity.playerId),
      facebookId(account.identity.facebookId),
      madeUp(account.identity.madeUp),
      openToStrangers(account.options.randomFriends && account.activeCharacter != 0 && account.withdrawsAt == 0),
      stageMax(account.stageMax) {}

AccountStore::AccountStore(const fs::path& file)
    : file_(file), database_(Open(file, repair_)), writers_(std::make_unique<Writers>(kJsonHelpers)) {
  // Whole, but no request could be served.
  if (database_.IsReadOnly()) throw std::runtime_error(file.string() + " cannot be written to");
  if (file_.empty()) return;
  keeper_ = std::jthread([this](const std::stop_token& stop) { KeepCopies(stop); });
  checkpointer_ = std::jthread([this](const std::stop_token& stop) { CopyLogIntoFile(stop); });
}

AccountStore::~AccountStore() {
  if (file_.empty()) return;
  checkpointer_ = {};
  keeper_.request_stop();
  if (keeper_.joinable()) keeper_.join();
  WriteGoodCopy(file_, database_);
}

void AccountStore::KeepGoodCopy() {
  if (file_.empty()) return;
  // Of what the batch commits.
  if (inBatch_) {
    isCopyDue_ = true;
    return;
  }
  {
    const std::scoped_lock lock(copyMutex_);
    isCopyWanted_ = true;
  }
  copyWanted_.notify_one();
}

// With a connection of its own, which sees what was committed, while the requests go on.
void AccountStore::KeepCopies(const std::stop_token& stop) {
  std::unique_lock lock(copyMutex_);
  while (copyWanted_.wait(lock, stop, [this] { return isCopyWanted_; })) {
    isCopyWanted_ = false;
    lock.unlock();
    // Nothing that a copy meets ends the thread, and with it the server.
    try {
      WriteGoodCopy(file_, SqliteDatabase::OpenReadOnly(file_));
    } catch (const std::exception& failure) {
      Log::Error("No good copy of the accounts was kept: {0}", failure.what());
    } catch (...) {
      Log::Error("No good copy of the accounts was kept");
    }
    lock.lock();
    // The results that come meanwhile share the next copy, which keeps the disk to a copy a second at most.
    copyWanted_.wait_for(lock, stop, kLeastTimeBetweenCopies, [] { return false; });
  }
}

AccountStore::Transaction::Transaction(AccountStore& store) : store_(store) {
  store_.inTransaction_ = true;
  store_.savedReplies_.clear();
  store_.saved_.clear();
  store_.loadedColumns_.clear();
  store_.deleted_.clear();
  if (store_.inBatch_) {
    store_.database_.Run("SAVEPOINT request");
  } else {
    transaction_.emplace(store_.database_);
  }
}

AccountStore::Transaction::~Transaction() {
  store_.inTransaction_ = false;
  store_.savedReplies_.clear();
  store_.saved_.clear();
  store_.loadedColumns_.clear();
  store_.deleted_.clear();
  if (!isOpen_ || !store_.inBatch_ || !store_.database_.InTransaction()) return;
  // What the batch's other requests did stays.
  try {
    store_.database_.Run("ROLLBACK TO request");
    store_.database_.Run("RELEASE request");
  } catch (const MyData::SqliteError& failure) {
    Log::Error("A request was not undone: {0}", failure.what());
  }
}

void AccountStore::Transaction::Commit() {
  if (!store_.inBatch_) {
    if (!transaction_) throw std::logic_error("a request outside a batch has no transaction of its own");
    transaction_->Commit();
    store_.KeepSaved(store_.saved_, 1);
    return;
  }
  store_.database_.Run("RELEASE request");
  isOpen_ = false;
  // Their JSON is written beside the requests that follow.
  for (auto& [uid, saved] : store_.saved_) {
    auto account = std::make_shared<Account>(std::move(saved.account));
    auto document = std::make_shared<WrittenReply>([account] { return ToJson(*account); });
    store_.writers_->Write(document);
    store_.batched_.insert_or_assign(uid, Batched{std::move(account), std::move(saved.document), std::move(document)});
  }
  store_.saved_.clear();
  for (auto& [key, reply] : store_.savedReplies_) {
    store_.writers_->Write(reply.reply);
    store_.batchedReplies_.insert_or_assign(key, std::move(reply));
  }
  store_.savedReplies_.clear();
  // Their rows went with them.
  for (const int uid : store_.deleted_) {
    store_.batched_.erase(uid);
    std::erase_if(store_.batchedReplies_, [&](const auto& entry) { return entry.first.first == uid; });
  }
  ++store_.batchedCommits_;
}

AccountStore::Batch::Batch(AccountStore& store) : store_(store), transaction_(store.database_) {
  store_.inBatch_ = true;
}

AccountStore::Batch::~Batch() {
  store_.inBatch_ = false;
  store_.batched_.clear();
  store_.batchedReplies_.clear();
  store_.batchedCommits_ = 0;
  store_.isCopyDue_ = false;
}

void AccountStore::Batch::Commit() {
  // What the helpers have not come to yet; a text that one of them is writing is waited for where it is read.
  store_.writers_->TakeTheRest();
  for (const auto& [key, last] : store_.batchedReplies_) {
    store_.database_.Run("INSERT OR REPLACE INTO last_replies VALUES (?, ?, ?, ?)", key.first, key.second,
                         last.formDigest, last.reply->Text());
  }
  std::unordered_map<int, Kept> committed;
  for (auto& [uid, batched] : store_.batched_) {
    const std::string& document = batched.written->Text();
    if (document != batched.document)
      store_.database_.Run("UPDATE accounts SET document = ? WHERE uid = ?", document, uid);
    // Its JSON is written, so nothing reads the account any more.
    committed.emplace(uid, Kept{std::move(*batched.account), document});
  }
  transaction_.Commit();
  store_.inBatch_ = false;
  store_.KeepSaved(committed, store_.batchedCommits_);
  if (std::exchange(store_.isCopyDue_, false)) store_.KeepGoodCopy();
}

void AccountStore::KeepSaved(std::unordered_map<int, Kept>& saved, int commits) {
  if (!file_.empty()) {
    const std::scoped_lock lock(logMutex_);
    commitsSinceCheckpoint_ += commits;
  }
  for (auto& [uid, kept] : saved) {
    kept.lastUse = ++uses_;
    kept_.insert_or_assign(uid, std::move(kept));
  }
  saved.clear();
  while (kept_.size() > kMostKeptAccounts) {
    kept_.erase(std::ranges::min_element(kept_, {}, [](const auto& entry) { return entry.second.lastUse; }));
  }
}

// With a connection of its own, and without waiting for the requests: a passive checkpoint copies what no reader needs.
void AccountStore::CopyLogIntoFile(const std::stop_token& stop) {
  std::optional<SqliteDatabase> connection;
  // Once for a run of failures, as on a full disk, rather than ten times a second.
  bool isFailing = false;
  std::unique_lock lock(logMutex_);
  while (!logPause_.wait_for(lock, stop, kCheckpointPause, [] { return false; })) {
    if (stop.stop_requested()) return;
    if (commitsSinceCheckpoint_ < kCommitsBetweenCheckpoints) continue;
    commitsSinceCheckpoint_ = 0;
    lock.unlock();
    try {
      if (!connection) connection.emplace(SqliteDatabase::OpenOrCreate(file_));
      connection->Run("PRAGMA wal_checkpoint(PASSIVE)");
      isFailing = false;
    } catch (const MyData::SqliteError& failure) {
      if (!std::exchange(isFailing, true))
        Log::Warning("The log of the accounts was not copied into their file: {0}", failure.what());
      connection.reset();
    }
    lock.lock();
  }
}

Account AccountStore::Create(const std::string& playerId) {
  database_.Run("INSERT INTO accounts (player_id) VALUES (?)", playerId);
  Account account;
  account.uid = static_cast<int>(database_.LastInsertId());
  account.identity.playerId = playerId;
  return account;
}

std::optional<std::pair<Account, std::string>> AccountStore::Read(int uid) {
  // As an earlier request of the open batch left it.
  if (const auto batched = batched_.find(uid); batched != batched_.end())
    return std::pair(*batched->second.account, batched->second.document);
  if (const auto kept = kept_.find(uid); kept != kept_.end()) {
    kept->second.lastUse = ++uses_;
    return std::pair(kept->second.account, kept->second.document);
  }
  SqliteQuery query = database_.Query("SELECT document FROM accounts WHERE uid = ?", uid);
  if (!query.Step()) return std::nullopt;
  std::string document = query.GetText("document");
  Account account = FromJson<Account>(document);
  return std::pair(std::move(account), std::move(document));
}

std::optional<std::pair<Account, std::string>> AccountStore::Load(int uid) {
  std::optional<std::pair<Account, std::string>> loaded = Read(uid);
  if (loaded) loadedColumns_.insert_or_assign(uid, Columns(loaded->first));
  return loaded;
}

void AccountStore::Save(Account account, std::string_view loaded) {
  if (inBatch_) {
    // The document is written with the others when the batch commits; what accounts are searched by, at once.
    const auto columns = loadedColumns_.find(account.uid);
    if (loaded.empty() || columns == loadedColumns_.end() || !(columns->second == Columns(account))) {
      const Columns changed(account);
      database_.Run(
          "UPDATE accounts SET player_id = ?, facebook_id = ?, made_up = ?, open_to_strangers = ?, stage_max = ?"
          " WHERE uid = ?",
          changed.playerId, changed.facebookId, changed.madeUp, changed.openToStrangers, changed.stageMax, account.uid);
    }
    const int uid = account.uid;
    saved_.insert_or_assign(uid, Kept{std::move(account), std::string(loaded)});
    return;
  }
  // A request loads every friend that it shows, and a made-up friend's thousands of records are not written back.
  std::string document = ToJson(account);
  // Kept once the transaction commits, as what the file then holds.
  const auto keep = [&] {
    const int uid = account.uid;
    saved_.insert_or_assign(uid, Kept{std::move(account), std::move(document)});
  };
  if (!loaded.empty() && document == loaded) return keep();
  const Identity& identity = account.identity;
  const bool openToStrangers =
      account.options.randomFriends && account.activeCharacter != 0 && account.withdrawsAt == 0;
  database_.Run(
      "UPDATE accounts SET player_id = ?, facebook_id = ?, made_up = ?, open_to_strangers = ?, stage_max = ?,"
      " document = ? WHERE uid = ?",
      identity.playerId, identity.facebookId, identity.madeUp, openToStrangers, account.stageMax, document,
      account.uid);
  keep();
}

void AccountStore::Delete(int uid) {
  database_.Run("DELETE FROM accounts WHERE uid = ?", uid);
  kept_.erase(uid);
  saved_.erase(uid);
  // What an earlier request of the batch did to it stays until this one commits.
  if (inBatch_) deleted_.insert(uid);
}

std::optional<int> AccountStore::FindByPlayerId(const std::string& playerId) {
  return FirstUid(database_.Query("SELECT uid FROM accounts WHERE player_id = ?", playerId));
}

std::optional<int> AccountStore::FindByFacebookId(const std::string& facebookId) {
  if (facebookId.empty()) return std::nullopt;
  return FirstUid(database_.Query("SELECT uid FROM accounts WHERE facebook_id = ? ORDER BY uid", facebookId));
}

std::vector<int> AccountStore::PlayerUids() {
  return Uids(database_.Query("SELECT uid FROM accounts WHERE NOT made_up ORDER BY uid"));
}

std::vector<int> AccountStore::StrangersNear(int stage, int limit) {
  return Uids(database_.Query(
      "SELECT uid FROM accounts WHERE open_to_strangers ORDER BY abs(stage_max - ?), uid LIMIT ?", stage, limit));
}

void AccountStore::RememberReply(int uid, std::string_view page, std::string_view formDigest,
                                 const std::shared_ptr<WrittenReply>& reply) {
  if (!inBatch_) {
    database_.Run("INSERT OR REPLACE INTO last_replies VALUES (?, ?, ?, ?)", uid, page, formDigest, reply->Text());
    return;
  }
  // Outside a request's transaction, as for a refusal, it belongs to the batch at once.
  (inTransaction_ ? savedReplies_ : batchedReplies_)
      .insert_or_assign(std::pair(uid, std::string(page)), LastReplyOf{std::string(formDigest), reply});
}

std::optional<std::string> AccountStore::LastReply(int uid, std::string_view page, std::string_view formDigest) {
  // One that the batch remembers is newer than the file's.
  for (Replies* replies : {&savedReplies_, &batchedReplies_}) {
    const auto found = replies->find(std::pair(uid, std::string(page)));
    if (found == replies->end()) continue;
    if (found->second.formDigest != formDigest) return std::nullopt;
    return found->second.reply->Text();
  }
  SqliteQuery query = database_.Query("SELECT reply FROM last_replies WHERE uid = ? AND page = ? AND form_digest = ?",
                                      uid, page, formDigest);
  return query.Step() ? std::optional(query.GetText("reply")) : std::nullopt;
}

}  // namespace Tumbleroo::Server
