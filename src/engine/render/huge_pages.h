#pragma once

#include <cstddef>
#include <thread>

namespace engine {

/// From now on, the room of every allocation of a huge page or more may be backed by huge pages where the system
/// offers them on request. Pixels are such allocations: the textures of a renderer that draws on the processor, the
/// pages being decoded. With small pages, each row of a large page of pictures lies on pages of its own, so drawing a
/// few pixels from each of many pictures costs a page-table walk for nearly every row, and making a texture's room
/// costs a fault for every four kilobytes of it.
void PlaceLargeBlocksOnHugePages();
/// False where the allocator is another's (a sanitizer's), and no advice is given.
bool AdvisesHugePages();

/// Makes, on the calling thread, a large block of `bytes` whose memory the system has already given and cleared, and
/// keeps it for the next large allocation of nearly that size on the thread `taker`. A texture's room on a renderer
/// that draws on the processor is such an allocation, and a new mapping's memory, cleared by the system as it is first
/// touched, costs more than the rest of the room: so it is touched beforehand, where the page is decoded. A few are
/// kept at once, the oldest giving way; none where large blocks are not placed here.
void ReserveRoom(size_t bytes, std::thread::id taker);
/// Gives back every block kept that nothing took.
void GiveBackReservedRoom();

/// From now on, blocks of tens to hundreds of kilobytes that are freed are kept, up to `kKeptBetweenFramesBytes` in
/// all, for the next allocation of nearly their size. Drawing a frame on the processor takes and frees some megabytes
/// of such blocks; given back, the system would clear them again for the next frame, a fault every four kilobytes, and
/// the pages read on other threads trim what the C library holds.
void KeepBlocksBetweenFrames();
constexpr size_t kKeptBetweenFramesBytes = size_t{8} << 20;

}  // namespace engine
