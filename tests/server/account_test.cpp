#include <array>
#include <mutex>
#include <set>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/kept_file.h"
#include "masterdata/sqlite.h"
#include "platform/local_accounts.h"
#include "server/account_store.h"
#include "server/request.h"
#include "server/server_test.h"
#include "support/descriptors.h"

namespace Tumbleroo::Server {
namespace {

using enum eGoodsType;
using namespace testing;
using namespace std::chrono_literals;
using AccountTest = ServerTest;
using TransportTest = ServerTest;

// Sends `count` purchases of hearts at once, `buy(i)` each on a thread of its own, while the service waits until every
// one has come, so that they are carried out together.
void BuyTogether(GameServer& server, int uid, int count, const std::function<void(int)>& buy) {
  const int arrived = server.RequestCount("cs_heart_buy");
  const std::jthread holder([&] {
    server.Arrange(uid, [&](Player&) {
      while (server.RequestCount("cs_heart_buy") < arrived + count) std::this_thread::sleep_for(1ms);
      std::this_thread::sleep_for(100ms);
    });
  });
  std::vector<std::jthread> buyers;
  buyers.reserve(count);
  for (int i = 0; i < count; ++i) buyers.emplace_back([&, i] { buy(i); });
}

TEST_F(AccountTest, ANewAccountStartsAtTheBeginningAndIsFoundAgainAfterARestart) {
  Client newcomer;
  newcomer.playerId = "newcomer";
  newcomer.token = std::string(LocalAccounts::kMinAccessTokenLength, 't');
  const cs_lumio_login_c first = Login(newcomer);
  EXPECT_EQ(std::tuple(first.char_idx, first.stage_max, first.heart, first.heart_time, first.idpstatus),
            std::tuple(0, 1, 5, 0, 0));
  EXPECT_EQ(Send(cs_game_start_s(newcomer, 1, {})).error, Code(Error::ERROR_CHAR));

  Clear(1);
  Ask<cs_settings_set_s>(0, 1, 4, 0, 1, 0);
  Ask<cs_review_set_s>();
  for (const mst_tutorial& row : master.Getmst_tutorials()) Ask<cs_tutorial_clear_req_s>(row.tuto_id);
  const int uid = me.uid;
  Restart();
  const cs_lumio_login_c again = Login(me);
  EXPECT_EQ(std::tuple(again.uid, again.char_idx, again.stage_max, again.total_gold), std::tuple(uid, 1, 2, 1));
  EXPECT_TRUE(again.review && again.tutorial_clear_flag);
  EXPECT_EQ(ToJson(Ask<cs_settings_info_s>()),
            R"({"error":0,"music":0,"sound":1,"lang":4,"push":0,"lumio_alert":1,"random_friend":0})");
  EXPECT_THAT(server->PlayerUids(), ElementsAre(uid, newcomer.uid));
}

// What a player calls themself is drawn for others: it holds no broken UTF-8, no controls and no direction overrides,
// and however many marks it stacks on a letter, only a few are kept.
TEST_F(AccountTest, ANameKeepsOnlyWhatOthersCanBeShown) {
  cs_lumio_login_s form = LoginForm(me);
  std::string marks;
  for (int i = 0; i < 200; ++i) marks += "\u0301";
  form.fb_name = "Z" + marks + "\u202e\x01\xff" + "नमस्ते" + "Vi\u1ec7t";
  ASSERT_EQ(Send(form).error, 0);
  EXPECT_EQ(server->Read(me.uid).identity.name,
            "Z" + marks.substr(0, kMostMarksOnALetter * std::string("\u0301").size()) + "\ufffdनमस्तेVi\u1ec7t");
}

TEST_F(AccountTest, OnlyTheOwnersTokenAndTheLatestKeyAreAccepted) {
  Client thief = me;
  thief.token = "some-other-long-enough-token";
  EXPECT_EQ(Login(thief).error, Code(Error::ERROR_NOT_LOGIN));
  thief.playerId = LocalAccounts::kPeople[0].playerId;
  EXPECT_EQ(Login(thief).error, Code(Error::ERROR_NOT_LOGIN));
  EXPECT_EQ(Ask<cs_heart_info_s>().error, 0);

  const Client earlier = me;
  Login(me);
  EXPECT_EQ(Send(cs_heart_info_s(earlier), true).error, Code(Error::ERROR_UKEY));
  EXPECT_EQ(Send(cs_heart_info_s(DummyUserinfo(Join("other", "guest").uid, me.ukey))).error, Code(Error::ERROR_UKEY));
  EXPECT_EQ(Send(cs_heart_info_s(DummyUserinfo(1, 0))).error, Code(Error::ERROR_UKEY));

  Arrange([](Player& player) { player.account().suspended = true; });
  EXPECT_EQ(Login(me).idpstatus, ServerDefine::IdpSuspended);
  EXPECT_EQ(Ask<cs_heart_info_s>().error, Code(Error::ERROR_BLOCK));
}

TEST_F(AccountTest, KeysAreStoredUnderTheServersSecretAndOlderOnesStillServe) {
  const std::string stored = server->Read(me.uid).identity.sessionDigest;
  EXPECT_NE(stored, Digest(std::to_string(me.ukey)));
  // The form that every earlier database holds.
  const std::string secret = Files::Read(folder.path() / "server.db.secret").value_or("");
  EXPECT_EQ(stored, Crypto::ToHex(Crypto::HmacSha256(secret, std::to_string(me.ukey))));
  server.reset();
  server.emplace(ServerOptions{
      .dataFolder = Paths::DefaultData(), .databaseFile = folder.path() / "server.db", .keySecret = "another"});
  EXPECT_EQ(Ask<cs_heart_info_s>().error, Code(Error::ERROR_UKEY));
  Restart();
  EXPECT_EQ(Ask<cs_heart_info_s>().error, 0);

  // As an earlier version stored it: the session goes on, and its key is stored with the secret from then on.
  Arrange([&](Player& player) {
    player.account().identity.sessionDigest = Digest(std::to_string(me.ukey));
    player.account().identity.sessionKeyed = false;
  });
  EXPECT_EQ(Ask<cs_heart_info_s>().error, 0);
  EXPECT_EQ(server->Read(me.uid).identity.sessionDigest, stored);
  EXPECT_TRUE(server->Read(me.uid).identity.sessionKeyed);
}

TEST_F(AccountTest, WhatStandsInThePlaceOfTheDatabasesCopyIsSetAside) {
  const std::filesystem::path copy = folder.path() / "server.db.last-good";
  std::filesystem::remove(copy);
  std::filesystem::create_directories(copy / "inside");
  Restart();
  EXPECT_TRUE(std::filesystem::is_regular_file(copy));
  EXPECT_TRUE(std::filesystem::is_directory(copy.string() + ".damaged"));
}

// A database that came to hold what its own reader refuses must not pass it on to its copy, which is then all that is
// left to restore it from.
TEST_F(AccountTest, ADamagedBackUpNeverReplacesTheDatabasesCopy) {
  const std::filesystem::path file = folder.path() / "server.db";
  const std::filesystem::path copy = Files::GoodCopyOf(file);
  server.reset();
  const std::string good = Files::Read(copy).value();
  Restart();
  server->AwaitStart();
  // Damage within a document, which SQLite's own check passes.
  MyData::SqliteDatabase::OpenOrCreate(file).Run("UPDATE accounts SET document = '{}' WHERE uid = ?", me.uid);
  const Log::Capture log;
  server.reset();
  EXPECT_THAT(log.text(), HasSubstr("No good copy of the accounts was kept"));
  EXPECT_EQ(Files::Read(copy), good);
  EXPECT_FALSE(std::filesystem::exists(copy.string() + ".tmp"));

  Restart();
  server->AwaitStart();
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
  EXPECT_EQ(server->Read(me.uid).identity.playerId, me.playerId) << "restored from the copy";
  EXPECT_EQ(Ask<cs_heart_info_s>().error, 0);
}

// A server that starts with no descriptor left must not take the accounts for damaged and start without them.
TEST_F(AccountTest, AStartWithoutDescriptorsLeavesTheAccountsAsTheyAre) {
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizers need descriptors of their own";
#endif
  const std::filesystem::path file = folder.path() / "server.db";
  server.reset();
  {
    const test_support::DescriptorsTaken taken;
    EXPECT_THROW(AccountStore store(file), std::exception);
  }
  for (const std::filesystem::path& kept : {file, Files::GoodCopyOf(file)})
    EXPECT_FALSE(std::filesystem::exists(kept.string() + ".damaged")) << kept;
  Restart();
  server->AwaitStart();
  EXPECT_EQ(server->Read(me.uid).identity.playerId, me.playerId);
}

// The clean end before it left a good copy, which takes the damaged file's place with the player's progress.
TEST_F(AccountTest, ADamagedDatabaseIsSetAsideAndRestoredFromItsLastGoodCopy) {
  const std::filesystem::path file = folder.path() / "server.db";
  Clear(1);
  server.reset();
  const std::string damage(4096, 'x');
  Files::WriteAtomically(file, damage);
  Repairs::Take();
  Restart();
  server->AwaitStart();
  const std::vector<FileRepair> repairs = Repairs::Take();
  ASSERT_THAT(repairs, SizeIs(1));
  EXPECT_EQ(repairs[0].outcome, FileRepair::Outcome::Restored);
  EXPECT_EQ(Files::Read(repairs[0].setAside), damage);
  const int uid = me.uid;
  const cs_lumio_login_c again = Login(me);
  EXPECT_EQ(std::tuple(again.uid, again.stage_max, again.total_gold), std::tuple(uid, 2, 1));
}

// With no secret set, the server makes one of its own and keeps it outside the database, so that a copy of the accounts
// gives no live key; a lost secret ends the sessions that it kept, and nothing else.
TEST_F(AccountTest, ASecretOfItsOwnIsKeptBesideTheDatabaseAndALostOneEndsOnlyTheSessions) {
  const std::filesystem::path file = folder.path() / "server.db.secret";
  const std::string secret = Files::Read(file).value_or("");
  EXPECT_EQ(secret.size(), 64U);
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  Restart();
  EXPECT_EQ(Ask<cs_heart_info_s>().error, 0) << "the same secret after a restart";
  EXPECT_EQ(Files::Read(file), secret);
  EXPECT_EQ(Files::Read(folder.path() / "server.db").value_or("").find(secret), std::string::npos);

  server.reset();
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  Restart();
  EXPECT_NE(Files::Read(file).value_or(secret), secret);
  EXPECT_EQ(Ask<cs_heart_info_s>().error, Code(Error::ERROR_UKEY));
  Login(me);
  EXPECT_EQ(Ask<cs_heart_info_s>().error, 0);
  EXPECT_EQ(server->Read(me.uid).uid, me.uid) << "the account itself is kept";
}

// The secret is as good as every player's session key, so no other user of the machine may read it, not even for the
// moment between its file's creation and its first write.
TEST_F(AccountTest, TheSecretsFileIsOwnersOnlyFromTheMomentItAppears) {
  const std::filesystem::path file = folder.path() / "server.db.secret";
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, folder.path().c_str(), IN_CREATE | IN_MOVED_TO), 0);
  constexpr const char* kDone = "done";
  // Each entry of the secret's, drafts among them, with its mode when it was first seen.
  std::vector<std::pair<std::string, unsigned>> seen;
  std::thread watcher([&] {
    alignas(inotify_event) std::array<char, 4096> events;
    for (;;) {
      const ssize_t size = read(watch, events.data(), events.size());
      if (size <= 0) return;
      for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        const std::string name = event->len > 0 ? event->name : "";
        if (name == kDone) return;
        struct stat status{};
        if (name.starts_with(file.filename().string()) && lstat((folder.path() / name).c_str(), &status) == 0)
          seen.emplace_back(name, status.st_mode & 0777U);
      }
    }
  });
  constexpr int kNewSecrets = 25;
  for (int secret = 0; secret < kNewSecrets; ++secret) {
    server.reset();
    std::filesystem::remove(file);
    Restart();
  }
  Files::WriteAtomically(folder.path() / kDone, "");
  watcher.join();
  close(watch);
  EXPECT_GE(seen.size(), size_t{kNewSecrets});
  for (const auto& [name, mode] : seen) EXPECT_EQ(mode, 0600U) << name;
}

// A secret that someone else could have chosen or read is known to them: one left as a link to their own file, one
// that others may read, and one that belongs to another user are all replaced with a new one of the server's.
TEST_F(AccountTest, ASecretThatAnotherUserPlantedIsNeverTaken) {
  const std::filesystem::path file = folder.path() / "server.db.secret";
  const std::filesystem::path planted = folder.path() / "planted";
  const std::string known(64, 'a');
  constexpr uid_t kNobody = 65534;
  const bool isRoot = geteuid() == 0;
  for (const std::string how : {"link", "readable", isRoot ? "another's" : "readable"}) {
    server.reset();
    std::filesystem::remove(file);
    if (how == "link") {
      Files::WriteAtomically(planted, known, Files::Access::OwnerOnly);
      std::filesystem::create_symlink(planted, file);
    } else {
      Files::WriteAtomically(file, known, how == "readable" ? Files::Access::Everyone : Files::Access::OwnerOnly);
      if (how == "another's") ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    }
    Restart();
    EXPECT_FALSE(std::filesystem::is_symlink(file)) << how;
    const std::string secret = Files::Read(file).value_or(known);
    EXPECT_EQ(secret.size(), 64U) << how;
    EXPECT_NE(secret, known) << how;
    EXPECT_EQ(Files::Read(planted).value_or(known), known) << "what the link pointed to is left alone";
    Login(me);
    EXPECT_EQ(Ask<cs_heart_info_s>().error, 0) << how;
  }
}

// Not damage, so nothing is set aside, but no request could be served: the server says why it cannot start.
TEST_F(AccountTest, AFileThatCannotBeWrittenStopsTheStartWithItsName) {
  const std::filesystem::path file = folder.path() / "server.db";
  server.reset();
  // Permissions do not bind root.
  constexpr uid_t kNobody = 65534;
  const uid_t user = geteuid();
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder.path()))
    ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), user == 0 ? 0 : -1);
  ASSERT_EQ(chown(folder.path().c_str(), kNobody, kNobody), user == 0 ? 0 : -1);
  std::filesystem::permissions(file, std::filesystem::perms{0444});
  const bool isBound = user != 0 || seteuid(kNobody) == 0;
  if (isBound) {
    EXPECT_THAT([&] { GameServer({.dataFolder = Paths::DefaultData(), .databaseFile = file}).AwaitStart(); },
                ThrowsMessage<std::runtime_error>(HasSubstr(file.string() + " cannot be written")));
  }
  ASSERT_EQ(seteuid(user), 0);
  std::filesystem::permissions(file, std::filesystem::perms{0644});
  if (!isBound) GTEST_SKIP() << "root cannot become another user here";
  // The files are the server's own again, since a secret that another user holds is never taken.
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder.path()))
    ASSERT_EQ(chown(entry.path().c_str(), user, user), 0);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged"));
  Restart();
  EXPECT_EQ(Ask<cs_heart_info_s>().error, 0);
}

TEST_F(AccountTest, SecretsAreNeitherStoredNorLogged) {
  const Log::Capture log;
  Login(me);
  Ask<cs_lumio_withdraw_s>(me.playerId, "", me.token, "guest");
  Ask<cs_heart_buy_s>(3);
  server.reset();
  const std::string traces = log.text() + Files::Read(folder.path() / "server.db").value();
  EXPECT_TRUE(traces.find("Name of me") != std::string::npos);
  EXPECT_TRUE(traces.find(me.token) == std::string::npos);
  EXPECT_TRUE(traces.find(std::to_string(me.ukey)) == std::string::npos);
}

TEST_F(AccountTest, LinkingKeepsTheAccountAndRewardsOnce) {
  cs_lumio_idp_change_s link;
  link.create = ServerDefine::LoginLink;
  link.pre_uid = std::to_string(me.uid);
  link.playerid = link.pre_playerid = me.playerId;
  link.idpcode = "facebook";
  link.idpid = "555";
  link.zat = "not-the-token-of-this-player";
  EXPECT_EQ(Send(link).error, Code(Error::ERROR_NOT_LOGIN));
  link.zat = me.token;
  link.playerid = Join("taken", "lumio").playerId;
  EXPECT_EQ(Send(link).error, Code(Error::ERROR_FB_ALREADY));
  EXPECT_TRUE(Login(me).first_login);

  link.playerid = me.playerId;
  EXPECT_EQ(Send(link).uid, me.uid);
  EXPECT_EQ(Send(link, true).uid, me.uid);
  EXPECT_FALSE(Login(me, "facebook").first_login);
  EXPECT_THAT(Ask<cs_mailbox_info_s>().mail_box_info, ElementsAre(IsGoods(Ruby, 0, config.login_reward)));
}

TEST_F(AccountTest, AWithdrawalCanBeCancelledUntilItIsFinal) {
  const int uid = me.uid;
  EXPECT_EQ(Ask<cs_lumio_withdraw_s>(me.playerId, "", "wrong", "guest").error, Code(Error::ERROR_NOT_LOGIN));
  EXPECT_EQ(Ask<cs_lumio_withdraw_s>(me.playerId, "", me.token, "guest").idpstatus, ServerDefine::IdpWithdrawalPending);
  EXPECT_EQ(Login(me).idpstatus, ServerDefine::IdpWithdrawalPending);
  EXPECT_EQ(Ask<cs_lumio_withdraw_cancel_s>(me.playerId, "", me.token, "guest").idpstatus, ServerDefine::IdpNormal);
  server->Skip(config.withdraw_hour_lumio * kHour);
  EXPECT_EQ(Login(me).idpstatus, ServerDefine::IdpNormal);

  server->Skip(Ask<cs_lumio_withdraw_s>(me.playerId, "", me.token, "guest").withdraw_etime);
  EXPECT_EQ(Login(me).idpstatus, ServerDefine::IdpDeleted);
  EXPECT_THROW(server->Read(uid), std::out_of_range);
  EXPECT_EQ(Login(me).char_idx, 0);
  EXPECT_NE(me.uid, uid);
}

TEST_F(AccountTest, NewAccountsCanBeArranged) {
  server->ArrangeNewAccounts([](Player& player) {
    player.OpenUpTo(25);
    player.UseCharacter(Player::kPlainCharacter);
    player.FinishTutorials();
  });
  Client veteran = me;
  veteran.playerId = "veteran";
  const cs_lumio_login_c reply = Login(veteran);
  EXPECT_EQ(std::tuple(reply.stage_max, reply.char_idx, reply.tutorial_clear_flag), std::tuple(25, 1, 1));
  EXPECT_EQ(Send(cs_game_start_s(veteran, 25, {})).error, 0);
  EXPECT_EQ(master.Getmst_character(Player::kPlainCharacter)->skill1_id, 0);
}

template <class Form>
WebForm BlankForm(const Client& sender) {
  Form form;
  if constexpr (std::derived_from<Form, UidUkey>) {
    form.uid = sender.uid;
    form.ukey = sender.ukey;
  }
  return form.ToForm();
}

std::vector<std::pair<std::string_view, WebForm>> BlankForms(const Client& sender) {
  return {
#define PAGE(name, ...) {cs_##name##_s::kPageName, BlankForm<cs_##name##_s>(sender)},
#include "protocol/packets/expand.inc"
  };
}

TEST_F(TransportTest, EveryPageIsAnswered) {
  for (const auto& [page, form] : BlankForms(me)) {
    const Response response = Post(page, form);
    ASSERT_EQ(response.status, 200) << page;
    EXPECT_THAT(ParseJson(response.body)["error"].AsInt(), Not(AnyOf(Code(Error::ERROR_DB), Code(Error::ERROR_UKEY))))
        << page;
  }
  EXPECT_EQ(Post("cs_no_such_page", {}).status, 404);
}

TEST_F(TransportTest, AnyFieldThatIsMissingIsRefusedAndChangesNothing) {
  const std::string before = Snapshot();
  for (const auto& [page, form] : BlankForms(me)) {
    for (const auto& [missing, unused] : form.fields()) {
      WebForm lacking;
      for (const auto& [name, value] : form.fields()) {
        if (name != missing) lacking.AddField(name, value);
      }
      EXPECT_GT(ParseJson(Post(page, lacking).body)["error"].AsInt(), 0) << page << " without " << missing;
    }
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(TransportTest, MalformedAndOutOfRangeFieldsAreRefusedAndChangeNothing) {
  const std::string key = Start(1);
  const auto with = [](const auto& form, const std::string& field, const std::string& bad) {
    WebForm fields;
    for (const WebForm original = form.ToForm(); const auto& [name, value] : original.fields()) {
      fields.AddField(name, name == field ? bad : value);
    }
    return std::tuple(form.kPageName, fields, field + "=" + bad.substr(0, 60));
  };
  const cs_game_start_s start(me, 1, {});
  const cs_game_end_s end = ClearForm(1, key);
  const std::string before = Snapshot();
  for (const auto& [page, form, what] : {
           with(start, "stage_idx", "1; DROP TABLE accounts"),
           with(start, "stage_idx", "99999999999"),
           with(start, "stage_idx", "0"),
           with(start, "stage_idx", "2"),
           with(start, "uid", "x"),
           with(start, "item_info", "[{"),
           with(start, "item_info", R"([{"item_midx":110010,"vol":-1}])"),
           with(start, "item_info", R"([{"item_midx":120020,"vol":1}])"),
           with(start, "item_info", R"([{"item_midx":110010,"vol":1},{"item_midx":110010,"vol":1}])"),
           with(end, "clear_flag", "3"),
           with(end, "grade", "0"),
           with(end, "grade", "4"),
           with(end, "score", "-1"),
           with(end, "stage_idx", "2"),
           with(end, "quest_block_info", R"([{"block_midx":3,"vol":2147483647}])"),
           with(cs_game_consecutively_s(me, 1, key, 0), "add_turn", "-1"),
           with(cs_game_consecutively_s(me, 1, key, 0), "add_turn", "1"),
           with(cs_heart_buy_s(me, 1), "heart", "-5"),
           with(cs_item_buy_s(me, 1), "shop_idx", "999"),
           with(cs_char_ticket_s(me, 7), "type", "3"),
           with(cs_char_select_s(me, kPip), "char_midx", "212101"),
           with(cs_char_select_s(me, kPip), "char_midx", "202101"),
           with(cs_char_change_s(me, 1), "char_idx", "2"),
           with(cs_settings_set_s(me, 1, 1, 1, 1, 1, 1), "lang", "7"),
           with(cs_settings_set_s(me, 1, 1, 1, 1, 1, 1), "music", "2"),
           with(cs_stage_info_s(me, 1), "chapter_index", "99"),
           with(cs_friend_heart_s(me, {}), "friend_id", "[1]"),
           with(LoginForm(me), "utc", "2147483647"),
           with(LoginForm(me), "idpcode", "pigeon"),
           with(LoginForm(me), "playerid", "\xff"),
           with(LoginForm(me), "fb_name", std::string(20'000, 'n')),
       }) {
    EXPECT_THAT(ParseJson(Post(page, form).body)["error"].AsInt(), AllOf(Gt(0), Ne(Code(Error::ERROR_DB))))
        << page << " " << what;
    EXPECT_EQ(Snapshot(), before) << page << " " << what;
  }
}

// Each request is carried out, loses its reply, and is sent again.
TEST_F(TransportTest, ALostReplyIsGivenAgainWithoutApplyingTheRequestTwice) {
  const auto loseAndResend = [&](const auto& form) {
    const std::string before = Snapshot();
    server->InjectFault({std::string(form.kPageName), Fault::Kind::LoseReply});
    EXPECT_EQ(Post(form.kPageName, form.ToForm()).status, 0);
    const std::string applied = Snapshot();
    EXPECT_NE(applied, before) << form.kPageName;
    auto reply = Send(form, true);
    EXPECT_EQ(reply.error, 0) << form.kPageName;
    EXPECT_EQ(Snapshot(), applied) << form.kPageName;
    return reply;
  };
  Set(Ruby, 500);
  const std::string key = loseAndResend(cs_game_start_s(me, 1, {{kExtraMoves, 1}})).start_key;
  loseAndResend(cs_game_use_item_s(me, {{kHammer, 1}}));
  loseAndResend(cs_item_buy_s(me, 1));
  loseAndResend(cs_game_consecutively_s(me, 1, key, 0));
  loseAndResend(ClearForm(1, key));
  loseAndResend(cs_heart_buy_s(me, 5));
  loseAndResend(cs_char_random_s(me, 12001));
  loseAndResend(cs_lucky_capsule_s(me, 30001));
  EXPECT_THAT(loseAndResend(cs_mailbox_acquire_s(me, MailOf({Gold, 0, 5}))).get_goods_info,
              ElementsAre(IsGoods(Gold, 0, 5)));
  EXPECT_EQ(loseAndResend(cs_attendance_event_info_s(me)).type, 1);
}

TEST_F(TransportTest, OnlyAResendOfTheLastFormIsAnsweredFromMemory) {
  Set(Ruby, 3 * config.heart_buy_one);
  Set(Heart, 0);
  const cs_heart_buy_s buy(me, 1);
  EXPECT_EQ(Send(buy, true).heart, 1);  // Its first sending never arrived.
  EXPECT_EQ(Send(buy).heart, 2);
  Restart();
  EXPECT_EQ(Send(buy, true).heart, 2);
  EXPECT_EQ(Send(buy).heart, 3);
  EXPECT_EQ(Send(buy).error, Code(Error::ERROR_RUBY));
  EXPECT_EQ(Send(buy, true).error, Code(Error::ERROR_RUBY));
}

// A re-send that waits for the service beside its form is committed with it, and still answered from memory.
TEST_F(TransportTest, AResendCommittedTogetherWithItsFormIsAnsweredFromMemory) {
  Set(Ruby, 3 * config.heart_buy_one);
  Set(Heart, 0);
  const cs_heart_buy_s buy(me, 1);
  const int arrived = server->RequestCount("cs_heart_buy");
  const auto waitFor = [&](int count) {
    while (server->RequestCount("cs_heart_buy") < arrived + count) std::this_thread::sleep_for(1ms);
    // On to the service's queue.
    std::this_thread::sleep_for(50ms);
  };
  int first = 0, again = 0;
  {
    const std::jthread holder([&] { server->Arrange(me.uid, [&](Player&) { waitFor(2); }); });
    const std::jthread sender([&] { first = Send(buy).heart; });
    waitFor(1);
    const std::jthread resender([&] { again = Send(buy, true).heart; });
  }
  EXPECT_EQ(std::pair(first, again), std::pair(1, 1));
  EXPECT_EQ(Count(Heart), 1);
  Restart();
  EXPECT_EQ(Send(buy, true).heart, 1);
}

// Each request of a batch finds the account as the one before it left it, while the JSON of the earlier ones is still
// being written, and the file gets the last.
TEST_F(TransportTest, PurchasesCommittedTogetherEachBuildOnTheOneBefore) {
  constexpr int kBuyers = 5;
  Set(Ruby, (kBuyers + 1) * config.heart_buy_one);
  Set(Heart, 0);
  std::array<int, kBuyers> hearts{};
  BuyTogether(*server, me.uid, kBuyers, [&](int i) { hearts[i] = Ask<cs_heart_buy_s>(1).heart; });
  std::ranges::sort(hearts);
  EXPECT_EQ(hearts, (std::array{1, 2, 3, 4, 5}));
  Restart();
  EXPECT_EQ(std::pair(Count(Ruby), Count(Heart)), std::pair(config.heart_buy_one, kBuyers));
}

TEST_F(TransportTest, SimultaneousPurchasesNeverSpendTheSameRubies) {
  Set(Ruby, 6 * config.heart_buy_one);
  Set(Heart, 0);
  {
    std::vector<std::jthread> buyers;
    buyers.reserve(4);
    for (int i = 0; i < 4; ++i) {
      buyers.emplace_back([this] {
        for (int k = 0; k < 3; ++k) Ask<cs_heart_buy_s>(1);
      });
    }
  }
  EXPECT_EQ(std::pair(Count(Ruby), Count(Heart)), std::pair(0, 6));
}

// Requests that wait together are committed together. When that fails, at their commit or on the way as on a full
// disk, where SQLite undoes the whole transaction, each of them is answered with the error and nothing of theirs is
// kept, neither in the file nor in the accounts held in memory; what was answered before stays, and so does what
// another player was answered with.
TEST_F(TransportTest, RequestsWhoseCommitFailsAreEachRefusedAndWhatCameBeforeStays) {
  struct Failure {
    const char* name;
    std::vector<std::string> make, mend;
  };
  const std::string mine = std::to_string(me.uid);
  const Failure failures[] = {
      // Deferred, so that only the commit finds it broken.
      {"at the commit",
       {"CREATE TABLE refusals (uid INT REFERENCES accounts (uid) DEFERRABLE INITIALLY DEFERRED)",
        "CREATE TRIGGER full AFTER UPDATE ON accounts WHEN NEW.uid = " + mine +
            " BEGIN INSERT INTO refusals VALUES (-1); END"},
       {"DROP TRIGGER full", "DROP TABLE refusals"}},
      {"undoing the transaction",
       {"CREATE TRIGGER full BEFORE INSERT ON last_replies WHEN NEW.uid = " + mine +
        " BEGIN SELECT RAISE(ROLLBACK, 'the disk is full'); END"},
       {"DROP TRIGGER full"}},
  };
  const auto run = [&](const std::vector<std::string>& statements) {
    MyData::SqliteDatabase database = MyData::SqliteDatabase::OpenOrCreate(folder.path() / "server.db");
    for (const std::string& statement : statements) database.Run(statement);
  };
  Set(Ruby, 10 * config.heart_buy_one);
  Set(Heart, 0);
  const Client other = Join("other", "guest");
  server->Arrange(other.uid, [&](Player& player) { player.Give({Ruby, 0, 10 * config.heart_buy_one}); });
  const auto othersHearts = [&] { return server->Read(other.uid).currencies[Heart]; };
  int hearts = 0;
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    ASSERT_EQ(Ask<cs_heart_buy_s>(1).heart, ++hearts);
    const std::string before = Snapshot();
    const int othersBefore = othersHearts();
    run(failure.make);
    constexpr int kBuyers = 6;
    std::array<int, kBuyers> errors{};
    BuyTogether(*server, me.uid, kBuyers,
                [&](int i) { errors[i] = Send(cs_heart_buy_s(i % 2 ? other : me, 1)).error; });
    int othersBought = 0;
    for (int i = 0; i < kBuyers; ++i) {
      // The other player's purchases that shared a transaction with a failed one fail with it.
      if (i % 2 == 0 || errors[i] != 0) EXPECT_EQ(errors[i], Code(Error::ERROR_DB)) << i;
      othersBought += i % 2 == 1 && errors[i] == 0;
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(othersHearts(), othersBefore + othersBought);
    run(failure.mend);
    Restart();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(othersHearts(), othersBefore + othersBought);
  }
}

// Whichever network worker carries a request, the work is done on the same thread, so that what it allocates stays in
// one heap arena.
TEST_F(TransportTest, RequestsAndArrangementsAreAllCarriedOutOnOneThreadOfTheServer) {
  std::mutex mutex;
  std::set<std::thread::id> workers;
  const auto note = [&](Player&) {
    const std::scoped_lock lock(mutex);
    workers.insert(std::this_thread::get_id());
  };
  server->ArrangeNewAccounts(note);
  {
    std::vector<std::jthread> players;
    players.reserve(4);
    for (int i = 0; i < 4; ++i) {
      players.emplace_back([&, i] {
        for (int k = 0; k < 3; ++k) Join(Format("player-{0}-{1}", i, k), "guest");
      });
    }
  }
  Arrange(note);
  EXPECT_EQ(workers.size(), 1);
  EXPECT_FALSE(workers.contains(std::this_thread::get_id()));
}

// The made-up players are made while the server's owner goes on; a database that refuses them still stops the start.
TEST_F(TransportTest, AStartThatCannotMakeTheMadeUpPlayersIsReportedToWhoeverAwaitsIt) {
  server.reset();
  {
    MyData::SqliteDatabase database = MyData::SqliteDatabase::OpenOrCreate(folder.path() / "server.db");
    database.Run("DELETE FROM accounts WHERE made_up");
    database.Run("CREATE TRIGGER refuse BEFORE INSERT ON accounts BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
  }
  const GameServer starting(
      ServerOptions{.dataFolder = Paths::DefaultData(), .databaseFile = folder.path() / "server.db"});
  EXPECT_THROW(starting.AwaitStart(), MyData::SqliteError);
}

TEST_F(TransportTest, FaultsStrikeInOrderAndAStallDoesNotHoldUpTheEnd) {
  const WebForm buy = cs_heart_buy_s(me, 1).ToForm();
  server->InjectFault({"cs_heart_buy", Fault::Kind::HttpError, "", 2});
  server->InjectFault(Fault::ErrorCode("cs_heart_buy", 990));
  server->InjectFault({"cs_heart_buy", Fault::Kind::Stall, "", Fault::kAlways});
  EXPECT_EQ(Post("cs_heart_buy", buy).status, 500);
  EXPECT_EQ(Post("cs_heart_buy", buy).status, 500);
  EXPECT_EQ(Post("cs_heart_buy", buy).body, R"({"error":990})");
  EXPECT_EQ(Post("cs_heart_buy", buy, 30).status, 0);
  while (server->RequestCount("cs_heart_buy") < 4) std::this_thread::yield();
  server->ClearFaults();
  EXPECT_EQ(Count(Heart), 5);

  server->InjectFault({"cs_heart_buy", Fault::Kind::StallReply});
  EXPECT_EQ(Post("cs_heart_buy", buy, 30).status, 0);
  while (server->RequestCount("cs_heart_buy") < 5) std::this_thread::yield();
  Restart();
  EXPECT_EQ(Count(Heart), 6);
}

TEST_F(TransportTest, TakesReportsFromBeforeTheLogin) {
  EXPECT_EQ(Send(cs_check_d_s(DummyUserinfo(0, 0), "a\nb=c&d", "", 0, "")).error, 0);
  EXPECT_THAT(server->Reports(), ElementsAre("a b=c&d"));
}

}  // namespace
}  // namespace Tumbleroo::Server
