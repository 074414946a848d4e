/*
 * Reads and writes zip archives held in memory through libzip, and keeps a manifest of bundle
 * hashes as an asset of such an archive. Open checks what the directory claims against the limits
 * and gathers the paths; LoadAsset later inflates one entry and holds it to its claimed size. Pack
 * goes the other way, with a fixed date and the map's order making its output repeatable. An open
 * archive reads straight from the string stored beside it, so that string must neither move nor
 * change while the archive lives.
 */
#include "engine/io/bundle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include <zip.h>

#include "engine/io/crypto.h"
#include "engine/io/files.h"

namespace engine {
namespace {

// Half of a SHA-256 digest. In hexadecimal that makes 32 digits, the length that the manifest
// demands.
constexpr size_t kHashBytes = 16;
constexpr size_t kReadChunkBytes = size_t{64} * 1024;
// The day takes the low five bits, the month starts at bit 5, and the year bits, counted from
// 1980, stay zero.
constexpr zip_uint16_t kFixedDosDate = (1 << 5) | 1;  // 1980-01-01, the earliest date a zip entry can carry.
// libzip writes nothing at all for an archive without entries; this is the bare end-of-directory record.
constexpr std::string_view kEmptyArchive("PK\5\6\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);

struct ZipDeleter {
  // Discarding frees the archive without writing it, so an exception halfway through packing
  // leaves no output behind.
  void operator()(zip_t* zip) const { zip_discard(zip); }
  void operator()(zip_source_t* source) const { zip_source_free(source); }
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
template <class T>
using ZipPtr = std::unique_ptr<T, ZipDeleter>;

ZipPtr<zip_source_t> SourceOf(std::string_view bytes) {
  // The 0 tells libzip not to free the bytes. It does not copy them either, so they have to
  // outlive the source.
  ZipPtr<zip_source_t> source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr));
  if (!source) throw std::bad_alloc();
  return source;
}

// The archive takes a reference of its own to the source.
ZipPtr<zip_t> OpenArchive(zip_source_t* source, int flags) {
  ZipPtr<zip_t> zip(zip_open_from_source(source, flags, nullptr));
  // Only a successful open takes over a reference. The extra one is added just then, as the
  // caller's pointer still frees its own; after a failed open it would leak.
  if (zip) zip_source_keep(source);
  return zip;
}

[[noreturn]] void FailToPack(zip_t* zip) {
  throw std::runtime_error(std::string("cannot pack a bundle: ") + zip_strerror(zip));
}

void AddEntry(zip_t* zip, const std::string& path, std::string_view content) {
  if (!Files::IsSafePath(path)) throw std::invalid_argument("unsafe asset path \"" + path + "\"");
  const ZipPtr<zip_source_t> source = SourceOf(content);
  const zip_int64_t index = zip_file_add(zip, path.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
  if (index < 0) FailToPack(zip);
  // As with opening, only a successful add takes over a reference. The content is not read until
  // the archive is closed, so it has to stay alive until then.
  zip_source_keep(source.get());
  zip_file_set_dostime(zip, static_cast<zip_uint64_t>(index), 0, kFixedDosDate, 0);
}

std::string ContentOf(zip_source_t* source) {
  zip_source_open(source);
  // Going to the end first gives the size to allocate, then the reading starts over from the
  // beginning.
  zip_source_seek(source, 0, SEEK_END);
  std::string bytes(static_cast<size_t>(zip_source_tell(source)), '\0');
  zip_source_seek(source, 0, SEEK_SET);
  zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  return bytes;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The parameter is unsigned because `std::tolower` is undefined for negative values, which a
  // plain char may hold for bytes beyond ASCII.
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  return std::ranges::equal(a, b, {}, lower, lower);
}

}  // namespace

std::string BundleHashOf(std::string_view bytes) { return BundleHashOfDigest(Crypto::Sha256(bytes)); }
std::string BundleHashOfDigest(std::string_view sha256) { return Crypto::ToHex(sha256.substr(0, kHashBytes)); }

// Members are destroyed in reverse order, so the archive is discarded before the bytes it reads
// from. Swapping the two would break that.
struct Bundle::Archive {
  std::string bytes;
  ZipPtr<zip_t> zip;
};

Bundle::Bundle() : archive_(std::make_unique<Archive>()) {}
Bundle::~Bundle() = default;

std::string_view Bundle::bytes() const { return archive_->bytes; }

std::shared_ptr<Bundle> Bundle::Open(std::string bytes, std::string name, BundleLimits limits) {
  if (bytes.empty() || bytes.size() > limits.fileBytes) return nullptr;
  // The constructor is private, which rules out `std::make_shared`.
  std::shared_ptr<Bundle> bundle(new Bundle);
  bundle->name_ = std::move(name);
  Archive& archive = *bundle->archive_;
  // The string gets its final place before libzip is given its address. Moving a short string
  // afterwards would leave the archive pointing at the old place.
  archive.bytes = std::move(bytes);
  // The temporary source is dropped at the end of this statement; the archive lives on with its
  // own reference.
  archive.zip = OpenArchive(SourceOf(archive.bytes).get(), ZIP_RDONLY);
  if (!archive.zip) return nullptr;

  // What the directory claims bounds every read (see LoadAsset), so a claim over the limit is refused here, before
  // anything is inflated.
  uint64_t inflated = 0;
  const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive.zip.get(), 0));
  for (zip_uint64_t index = 0; index < count; ++index) {
    zip_stat_t entry;
    // A field of the entry means something only when its bit in `valid` is set, so an entry
    // without a name or size refuses the whole bundle.
    if (zip_stat_index(archive.zip.get(), index, 0, &entry) != 0 || !(entry.valid & ZIP_STAT_NAME) ||
        !(entry.valid & ZIP_STAT_SIZE)) {
      return nullptr;
    }
    if (entry.size > limits.assetBytes) return nullptr;
    inflated += entry.size;
    // Tested after each addition. With the default limits of 256 MiB, entries of 200 and 100 MiB
    // each pass the test above, but the second brings the sum to 300 and the bundle is refused.
    if (inflated > limits.inflatedBytes) return nullptr;
    if (std::string_view(entry.name).ends_with('/')) continue;  // Other tools list the folders too.
    if (!Files::IsSafePath(entry.name)) return nullptr;
    bundle->paths_.emplace_back(entry.name);
  }
  bundle->maxAssetBytes_ = limits.assetBytes;
  return bundle;
}

std::string Bundle::Pack(const std::map<std::string, std::string>& assets) {
  if (assets.empty()) return std::string(kEmptyArchive);
  // An empty buffer to which libzip writes the archive on closing. This reference keeps the result
  // readable once the archive itself is gone.
  const ZipPtr<zip_source_t> output = SourceOf({});
  ZipPtr<zip_t> zip = OpenArchive(output.get(), ZIP_TRUNCATE);
  if (!zip) throw std::bad_alloc();
  for (const auto& [path, content] : assets) AddEntry(zip.get(), path, content);
  // When closing fails, the archive is still open: its error can be read, and the deleter then
  // discards it.
  if (zip_close(zip.get()) != 0) FailToPack(zip.get());
  std::ignore = zip.release();  // Closing has freed it.
  return ContentOf(output.get());
}

std::optional<std::string> Bundle::LoadAsset(std::string_view name) const {
  // All full paths are tried before any stem. With the assets `a/door.png` and `door`, the name
  // `Door` finds the second, although the stem of the first fits as well. Among equal matches the
  // first in the archive wins.
  auto path = std::ranges::find_if(paths_, [&](const std::string& each) { return SameIgnoringCase(each, name); });
  if (path == paths_.end()) {
    path = std::ranges::find_if(paths_, [&](const std::string& each) {
      return SameIgnoringCase(std::filesystem::path(each).stem().string(), name);
    });
  }
  zip_stat_t entry;
  if (path == paths_.end() || zip_stat(archive_->zip.get(), path->c_str(), 0, &entry) != 0) return std::nullopt;
  if (entry.size > maxAssetBytes_) return std::nullopt;

  const ZipPtr<zip_file_t> file(zip_fopen_index(archive_->zip.get(), entry.index, 0));
  if (!file) return std::nullopt;
  // The memory follows the bytes that really come out, not the size that the archive claims: a few damaged bytes
  // could otherwise ask for the largest asset.
  std::string content;
  std::array<char, kReadChunkBytes> chunk;
  zip_int64_t got = 0;
  // An asset of 100000 bytes may come as 65536, then 34464, then 0. The loop has to go on to that
  // 0 even though the content is already complete.
  while ((got = zip_fread(file.get(), chunk.data(), chunk.size())) > 0) {
    // Tested before appending, so the content never grows beyond the size that Open held against
    // the limits.
    if (content.size() + static_cast<size_t>(got) > entry.size) return std::nullopt;
    content.append(chunk.data(), static_cast<size_t>(got));
  }
  // The checksum is only compared by a read that meets the end.
  if (got < 0 || content.size() != entry.size) return std::nullopt;
  return content;
}

// The asset has one line for each bundle: its name, a blank and its hash.
std::optional<BundleManifest> BundleManifest::Load(const Bundle& bundle) {
  const std::optional<std::string> text = bundle.LoadAsset(kAssetName);
  if (!text) return std::nullopt;
  BundleManifest manifest;
  std::istringstream words(*text);
  for (std::string name, hash; words >> name;) {
    // One bad entry discards the whole manifest: a name without a hash, an unsafe name, or a hash
    // that is not 32 characters long. When a name occurs twice, the later hash replaces the
    // earlier.
    if (!(words >> hash) || !Files::IsSafeName(name) || hash.size() != 2 * kHashBytes) return std::nullopt;
    manifest.SetHash(name, hash);
  }
  return manifest;
}

std::string BundleManifest::Pack() const {
  std::string text;
  // The map yields the names in sorted order, so equal manifests give equal files, whatever the
  // order in which the hashes were set.
  for (const auto& [name, hash] : hashes_) text.append(name).append(1, ' ').append(hash).append(1, '\n');
  return Bundle::Pack({{kAssetName, text}});
}

std::string BundleManifest::HashOf(const std::string& bundleName) const {
  const auto found = hashes_.find(bundleName);
  // The empty result cannot be mistaken for a hash that Load accepted, as those have 32
  // characters.
  return found == hashes_.end() ? std::string() : found->second;
}

std::vector<std::string> BundleManifest::BundleNames() const {
  std::vector<std::string> names;
  names.reserve(hashes_.size());
  for (const auto& [name, hash] : hashes_) names.push_back(name);
  return names;
}

}  // namespace engine
