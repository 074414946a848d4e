/*
 * Turns keys, ids and amounts into text for the screens. Lookups go through GetStrTable to the
 * shared String_Table, which InitStringTable fills for the language in the player's settings;
 * those settings must therefore be in place before it runs.
 */
#include "foundation/text/string_local_util.h"

#include <unicode/uscript.h>

#include "engine/text/markup.h"
#include "foundation/text/string_table.h"
#include "foundation/upper_layers.h"
#include "foundation/util.h"

namespace Tumbleroo::OutGame {

void StringLocalUtil::InitStringTable() { String_Table::Instance().SetStringIndex(UpperLayers::PlayerLanguageIndex()); }

std::string StringLocalUtil::GetStrTable(std::string_view key) { return String_Table::Instance().GetString(key); }

std::string StringLocalUtil::Fill(const std::string& text, std::span<const FormatArg> values) {
  try {
    return FormatList(text, values);
  } catch (const FormatError& error) {
    Log::Warning("A text cannot be filled: {0}", error.what());
    // The placeholders then stay visible in the text.
    return text;
  }
}

std::string StringLocalUtil::MIDXToName(int midx) {
  const std::string key = Format("char_{0}", midx);
  // Checked beforehand, because GetStrTable would answer a missing name with the raw key, such as
  // "char_12".
  return GetStrTable(String_Table::Instance().IsKey(key) ? key : "new_character");
}

std::string StringLocalUtil::JoinUnits(const std::string& larger, const std::string& smaller) {
  // With one part empty no blank is added; it also guarantees a last character for back() below.
  if (larger.empty() || smaller.empty()) return larger + smaller;
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(DecodeUtf8(larger).back()), &status);
  // The last character of the larger unit decides, not the language setting. Hangul is not in the
  // list, so Korean gets its blank.
  const bool setClose = script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA;
  return larger + (setClose ? "" : " ") + smaller;
}

std::string StringLocalUtil::PackageLimitTIme(int totaltime) {
  const TimeSpan span{totaltime};
  return FormatText("Package_time", span.Days(), span.Hours(), span.Minutes(), span.Seconds());
}

std::string StringLocalUtil::ProcotolError(int error) {
  const std::string code = std::to_string(error);
  const std::string text = GetStrTable(code);
  // An unknown code already comes back as itself; this covers an entry that exists but is empty.
  return text.empty() ? code : text;
}

std::string StringLocalUtil::Convert100IconSPName(std::string_view iconname) {
  constexpr std::array<std::string_view, 4> VailedICONNAME = {"gold", "ruby", "heart", "ex"};
  const std::string name = ToLower(iconname);
  // "Ruby" gives "icon_100_ruby", and "cash" gives "icon_100_gold".
  return "icon_100_" + (std::ranges::count(VailedICONNAME, name) ? name : "gold");
}

std::string StringLocalUtil::ConvertItemIDToSPName(int itemmidx) {
  // The position is part of the sprite's name: 110010 gives "btn_item1" and 120010 "btn_item4".
  // Inserting an id shifts all those after it.
  constexpr std::array kItemsInSpriteOrder = {110010, 110020, 110030, 120010, 120020, 120030, 120040};
  const auto item = std::ranges::find(kItemsInSpriteOrder, itemmidx);
  if (item != kItemsInSpriteOrder.end()) return Format("btn_item{0}", item - kItemsInSpriteOrder.begin() + 1);
  Log::Warning("Not Define ItemIDToSPName : {0}", itemmidx);
  return "";
}

}  // namespace Tumbleroo::OutGame
