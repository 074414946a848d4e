// A keyed getter should take 20 microseconds at most.
#include <benchmark/benchmark.h>

#include "engine/io/files.h"
#include "masterdata/common.h"
#include "masterdata/data_manager.h"

namespace {

using MyData::Data::DataManager;

// Each getter comes in as its own lambda type, so the timed loop calls it directly, and
// DoNotOptimize keeps the compiler from dropping a lookup whose result nobody reads.
template <class Getter>
void MasterData(benchmark::State& state, Getter get) {
  const std::optional<std::string> bytes = engine::Files::Read(MyData::Common::DbFilePath());
  if (!bytes) return state.SkipWithError("no master database: build the content first");
  // Reading the file and this call come before the loop, where the benchmark's clock starts, so
  // neither counts toward a getter's time.
  DataManager::OpenDB(*bytes);
  for (auto _ : state) benchmark::DoNotOptimize(get());
}

BENCHMARK_CAPTURE(MasterData, OneCharacter, [] { return DataManager::Getmst_character(205101); });
BENCHMARK_CAPTURE(MasterData, WidestRow, [] { return DataManager::GetMST_CONFIG(1); });
BENCHMARK_CAPTURE(MasterData, PartOfAKey, [] { return DataManager::Getmst_stage_stage_index(45); });
BENCHMARK_CAPTURE(MasterData, TwoOfThreeKeys,
                  [] { return DataManager::Getmst_village_restore_chapter_build_num(3, 2); });

}  // namespace
