#include "worldmap/map_layout.h"

#include <ranges>

#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame::MapLayout {
namespace {

/// Takes one line off the text. It ends at a line feed, a carriage return or both.
std::string_view TakeLine(std::string_view& text) {
  const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  text.remove_prefix(line.size());
  text.remove_prefix(text.starts_with("\r\n") ? 2 : std::min<size_t>(1, text.size()));
  return line;
}

/// Takes a line with a count and a line with an array.
template <class Entry>
void TakeEntries(std::string_view& text, std::vector<Entry>& entries) {
  const int count = ParseJson(TakeLine(text)).AsInt();
  const Value array = ParseJson(TakeLine(text));
  for (const Value& item : array.items() | std::views::take(std::max(count, 0))) {
    entries.push_back(FromValue<Entry>(item));
  }
  if (std::ssize(entries) < count) throw DataError(Format("{0} entries announced, {1} given", count, entries.size()));
}

}  // namespace

int ChapterOf(int stageId) {
  if (const std::optional<int> chapter = MasterLookups::ChapterOfStage(stageId)) return *chapter;
  return stageId < 1 ? 1 : MasterLookups::LastChapter();
}

int ReachedChapter() { return ChapterOf(CurrentUser().stageInfo_.lastOpenedStageID_); }

int LastShownChapter() { return std::min(kMaxChapters, MasterLookups::LastChapter()); }

Layout Parse(std::string_view text) {
  if (text.empty()) return {.problem = "the text is missing or empty"};
  Layout layout;
  try {
    TakeEntries(text, layout.stages);
    TakeEntries(text, layout.decor);
  } catch (const DataError& error) {
    layout.problem = error.what();
  }
  return layout;
}

}  // namespace Tumbleroo::OutGame::MapLayout
