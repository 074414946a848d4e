/*
 * Plays text commands on a game that the driver owns and answers each with a map. The constructors
 * of Command and StateFields fill two process-wide tables; Execute splits a line, Run looks up its
 * first word and calls the function found, and State lets the registered adders complete the
 * answer. The input methods feed one event at a time and run a frame after it, since the game is
 * stepped in RunFrames.
 */
#include "drive/driver.h"

#include <sstream>

#include "engine/base/diagnostics.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/net/network.h"
#include "engine/render/image.h"
#include "engine/scene/scenes.h"
#include "engine/scene/screen.h"

namespace drive {
namespace {

using namespace engine;

/// A local request that takes longer than this is stalled, and game time goes on without it.
constexpr std::chrono::seconds kHealthyRequestLimit{5};
constexpr DateTime::Fields kDefaultStart{2030, 6, 1, 12};

struct Registered {
  std::string_view usage;
  void (*run)(Driver&, const Arguments&, Value&);
};

// Built on first use, because commands register from the constructors of global objects in several
// files, and C++ leaves the order between files open. A plain global table might not exist yet
// when the first of them runs.
StringMap<Registered>& Commands() {
  static StringMap<Registered> commands;
  return commands;
}

std::vector<void (*)(Value&)>& StateAdders() {
  static std::vector<void (*)(Value&)> adders;
  return adders;
}

std::vector<std::string> Words(std::string_view line) {
  std::istringstream in{std::string(line)};
  return {std::istream_iterator<std::string>(in), {}};
}

void Run(Driver& driver, const std::vector<std::string>& words, Value& answer) {
  const auto command = words.empty() ? Commands().end() : Commands().find(words[0]);
  if (command == Commands().end()) {
    std::vector<std::string> names;
    for (const auto& [name, registered] : Commands()) names.push_back(name);
    throw std::runtime_error("unknown command; there are " + Join(names, ", "));
  }
  const std::string_view usage = command->second.usage;
  // Both counts include the command's own name: "stage ID [FILE]" gives most 3 and least 2.
  // Without a bracket, find returns npos, substr keeps the whole usage and the two are equal.
  const size_t most = Words(usage).size(), least = Words(usage.substr(0, usage.find('['))).size();
  if (words.size() < least || words.size() > most) throw std::runtime_error(Format("usage: {0}", usage));
  command->second.run(driver, {std::span(words).subspan(1)}, answer);
}

}  // namespace

Command::Command(std::string_view usage, void (*run)(Driver&, const Arguments&, Value&)) {
  Commands()[Words(usage).front()] = {usage, run};
}

StateFields::StateFields(void (*add)(Value&)) { StateAdders().push_back(add); }

int Arguments::Int(size_t index) const { return Value(words[index]).AsInt(); }
double Arguments::Real(size_t index) const { return Value(words[index]).AsReal(); }

Vec2 Arguments::Point(size_t index) const {
  // Flips y and moves the origin from the top left to the middle: on a screen of 720 by 1280, "0
  // 0" becomes (-360, 640) and "720 1280" becomes (360, -640).
  return Vec2(Real(index), -Real(index + 1)) + Screen::Size() * Vec2(-0.5f, 0.5f);
}

Driver::Driver(Tumbleroo::GameOptions options) : options_(std::move(options)) {
  options_.seed = options_.seed.value_or(1);
  options_.virtualStart = options_.virtualStart.value_or(DateTime::FromFields(kDefaultStart));
  if (options_.language.empty()) options_.language = "en";
  if (options_.country.empty()) options_.country = "us";
  game_.emplace(options_);
  RunFrames();
}

void Driver::Stop() {
  // What went wrong in the run that ends must still fail the command or the test.
  const auto faults = Diagnostics::Current();
  game_.reset();
  Diagnostics::Current() = faults;
}

void Driver::Restart() {
  // Read before the old game goes, so that the new one carries on from its clock instead of
  // jumping back to the first start.
  options_.virtualStart = Time::UtcNow().AddSeconds(1);
  options_.seed = options_.seed.value_or(1) + 1;
  const auto faults = Diagnostics::Current();
  game_.reset();
  game_.emplace(options_);
  Diagnostics::Current() = faults;
  RunFrames();
}

Value Driver::Execute(std::string_view line) {
  Value answer = Value::Map({{"ok", true}});
  const auto fail = [&](const std::string& error) {
    answer.Set("ok", false);
    answer.Set("error", error);
  };
  try {
    Run(*this, Words(line), answer);
  } catch (const std::exception& error) {
    fail(error.what());
  }
  const std::vector<std::string>& exceptions = Diagnostics::Current().exceptions;
  // Only the first new exception is reported, and it replaces an error from the command itself.
  // With 2 seen and 4 recorded, the answer names exceptions[2], and the next command counts from
  // 4.
  if (exceptions.size() > exceptionsSeen_) fail("the game threw: " + exceptions[exceptionsSeen_]);
  exceptionsSeen_ = exceptions.size();
  const Value state = State();
  for (const auto& [key, value] : state.members()) answer.Set(key, value);
  return answer;
}

Value Driver::State() {
  // Every key gets a default first, so that it is present even when an adder returns early, as the
  // one for "stage" does outside a stage.
  Value state = Value::Map({{"frame", Time::FrameCount()},
                            {"scene", Scenes::ActiveName()},
                            {"main", {}},
                            {"sub", {}},
                            {"popup", {}},
                            {"blocked", false},
                            {"stage", {}}});
  for (const auto add : StateAdders()) add(state);
  if (Application::Current().quitRequested) state.Set("quit", true);
  return state;
}

void Driver::RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    const auto began = std::chrono::steady_clock::now();
    if (auto* server = game().embeddedServer()) server->SetTime(Time::UtcNow());
    game().runtime().Step(kFrameSeconds);
    // Called before the waits below, so the time since `began` leaves them out.
    if (afterFrame) afterFrame(began);
    Network::WaitForTransfers(kHealthyRequestLimit);
    ImageDecoding::WaitForAll(kHealthyRequestLimit);
  }
}

void Driver::RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

void Driver::RunUntil(std::string_view what, const std::function<bool()>& done, int frameLimit) {
  // The condition is asked once before each frame and once after the last, so one that already
  // holds costs no frame. Press relies on this rhythm to compare positions from frame to frame.
  for (int frames = 0; !done(); ++frames) {
    if (frames == frameLimit) throw std::runtime_error(Format("gave up waiting for {0}: {1}", what, DumpJson(State())));
    RunFrames();
  }
}

void Driver::Skip(double seconds) {
  if (seconds < 0) throw std::runtime_error("time only goes forward");
  Time::Skip(seconds);
  RunFrames();
}

void Driver::Tap(Vec2 point) { Drag(point, point, 1); }

void Driver::Drag(Vec2 from, Vec2 to, int frames) {
  Input::FeedPress(from);
  RunFrames();
  // Starts at 1 so that the last move lands exactly on `to`: six frames give 1/6, 2/6 and so on up
  // to 1. With the press and the release, that makes eight frames.
  for (int i = 1; i <= frames; ++i) {
    Input::FeedMove(Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    RunFrames();
  }
  Input::FeedRelease(to);
  RunFrames();
}

void Driver::Back() {
  Input::FeedKey(Key::Escape);
  RunFrames();
}

}  // namespace drive
