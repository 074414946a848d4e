#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/io/bundle.h"

namespace test_support {

/// A bundle of one small asset, "big.txt", whose records claim `bytes` once inflated: what a few changed bytes in an
/// archive, or a crafted one, could claim without holding it.
inline std::string BundleClaiming(uint32_t bytes) {
  constexpr size_t kLocalSizeField = 22, kDirectorySizeField = 24;
  std::string archive = engine::Bundle::Pack({{"big.txt", "hello"}});
  const auto claim = [&](size_t field) { std::memcpy(archive.data() + field, &bytes, sizeof(bytes)); };
  claim(kLocalSizeField);
  claim(archive.find("PK\x01\x02") + kDirectorySizeField);
  return archive;
}

}  // namespace test_support
