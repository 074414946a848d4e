#pragma once

namespace engine {

/// From now on, the room of every allocation of a huge page or more may be backed by huge pages where the system
/// offers them on request. Pixels are such allocations: the textures of a renderer that draws on the processor, the
/// pages being decoded. With small pages, each row of a large page of pictures lies on pages of its own, so drawing a
/// few pixels from each of many pictures costs a page-table walk for nearly every row, and making a texture's room
/// costs a fault for every four kilobytes of it.
void PlaceLargeBlocksOnHugePages();
/// False where the allocator is another's (a sanitizer's), and no advice is given.
bool AdvisesHugePages();

}  // namespace engine
