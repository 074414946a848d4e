#pragma once

#include <string>

#include "foundation/text/string_local_util.h"

namespace Tumbleroo {

/// A field that names a text of content/strings; the content compiler checks that it exists.
struct StringKey {
  std::string key;

  explicit operator bool() const { return !key.empty(); }
  /// In the current language.
  std::string Text() const { return OutGame::StringLocalUtil::GetStrTable(key); }
  void Read(const Value& value, const ReadContext& context) { key = context.AssetName("string", value); }
};

}  // namespace Tumbleroo
