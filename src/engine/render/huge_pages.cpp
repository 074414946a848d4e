#include "engine/render/huge_pages.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

#include <malloc.h>
#include <sys/mman.h>

// The C library's allocator stays the allocator: these forward to it, and only advise the system about the room of
// large blocks. The sanitizers bring allocators of their own, which are left as they are.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TUMBLEROO_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TUMBLEROO_OWN_ALLOCATOR 1
#endif

namespace engine {
namespace {

std::atomic<bool> onHugePages{false}, keepingBlocks{false};

}  // namespace

void PlaceLargeBlocksOnHugePages() { onHugePages.store(true, std::memory_order_relaxed); }

void KeepBlocksBetweenFrames() { keepingBlocks.store(true, std::memory_order_relaxed); }

bool AdvisesHugePages() {
#if !defined(TUMBLEROO_OWN_ALLOCATOR) && defined(__GLIBC__)
  return true;
#else
  return false;
#endif
}

}  // namespace engine

#if !defined(TUMBLEROO_OWN_ALLOCATOR) && defined(__GLIBC__)

// They throw nothing, like the functions that they are behind.
extern "C" {
void* __libc_malloc(size_t bytes) noexcept;
void* __libc_calloc(size_t count, size_t bytes) noexcept;
void* __libc_realloc(void* block, size_t bytes) noexcept;
void* __libc_memalign(size_t alignment, size_t bytes) noexcept;
void* __libc_valloc(size_t bytes) noexcept;
void* __libc_pvalloc(size_t bytes) noexcept;
void __libc_free(void* block) noexcept;
}

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

bool IsLarge(size_t bytes) { return bytes >= kHugePage && engine::onHugePages.load(std::memory_order_relaxed); }

/// Asks for huge pages for the whole huge pages within a large block. Such blocks have a mapping of their own (the
/// renderer sets the threshold before it asks for this), which goes back to the system when they are freed, so the
/// advice never outlives its block.
void* Advised(void* block, size_t bytes) {
  if (block == nullptr || !IsLarge(bytes)) return block;
  const uintptr_t at = reinterpret_cast<uintptr_t>(block);
  const size_t before = (kHugePage - at % kHugePage) % kHugePage;
  if (bytes < before + kHugePage) return block;
  // Advice that the system does not take changes nothing.
  madvise(static_cast<char*>(block) + before, (bytes - before) / kHugePage * kHugePage, MADV_HUGEPAGE);
  return block;
}

/// A block made ahead, for the thread that will ask for about its size.
struct Reserved {
  void* block = nullptr;
  size_t bytes = 0;
  std::thread::id taker;
};
constexpr size_t kMostReserved = 3;
/// A block is taken for an allocation that leaves at most this part of it unused.
constexpr size_t kUnusedPart = 8;
constexpr size_t kSmallPage = 4096;
std::mutex reservedLock;
std::array<Reserved, kMostReserved> reserved;
std::atomic<size_t> reservedCount{0};

void* TakeReserved(size_t alignment, size_t bytes) {
  if (reservedCount.load(std::memory_order_relaxed) == 0 || alignment > kHugePage) return nullptr;
  const std::lock_guard lock(reservedLock);
  const std::thread::id self = std::this_thread::get_id();
  for (Reserved& kept : reserved) {
    if (kept.block && kept.taker == self && bytes <= kept.bytes && bytes >= kept.bytes - kept.bytes / kUnusedPart) {
      reservedCount.fetch_sub(1, std::memory_order_relaxed);
      return std::exchange(kept, {}).block;
    }
  }
  return nullptr;
}

/// A new block, aligned to `alignment`, and a large one to a huge page: the C library writes its own bookkeeping just
/// before a block, which would otherwise make the block's first huge page one of small pages.
void* Aligned(size_t alignment, size_t bytes) {
  if (!IsLarge(bytes)) return __libc_memalign(alignment, bytes);
  if (void* kept = TakeReserved(alignment, bytes)) return kept;
  return Advised(__libc_memalign(std::max(alignment, kHugePage), bytes), bytes);
}

/// The sizes of the blocks kept between frames: above them, a block has a mapping of its own (the renderer sets the
/// threshold), which comes cleared anyway; below, the C library's lists of small blocks keep them well enough.
constexpr size_t kSmallestKept = size_t{16} << 10, kLargestKept = size_t{1} << 20;
/// A kept block is taken for an allocation that leaves at most this part of it unused.
constexpr size_t kKeptUnusedPart = 8;
/// Blocks kept at once, at most: a frame's some megabytes in blocks of 64 KB, with room for others.
constexpr size_t kMostKept = 256;
struct KeptBlock {
  void* block;
  size_t bytes;
};
std::mutex keptLock;
std::array<KeptBlock, kMostKept> kept;
size_t keptCount = 0, keptBytes = 0;

bool IsKeptSize(size_t bytes) {
  return bytes >= kSmallestKept && bytes < kLargestKept && engine::keepingBlocks.load(std::memory_order_relaxed);
}

/// Whether a block in use may be of a size that is kept, from the word that the C library keeps just before it: the
/// size of its chunk, with flags in the three lowest bits. Only that word is read, which `free` reads in any case;
/// asking the C library for the size would read the next chunk's word as well, for every block freed.
bool MayBeKeptSize(const void* block) {
  size_t chunk = 0;
  std::memcpy(&chunk, static_cast<const char*>(block) - sizeof(size_t), sizeof chunk);
  chunk &= ~size_t{7};
  return chunk >= kSmallestKept && chunk <= kLargestKept + 4 * sizeof(size_t);
}

/// A kept block for an allocation of `bytes`, the one that fits it most closely; none when none is near its size.
void* TakeKept(size_t bytes) {
  const std::lock_guard lock(keptLock);
  size_t best = keptCount;
  for (size_t at = 0; at < keptCount; ++at) {
    const size_t size = kept[at].bytes;
    if (size >= bytes && size - bytes <= size / kKeptUnusedPart && (best == keptCount || size < kept[best].bytes)) {
      best = at;
    }
  }
  if (best == keptCount) return nullptr;
  void* block = kept[best].block;
  keptBytes -= kept[best].bytes;
  kept[best] = kept[--keptCount];
  return block;
}

/// Keeps a block being freed, when there is room for it.
bool Keep(void* block, size_t bytes) {
  const std::lock_guard lock(keptLock);
  if (keptCount == kMostKept || keptBytes + bytes > engine::kKeptBetweenFramesBytes) return false;
  kept[keptCount++] = {block, bytes};
  keptBytes += bytes;
  return true;
}

[[gnu::noinline]] void* MallocLarger(size_t bytes) noexcept {
  if (IsLarge(bytes)) return Aligned(1, bytes);
  if (IsKeptSize(bytes)) {
    if (void* block = TakeKept(bytes)) return block;
  }
  return __libc_malloc(bytes);
}

/// Whether a block being freed is kept.
[[gnu::noinline]] bool Kept(void* block) noexcept {
  const size_t bytes = malloc_usable_size(block);
  return IsKeptSize(bytes) && Keep(block, bytes);
}

bool IsPowerOfTwo(size_t value) { return value != 0 && (value & (value - 1)) == 0; }

}  // namespace

void engine::ReserveRoom(size_t bytes, std::thread::id taker) {
  if (!IsLarge(bytes)) return;
  void* block = Advised(__libc_memalign(kHugePage, bytes), bytes);
  if (block == nullptr) return;
  // A write to each page has the system give it, cleared.
  auto* bytesOf = static_cast<volatile char*>(block);
  for (size_t at = 0; at < bytes; at += kSmallPage) bytesOf[at] = 0;
  bytesOf[bytes - 1] = 0;
  Reserved given{block, bytes, taker};
  {
    const std::lock_guard lock(reservedLock);
    // Into a free place, or in place of the oldest.
    const auto free = std::ranges::find(reserved, nullptr, &Reserved::block);
    if (free != reserved.end()) {
      *free = std::exchange(given, {});
      reservedCount.fetch_add(1, std::memory_order_relaxed);
    } else {
      std::swap(reserved.front(), given);
      std::rotate(reserved.begin(), reserved.begin() + 1, reserved.end());
    }
  }
  __libc_free(given.block);
}

void engine::GiveBackReservedRoom() {
  if (reservedCount.load(std::memory_order_relaxed) == 0) return;
  std::array<Reserved, kMostReserved> given;
  {
    const std::lock_guard lock(reservedLock);
    given = std::exchange(reserved, {});
    reservedCount.store(0, std::memory_order_relaxed);
  }
  for (const Reserved& kept : given) __libc_free(kept.block);
}

// NOLINTBEGIN(readability-identifier-naming, misc-use-internal-linkage): the C library's own names, which they replace.
extern "C" {

// Most blocks are small, and go to the C library straight away: what is done for the others stays out of the way.
void* malloc(size_t bytes) {
  if (bytes >= kSmallestKept) [[unlikely]]
    return MallocLarger(bytes);
  return __libc_malloc(bytes);
}

void* calloc(size_t count, size_t bytes) {
  void* block = __libc_calloc(count, bytes);
  // The product did not overflow if the block was given.
  return block ? Advised(block, count * bytes) : nullptr;
}

void* realloc(void* block, size_t bytes) { return Advised(__libc_realloc(block, bytes), bytes); }

void free(void* block) {
  if (block != nullptr && engine::keepingBlocks.load(std::memory_order_relaxed) && MayBeKeptSize(block)) [[unlikely]] {
    if (Kept(block)) return;
  }
  __libc_free(block);
}

void* memalign(size_t alignment, size_t bytes) { return Aligned(alignment, bytes); }

void* aligned_alloc(size_t alignment, size_t bytes) {
  if (!IsPowerOfTwo(alignment)) {
    errno = EINVAL;
    return nullptr;
  }
  return Aligned(alignment, bytes);
}

int posix_memalign(void** block, size_t alignment, size_t bytes) {
  if (!IsPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
  void* made = Aligned(alignment, bytes);
  if (made == nullptr) return ENOMEM;
  *block = made;
  return 0;
}

void* valloc(size_t bytes) { return Advised(__libc_valloc(bytes), bytes); }

void* pvalloc(size_t bytes) { return Advised(__libc_pvalloc(bytes), bytes); }
}
// NOLINTEND(readability-identifier-naming, misc-use-internal-linkage)

#else

void engine::ReserveRoom(size_t /*bytes*/, std::thread::id /*taker*/) {}

void engine::GiveBackReservedRoom() {}

#endif
