/*
 * Writes text resources and asset bundles to the output through two Steps. Resources are checked,
 * declared and copied in the Assets phase; the Packing phase packs the assets that the build holds
 * for each bundle name.
 */
#include "content/step.h"
#include "engine/io/bundle.h"
#include "engine/io/text_resources.h"

namespace content {
namespace {

// The game asks for each of these, so each is written even while it is empty.
constexpr const char* kBundleNames[] = {"db", "stage", "string"};
constexpr const char* kManifestName = "Android";
constexpr const char* kBundleFolder = "AssetBundle";
constexpr const char* kVersionFile = "version_info.txt";

void PackBundles(Build& build) {
  engine::BundleManifest manifest;
  for (const char* name : kBundleNames) {
    // The hash is taken from the very bytes that are written, so the manifest describes the file
    // on disk. The manifest itself is packed after the loop, once it holds each hash.
    const std::string bytes = engine::Bundle::Pack(build.AssetsOf(name));
    manifest.SetHash(name, engine::BundleHashOf(bytes));
    build.Write(fs::path(kBundleFolder) / name, bytes);
  }
  build.Write(fs::path(kBundleFolder) / kManifestName, manifest.Pack());

  // "build number|data patch number", shown on the title screen.
  const fs::path version = build.source() / kVersionFile;
  // Without this file nothing is written and no error is raised.
  if (fs::exists(version)) build.Write(kVersionFile, engine::Trim(ReadBytes(version)));
}

void CopyTextResource(Build& build, const fs::path& file) {
  const std::string name = build.NameOf(file, "resources");
  const std::string text = ReadBytes(file);
  try {
    if (file.extension() != ".txt" && file.extension() != ".json") throw engine::DataError("expected .txt or .json");
    // Has to come before Declare below, or a file would clash with its own name.
    if (build.Has("text", name)) throw engine::DataError("another resource has the same name");
    // Parsed only as a check: the result is dropped and the text is written as it was read.
    if (file.extension() == ".json") engine::ParseJson(text);
  } catch (const engine::DataError& error) {
    return build.Error(file.string() + ":1: " + error.what());
  }
  build.Declare("text", name);
  build.Write(engine::TextResourceFile(name), text);
}

void CopyTextResources(Build& build) {
  for (const fs::path& file : build.Files("resources")) CopyTextResource(build, file);
}

const Step kResources("resources", Phase::Assets, CopyTextResources);
const Step kBundles("bundles", Phase::Packing, PackBundles);

}  // namespace
}  // namespace content
