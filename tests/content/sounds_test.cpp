/*
 * Compiles small score files in a temporary content folder and checks the outcome at three depths:
 * the errors that the build collects, the notes that a phrase performs, and the mixed samples or
 * encoded bytes. `Compiled` runs the whole sound step, while its `Mix` reads the same score again
 * and mixes it in memory, so that levels can be measured before encoding.
 */
#include <fstream>

#include "content/sounds/mixdown.h"
#include "content/sounds/notation.h"
#include "content/sounds/sound_step.h"
#include "support/engine_test.h"

namespace content::sounds {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A content folder that holds one score file, compiled.
struct Compiled {
  explicit Compiled(const std::string& scores) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << scores;
    CompileSounds(build);
  }

  Samples Mix(const std::string& clip) const {
    Sampler sampler;
    return MixDown(ReadScore(clip, LoadYaml(file)[clip]), sampler);
  }

  // `file` and `build` are initialised from `folder`, so it has to be declared before them.
  test_support::TempFolder folder;
  fs::path file = folder.path() / "content/sounds/test.yaml";
  Build build{folder.path() / "content", folder.path() / "out", folder.path() / "cache"};
};

TEST(Sounds, MistakesNameFileAndLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"tones: {pitch: 440, lenght: 1}", "unknown field 'lenght'"},
      {"tones: {pitch: 2}", "'pitch' must be a number from 20 to 16000"},
      {"tones: {wave: saw}", "every wave but noise has a 'pitch'"},
      {"tracks: {play: kazoo, notes: C4}", "unknown instrument 'kazoo'"},
      {"tracks: {play: flute, notes: H4}", "unknown note 'H4'"},
      {"tracks: {play: flute, notes: x}", "the clip has no chords for 'x'"},
      {"tracks: {play: flute, notes: 'C4:8 | C4:7 |'}", "bar 2 has 7 steps, not 8"},
      {"tracks: {play: flute, notes: C4, bars: 1-2}", "the piece has no bars '1-2'"},
      {"chords: C Fsharp", "unknown chord 'Fsharp'"}};
  for (const auto& [field, message] : cases) {
    // The faulty field is put on the third line, indented as a field of the clip, hence the
    // "test.yaml:3" in the expected message.
    const Compiled compiled(std::string("clip:\n  gain: 0\n  ") + field);
    EXPECT_THAT(compiled.build.errors(), ElementsAre(HasSubstr(std::string("test.yaml:3: ") + message)));
  }
  EXPECT_THAT(Compiled("../up: {tones: {pitch: 440}}").build.errors(), ElementsAre(HasSubstr("a clip's name")));
}

TEST(Sounds, PatternFollowsTheChordsThroughItsBars) {
  Arrangement arrangement;
  arrangement.chords = ReadChords("C Am F,G");
  arrangement.bars = 3;
  Phrase phrase;
  phrase.notes = "1:3 3";
  phrase.bars = "2-3";
  std::vector<std::pair<double, int>> played;
  for (const Note& note : Perform(phrase, arrangement)) played.emplace_back(note.start, note.key);
  // A bar lasts 2, so bar 2 (Am) starts at 2 and bar 3 at 4. The figures pick chord tones: 1 and 3
  // of Am are keys 69 and 72. The pattern fills half a bar and repeats, which lets the second half
  // of bar 3 follow G with 67 and 71 after F gave 65 and 69.
  const decltype(played) expected = {{2, 69}, {2.75, 72}, {3, 69}, {3.75, 72},
                                     {4, 65}, {4.75, 69}, {5, 67}, {5.75, 71}};
  EXPECT_EQ(played, expected);
}

TEST(Sounds, SameScoreGivesSameBytes) {
  const std::string score = "tune: {music: true, tracks: {play: marimba, notes: C5 E5}, tones: {wave: noise}}";
  const Compiled first(score), second(score);
  EXPECT_TRUE(first.build.Has("sound", "tune"));
  // The two builds have their own folders and caches, so neither can reuse the other's output.
  // Comparing inside `EXPECT_TRUE` keeps the bytes out of a failure message.
  EXPECT_TRUE(ReadBytes(first.build.out() / "sounds/tune.ogg") == ReadBytes(second.build.out() / "sounds/tune.ogg"));
}

TEST(Sounds, LoopHasItsExactLengthAndNoSeam) {
  // The tone runs from 0.8 to 1.3 in a loop of length 1. Its last 0.3 has to wrap round to the
  // start, so the first frame is already sounding and continues the last one.
  const Samples loop = Compiled("hum: {loop: true, length: 1, tones: {pitch: 101, at: 0.8, length: 0.5}}").Mix("hum");
  ASSERT_EQ(loop.size(), FramesIn(1));
  EXPECT_GT(std::abs(loop.front().left), 0.05);
  EXPECT_NEAR(loop.front().left, loop.back().left, 0.005);
}

TEST(Sounds, LoudnessIsLevelledButNeverClips) {
  const Compiled compiled(
      "steady: {tones: {pitch: 440, length: 1, gain: -30}}\n"
      "spike: {gain: 12, tones: {pitch: 440, decay: 0.002}}");
  const auto peak = [&](const std::string& clip) {
    float highest = 0;
    for (const Frame frame : compiled.Mix(clip)) highest = std::max(highest, std::abs(frame.left));
    return highest;
  };
  // The level is an effective one: 10^(-19/20) is 0.112, and a sine's peak is √2 times that,
  // 0.159. The tone's own gain of -30 does not show in the result.
  EXPECT_NEAR(peak("steady"), 0.159, 0.002);  // a sine at -19 dB
  EXPECT_FLOAT_EQ(peak("spike"), kPeakCeiling);
}

}  // namespace
}  // namespace content::sounds
