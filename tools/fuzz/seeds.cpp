/*
 * Shared start-up and file helpers for the fuzz targets: libFuzzer calls the initializer once
 * before any input, and a seed run branches there into the linked target's `WriteSeeds`.
 */
#include "fuzz/seeds.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "engine/base/log.h"
#include "engine/io/files.h"

namespace Tumbleroo::Fuzz {

void SaveSeed(const std::filesystem::path& out, std::string_view name, std::string_view bytes) {
  std::filesystem::create_directories(out);
  // Binary mode keeps newline bytes as they are; a repeated name overwrites the earlier seed.
  std::ofstream(out / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBundleFile(const SeedSources& from, std::string_view name) {
  const std::filesystem::path file = from.data / "AssetBundle" / name;
  std::optional<std::string> bytes = engine::Files::Read(file);
  if (!bytes) throw std::runtime_error("no bundle " + file.string());
  return std::move(*bytes);
}

}  // namespace Tumbleroo::Fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // A log line for every rejected input would cost more than the reading.
  engine::Log::SetLevel(engine::Log::Level::Off);
  // Five counts the program name, the flag and three paths.
  if (*argc == 5 && std::string_view((*argv)[1]) == "--seeds") {
    try {
      Tumbleroo::Fuzz::WriteSeeds({(*argv)[2], (*argv)[3]}, (*argv)[4]);
    } catch (const std::exception& failure) {
      std::cerr << "cannot write the seeds: " << failure.what() << '\n';
      std::exit(EXIT_FAILURE);
    }
    // Returning instead would let libFuzzer go on to fuzz.
    std::exit(EXIT_SUCCESS);
  }
  return 0;
}
