/*
 * Keeps the server base addresses up to date, builds page addresses from them and masks secret
 * values in text that is to be shown.
 */
#include "protocol/www_util.h"

namespace Tumbleroo::OutGame {
namespace {

bool Replace(std::string& target, const std::string& address, std::string_view logPrefix) {
  // An empty address leaves the earlier one in force.
  if (address.empty()) return false;
  target = address;
  Log::Info("{0}{1}", logPrefix, address);
  return true;
}

/// Covers `key=value`, `"key": value` and the dumps that a failing server prints, such as `[key] => value`.
void MaskValuesOf(std::string_view key, std::string& text) {
  constexpr std::string_view kMask = "***";
  constexpr const char* kAfterKey = "\\\"'] \t\r\n";
  constexpr const char* kBeforeValue = "\\\"'> \t\r\n";
  constexpr const char* kAfterValue = "\"',&} \t\r\n";

  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) {
    // In `[ukey] => ab12, x` this skips `] ` and finds `=`; the value then begins after `> ` and
    // ends at the comma, which gives `[ukey] => ***, x`.
    const size_t separator = text.find_first_not_of(kAfterKey, at + key.size());
    if (separator == std::string::npos || (text[separator] != ':' && text[separator] != '=')) continue;
    const size_t begin = text.find_first_not_of(kBeforeValue, separator + 1);
    // Only quotes, blanks and the like remain, so no further key can follow.
    if (begin == std::string::npos) return;
    // A value cut off by the end of the text is masked up to that end.
    const size_t end = std::min(text.find_first_of(kAfterValue, begin), text.size());
    if (end > begin) text.replace(begin, end - begin, kMask);
  }
}

}  // namespace

bool WWWUtil::ChangeServerIP(const std::string& address) { return Replace(*ServerUrl, address, "Change IP : "); }

bool WWWUtil::ChangeAssetBundleIP(const std::string& address) {
  return Replace(*ServerAssetBundleUrl, address, "Set AssetBundle IP : ");
}

std::string WWWUtil::MakeServerUrl(std::string_view page) {
  // No slash is added between the parts: the base `.../front_server/` and page `a` give
  // `.../front_server/a.php`.
  return std::string(*ServerUrl).append(page).append(ServerPageExtention);
}

std::string WWWUtil::MaskSecrets(std::string text) {
  MaskValuesOf("ukey", text);
  MaskValuesOf("zat", text);
  return text;
}

}  // namespace Tumbleroo::OutGame
