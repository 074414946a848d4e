#include "engine/render/huge_pages.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>

namespace engine {
namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

/// Whether the system was asked for huge pages for the mapping that holds `address`, by the flags of /proc/self/smaps.
bool AdvisedAt(const void* address) {
  std::ifstream maps("/proc/self/smaps");
  const auto at = reinterpret_cast<uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    uintptr_t begin = 0, end = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx", &begin, &end) == 2) {
      inside = at >= begin && at < end;
    } else if (inside && line.starts_with("VmFlags:")) {
      return line.find(" hg") != std::string::npos;
    }
  }
  return false;
}

TEST(HugePages, ALargeBlockBeginsOnAHugePageAndIsAdvised) {
  if (!AdvisesHugePages()) GTEST_SKIP() << "another allocator is in place";
  PlaceLargeBlocksOnHugePages();
  constexpr size_t kLarge = 9 << 20;
  for (void* (*allocate)(size_t) :
       {+[](size_t bytes) { return std::malloc(bytes); }, +[](size_t bytes) { return std::aligned_alloc(64, bytes); },
        +[](size_t bytes) {
          void* block = nullptr;
          return posix_memalign(&block, 64, bytes) == 0 ? block : nullptr;
        }}) {
    auto* block = static_cast<char*>(allocate(kLarge));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kHugePage, 0u);
    EXPECT_TRUE(AdvisedAt(block + kHugePage));
    block[kLarge - 1] = 1;
    std::free(block);
  }
  // A small block is the C library's as ever.
  void* small = std::malloc(100);
  ASSERT_NE(small, nullptr);
  EXPECT_FALSE(AdvisedAt(small));
  std::free(small);
}

TEST(HugePages, AlignmentsThatAreNoneAreRefused) {
  if (!AdvisesHugePages()) GTEST_SKIP() << "another allocator is in place";
  void* block = nullptr;
  EXPECT_EQ(posix_memalign(&block, 24, 64), EINVAL);
  EXPECT_EQ(posix_memalign(&block, 2, 64), EINVAL);
  // Out of the compiler's sight, which refuses such a constant.
  volatile size_t three = 3;
  errno = 0;
  EXPECT_EQ(std::aligned_alloc(three, 64), nullptr);
  EXPECT_EQ(errno, EINVAL);
}

/// Whether the page at `address` is in memory already, as a block's pages are not until they are first touched.
bool InMemory(const void* address) {
  unsigned char resident = 0;
  return mincore(const_cast<void*>(address), 1, &resident) == 0 && (resident & 1) != 0;
}

// A texture's room is asked for on the renderer's thread; the block made ahead for it, its pages in memory and
// cleared, must go to that thread's request of about its size, and to no other.
TEST(HugePages, RoomReservedIsTakenOnlyByItsThreadForAboutItsSize) {
  if (!AdvisesHugePages()) GTEST_SKIP() << "another allocator is in place";
  PlaceLargeBlocksOnHugePages();
  constexpr size_t kRoom = 9 << 20;
  const auto allocate = [](size_t bytes) {
    void* block = nullptr;
    return posix_memalign(&block, 64, bytes) == 0 ? static_cast<char*>(block) : nullptr;
  };
  struct Case {
    const char* what;
    size_t bytes;
    bool otherThread, givenBack, takes;
  };
  for (const Case& test :
       {Case{"its size", kRoom, false, false, true}, Case{"a little less", kRoom - kRoom / 16, false, false, true},
        Case{"much less", kRoom / 2, false, false, false}, Case{"more", kRoom + 1, false, false, false},
        Case{"on another thread", kRoom, true, false, false}, Case{"given back", kRoom, false, true, false}}) {
    ReserveRoom(kRoom, std::this_thread::get_id());
    if (test.givenBack) GiveBackReservedRoom();
    char* taken = nullptr;
    if (test.otherThread) {
      std::thread([&] { taken = allocate(test.bytes); }).join();
    } else {
      taken = allocate(test.bytes);
    }
    ASSERT_NE(taken, nullptr) << test.what;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(taken) % kHugePage, 0u) << test.what;
    EXPECT_EQ(InMemory(taken + kHugePage), test.takes) << test.what;
    EXPECT_EQ(taken[0] | taken[test.bytes - 1], 0) << test.what;
    GiveBackReservedRoom();
    std::free(taken);
  }
}

// Drawing a frame on the processor takes and frees some megabytes of blocks of 64 KB; each must come back to the next
// frame as it was, in memory, rather than be cleared again by the system, and no more than the limit is kept.
TEST(HugePages, BlocksFreedAreKeptForAllocationsOfNearlyTheirSizeUpToTheLimit) {
  if (!AdvisesHugePages()) GTEST_SKIP() << "another allocator is in place";
  KeepBlocksBetweenFrames();
  constexpr size_t kBlock = (64 << 10) + 16;
  void* block = std::malloc(kBlock);
  ASSERT_NE(block, nullptr);
  std::free(block);
  struct Case {
    const char* what;
    size_t bytes;
    bool takes;
  };
  for (const Case& test : {Case{"a little more", kBlock - 64, true}, Case{"its size", kBlock, true},
                           Case{"much less", kBlock / 2, false}, Case{"more", kBlock + 4096, false}}) {
    void* taken = std::malloc(test.bytes);
    ASSERT_NE(taken, nullptr) << test.what;
    EXPECT_EQ(taken == block, test.takes) << test.what;
    std::free(taken);
  }

  // Kept blocks are in use as the C library counts them.
  const size_t blocks = 2 * kKeptBetweenFramesBytes / kBlock;
  std::vector<void*> taken(blocks);
  for (void*& one : taken) one = std::malloc(kBlock);
  const size_t held = mallinfo2().uordblks;
  const size_t each = malloc_usable_size(taken.front());
  for (void* one : taken) std::free(one);
  const size_t kept = mallinfo2().uordblks + blocks * each - held;
  EXPECT_LE(kept, kKeptBetweenFramesBytes);
  EXPECT_GT(kept, kKeptBetweenFramesBytes - each);
}

}  // namespace
}  // namespace engine
