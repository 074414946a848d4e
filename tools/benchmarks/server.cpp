// A stage's start and its result should each take 10 ms at most, in 99 cases out of 100, and 50 ms while idle and slow
// connections are held open. Many players at once should get half the requests through that the same front does with a
// fixed reply. A flood of letters from made-up accounts is measured too.
#include <barrier>
#include <map>
#include <thread>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "benchmarks/session.h"
#include "engine/base/paths.h"
#include "engine/net/web_request.h"
#include "server/game_server.h"
#include "server/rules/player.h"

namespace Tumbleroo::Server {
namespace {

using bench::Percentile;

constexpr int kPlays = 1000;
constexpr int kMails = 50;
constexpr int kIdleConnections = 200;
constexpr int kSlowConnections = 50;
constexpr int kPlaysAmongLoiterers = 1000;
constexpr int kFloodAccounts = 500;
constexpr int kPlayersAtOnce = 50;
constexpr int kRoundsEach = 20;
constexpr int kTimedRequests = 50;
// Near the longest name that a login takes.
constexpr size_t kLongName = 1000;
constexpr auto kLoiterersTick = std::chrono::milliseconds(100);
constexpr int kTicksPerByte = 10;

// A whole exchange over a new connection, as the game makes it, timed.
template <class Form>
httplib::Result Exchange(const GameServer& server, const Form& form, std::vector<double>& milliseconds) {
  const bench::Clock::time_point start = bench::Clock::now();
  httplib::Client client(server.url());
  client.set_tcp_nodelay(true);
  httplib::Result result = client.Post(Format("/game_server/{0}.php", Form::kPageName), form.ToForm().Encode(),
                                       "application/x-www-form-urlencoded");
  milliseconds.push_back(bench::MillisecondsSince(start));
  return result;
}

template <class Form>
typename Form::Reply Send(const GameServer& server, const Form& form, std::vector<double>& milliseconds) {
  const httplib::Result result = Exchange(server, form, milliseconds);
  const auto reply = FromJson<typename Form::Reply>(result ? result->body : "");
  if (reply.error != 0) throw std::runtime_error(Format("{0} answered {1}", Form::kPageName, reply.error));
  return reply;
}

// The heaviest account: at the end of the map, with every quest running and a neglected mailbox.
void MakeVeteran(Player& player) {
  player.OpenUpTo(60);
  player.UseCharacter(Player::kPlainCharacter);
  player.Give({eGoodsType::InfiniteHeart, 0, 60});
  for (int i = 0; i < kMails; ++i) player.Deliver({MailMessage::DailyPost, {eGoodsType::Ruby, 0, 10}});
}

/// Holds connections that send nothing and connections that send a request head one byte a second, and opens a new one
/// for each that the server closes, so that as many are always waiting.
class Loiterers {
 public:
  Loiterers(int port, int idle, int slow) : port_(port) {
    for (int i = 0; i < idle + slow; ++i) connections_.push_back({Connect(), i >= idle});
    thread_ = std::jthread([this](const std::stop_token& stop) { Loiter(stop); });
  }
  ~Loiterers() {
    thread_ = {};
    for (const Connection& connection : connections_) close(connection.socket);
  }
  Loiterers(const Loiterers&) = delete;
  Loiterers& operator=(const Loiterers&) = delete;

  int reopened = 0;

 private:
  struct Connection {
    int socket;
    bool isSlow;
    size_t sent = 0;
  };

  int Connect() const {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port_))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
      throw std::runtime_error("cannot connect to the server");
    return socket;
  }

  void Loiter(const std::stop_token& stop) {
    static constexpr std::string_view kHead = "POST /game_server/cs_heart_info.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int tick = 0; !stop.stop_requested(); ++tick) {
      std::this_thread::sleep_for(kLoiterersTick);
      for (Connection& connection : connections_) {
        pollfd polled{.fd = connection.socket, .events = POLLIN};
        char byte = 0;
        if (poll(&polled, 1, 0) == 1 && recv(connection.socket, &byte, 1, MSG_DONTWAIT) <= 0) {
          close(connection.socket);
          connection = {Connect(), connection.isSlow};
          ++reopened;
        }
        if (connection.isSlow && tick % kTicksPerByte == 0) {
          send(connection.socket, &kHead[connection.sent % kHead.size()], 1, MSG_NOSIGNAL);
          ++connection.sent;
        }
      }
    }
  }

  int port_;
  std::vector<Connection> connections_;
  std::jthread thread_;
};

cs_lumio_login_s LoginForm(const std::string& playerId) {
  cs_lumio_login_s login;
  login.playerid = playerId;
  login.zat = "the-benchmark's-token-of-" + playerId;
  login.idpcode = "guest";
  return login;
}

void PlayStages(benchmark::State& state, const std::filesystem::path& databaseFile) {
  GameServer server({.dataFolder = Paths::DefaultData(), .databaseFile = databaseFile});
  server.ArrangeNewAccounts(MakeVeteran);
  std::vector<double> logins, starts, results;
  const cs_lumio_login_c session = Send(server, LoginForm("bench"), logins);
  const DummyUserinfo me(session.uid, session.ukey);

  for (auto _ : state) {
    const std::string key = Send(server, cs_game_start_s(me, 55, {}), starts).start_key;
    Send(server, cs_game_end_s(me, 55, key, ServerDefine::Cleared, 30000, 3, {}, 0, 4, {}), results);
  }
  state.counters = {{"start_p50_ms", Percentile(starts, 50)},
                    {"start_p99_ms", Percentile(starts, 99)},
                    {"result_p50_ms", Percentile(results, 50)},
                    {"result_p99_ms", Percentile(results, 99)}};
}

void ServerStageStartAndResult(benchmark::State& state) {
  const bench::TemporaryFolder folder;
  PlayStages(state, folder.path / "server.db");
}

// A login, a stage's start and its result while silent and slow connections wait.
void ServerAmongIdleConnections(benchmark::State& state) {
  const bench::TemporaryFolder folder;
  GameServer server({.dataFolder = Paths::DefaultData(), .databaseFile = folder.path / "server.db"});
  server.ArrangeNewAccounts(MakeVeteran);
  server.AwaitStart();
  const Loiterers loiterers(server.port(), kIdleConnections, kSlowConnections);
  std::vector<double> logins, starts, results;
  for (auto _ : state) {
    const cs_lumio_login_c session = Send(server, LoginForm("bench"), logins);
    const DummyUserinfo me(session.uid, session.ukey);
    const std::string key = Send(server, cs_game_start_s(me, 55, {}), starts).start_key;
    Send(server, cs_game_end_s(me, 55, key, ServerDefine::Cleared, 30000, 3, {}, 0, 4, {}), results);
  }
  state.counters = {{"login_p99_ms", Percentile(logins, 99)},
                    {"start_p99_ms", Percentile(starts, 99)},
                    {"result_p99_ms", Percentile(results, 99)},
                    {"reopened", loiterers.reopened}};
}

// Made-up accounts befriend one player, each sends a heart and asks for one; then the player's own requests are timed.
void ServerLetterFlood(benchmark::State& state) {
  const bench::TemporaryFolder folder;
  GameServer server({.dataFolder = Paths::DefaultData(), .databaseFile = folder.path / "server.db"});
  std::vector<double> untimed;
  const cs_lumio_login_c victim = Send(server, LoginForm("victim"), untimed);
  const DummyUserinfo me(victim.uid, victim.ukey);
  Send(server, cs_char_select_s(me, Player::kStarterCharacters[0]), untimed);
  const auto time = [&](std::vector<double>& hearts, std::vector<double>& mailbox) {
    for (int i = 0; i < kTimedRequests; ++i) {
      Send(server, cs_heart_info_s(me), hearts);
      Send(server, cs_mailbox_info_s(me), mailbox);
    }
  };
  std::vector<double> heartsBefore, heartsAfter, mailboxBefore, mailboxAfter;
  time(heartsBefore, mailboxBefore);

  double floodSeconds = 0;
  for (auto _ : state) {
    const bench::Clock::time_point start = bench::Clock::now();
    for (int i = 0; i < kFloodAccounts; ++i) {
      cs_lumio_login_s login = LoginForm(Format("flood-{0}", i));
      login.fb_name = std::string(kLongName, 'n');
      const cs_lumio_login_c session = Send(server, login, untimed);
      const DummyUserinfo sender(session.uid, session.ukey);
      Send(server, cs_char_select_s(sender, Player::kStarterCharacters[0]), untimed);
      Send(server, cs_friend_add_s(sender, std::vector<std::string>{"victim"}, false), untimed);
      const std::vector<int> victims = {victim.uid};
      // Past the mailbox's limit the server refuses them.
      httplib::Client(server.url())
          .Post("/game_server/cs_friend_heart.php", cs_friend_heart_s(sender, victims).ToForm().Encode(),
                "application/x-www-form-urlencoded");
      httplib::Client(server.url())
          .Post("/game_server/cs_friend_heart_demand.php", cs_friend_heart_demand_s(sender, victims).ToForm().Encode(),
                "application/x-www-form-urlencoded");
    }
    floodSeconds = bench::MillisecondsSince(start) / 1000;
  }
  time(heartsAfter, mailboxAfter);
  const Account account = server.Read(victim.uid);
  state.counters = {{"flood_seconds", floodSeconds},
                    {"letters", static_cast<double>(account.mailbox.size())},
                    {"account_kb", static_cast<double>(ToJson(account).size()) / 1024},
                    {"request_before_p50_ms", Percentile(heartsBefore, 50)},
                    {"request_after_p50_ms", Percentile(heartsAfter, 50)},
                    {"mailbox_before_p50_ms", Percentile(mailboxBefore, 50)},
                    {"mailbox_after_p50_ms", Percentile(mailboxAfter, 50)}};
}

/// What many players at once got from a server: every request's time, and how many failed.
struct Crowd {
  std::vector<double> milliseconds;
  int failures = 0;
  double seconds = 0;
  /// The last reply of each page.
  std::map<std::string, std::string> replies;

  double RequestsPerSecond() const { return seconds > 0 ? static_cast<double>(milliseconds.size()) / seconds : 0; }
};

/// One returning player's way: a login, then rounds of a stage's start, its result and the mailbox, each over a new
/// connection.
class CrowdMember {
 public:
  /// A fixed reply is not read.
  CrowdMember(const GameServer& server, int number, bool readsReplies)
      : server_(server), login_(LoginForm(Format("crowd-{0}", number))), readsReplies_(readsReplies) {}

  /// Makes the account, untimed, so that the players come back to theirs.
  void Join() {
    Post(login_);
    milliseconds.clear();
  }

  void Play() {
    const cs_lumio_login_c session = Post(login_);
    const DummyUserinfo me(session.uid, session.ukey);
    for (int round = 0; round < kRoundsEach; ++round) {
      const std::string key = Post(cs_game_start_s(me, 55, {})).start_key;
      Post(cs_game_end_s(me, 55, key, ServerDefine::Cleared, 30000, 3, {}, 0, 4, {}));
      Post(cs_mailbox_info_s(me));
    }
  }

  std::vector<double> milliseconds;
  int failures = 0;
  std::map<std::string, std::string> replies;

 private:
  template <class Form>
  typename Form::Reply Post(const Form& form) {
    const httplib::Result result = Exchange(server_, form, milliseconds);
    if (!result || result->status != 200) {
      ++failures;
      return {};
    }
    replies[std::string(Form::kPageName)] = result->body;
    if (!readsReplies_) return {};
    auto reply = FromJson<typename Form::Reply>(result->body);
    failures += reply.error != 0;
    return reply;
  }

  const GameServer& server_;
  cs_lumio_login_s login_;
  bool readsReplies_;
};

// Every player on a thread of their own, all starting together.
Crowd Throng(const GameServer& server, bool readsReplies) {
  std::vector<CrowdMember> members;
  for (int i = 0; i < kPlayersAtOnce; ++i) members.emplace_back(server, i, readsReplies).Join();
  std::barrier ready(kPlayersAtOnce + 1);
  Crowd crowd;
  {
    std::vector<std::jthread> threads;
    for (CrowdMember& member : members) {
      threads.emplace_back([&] {
        ready.arrive_and_wait();
        member.Play();
      });
    }
    ready.arrive_and_wait();
    const bench::Clock::time_point start = bench::Clock::now();
    threads.clear();
    crowd.seconds = bench::MillisecondsSince(start) / 1000;
  }
  for (CrowdMember& member : members) {
    crowd.milliseconds.insert(crowd.milliseconds.end(), member.milliseconds.begin(), member.milliseconds.end());
    crowd.failures += member.failures;
    crowd.replies.merge(member.replies);
  }
  return crowd;
}

// The game's pages for many players at once, against the same front answering each page with a fixed reply: the last
// that the game's pages gave, so that as many bytes travel.
void ServerCrowd(benchmark::State& state) {
  Crowd game, fixed;
  for (auto _ : state) {
    const bench::TemporaryFolder folder;
    GameServer server({.dataFolder = Paths::DefaultData(), .databaseFile = folder.path / "server.db"});
    server.ArrangeNewAccounts(MakeVeteran);
    server.AwaitStart();
    game = Throng(server, true);

    GameServer front({.dataFolder = Paths::DefaultData()});
    front.AwaitStart();
    for (const auto& [page, reply] : game.replies) front.InjectFault({page, Fault::Kind::Lie, reply, Fault::kAlways});
    fixed = Throng(front, false);
  }
  state.counters = {
      {"game_requests_per_s", game.RequestsPerSecond()},
      {"game_p50_ms", Percentile(game.milliseconds, 50)},
      {"game_p99_ms", Percentile(game.milliseconds, 99)},
      {"game_failures", game.failures},
      {"fixed_requests_per_s", fixed.RequestsPerSecond()},
      {"fixed_p50_ms", Percentile(fixed.milliseconds, 50)},
      {"fixed_p99_ms", Percentile(fixed.milliseconds, 99)},
      {"fixed_failures", fixed.failures},
      {"rate_ratio", game.RequestsPerSecond() / std::max(fixed.RequestsPerSecond(), 1.0)},
      {"p99_ratio", Percentile(game.milliseconds, 99) / std::max(Percentile(fixed.milliseconds, 99), 1e-3)}};
}

void ServerStartAndStop(benchmark::State& state) {
  for (auto _ : state) const GameServer server({.dataFolder = Paths::DefaultData()});
}

BENCHMARK(ServerStageStartAndResult)->Iterations(kPlays)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ServerAmongIdleConnections)->Iterations(kPlaysAmongLoiterers)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ServerCrowd)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(ServerLetterFlood)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(ServerStartAndStop)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tumbleroo::Server
