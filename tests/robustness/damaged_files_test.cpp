// Starts a played game again after one of its files was damaged in one of several ways.
#include <chrono>
#include <random>
#include <thread>

#include "drive/menu_commands.h"
#include "engine/io/files.h"
#include "engine/io/kept_file.h"
#include "engine/text/label.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/sqlite.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "support/game_test.h"

namespace Tumbleroo {
namespace {

namespace fs = std::filesystem;
using MyData::SqliteDatabase;
using OutGame::eOutGameMainUIType;
using OutGame::Screens;
using OutGame::StringLocalUtil;

constexpr int kPlayedStage = 3;
constexpr const char* kDatabase = "server.db";

bool IsDatabase(const fs::path& file) { return file.filename() == kDatabase; }

std::string Bytes(const fs::path& file) { return Files::Read(file).value(); }

/// Each number of a JSON value becomes `number`, each other value `other` when it is set.
Value Replaced(const Value& value, const std::optional<Value>& number, const std::optional<Value>& other) {
  if (value.IsMap()) {
    Value copy = Value::Map();
    for (const auto& [key, member] : value.members()) copy.Set(key, Replaced(member, number, other));
    return copy;
  }
  if (value.IsNumber()) return number.value_or(value);
  return other.value_or(value);
}

/// Changes the JSON of a settings file, or of every account in the database.
void ChangeJson(const fs::path& file, const std::function<Value(const Value&)>& change) {
  if (!IsDatabase(file)) return Files::WriteAtomically(file, DumpJson(change(ParseJson(Bytes(file)))));
  SqliteDatabase database = SqliteDatabase::OpenOrCreate(file);
  std::vector<std::pair<int64_t, std::string>> documents;
  for (auto query = database.Query("SELECT uid, document FROM accounts"); query.Step();)
    documents.emplace_back(query.GetInteger("uid"), query.GetText("document"));
  for (const auto& [uid, document] : documents)
    database.Run("UPDATE accounts SET document = ? WHERE uid = ?", DumpJson(change(ParseJson(document))), uid);
}

bool IsJson(const fs::path& file) { return file.extension() == ".json" || IsDatabase(file); }

struct Damage {
  const char* name;
  void (*apply)(const fs::path& file);
};

const Damage kDamages[] = {
    {"Empty", [](const fs::path& file) { Files::WriteAtomically(file, ""); }},
    {"CutInHalf",
     [](const fs::path& file) {
       const std::string bytes = Bytes(file);
       Files::WriteAtomically(file, bytes.substr(0, bytes.size() / 2));
     }},
    {"FlippedBits",
     // The top bit of a byte here and there, the first among them. A flip within a digit of a text file would pass
     // for another number, so this is the damage that can be told.
     [](const fs::path& file) {
       std::string bytes = Bytes(file);
       constexpr size_t kFlips = 8;
       for (size_t flip = 0; flip < kFlips; ++flip) bytes[bytes.size() * flip / kFlips] ^= '\x80';
       Files::WriteAtomically(file, bytes);
     }},
    {"Garbage",
     [](const fs::path& file) {
       std::mt19937 chance(7);
       std::string bytes(4096, '\0');
       for (char& byte : bytes) byte = static_cast<char>(chance());
       Files::WriteAtomically(file, bytes);
     }},
    {"WrongShape",
     [](const fs::path& file) {
       if (!IsJson(file)) return Files::WriteAtomically(file, "{\"stage\": [1, 2]}");
       ChangeJson(file, [](const Value& value) { return Replaced(value, Value::List({}), Value::List({})); });
     }},
    {"MembersMissing",
     // Each map within the file's JSON, or within an account, is left without its members.
     [](const fs::path& file) {
       if (!IsJson(file)) return Files::WriteAtomically(file, "{}");
       ChangeJson(file, [](const Value& value) {
         Value hollow = Value::Map();
         for (const auto& [key, member] : value.members()) hollow.Set(key, member.IsMap() ? Value::Map() : member);
         return hollow;
       });
     }},
    {"HugeNumbers",
     [](const fs::path& file) {
       if (!IsJson(file)) return Files::WriteAtomically(file, std::string(64, '\xff') + Bytes(file).substr(64));
       ChangeJson(file, [](const Value& value) { return Replaced(value, Value(1e300), std::nullopt); });
     }},
    {"Folder",
     [](const fs::path& file) {
       fs::remove(file);
       fs::create_directories(file / "inside");
     }},
};

struct HomeFile {
  const char* name;
  /// Where it lies in the home folder; a bundle's name is followed by its hash.
  const char* path;
  /// Whether it has a last good copy to be restored from, with a message. A cached bundle is fetched again instead,
  /// and the room held in reserve is made anew.
  bool hasGoodCopy;
  /// Whether every change is told for damage. Settings of the wrong kind read as none, since the server has the
  /// account.
  bool isChecked;
};

const HomeFile kFiles[] = {
    {"PlatformState", "platform/state.json", true, true},
    {"Database", kDatabase, true, true},
    {"Settings", "settings.json", true, false},
    {"CachedBundle", "cache/bundles/stage-", false, false},
    {"Reserve", "reserve", false, false},
};

class DamagedFile : public test_support::GameTest, public testing::WithParamInterface<std::tuple<HomeFile, Damage>> {
 protected:
  static void SetUpTestSuite() {
    played_.emplace();
    Tumbleroo::GameOptions options{.home = played_->path()};
    drive::Driver game(options);
    drive::LogInAtStage(game, kPlayedStage);
  }
  static void TearDownTestSuite() { played_.reset(); }

  void SetUp() override {
    fs::copy(played_->path(), home.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  fs::path FileIn(const fs::path& folder, const HomeFile& file) const {
    fs::path path = folder / file.path;
    if (!std::string_view(file.path).ends_with('-')) return path;
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path())) {
      if (entry.path().filename().string().starts_with(path.filename().string())) return entry.path();
    }
    throw std::runtime_error("the played home has no " + path.string());
  }

  /// Starts the game and gives the message that the title shows before the login, closing it.
  std::string StartAndReadMessage() {
    const auto message = []() -> std::string {
      if (!OutGame::OutGameUIManager::Instance() || Screens().MainKind() != eOutGameMainUIType::MU_Intro) return "";
      const Object* popup = Screens().CurMainUI_->object().Find("OneButton");
      return popup && popup->IsActive() ? popup->Find("Message")->Get<Label>()->text : "";
    };
    driver().RunUntil("the title's message or its login", [&] {
      return !message().empty() || driver().FindPressable("Guest") != nullptr ||
             (OutGame::OutGameUIManager::Instance() && Screens().MainKind() == eOutGameMainUIType::MU_MainMenu);
    });
    const std::string shown = message();
    if (!shown.empty()) driver().Press("OneButton/Confirm");
    return shown;
  }

  static inline std::optional<test_support::TempFolder> played_;
};

TEST_P(DamagedFile, TheGameReachesTheMapWithTheLastGoodProgressOrSaysWhy) {
  const auto& [homeFile, damage] = GetParam();
  const fs::path file = FileIn(home.path(), homeFile);
  const std::string before = Bytes(file);
  damage.apply(file);
  // The file may have nothing for a damage to change, such as a number.
  const bool isChanged = !fs::is_regular_file(file) || Bytes(file) != before;

  const std::string message = StartAndReadMessage();
  Do("login");
  EXPECT_EQ(OutGame::CurrentUser().stageInfo_.lastOpenedStageID_, kPlayedStage);
  EXPECT_TRUE(fs::is_regular_file(file));
  const bool isSetAside = fs::exists(file.string() + ".damaged");
  if (homeFile.isChecked) EXPECT_EQ(isSetAside, isChanged);
  if (std::string_view(damage.name) == "Folder") EXPECT_TRUE(isSetAside) << "a folder would stay in the way";
  const bool isTold = homeFile.hasGoodCopy && isSetAside;
  EXPECT_EQ(message, isTold ? StringLocalUtil::GetStrTable("file_restored") : "");
}

INSTANTIATE_TEST_SUITE_P(EachFileAndDamage, DamagedFile,
                         testing::Combine(testing::ValuesIn(kFiles), testing::ValuesIn(kDamages)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

class DamagedWithItsCopy : public DamagedFile {};

TEST_P(DamagedWithItsCopy, TheGameStartsAfreshAndSaysSo) {
  const HomeFile& homeFile = std::get<0>(GetParam());
  const fs::path file = FileIn(home.path(), homeFile);
  for (const fs::path& damaged : {file, Files::GoodCopyOf(file)}) std::get<1>(GetParam()).apply(damaged);

  EXPECT_EQ(StartAndReadMessage(), StringLocalUtil::GetStrTable("file_lost"));
  Do("login");
  EXPECT_EQ(Screens().MainKind(), eOutGameMainUIType::MU_MainMenu);
  EXPECT_TRUE(fs::exists(file.string() + ".damaged"));
  EXPECT_TRUE(fs::exists(Files::GoodCopyOf(file).string() + ".damaged"));
}

INSTANTIATE_TEST_SUITE_P(EachKeptFile, DamagedWithItsCopy,
                         testing::Combine(testing::Values(kFiles[0], kFiles[1], kFiles[2]),
                                          testing::Values(kDamages[3])),
                         [](const auto& info) { return std::string(std::get<0>(info.param).name); });

using DamagedFolder = DamagedFile;

// The platform's state and its copy lie in a folder of their own, which a file may stand in for.
TEST_F(DamagedFolder, AFileInThePlaceOfThePlatformsFolderIsSetAsideAndTheFreshStartTold) {
  fs::remove_all(home.path() / "platform");
  Files::WriteAtomically(home.path() / "platform", "in the way");

  EXPECT_EQ(StartAndReadMessage(), StringLocalUtil::GetStrTable("file_lost"));
  Do("login");
  EXPECT_EQ(Screens().MainKind(), eOutGameMainUIType::MU_MainMenu);
  EXPECT_TRUE(fs::is_regular_file(home.path() / "platform.damaged"));
  EXPECT_TRUE(fs::is_regular_file(home.path() / "platform" / "state.json"));
}

// The driver's login confirms the title's message of a repair, as a player would, and goes on to the map.
TEST_F(DamagedFolder, ALoginPassesTheMessageOfARepair) {
  Files::WriteAtomically(home.path() / "settings.json", "{\"cut");
  Do("login");
  EXPECT_EQ(Screens().MainKind(), eOutGameMainUIType::MU_MainMenu);
  EXPECT_TRUE(fs::exists(home.path() / "settings.json.damaged"));
}

using GoodCopyTest = test_support::GameTest;

TEST_F(GoodCopyTest, EachStageResultReachesTheDatabasesCopyWhileTheGameRuns) {
  Do("stage 2");
  const auto stageMax = [&]() -> int64_t {
    const fs::path file = Files::GoodCopyOf(home.path() / kDatabase);
    if (!fs::exists(file)) return 0;
    SqliteDatabase copy = SqliteDatabase::OpenReadOnly(file);
    auto query = copy.Query("SELECT max(stage_max) AS stage_max FROM accounts WHERE NOT made_up");
    query.Step();
    return query.GetInteger("stage_max");
  };
  Do("autoplay");
  ASSERT_EQ(Do("state")["stage"]["result"].AsText(), "clear");
  // The copy is made beside the requests, on a thread of the server's.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (stageMax() != 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(stageMax(), 3);
}
}  // namespace
}  // namespace Tumbleroo
