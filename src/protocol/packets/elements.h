#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// A list that may be missing altogether; it then travels as "null".
template <class T>
using OptionalList = std::optional<std::vector<T>>;

// One plain record (char_info, mail_box_info, stage_info...) for each entry of elements.def. `ToJson` and `FromJson`
// work on them.
#define ELEMENT(name, fields)                                  \
  struct name {                                                \
    MEMBERS(fields)                                            \
    bool operator==(const name&) const = default;              \
    void Read(const Value& value, const ReadContext& context); \
    Value Write() const;                                       \
  };
#include "protocol/packets/expand.inc"

}  // namespace Tumbleroo::OutGame
