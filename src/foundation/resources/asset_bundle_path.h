#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// The table from an asset's short key to its path inside its bundle, shared by all loaded bundles. Case does not
/// matter in a key. An object of this class stands for one key.
class AssetBundlePath {
 public:
  explicit AssetBundlePath(std::string filename) : _filename(std::move(filename)) {}
  virtual ~AssetBundlePath() = default;

  virtual std::string PathKey() const { return _filename; }
  virtual std::optional<std::string> GetAssetBundlePath() const;

  /// Nothing for an unknown key, which is logged and reported to the server.
  static std::optional<std::string> GetBundlePath(std::string_view key);

  static void AddPathTable(std::string_view key, std::string path);
  /// Files each path under its file name without extension.
  static void AddPathTable(const std::vector<std::string>& allpaths);
  /// Files each path under "folder/name"; the folder is the character's id.
  static void AddCharacterPathTable(const std::vector<std::string>& allpaths);
  /// Lists each path under its folder, and files the query texts among them under their resource names.
  static void AddTablePath(const std::vector<std::string>& allpaths);

  static inline RunLocal<StringMap<std::vector<std::string>>> assetbundleDataTablePath;

 protected:
  std::string _filename;

 private:
  static inline RunLocal<StringMap<std::string>> assetBundlePathTable;
};

/// The key of one character's asset.
class CharacterAssetBundlePath : public AssetBundlePath {
 public:
  CharacterAssetBundlePath(int midx, std::string filename)
      : AssetBundlePath(std::move(filename)), _midx(std::to_string(midx)) {}

  std::string PathKey() const override { return _midx + "/" + _filename; }

 private:
  std::string _midx;
};

}  // namespace Tumbleroo::OutGame
