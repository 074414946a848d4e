// The real game, started as a player starts it: its first frame should be on screen within 0.5 s, and while it is
// minimised it should use next to no processor time. Without a display the game draws offscreen, and the minimised
// figure is skipped: it needs an X server (Xvfb will do) and xdotool.
//
// A returning player's start to a map that takes input is told apart into the waits that the game's rules fix and
// the rest, which should be 0.5 s at most. Idling on that map, the game should use no more processor time than a bare
// SDL2 loop that shows 60 empty frames a second in a window of the same size, through the same seconds.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "benchmarks/session.h"
#include "drive/menu_commands.h"
#include "engine/io/files.h"
#include "engine/render/sdl.h"
#include "engine/window/window.h"

extern char** environ;

namespace bench {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kFirstFrameLine = "Presented the first frame";
constexpr std::string_view kMapTakesInputLine = "The map takes input";
constexpr auto kPatience = 20s;
/// A start goes through some 15 s of fixed waits.
constexpr auto kStartPatience = 60s;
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
    startedOnTheWallClock_ = std::chrono::system_clock::now();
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
  double AwaitFirstFrame() const { return AwaitLine(kFirstFrameLine, kPatience); }

  /// Milliseconds from the start until it logged a line that holds `text`.
  double AwaitLine(std::string_view text, std::chrono::seconds patience) const {
    for (const Clock::time_point end = Clock::now() + patience; Clock::now() < end;) {
      const std::string log = engine::Files::Read(logFile_).value_or("");
      if (log.find(text) != std::string::npos) return MillisecondsSince(started_);
      if (waitpid(pid_, nullptr, WNOHANG) == pid_)
        throw std::runtime_error(engine::Format("the game ended before it logged \"{0}\":\n{1}", text, log));
      std::this_thread::sleep_for(1ms);
    }
    throw std::runtime_error(engine::Format("the game did not log \"{0}\"", text));
  }

  /// Its log's lines, each with the seconds from the start to its time stamp (HH:MM:SS.mmm, local time).
  std::vector<std::pair<double, std::string>> Timeline() const {
    const std::time_t started = std::chrono::system_clock::to_time_t(startedOnTheWallClock_);
    std::tm local{};
    localtime_r(&started, &local);
    const double startedInTheDay =
        local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
        std::chrono::duration<double>(startedOnTheWallClock_ - std::chrono::system_clock::from_time_t(started)).count();
    constexpr double kDay = 86400;
    std::vector<std::pair<double, std::string>> lines;
    std::istringstream log(engine::Files::Read(logFile_).value_or(""));
    for (std::string line; std::getline(log, line);) {
      int hours = 0, minutes = 0;
      double seconds = 0;
      if (std::sscanf(line.c_str(), "%2d:%2d:%lf", &hours, &minutes, &seconds) != 3) continue;
      double at = hours * 3600.0 + minutes * 60.0 + seconds - startedInTheDay;
      if (at < -kDay / 2) at += kDay;
      lines.emplace_back(at, line);
    }
    return lines;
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
  std::chrono::system_clock::time_point startedOnTheWallClock_;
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

/// A home folder on which a player who has come as far as the stage of `PlayOnMap`, past the first run and the
/// tutorials, closed the game.
struct ReturningHome {
  ReturningHome() {
    Tumbleroo::GameOptions options;
    options.home = home.path;
    drive::Driver driver(options);
    drive::LogInAtStage(driver, kMapStage);
  }
  TemporaryFolder home;
};

/// The waits on the way of a returning player's start that the game's rules fix, in seconds. The splash shows no
/// publisher's page (outside Korea) and no store page (not asked for). The title and the map each open as a main
/// screen does, under the blind darkening first (the title's scene starts with it clear).
constexpr double kSplashPause = 1, kStudioLogo = 0.99 * 1.6, kTitleBlindFadeIn = 0.1, kTitleReveal = 0.5,
                 kTitleAnimation = 0.95, kTitlePause = 0.5, kRequestTick = 0.2, kLoginEndStep = 1,
                 kProgressBarRest = 0.5, kAfterProgressPause = 0.5, kMapBlindFadeIn = 0.1;

/// Where a start went, in seconds, by the game's log.
struct StartFigures {
  std::map<std::string, double> fixed, phases;
  double total = 0;
};

StartFigures AccountFor(const std::vector<std::pair<double, std::string>>& lines) {
  const auto at = [&](std::string_view text) {
    const auto found =
        std::ranges::find_if(lines, [&](const auto& line) { return line.second.find(text) != std::string::npos; });
    if (found == lines.end()) throw std::runtime_error(engine::Format("no line with \"{0}\" in the log", text));
    return found->first;
  };
  StartFigures figures;
  figures.total = at(kMapTakesInputLine);
  const auto requests = std::ranges::count_if(lines, [&](const auto& line) {
    return line.second.find("Start Time : ") != std::string::npos && line.first < figures.total;
  });
  // The bar fills toward its target by a share of each frame's time; once the login has ended it is on the way.
  const double fillingAfterLogin = at("The progress bar is full") - at("End Indicator");
  figures.fixed = {{"splash_pause", kSplashPause},
                   {"studio_logo", kStudioLogo},
                   {"title_blind_fade_in", kTitleBlindFadeIn},
                   {"title_reveal", kTitleReveal},
                   {"title_animation", kTitleAnimation},
                   {"title_pause", kTitlePause},
                   {"request_ticks", kRequestTick * static_cast<double>(requests)},
                   {"login_end_step", kLoginEndStep},
                   {"progress_bar_filling", std::max(fillingAfterLogin, 0.0)},
                   {"progress_bar_rest", kProgressBarRest},
                   {"after_progress_pause", kAfterProgressPause},
                   {"map_blind_fade_in", kMapBlindFadeIn}};
  const std::pair<std::string, std::string_view> marks[] = {{"to_first_frame", kFirstFrameLine},
                                                            {"to_title", "LocalVersionLoad_Start"},
                                                            {"to_login", "AddRequestQueue : cs_version"},
                                                            {"to_login_end", "End Indicator"},
                                                            {"to_bar_full", "The progress bar is full"},
                                                            {"to_map", "InitMapEffect"},
                                                            {"to_input", kMapTakesInputLine}};
  double previous = 0;
  for (const auto& [name, text] : marks) {
    const double time = at(text);
    figures.phases[name] = time - previous;
    previous = time;
  }
  return figures;
}

void ReturningStart(benchmark::State& state) {
  std::vector<StartFigures> runs;
  for (auto _ : state) {
    state.PauseTiming();
    ReturningHome returning;
    state.ResumeTiming();
    Game game(returning.home.path);
    game.AwaitLine(kMapTakesInputLine, kStartPatience);
    runs.push_back(AccountFor(game.Timeline()));
  }
  if (runs.empty()) return state.SkipWithError("no start was measured");
  const auto median = [&](const auto& pick) {
    std::vector<double> values;
    values.reserve(runs.size());
    for (const StartFigures& run : runs) values.push_back(pick(run));
    return Percentile(values, 50);
  };
  double fixed = 0;
  for (const auto& wait : runs.front().fixed) {
    const std::string& name = wait.first;
    state.counters["fixed_" + name + "_s"] = median([&](const StartFigures& run) { return run.fixed.at(name); });
    fixed += state.counters["fixed_" + name + "_s"];
  }
  for (const auto& phase : runs.front().phases) {
    const std::string& name = phase.first;
    state.counters[name + "_s"] = median([&](const StartFigures& run) { return run.phases.at(name); });
  }
  state.counters["total_s"] = median([](const StartFigures& run) { return run.total; });
  state.counters["fixed_s"] = fixed;
  state.counters["rest_s"] = median([](const StartFigures& run) {
    double waits = 0;
    for (const auto& [name, seconds] : run.fixed) waits += seconds;
    return run.total - waits;
  });
}

/// The processor time of every thread of this program so far.
std::chrono::duration<double> OwnCpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
  return std::chrono::duration<double>(seconds(usage.ru_utime) + seconds(usage.ru_stime));
}

/// The share of one core, in per cent, that a bare SDL2 program takes to show 60 empty frames a second through
/// OpenGL in a window of the game's size, as the game would open it.
double BareLoopCpuPercent(std::chrono::seconds window) {
  // The benchmarks that time frames start SDL's video offscreen in this process, and it stays so; the bare loop shows
  // its frames on the display, as the game does, so its video is started again for it alone.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, std::getenv("DISPLAY") ? "x11" : "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
  struct QuitVideo {
    QuitVideo() = default;
    QuitVideo(const QuitVideo&) = delete;
    QuitVideo& operator=(const QuitVideo&) = delete;
    ~QuitVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  } const quitVideo;
  const glm::ivec2 size = engine::FirstWindowSize();
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  const engine::SdlPtr<SDL_Window> sdlWindow(
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, SDL_WINDOW_OPENGL));
  if (!sdlWindow) throw std::runtime_error(SDL_GetError());
  const engine::SdlPtr<SDL_Renderer> renderer(
      SDL_CreateRenderer(sdlWindow.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) throw std::runtime_error(SDL_GetError());
  constexpr auto kFrame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  const auto frame = [&] {
    for (SDL_Event event; SDL_PollEvent(&event);) {
    }
    SDL_RenderClear(renderer.get());
    SDL_RenderPresent(renderer.get());
  };
  // OpenGL's start, before the clock runs.
  for (int i = 0; i < 10; ++i) frame();
  const auto before = OwnCpuTime();
  for (Clock::time_point due = Clock::now(), end = due + window; due < end; due += kFrame) {
    frame();
    std::this_thread::sleep_until(due + kFrame);
  }
  return (OwnCpuTime() - before) / window * 100;
}

/// Past the ups and downs of the first seconds on a screen.
constexpr auto kIdleSettling = 3s;
constexpr auto kIdleWindow = 30s;
constexpr auto kTitleWindow = 10s;
/// Roughly what the bare loop takes to open its window and start OpenGL before its clock runs.
constexpr auto kBareLoopStart = 200ms;

void IdleMap(benchmark::State& state) {
  for (auto _ : state) {
    {
      ReturningHome returning;
      Game game(returning.home.path);
      game.AwaitLine(kMapTakesInputLine, kStartPatience);
      std::this_thread::sleep_for(kIdleSettling);
      // The bare loop runs through the same seconds, so that both meet the same load from the rest of the machine.
      auto bare = std::async(std::launch::async, [] { return BareLoopCpuPercent(kIdleWindow); });
      std::this_thread::sleep_for(kBareLoopStart);
      const auto before = game.CpuTime();
      std::this_thread::sleep_for(kIdleWindow);
      state.counters["map_cpu_percent"] = (game.CpuTime() - before) / kIdleWindow * 100;
      state.counters["bare_cpu_percent"] = bare.get();
    }
    {
      // A new player's title waits for the terms to be agreed to.
      TemporaryFolder home;
      Game game(home.path);
      game.AwaitLine("Show Login", kStartPatience);
      std::this_thread::sleep_for(kIdleSettling);
      const auto before = game.CpuTime();
      std::this_thread::sleep_for(kTitleWindow);
      state.counters["title_cpu_percent"] = (game.CpuTime() - before) / kTitleWindow * 100;
    }
    state.counters["map_against_bare"] = state.counters["map_cpu_percent"] / state.counters["bare_cpu_percent"];
  }
}

BENCHMARK(FirstFrame)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Minimised)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(ReturningStart)->Iterations(3)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(IdleMap)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bench
