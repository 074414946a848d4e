// A stage's start and its result should each take 10 ms at most, in 99 cases out of 100, and 50 ms while idle and slow
// connections are held open. Many players at once should get half the requests through that the same front does with a
// fixed reply. A flood of letters from made-up accounts, and one of connections that never read their replies against
// the real server program, are measured too.
#include <barrier>
#include <fstream>
#include <map>
#include <thread>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include "benchmarks/session.h"
#include "engine/base/paths.h"
#include "engine/net/web_request.h"
#include "server/game_server.h"
#include "server/rules/player.h"

extern char** environ;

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
// As a desktop session starts a program.
constexpr rlim_t kFloodedDescriptors = 1024;
constexpr auto kFloodHold = std::chrono::seconds(10);
constexpr auto kFloodSample = std::chrono::milliseconds(100);
constexpr int kSamplesPerLogin = 5;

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

/// The real server program beside this one, or the one that TUMBLEROO_BENCH_SERVER names, on a database of its own and
/// with at most so many descriptors (0: as many as this process may open). Ended on destruction.
class ServerProgram {
 public:
  ServerProgram(const std::filesystem::path& folder, rlim_t descriptors) {
    const char* chosen = std::getenv("TUMBLEROO_BENCH_SERVER");
    std::string program =
        chosen ? std::string(chosen)
               : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tumbleroo-server").string();
    int output[2];
    if (pipe(output) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::string db = (folder / "server.db").string();
    std::string data = Paths::DefaultData().string();
    std::vector<char*> arguments{program.data(),
                                 const_cast<char*>("--port"),
                                 const_cast<char*>("0"),
                                 const_cast<char*>("--db"),
                                 db.data(),
                                 const_cast<char*>("--data"),
                                 data.data(),
                                 nullptr};
    // The child takes the limit with it; this process has its own back at once.
    rlimit own{};
    getrlimit(RLIMIT_NOFILE, &own);
    rlimit lowered = own;
    if (descriptors) lowered.rlim_cur = std::min(descriptors, own.rlim_cur);
    setrlimit(RLIMIT_NOFILE, &lowered);
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, arguments.data(), environ);
    setrlimit(RLIMIT_NOFILE, &own);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (failed) throw std::runtime_error("cannot start " + program);
    FILE* lines = fdopen(output[0], "r");
    char line[256] = {};
    const bool listens = fgets(line, sizeof line, lines) != nullptr;
    fclose(lines);
    const std::string_view text(line);
    const size_t colon = text.rfind(':');
    if (!listens || colon == std::string_view::npos) throw std::runtime_error(program + " did not start");
    port_ = std::stoi(std::string(text.substr(colon + 1)));
  }
  ~ServerProgram() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  ServerProgram(const ServerProgram&) = delete;
  ServerProgram& operator=(const ServerProgram&) = delete;

  int port() const { return port_; }
  std::string url() const { return Format("http://127.0.0.1:{0}", port_); }
  bool IsRunning() const { return waitpid(pid_, nullptr, WNOHANG) == 0; }
  /// Resident megabytes: "VmRSS" now, "VmHWM" the peak.
  double Megabytes(std::string_view field) const {
    std::ifstream status(Format("/proc/{0}/status", pid_));
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with(field)) return std::stod(line.substr(field.size() + 1)) / 1024;
    }
    return 0;
  }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
};

// What every TCP socket of the machine holds in the kernel, in megabytes.
double KernelTcpMegabytes() {
  std::ifstream sockstat("/proc/net/sockstat");
  for (std::string line; std::getline(sockstat, line);) {
    const size_t mem = line.find(" mem ");
    if (line.starts_with("TCP:") && mem != std::string::npos)
      return std::stod(line.substr(mem + 5)) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
  }
  return 0;
}

// What the kernel holds, unsent or unacknowledged, in the send queues of the server's own sockets, in megabytes.
double SendQueuesMegabytes(int port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);
  double bytes = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues;
    fields >> slot >> local >> remote >> state >> queues;
    if (std::stoi(local.substr(local.find(':') + 1), nullptr, 16) == port)
      bytes += static_cast<double>(std::stoul(queues.substr(0, queues.find(':')), nullptr, 16));
  }
  return bytes / (1024 * 1024);
}

// Connections that ask for the largest bundle and never read a byte of it, against the server program alone, with as
// many descriptors as this process has or with a desktop's 1,024 and slow connections besides that send a request
// head a byte a second; a player logs in now and then meanwhile. The kernel's
// figure is the machine's, and on loopback it holds the flood's own receive queues too.
void ServerUnreadReplies(benchmark::State& state) {
  const int connections = static_cast<int>(state.range(0));
  const bench::TemporaryFolder folder;
  const ServerProgram server(folder.path, state.range(2) ? kFloodedDescriptors : 0);
  const Loiterers loiterers(server.port(), 0, static_cast<int>(state.range(1)));
  const double kernelBefore = KernelTcpMegabytes();
  double kernelPeak = 0, queuesPeak = 0, residentPeak = 0;
  std::vector<double> logins;
  int loginsTried = 0, loginsAnswered = 0;
  for (auto _ : state) {
    std::vector<int> sockets;
    sockets.reserve(connections);
    for (int i = 0; i < connections; ++i) {
      const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(server.port()))};
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (socket < 0 || connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (socket >= 0) close(socket);
        break;
      }
      static constexpr std::string_view kRequest = "GET /ab_down/stage HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
      send(socket, kRequest.data(), kRequest.size(), MSG_NOSIGNAL);
      sockets.push_back(socket);
    }
    state.counters["connected"] = static_cast<double>(sockets.size());
    const bench::Clock::time_point end = bench::Clock::now() + kFloodHold;
    {
      // One after another, each on a new connection that waits its turn behind the flood.
      const std::jthread player([&] {
        for (int i = 0; bench::Clock::now() < end; ++i, ++loginsTried) {
          const bench::Clock::time_point start = bench::Clock::now();
          httplib::Client client(server.url());
          client.set_read_timeout(kFloodHold);
          const httplib::Result result =
              client.Post("/game_server/cs_lumio_login.php", LoginForm(Format("player-{0}", i)).ToForm().Encode(),
                          "application/x-www-form-urlencoded");
          // One that is not answered counts for as long as it was waited for.
          logins.push_back(bench::MillisecondsSince(start));
          if (result && result->status == 200) ++loginsAnswered;
          std::this_thread::sleep_for(kFloodSample * kSamplesPerLogin);
        }
      });
      while (bench::Clock::now() < end && server.IsRunning()) {
        std::this_thread::sleep_for(kFloodSample);
        kernelPeak = std::max(kernelPeak, KernelTcpMegabytes() - kernelBefore);
        queuesPeak = std::max(queuesPeak, SendQueuesMegabytes(server.port()));
        residentPeak = std::max(residentPeak, server.Megabytes("VmRSS:"));
      }
    }
    for (const int socket : sockets) close(socket);
  }
  state.counters["server_alive"] = server.IsRunning() ? 1 : 0;
  state.counters["slow_reopened"] = loiterers.reopened;
  state.counters["resident_peak_mb"] = residentPeak;
  state.counters["kernel_tcp_peak_mb"] = kernelPeak;
  state.counters["send_queues_peak_mb"] = queuesPeak;
  state.counters["logins_answered"] = loginsAnswered;
  state.counters["logins_tried"] = loginsTried;
  state.counters["login_p50_ms"] = Percentile(logins, 50);
  state.counters["login_max_ms"] = Percentile(logins, 100);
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
    threads.reserve(members.size());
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
BENCHMARK(ServerUnreadReplies)
    ->Args({1500, 0, 0})
    ->Args({1500, 1100, 1})
    ->ArgNames({"unread", "slow", "descriptors1024"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(ServerStartAndStop)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tumbleroo::Server
