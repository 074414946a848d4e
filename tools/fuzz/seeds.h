#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/value.h"
#include "foundation/prelude.h"

// Each fuzz target defines `LLVMFuzzerTestOneInput` and `WriteSeeds`. Run as `fuzz_x --seeds CONTENT DATA OUT`, a
// target writes its starting inputs into OUT, made from the content folder or from the content compiled into DATA
// (build/release/data), and exits; otherwise it fuzzes as usual.
namespace Tumbleroo::Fuzz {

struct SeedSources {
  std::filesystem::path content, data;
};

void WriteSeeds(const SeedSources& from, const std::filesystem::path& out);
void SaveSeed(const std::filesystem::path& out, std::string_view name, std::string_view bytes);

/// Runs `read`, to which a `DataError` is the right answer for a bad input.
template <class Read>
void ReadOrRefuse(const Read& read) {
  try {
    read();
  } catch (const DataError&) {
  }
}

/// The compiled bundle of that name. Throws when it is missing.
std::string ReadBundleFile(const SeedSources& from, std::string_view name);

}  // namespace Tumbleroo::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
