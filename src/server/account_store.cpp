#include "server/account_store.h"

namespace Tumbleroo::Server {
namespace {

using MyData::SqliteDatabase;
using MyData::SqliteQuery;

constexpr int kSchemaVersion = 1;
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

SqliteDatabase Connect(const std::filesystem::path& file) {
  if (file.empty()) return SqliteDatabase::FromImage();
  std::filesystem::create_directories(std::filesystem::absolute(file).parent_path());
  SqliteDatabase database = SqliteDatabase::OpenOrCreate(file);
  // A commit then survives a crash of the program without waiting for the disk, and a power cut cannot damage the file.
  database.Run("PRAGMA synchronous = NORMAL");
  database.Run("PRAGMA journal_mode = WAL");
  // The request that fills the log pays for its checkpoint. An account spans many pages, so the default is soon
  // reached.
  database.Run("PRAGMA wal_autocheckpoint = 4000");
  return database;
}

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

}  // namespace

AccountStore::AccountStore(const std::filesystem::path& file) : database_(Connect(file)) {
  database_.Run("PRAGMA foreign_keys = ON");
  MyData::SqliteTransaction transaction(database_);
  const int64_t version = SchemaVersion(database_);
  if (version > kSchemaVersion) throw MyData::SqliteError(file.string() + " was written by a newer server");
  if (version == kSchemaVersion) return;
  for (const char* statement : kSchema) database_.Run(statement);
  database_.Run(Format("PRAGMA user_version = {0}", kSchemaVersion));
  transaction.Commit();
}

Account AccountStore::Create(const std::string& playerId) {
  database_.Run("INSERT INTO accounts (player_id) VALUES (?)", playerId);
  Account account;
  account.uid = static_cast<int>(database_.LastInsertId());
  account.identity.playerId = playerId;
  return account;
}

std::optional<std::pair<Account, std::string>> AccountStore::Load(int uid) {
  SqliteQuery query = database_.Query("SELECT document FROM accounts WHERE uid = ?", uid);
  if (!query.Step()) return std::nullopt;
  std::string document = query.GetText("document");
  Account account = FromJson<Account>(document);
  return std::pair(std::move(account), std::move(document));
}

void AccountStore::Save(const Account& account, std::string_view loaded) {
  // A request loads every friend that it shows, and a made-up friend's thousands of records are not written back.
  const std::string document = ToJson(account);
  if (!loaded.empty() && document == loaded) return;
  const Identity& identity = account.identity;
  const bool openToStrangers =
      account.options.randomFriends && account.activeCharacter != 0 && account.withdrawsAt == 0;
  database_.Run(
      "UPDATE accounts SET player_id = ?, facebook_id = ?, made_up = ?, open_to_strangers = ?, stage_max = ?,"
      " document = ? WHERE uid = ?",
      identity.playerId, identity.facebookId, identity.madeUp, openToStrangers, account.stageMax, document,
      account.uid);
}

void AccountStore::Delete(int uid) { database_.Run("DELETE FROM accounts WHERE uid = ?", uid); }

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

void AccountStore::RememberReply(int uid, std::string_view page, std::string_view formDigest, std::string_view reply) {
  database_.Run("INSERT OR REPLACE INTO last_replies VALUES (?, ?, ?, ?)", uid, page, formDigest, reply);
}

std::optional<std::string> AccountStore::LastReply(int uid, std::string_view page, std::string_view formDigest) {
  SqliteQuery query = database_.Query("SELECT reply FROM last_replies WHERE uid = ? AND page = ? AND form_digest = ?",
                                      uid, page, formDigest);
  return query.Step() ? std::optional(query.GetText("reply")) : std::nullopt;
}

}  // namespace Tumbleroo::Server
