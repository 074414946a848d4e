#include "foundation/storage/io_util.h"

#include "engine/base/paths.h"
#include "engine/io/files.h"

namespace Tumbleroo::OutGame {

std::string IOUtil::pathForDocumentsFile(std::string_view filename) {
  // Reading and writing both pass through here, so a refused name throws before a file is touched.
  if (!Files::IsSafePath(filename)) throw std::invalid_argument(Format("'{0}' is no file name", filename));
  return Paths::Current().home / filename;
}

void IOUtil::writeStringToFile(std::string_view str, std::string_view filename) {
  Files::WriteAtomically(pathForDocumentsFile(filename), std::string(str) + "\n");
}

std::optional<std::string> IOUtil::readStringFromFile(std::string_view filename) {
  const std::optional<std::string> text = Files::Read(pathForDocumentsFile(filename));
  if (!text || text->empty()) return std::nullopt;
  // Only the first line comes back, without the line end that writing added. A stored empty string
  // reads back as an empty string, while an empty file gives nothing.
  return text->substr(0, text->find_first_of("\r\n"));
}

std::string IOUtil::pathForStreamingAssetsFile(std::string_view filename) {
  return Format("file://{0}/{1}", Paths::Current().data.string(), filename);
}

std::string IOUtil::pathForStreamingAssetBundleFile(std::string_view filename) {
  // A name that already has a scheme is a full address and stays as it is.
  if (filename.find("://") != std::string_view::npos) return std::string(filename);
  return pathForStreamingAssetsFile(Format("AssetBundle/{0}", filename));
}

}  // namespace Tumbleroo::OutGame
