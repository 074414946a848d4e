// The real game, started as a player starts it: its first frame should be on screen within 0.5 s, and while it is
// minimised it should use next to no processor time. Without a display the game draws offscreen, and the minimised
// figure is skipped: it needs an X server (Xvfb will do) and xdotool.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "benchmarks/session.h"
#include "engine/io/files.h"

extern char** environ;

namespace bench {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kFirstFrameLine = "Presented the first frame";
constexpr auto kPatience = 20s;
/// Past the splash, so that the game idles on the title.
constexpr auto kSettling = 4s;
constexpr auto kCpuWindow = 5s;

/// The game beside this program, with its log in a file beside its home folder, ended on destruction.
class Game {
 public:
  explicit Game(const std::filesystem::path& home) : logFile_(home.string() + ".log") {
    std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tumbleroo").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> variables{"TUMBLEROO_LOG=info"};
    if (!std::getenv("DISPLAY")) variables.emplace_back("SDL_VIDEODRIVER=offscreen");
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    std::vector<char*> environment;
    environment.reserve(variables.size() + 1);
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string homeOption = home.string();
    std::vector<char*> arguments{program.data(), const_cast<char*>("--home"), homeOption.data(), nullptr};
    started_ = Clock::now();
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + program);
  }
  ~Game() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    std::filesystem::remove(logFile_);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  /// Milliseconds from the start to the first frame.
  double AwaitFirstFrame() const {
    for (const Clock::time_point end = Clock::now() + kPatience; Clock::now() < end;) {
      const std::string log = engine::Files::Read(logFile_).value_or("");
      if (log.find(kFirstFrameLine) != std::string::npos) return MillisecondsSince(started_);
      if (waitpid(pid_, nullptr, WNOHANG) == pid_)
        throw std::runtime_error("the game ended before its first frame:\n" + log);
      std::this_thread::sleep_for(1ms);
    }
    throw std::runtime_error("no first frame");
  }

  /// User and system time of all its threads.
  std::chrono::duration<double> CpuTime() const {
    std::ifstream stat(engine::Format("/proc/{0}/stat", pid_));
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    // After the name come the state and ten more fields, then the user and system ticks.
    for (int i = 0; i < 11; ++i) fields >> field;
    double user = 0, system = 0;
    fields >> user >> system;
    return std::chrono::duration<double>((user + system) / static_cast<double>(sysconf(_SC_CLK_TCK)));
  }

  /// The share of one core that it uses over a few seconds, in per cent.
  double CpuPercent() const {
    const auto before = CpuTime();
    std::this_thread::sleep_for(kCpuWindow);
    return (CpuTime() - before) / kCpuWindow * 100;
  }

  pid_t pid() const { return pid_; }

 private:
  std::string logFile_;
  pid_t pid_ = 0;
  Clock::time_point started_;
};

std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

/// Each launch is on a new home folder, as on a first run.
void FirstFrame(benchmark::State& state) {
  std::vector<double> milliseconds;
  for (auto _ : state) {
    TemporaryFolder home;
    Game game(home.path);
    milliseconds.push_back(game.AwaitFirstFrame());
  }
  state.counters["p50_ms"] = Percentile(milliseconds, 50);
  state.counters["max_ms"] = Percentile(milliseconds, 100);
}

void Minimised(benchmark::State& state) {
  if (!std::getenv("DISPLAY") || Run("command -v xdotool").empty()) {
    return state.SkipWithError("needs a display and xdotool");
  }
  for (auto _ : state) {
    TemporaryFolder home;
    Game game(home.path);
    game.AwaitFirstFrame();
    std::this_thread::sleep_for(kSettling);
    state.counters["shown_cpu_percent"] = game.CpuPercent();
    const std::string window = Run(engine::Format("xdotool search --sync --pid {0} | tail -n 1", game.pid()));
    Run("xdotool windowminimize " + window);
    std::this_thread::sleep_for(1s);
    // Without a window manager nobody acts on the request; iconifying is then done as a manager does it, by unmapping.
    const bool managed = Run(engine::Format("xdotool search --onlyvisible --pid {0}", game.pid())).empty();
    if (!managed) Run("xdotool windowunmap " + window);
    state.SetLabel(managed ? "minimised by the window manager" : "no window manager: unmapped");
    std::this_thread::sleep_for(1s);
    state.counters["minimised_cpu_percent"] = game.CpuPercent();
  }
}

BENCHMARK(FirstFrame)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Minimised)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bench
