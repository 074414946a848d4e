#pragma once

#include <string_view>

namespace engine {

/// Asks the renderer to read again the pages that `scene` drew in its last frame, while another scene (a loading
/// screen) shows, so that its first frame finds them held. An empty name asks for nothing.
void PreparePagesOf(std::string_view scene);

}  // namespace engine
