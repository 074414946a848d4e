/*
 * Exercises hashing, file writes, settings, kept files, bundles and their cache on a real home
 * folder that the fixture provides. Most tests put damage, a strange file or a limit in the way,
 * and then check both the result and what is left on the disk. Restart stands for a new run of the
 * game, and a newly made KeptFile for a reader that remembers nothing. Repairs are gathered in one
 * list shared by all kept files and emptied by Take, so a test that causes some has to take them
 * before it can count later ones.
 */
#include <array>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/io/bundle.h"
#include "engine/io/bundle_cache.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/kept_file.h"
#include "engine/io/prefs.h"
#include "engine/io/read_ahead.h"
#include "engine/io/text_resources.h"
#include "support/claimed_bundle.h"
#include "support/descriptors.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using IoTest = test_support::EngineTest;

TEST(Crypto, MatchesThePublishedVectors) {
  EXPECT_EQ(Crypto::ToHex(Crypto::Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Crypto::ToHex(Crypto::Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Crypto::ToHex(Crypto::HmacSha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // The lengths cover each kind of padding: one byte needs two signs, two bytes need one, and none
  // or six bytes need none.
  for (const auto& [bytes, text] : {std::pair("", ""), {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(Crypto::ToBase64(bytes), text);
    EXPECT_EQ(Crypto::FromBase64(text), bytes);
  }
  // In order: a length that is no multiple of four, a lone digit that cannot make up a byte,
  // padding before the end, and a character outside the alphabet.
  for (const char* text : {"Zg=", "Z===", "Zg==Zg==", "Zm9*"}) EXPECT_THROW(Crypto::FromBase64(text), Crypto::Error);
  // The digest must not depend on how the input is cut up, and an empty piece must change nothing.
  Crypto::Sha256Stream pieces;
  for (const char* piece : {"a", "", "bc"}) pieces.Add(piece);
  EXPECT_EQ(pieces.Finish(), Crypto::Sha256("abc"));
}

TEST_F(IoTest, NamesCannotLeaveTheirFolder) {
  EXPECT_TRUE(Files::IsSafePath("Map/MapPiece0001"));
  // Refused are the empty path, an absolute one, any step to a parent, empty parts between or
  // after slashes, and the backslash.
  for (const char* path : {"", "/etc", "..", "a/../../b", "a//b", "a/", "a\\b"})
    EXPECT_FALSE(Files::IsSafePath(path)) << path;

  Paths::Current().data = home.path();
  Files::WriteAtomically(home.path() / "resources/inside.txt", "in");
  // This file really exists where "../outside" would lead from the resources folder, so the
  // missing result below comes from the refusal and not from an absent file.
  Files::WriteAtomically(home.path() / "outside.txt", "out");
  EXPECT_EQ(LoadTextResource("inside"), "in");
  EXPECT_FALSE(LoadTextResource("../outside"));

  EXPECT_THROW(Bundle::Pack({{"../x", ""}}), std::invalid_argument);
  // Pack refuses such a name, so it is written into a finished archive. Both names have four
  // characters, so nothing in the archive moves.
  EXPECT_FALSE(Bundle::Open(ReplaceAll(Bundle::Pack({{"up/x", ""}}), "up/x", "../x")));
}

TEST_F(IoTest, AFileIsReadWholeWhateverSizeItAnnounces) {
  // The odd 7 bytes keep the size off any round buffer size, so the last piece read is a partial
  // one.
  const std::string large(size_t{300} * 1024 + 7, 'x');
  Files::WriteAtomically(home.path() / "large", large);
  EXPECT_EQ(Files::Read(home.path() / "large"), large);
  Files::WriteAtomically(home.path() / "empty", "");
  EXPECT_EQ(Files::Read(home.path() / "empty"), "");
  // The kernel's files announce no size at all.
  EXPECT_THAT(Files::Read("/proc/self/status").value_or(""), HasSubstr("Pid:"));
  // An absent file gives no value, which callers can tell from the empty string of an empty file.
  EXPECT_FALSE(Files::Read(home.path() / "absent"));
}

// A draft that a killed run left, readable by all, or a link that someone put in its place.
TEST_F(IoTest, AWriteMakesADraftOfItsOwnWhateverStandsInItsPlace) {
  const std::filesystem::path file = home.path() / "secret";
  // This repeats the name that WriteAtomically gives its draft: the file's name, the process id
  // and .tmp. If that naming changes, change it here too, or the obstacles below stand where no
  // write comes past.
  const std::filesystem::path draft = file.string() + "." + std::to_string(getpid()) + ".tmp";
  Files::WriteAtomically(draft, "left");
  std::filesystem::permissions(draft, std::filesystem::perms{0644});
  Files::WriteAtomically(file, "mine", Files::Access::OwnerOnly);
  // A draft that was merely emptied and reused would have kept the mode 0644 and passed it on to
  // the file.
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms{0600});

  const std::filesystem::path victim = home.path() / "victim";
  Files::WriteAtomically(victim, "kept");
  std::filesystem::create_symlink(victim, draft);
  // Following the link would overwrite the victim, so the write has to fail and leave both files
  // as they were.
  EXPECT_THROW(Files::WriteAtomically(file, "through the link"), std::system_error);
  EXPECT_EQ(Files::Read(victim), "kept");
  EXPECT_EQ(Files::Read(file), "mine");

  // A pipe, with no reader or with one, neither holds the write up nor gets the content.
  std::filesystem::remove(draft);
  ASSERT_EQ(mkfifo(draft.c_str(), 0600), 0);
  EXPECT_THROW(Files::WriteAtomically(file, "into the pipe"), std::system_error);
  // This succeeds only because the failed write removed the first pipe; mkfifo does not replace an
  // existing name.
  ASSERT_EQ(mkfifo(draft.c_str(), 0600), 0);
  // Without O_NONBLOCK this open would wait for a writer. With a reader present, opening the pipe
  // for writing succeeds, so the write must notice in another way that this is no regular file.
  const int reader = open(draft.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_THROW(Files::WriteAtomically(file, "into the pipe"), std::system_error);
  std::array<char, 16> taken{};
  // Zero means that no writer is there and -1 that nothing has come yet; a positive count would be
  // leaked content.
  EXPECT_LE(read(reader, taken.data(), taken.size()), 0);
  close(reader);
  EXPECT_EQ(Files::Read(file), "mine");
}

// The file that a write replaces is let go of on another thread, since the file system may take long to free it.
TEST_F(IoTest, AReplacedFileIsLetGoOfWhateverStoodThere) {
  const auto openFiles = [] {
    // The iterator's own descriptor is counted too, but equally in every call, so comparisons
    // hold.
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  // Files that the fixture replaced may still be held as this begins.
  const auto before = openFiles();
  const std::filesystem::path file = home.path() / "saved";
  // A pipe with no writer neither holds the write up nor is opened.
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  Files::WriteAtomically(file, "first");
  EXPECT_EQ(Files::Read(file), "first");
  // The link's target does not exist. The write must replace the link itself, and not create
  // "elsewhere" through it.
  std::filesystem::create_symlink(home.path() / "elsewhere", home.path() / "link");
  Files::WriteAtomically(home.path() / "link", "over the link");
  EXPECT_EQ(Files::Read(home.path() / "link"), "over the link");
  EXPECT_FALSE(std::filesystem::exists(home.path() / "elsewhere"));

  // More replacements at once than are held, and then every old file let go of.
  for (int i = 0; i < 300; ++i) {
    Files::WriteAtomically(file, std::to_string(i));
    ASSERT_EQ(Files::Read(file), std::to_string(i));
  }
  // The old files are closed on another thread, so the count is polled until it is back, for ten
  // seconds at most.
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       openFiles() > before && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_LE(openFiles(), before);
}

TEST_F(IoTest, SettingsOutlastTheRun) {
  // The values are chosen to be hard to store: a negative number, a fraction with no exact binary
  // form, and text with quotes and letters beyond ASCII.
  Prefs::SetInt("count", -3);
  Prefs::SetFloat("volume", 0.1f);
  Prefs::SetString("name", "Pip \"the\" 다람쥐");
  Prefs::SetInt("gone", 1);
  Prefs::DeleteKey("gone");
  Restart();
  EXPECT_EQ(Prefs::GetInt("count"), -3);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Prefs::GetString("name"), "Pip \"the\" 다람쥐");
  // A key that holds text is no integer, so the default is returned.
  EXPECT_EQ(Prefs::GetInt("name", 7), 7);
  EXPECT_FALSE(Prefs::HasKey("gone"));
}

TEST_F(IoTest, DamagedSettingsAreSetAsideAndReported) {
  const std::string file = home.path() / Prefs::kFileName;
  // The first content is cut off and the second is valid JSON but no object. The second is set
  // aside as .damaged-2 because .damaged from the first round is still there.
  for (const auto& [damage, suffix] : {std::pair("{\"UID\": 4", ".damaged"), {"[]", ".damaged-2"}}) {
    Restart();
    // The damage comes after Restart, so that the settings are read from the damaged file at their
    // next use, which is SetInt below.
    Files::WriteAtomically(file, damage);
    const Log::Capture log;
    Prefs::SetInt("fresh", 1);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_THAT(log.text(), HasSubstr("damaged"));
    EXPECT_EQ(Files::Read(file + suffix), damage);
  }
}

// A JSON object of at most 64 bytes.
KeptFile::Kind SmallObjects() {
  // The check refuses content by throwing and accepts it by returning. The size limit holds for
  // reading as well as for writing.
  return {.mostBytes = 64, .check = [](const std::string& text) {
            if (!ParseJson(text).IsMap()) throw DataError("not a JSON object");
          }};
}

TEST_F(IoTest, AKeptFileFallsBackOnItsLastGoodCopyAndStartsAfreshOnlyWithoutOne) {
  const std::filesystem::path file = home.path() / "kept.json";
  // Each step makes a new KeptFile, so that what it returns comes from the disk and not from an
  // earlier object's memory.
  EXPECT_FALSE(KeptFile(file, SmallObjects()).Read());
  EXPECT_TRUE(Repairs::Take().empty()) << "a first run is no repair";

  // One write fills both the file and its good copy, which the reads below fall back on.
  KeptFile(file, SmallObjects()).Write("{\"a\": 1}");
  for (const char* damage : {"[]", ""}) {
    Files::WriteAtomically(file, damage);
    EXPECT_EQ(KeptFile(file, SmallObjects()).Read(), "{\"a\": 1}");
  }
  EXPECT_EQ(Files::Read(file.string() + ".damaged"), "[]");
  EXPECT_EQ(Files::Read(file.string() + ".damaged-2"), "");
  // A file that has vanished while its copy remains is also restored, and counts as the third
  // repair; there is nothing to set aside for it.
  std::filesystem::remove(file);
  EXPECT_EQ(KeptFile(file, SmallObjects()).Read(), "{\"a\": 1}");
  EXPECT_EQ(Files::Read(file), "{\"a\": 1}");
  const std::vector<FileRepair> repairs = Repairs::Take();
  ASSERT_EQ(repairs.size(), 3u);
  EXPECT_EQ(repairs[0].setAside, file.string() + ".damaged");
  EXPECT_EQ(repairs[2].outcome, FileRepair::Outcome::Restored);

  // With both damaged there is nothing to fall back on: the read gives no value, and the copy is
  // set aside under its own name.
  for (const std::filesystem::path& damaged : {file, Files::GoodCopyOf(file)}) Files::WriteAtomically(damaged, "{");
  EXPECT_FALSE(KeptFile(file, SmallObjects()).Read());
  EXPECT_EQ(Repairs::Take().at(0).outcome, FileRepair::Outcome::StartedAfresh);
  EXPECT_EQ(Files::Read(Files::GoodCopyOf(file).string() + ".damaged"), "{");
}

// The day the game writes what its own reader refuses, the copy must still hold the last content that it accepted.
TEST_F(IoTest, AWriteThatItsCheckRefusesLeavesTheFileAndItsCopyAsTheyWere) {
  const std::filesystem::path file = home.path() / "kept.json";
  KeptFile kept(file, SmallObjects());
  kept.Write("{\"a\": 1}");
  // The first is no object. The second is one, but has 7 + 64 + 2 = 73 bytes, over the limit of
  // 64.
  for (const std::string& refused : {std::string("[]"), "{\"a\": \"" + std::string(64, 'x') + "\"}"})
    EXPECT_THROW(kept.Write(refused), RefusedWrite) << refused;
  for (const std::filesystem::path& written : {file, Files::GoodCopyOf(file)})
    EXPECT_EQ(Files::Read(written), "{\"a\": 1}") << written;
  EXPECT_EQ(KeptFile(file, SmallObjects()).Read(), "{\"a\": 1}");
  EXPECT_TRUE(Repairs::Take().empty());
}

// Anyone who may write to the home folder can leave a pipe, a device or a large file where a kept file or its copy
// lies: each is set aside as damage, at once and within the kind's size, and the other one is read.
TEST_F(IoTest, AKeptFileIsReadOnlyFromARegularFileWithinItsSize) {
  const std::filesystem::path file = home.path() / "kept.json";
  const std::filesystem::path copy = Files::GoodCopyOf(file);
  const std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>> intruders = {
      {"pipe", [](const std::filesystem::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"endless device", [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); }},
      {"large file",
       [](const std::filesystem::path& at) {
         // This is a valid object of 109 bytes, so its size alone condemns it.
         Files::WriteAtomically(at, "{\"a\": \"" + std::string(100, 'x') + "\"}");
       }},
  };
  for (const auto& [name, intrude] : intruders) {
    for (const bool isCopy : {false, true}) {
      // The folder is emptied for each case, or the names .damaged from earlier cases would still
      // be taken.
      std::filesystem::remove_all(home.path());
      std::filesystem::create_directories(home.path());
      KeptFile(file, SmallObjects()).Write("{\"a\": 1}");
      const std::filesystem::path victim = isCopy ? copy : file;
      std::filesystem::remove(victim);
      intrude(victim);
      // The copy is read when the file is no good, so the file is damaged as well to bring the
      // read to the intruder. Then neither is left and no value is returned.
      if (isCopy) Files::WriteAtomically(file, "{");
      EXPECT_EQ(KeptFile(file, SmallObjects()).Read(), isCopy ? std::nullopt : std::optional<std::string>("{\"a\": 1}"))
          << name << (isCopy ? " as the copy" : " as the file");
      // The link itself is looked at, not what it points to, since the device was put there as a
      // link.
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(victim.string() + ".damaged"))) << name;
      Repairs::Take();
    }
  }
}

// A process that has run out of descriptors, or may not read the file, learns nothing of what the file holds: setting
// it aside then would start the player afresh with the account's only key still on the disk.
TEST_F(IoTest, AKeptFileThatCannotBeReadNowIsNeitherSetAsideNorWrittenOver) {
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizers need descriptors of their own";
#endif
  const std::filesystem::path file = home.path() / "kept.json";
  KeptFile(file, SmallObjects()).Write("{\"a\": 1}");
  // Made before the descriptors run out, and used again for the write below, which depends on this
  // object remembering that its read failed.
  KeptFile kept(file, SmallObjects());
  {
    const test_support::DescriptorsTaken taken;
    EXPECT_THROW(kept.Read(), std::system_error);
  }
  // The descriptors are free again here, so it is the earlier failed read that forbids the write.
  // Otherwise content that was never seen would be lost.
  EXPECT_THROW(kept.Write("{\"a\": 2}"), std::system_error) << "what was not read is not written over";
  for (const std::filesystem::path& written : {file, Files::GoodCopyOf(file)}) {
    EXPECT_EQ(Files::Read(written), "{\"a\": 1}") << written;
    EXPECT_FALSE(std::filesystem::exists(written.string() + ".damaged")) << written;
  }
  EXPECT_TRUE(Repairs::Take().empty());
  // A new object reads the file normally: the failure belonged to the moment and left no mark on
  // the disk.
  EXPECT_EQ(KeptFile(file, SmallObjects()).Read(), "{\"a\": 1}");
}

TEST_F(IoTest, AKeptFileSetsAsideWhatStandsInThePlaceOfItsCopy) {
  const std::filesystem::path file = home.path() / "kept.json";
  // A folder with something in it can be neither replaced by renaming a file over it nor simply
  // removed, so it has to be moved aside whole.
  std::filesystem::create_directories(Files::GoodCopyOf(file) / "inside");
  KeptFile(file, SmallObjects()).Write("{}");
  EXPECT_EQ(Files::Read(Files::GoodCopyOf(file)), "{}");
  EXPECT_TRUE(std::filesystem::is_directory(Files::GoodCopyOf(file).string() + ".damaged"));
}

TEST_F(IoTest, AFileInThePlaceOfAKeptFilesFolderIsSetAsideAndTheFreshStartReported) {
  const std::filesystem::path folder = home.path() / "kept";
  Files::WriteAtomically(folder, "in the way");
  KeptFile kept(folder / "kept.json", SmallObjects());
  // The path runs through a regular file and so cannot be opened. This counts as a fresh start,
  // with the obstacle itself set aside, and not as an error to throw.
  EXPECT_FALSE(kept.Read());
  const std::vector<FileRepair> repairs = Repairs::Take();
  ASSERT_EQ(repairs.size(), 1u);
  EXPECT_EQ(repairs[0].outcome, FileRepair::Outcome::StartedAfresh);
  EXPECT_EQ(Files::Read(folder.string() + ".damaged"), "in the way");
  std::filesystem::create_directories(folder);
  // The same object may write now, since its read ended in a reported fresh start and did not
  // fail.
  kept.Write("{}");
  EXPECT_EQ(Files::Read(folder / "kept.json"), "{}");
}

TEST(Bundle, ServesWhatWasPackedAndNothingDamaged) {
  const std::string bytes = Bundle::Pack({{"stages/Stage1.txt", "layout"}, {"empty", ""}});
  const auto bundle = Bundle::Open(bytes);
  ASSERT_TRUE(bundle);
  EXPECT_THAT(bundle->assetPaths(), ElementsAre("empty", "stages/Stage1.txt"));
  // An asset is found by its bare name: folder, extension and case do not matter.
  EXPECT_EQ(bundle->LoadAsset("stage1"), "layout");
  EXPECT_EQ(bundle->LoadAsset("empty"), "");
  EXPECT_FALSE(bundle->LoadAsset("stage2"));
  EXPECT_FALSE(BundleManifest::Load(*bundle));
  EXPECT_TRUE(Bundle::Open(Bundle::Pack({})));

  // No shorter beginning of the archive may open, down to the empty one.
  for (size_t size = 0; size < bytes.size(); ++size) EXPECT_FALSE(Bundle::Open(bytes.substr(0, size)));
  for (size_t at = 0; at < bytes.size(); ++at) {
    std::string flipped = bytes;
    flipped[at] ^= 1;
    // A flipped bit may make the bundle refuse to open or the asset go missing, which value_or
    // lets pass. What must not happen is that other content is served as the asset.
    if (const auto damaged = Bundle::Open(flipped))
      EXPECT_EQ(damaged->LoadAsset("stage1").value_or("layout"), "layout");
  }
}

TEST(Bundle, ABundleOverAnyOfItsLimitsIsRefusedBeforeAnyAssetIsRead) {
  const std::string bytes = Bundle::Pack({{"a", std::string(1000, 'a')}, {"b", std::string(1000, 'b')}});
  const uint64_t file = bytes.size();
  // The repeated letters compress well, so the size of the file is clearly apart from the 2000
  // bytes unpacked and the 1000 of each asset.
  ASSERT_LT(file, 1000u);
  EXPECT_TRUE(Bundle::Open(bytes, "two", {file, 2000, 1000}));
  // The limits are the file's size, the total unpacked and the largest asset. Each may be met
  // exactly, as above; here one at a time is a single byte too small.
  for (const BundleLimits limits : {BundleLimits{file - 1, 2000, 1000}, {file, 1999, 1000}, {file, 2000, 999}}) {
    EXPECT_FALSE(Bundle::Open(bytes, "two", limits)) << limits.fileBytes << " " << limits.inflatedBytes;
  }
}

// A few changed bytes in the archive's directory could claim the largest asset there is.
TEST(Bundle, AnAssetThatClaimsMoreThanItHoldsCostsNoMoreMemoryThanItHolds) {
  constexpr uint32_t kClaimedBytes = 200 * 1024 * 1024;
  // In kilobytes, the unit of ru_maxrss on Linux: 32 MB, far below the 200 MB claimed.
  constexpr long kAllowedGrowthKb = 32L * 1024;
  const auto bundle = Bundle::Open(test_support::BundleClaiming(kClaimedBytes));
  ASSERT_TRUE(bundle);

  // ru_maxrss is the peak, so memory that was taken and freed again during the load still counts.
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  EXPECT_FALSE(bundle->LoadAsset("big.txt"));
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, kAllowedGrowthKb);
}

// What was read ahead is served once, and only while the file is the one that was read. The cache's own marks of use
// are no change.
TEST_F(IoTest, AFileReadAheadIsServedOnlyWhileItIsUnchanged) {
  BundleCache cache(home.path() / "cache");
  const std::string bytes = Bundle::Pack({{"Stage1", "layout"}});
  const std::string hash = BundleHashOf(bytes);
  cache.Store("stage", bytes);
  const std::filesystem::path file = cache.LatestFileOf("stage").value();
  ReadAhead::Start(file);
  // The mark is set between the start and the taking, where a careless comparison would see a
  // changed file.
  cache.MarkAsUsed("stage", hash);
  const std::optional<ReadAhead::File> read = ReadAhead::Take(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bytes, bytes);
  EXPECT_EQ(read->hash, hash);
  EXPECT_FALSE(ReadAhead::Take(file));

  // Damaged after it was read: most likely read by then, and the outcome is the same either way.
  ReadAhead::Start(file);
  // Gives the reading thread time to finish, so that the outdated content is probably in hand when
  // the file changes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Files::WriteAtomically(file, "rot");
  EXPECT_FALSE(ReadAhead::Take(file));
  ReadAhead::Start(file);
  // The bytes read ahead are now the damaged ones. The cache must still check them against the
  // hash, and afterwards no longer count the entry as held.
  EXPECT_FALSE(cache.Read("stage", hash));
  EXPECT_FALSE(cache.Contains("stage", hash));
}

TEST_F(IoTest, AFullCacheDropsTheLongestUnused) {
  BundleCache cache(home.path() / "small");
  cache.SetLimit(10);
  cache.Store("a", "aaaa");
  cache.Store("b", "bbbb");
  // Reading a makes b the longest unused. Storing c would bring the total to 12, over the limit of
  // 10, so b goes and 8 bytes remain.
  EXPECT_EQ(cache.Read("a", BundleHashOf("aaaa")), "aaaa");
  cache.Store("c", "cccc");
  // These 19 bytes could never fit, so they are not stored, and nothing is dropped to make room
  // for them.
  cache.Store("huge", "more than the limit");
  cache.Store("../out", "x");
  EXPECT_TRUE(cache.Contains("a", BundleHashOf("aaaa")));
  EXPECT_FALSE(cache.Contains("b", BundleHashOf("bbbb")));
  EXPECT_FALSE(cache.Contains("../out", BundleHashOf("x")));
  EXPECT_EQ(cache.SpaceOccupied(), 8u);
}

}  // namespace
}  // namespace engine
