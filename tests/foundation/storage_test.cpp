/*
 * Checks three kinds of stored data in the test's home folder: saved values, the app info file and
 * the settings file. The tests write through one interface and then read the file itself, or write
 * a file by hand and read it through the interface, so both the format on disk and the treatment
 * of bad content are covered.
 */
#include "engine/io/files.h"
#include "engine/io/prefs.h"
#include "foundation/app_settings.h"
#include "foundation/storage/io_util.h"
#include "foundation/storage/save_local_util.h"
#include "support/engine_test.h"

namespace Tumbleroo::OutGame {
namespace {

using testing::HasSubstr;
using testing::Not;
using StorageTest = test_support::EngineTest;

TEST_F(StorageTest, SavedValuesAreOnDiskAtOnceAndStayOutOfTheLog) {
  // Reads the file anew on each call, so a value that was only held in memory would be missed.
  const auto onDisk = [&] { return Files::Read(home.path() / Prefs::kFileName).value(); };
  const Log::Capture log;
  SaveLocalUtil::SaveValue("InGame_Result_StageStartKey", "secret");
  EXPECT_THAT(onDisk(), HasSubstr("secret"));
  EXPECT_THAT(log.text(), AllOf(HasSubstr("Save Value : InGame_Result_StageStartKey"), Not(HasSubstr("secret"))));

  // Key names are case-sensitive. A zero is kept under "uid", whereas under "UID" it removes the
  // 42 saved before.
  SaveLocalUtil::SaveValue("uid", 0);
  SaveLocalUtil::SaveValue("UID", 42);
  SaveLocalUtil::SaveValue("UID", 0);
  EXPECT_THAT(onDisk(), AllOf(HasSubstr("\"uid\":0"), Not(HasSubstr("UID"))));
  int uid = 0;
  // For a missing key the call returns false and still sets the output, to the default of -1.
  EXPECT_FALSE(SaveLocalUtil::GetValue("UID", uid, -1));
  EXPECT_EQ(uid, -1);
}

TEST_F(StorageTest, TheInstallTimeComesFromTheFirstLineOfAppInfo) {
  EXPECT_FALSE(SaveLocalUtil::IsVailedLocalSaveFile());
  // The second line is not JSON, so reading must stop after the first.
  IOUtil::writeStringToFile("{\"installdata\": \"2021-01-01\"}\nmore", "app_info");
  EXPECT_EQ(SaveLocalUtil::GetInstallTime(), "2021-01-01");
  IOUtil::writeStringToFile("garbage", "app_info");
  // This check accepts any content as long as the file is there. Reading the time is what fails on
  // garbage, by giving no value.
  EXPECT_TRUE(SaveLocalUtil::IsVailedLocalSaveFile());
  EXPECT_FALSE(SaveLocalUtil::GetInstallTime());
  EXPECT_THROW(IOUtil::writeStringToFile("", "../elsewhere"), std::invalid_argument);
}

TEST_F(StorageTest, AConfigFileOverridesOnlyWhatItNames) {
  const auto file = home.path() / "config.yaml";
  Files::WriteAtomically(
      file, "frontHost: https://play.example/\nstageKey: 11112222\nattributionTokens: {stage_start: abc123}");
  const AppSettings settings = AppSettings::Load(file);
  // The slash at the end of the host is dropped.
  EXPECT_EQ(settings.frontHost, "https://play.example");
  EXPECT_EQ(settings.stageKey, "11112222");
  EXPECT_EQ(settings.AttributionToken("stage_start"), "abc123");
  EXPECT_EQ(settings.AttributionToken("continue_1"), "mud3tx");

  // A misspelled key is an error and not ignored, and the message gives the file and the line to
  // look at.
  Files::WriteAtomically(file, "developer: true\nfronthost: typo");
  EXPECT_THAT([&] { AppSettings::Load(file); }, testing::ThrowsMessage<DataError>(HasSubstr("config.yaml:2")));
}

}  // namespace
}  // namespace Tumbleroo::OutGame
