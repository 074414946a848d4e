// With 106 chapters, logging in and scrolling the map should cost at most 1.5 times what they cost with the three that
// ship. The benchmark makes the content of 106 chapters from the three, compiles it into a temporary folder, and plays
// both on the map, in turns.
#include <fstream>
#include <numeric>

#include <benchmark/benchmark.h>

#include "benchmarks/session.h"
#include "engine/base/strings.h"
#include "engine/io/files.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using engine::Format;

// Together 2120 stages and 318 map pieces, against the 60 and 9 that ship.
constexpr int kShippedChapters = 3, kChapters = 106, kStagesPerChapter = 20, kPiecesPerChapter = 3;
constexpr int kShippedStages = kShippedChapters * kStagesPerChapter;
constexpr int kRounds = 3;

using Row = std::vector<std::string>;

fs::path SourceFolder() {
  // Climbs from the executable, so the working directory does not matter. The loop ends at the
  // root, which has no relative part.
  for (fs::path folder = fs::read_symlink("/proc/self/exe"); folder.has_relative_path();
       folder = folder.parent_path()) {
    if (fs::exists(folder / "content/masterdata/mst_stage.csv")) return folder;
  }
  throw std::runtime_error("the benchmark is not inside the project's folder");
}

std::string Trimmed(std::string_view cell) {
  const size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
  // A cell that is empty or only spaces has no first character to keep and becomes empty. Only
  // spaces are cut: "  7 " gives "7", but a tab would stay.
  return first == cell.npos ? "" : std::string(cell.substr(first, last - first + 1));
}

/// Appends rows to a master-data sheet, made from the rows it has. Its cells hold no commas.
void Extend(const fs::path& file, const std::function<std::vector<Row>(const std::vector<Row>&)>& more) {
  std::ifstream in(file);
  std::vector<Row> rows;
  bool header = true;
  for (std::string line; std::getline(in, line);) {
    // Skipped before the header is looked for, so a note above the header is not taken for it.
    if (line.empty() || line.starts_with('#')) continue;
    // True just once: the first line that remains is the header, which must not reach `more` as a
    // row.
    if (std::exchange(header, false)) continue;
    Row row;
    for (const std::string& cell : engine::Split(line, ',')) row.push_back(Trimmed(cell));
    rows.push_back(std::move(row));
  }
  // Opened for appending only after the whole sheet has been read, so new rows are not read back.
  // The sheet must end with a line break, or the first new row would join its last line.
  std::ofstream out(file, std::ios::app);
  for (const Row& row : more(rows)) out << engine::Join(row, ", ") << '\n';
}

/// The shipped chapter that a generated one copies.
int ModelOf(int chapter) { return 1 + (chapter - 1) % kShippedChapters; }

/// Copies of the rows of each chapter's model, with their id (first) column counted on and their chapter column set.
std::vector<Row> ChapterCopies(const std::vector<Row>& rows, size_t chapterColumn,
                               const std::function<void(Row&, int chapter)>& adjust = {}) {
  std::vector<Row> copies;
  // New ids go on from the number of rows, which keeps them unique only where the sheet numbers
  // its rows from 1 without gaps.
  int id = static_cast<int>(rows.size());
  for (int chapter = kShippedChapters + 1; chapter <= kChapters; ++chapter) {
    // Taken by value, since the copy is changed and then moved away while the model row is needed
    // again for later chapters.
    for (Row row : rows) {
      if (std::stoi(row[chapterColumn]) != ModelOf(chapter)) continue;
      // Where the chapter itself is the first column it serves as the key, and a running number
      // must not replace it.
      if (chapterColumn != 0) row[0] = std::to_string(++id);
      row[chapterColumn] = std::to_string(chapter);
      if (adjust) adjust(row, chapter);
      copies.push_back(std::move(row));
    }
  }
  return copies;
}

void WriteChapters(const fs::path& content) {
  const fs::path data = content / "masterdata";
  Extend(data / "mst_stage.csv", [](const std::vector<Row>& rows) {
    std::vector<Row> copies;
    for (int stage = kShippedStages + 1; stage <= kChapters * kStagesPerChapter; ++stage) {
      // Relies on the sheet listing its stages in order from 1. Stage 61 copies the first row and
      // falls in chapter 4; stage 2120 copies the row of stage 20 and falls in chapter 106. `at`
      // throws if the sheet has fewer than 60 rows.
      Row row = rows.at((stage - 1) % kShippedStages);
      row[0] = std::to_string(stage);
      row[1] = std::to_string((stage - 1) / kStagesPerChapter + 1);
      row[3] = "0";  // The lessons are for the first stages.
      copies.push_back(std::move(row));
    }
    return copies;
  });
  Extend(data / "mst_village_restore.csv", [](const std::vector<Row>& rows) {
    return ChapterCopies(rows, 1, [](Row& row, int chapter) {
      constexpr size_t kFirstStage = 8, kStageSlots = 6;
      for (size_t slot = 0; slot < kStageSlots; ++slot) {
        std::string& stage = row[kFirstStage + 2 * slot];
        // Moves a stage number as many chapters on as the copy is from its model. For chapter 5,
        // copied from chapter 2, stage 25 becomes 25 + 3 * 20 = 85, again the fifth of its
        // chapter. Empty slots stay empty.
        if (!stage.empty()) stage = std::to_string(std::stoi(stage) + (chapter - ModelOf(chapter)) * kStagesPerChapter);
      }
    });
  });
  Extend(data / "chapter_opening.csv", [](const std::vector<Row>& rows) { return ChapterCopies(rows, 1); });
  Extend(data / "chapter_boss.csv", [](const std::vector<Row>& rows) { return ChapterCopies(rows, 0); });
  Extend(data / "mst_chapter_clear_reward.csv", [](const std::vector<Row>& rows) { return ChapterCopies(rows, 1); });

  for (int stage = kShippedStages + 1; stage <= kChapters * kStagesPerChapter; ++stage) {
    // Shipped files have two-digit names, so stage 61 is copied from 01.yaml. `copy_file` throws
    // if the target exists, so this can run only once on a content folder.
    fs::copy_file(content / Format("stages/{0:00}.yaml", 1 + (stage - 1) % kShippedStages),
                  content / Format("stages/{0}.yaml", stage));
  }
  const fs::path pictures = content / "textures/Common/Prefabs/Map/InternalImage/Map";
  const fs::path layouts = content / "resources/Common/Prefabs/Map";
  for (int chapter = kShippedChapters + 1; chapter <= kChapters; ++chapter) {
    for (int piece = 1; piece <= kPiecesPerChapter; ++piece) {
      const std::string letter(1, static_cast<char>('a' + piece - 1));
      fs::copy_file(pictures / Format("m{0:000}_{1}.svg", ModelOf(chapter), letter),
                    pictures / Format("m{0:000}_{1}.svg", chapter, letter));
      // The last piece of every chapter but the last carries the gate to the next.
      const bool last = piece == kPiecesPerChapter, gated = last && chapter < kChapters;
      // Layouts follow the gate, not only the model. Chapter 5's third piece takes chapter 1's,
      // MapPiece0003 to MapPiece0015, while chapter 106's takes the last shipped one, MapPiece0009
      // to MapPiece0318. Other pieces come from the chapter's usual model.
      const int model = gated ? 1 : last ? kShippedChapters : ModelOf(chapter);
      fs::copy_file(layouts / Format("MapPiece{0:0000}.txt", (model - 1) * kPiecesPerChapter + piece),
                    layouts / Format("MapPiece{0:0000}.txt", (chapter - 1) * kPiecesPerChapter + piece));
    }
  }
}

/// The compiled content of 106 chapters, made once a run.
const fs::path& ManyChaptersData() {
  // Declared before `data`, so it exists when the lambda needs it and is destroyed only after the
  // path that points into it.
  static const TemporaryFolder folder;
  static const fs::path data = [] {
    const fs::path source = SourceFolder(), content = folder.path / "content", out = folder.path / "data";
    // The sheets are extended in place, so this must work on a copy; otherwise the project's own
    // content would grow.
    fs::copy(source / "content", content, fs::copy_options::recursive);
    WriteChapters(content);
    // The compiler is expected beside the benchmark's executable. Its output and errors both go to
    // the log, which becomes the message if it fails. The cache is the project's own.
    const std::string command =
        Format("'{0}' --source '{1}' --out '{2}' --cache '{3}' >'{4}' 2>&1",
               (fs::read_symlink("/proc/self/exe").parent_path() / "tumbleroo-content").string(), content.string(),
               out.string(), (source / "build/content-cache").string(), (folder.path / "log").string());
    if (std::system(command.c_str()) != 0) {
      throw std::runtime_error("the content of 106 chapters does not compile:\n" +
                               engine::Files::Read(folder.path / "log").value_or(""));
    }
    return out;
  }();
  return data;
}

double Mean(const std::vector<double>& values) {
  // The 0.0 makes the sum a double; an integer start would cut every partial sum. Needs at least
  // one value.
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

void ManyChapters(benchmark::State& state) {
  const fs::path* many = nullptr;
  try {
    // Done before the timed loop, so copying and compiling do not count towards the benchmark's
    // time. A failure is reported as this benchmark's error instead of ending the program.
    many = &ManyChaptersData();
  } catch (const std::exception& error) {
    return state.SkipWithError(error.what());
  }
  // Index 0 holds the runs with the three shipped chapters, index 1 those with 106.
  std::vector<double> firstLogins[2], logins[2], frames[2], firstLoginsCpu[2], loginsCpu[2];
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      // Both sizes are played in each round, so a machine that slows down over time burdens both
      // and not just one.
      for (const int large : {0, 1}) {
        const MapFigures figures = PlayOnMap(large ? *many : fs::path(), kMapStage);
        firstLogins[large].push_back(figures.firstLoginMilliseconds);
        logins[large].push_back(figures.loginMilliseconds);
        firstLoginsCpu[large].push_back(figures.firstLoginCpuMilliseconds);
        loginsCpu[large].push_back(figures.loginCpuMilliseconds);
        // One mean per run, so the scroll figures below are medians of three means, not of single
        // frames.
        frames[large].push_back(Mean(figures.frameMilliseconds));
      }
    }
  }
  // With three rounds this is the middle run, so one disturbed run cannot move a figure far.
  const auto median = [](const std::vector<double>& values) { return Percentile(values, 50); };
  state.counters["first_login_3_ms"] = median(firstLogins[0]);
  state.counters["first_login_106_ms"] = median(firstLogins[1]);
  // The ratio of the two medians, not a median of each round's ratio. The counters only report it;
  // no limit is enforced here.
  state.counters["first_login_ratio"] = median(firstLogins[1]) / median(firstLogins[0]);
  state.counters["login_3_ms"] = median(logins[0]);
  state.counters["login_106_ms"] = median(logins[1]);
  state.counters["scroll_frame_3_ms"] = median(frames[0]);
  state.counters["scroll_frame_106_ms"] = median(frames[1]);
  state.counters["login_ratio"] = median(logins[1]) / median(logins[0]);
  state.counters["scroll_ratio"] = median(frames[1]) / median(frames[0]);
  // The same logins in processor time, which a busy machine moves far less.
  state.counters["first_login_cpu_3_ms"] = median(firstLoginsCpu[0]);
  state.counters["first_login_cpu_106_ms"] = median(firstLoginsCpu[1]);
  state.counters["first_login_cpu_ratio"] = median(firstLoginsCpu[1]) / median(firstLoginsCpu[0]);
  state.counters["login_cpu_3_ms"] = median(loginsCpu[0]);
  state.counters["login_cpu_106_ms"] = median(loginsCpu[1]);
  state.counters["login_cpu_ratio"] = median(loginsCpu[1]) / median(loginsCpu[0]);
}

// One iteration, because the rounds inside already repeat the measurement and the library would
// otherwise choose its own number of repeats.
BENCHMARK(ManyChapters)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bench
