find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(sdl REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
pkg_check_modules(io REQUIRED IMPORTED_TARGET libcurl libcrypto libzip)
pkg_check_modules(log REQUIRED IMPORTED_TARGET spdlog fmt)
pkg_check_modules(imgui REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(sqlite REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(yaml REQUIRED IMPORTED_TARGET yaml-cpp)
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(art REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)
pkg_check_modules(sound REQUIRED IMPORTED_TARGET fluidsynth sndfile)

# These pass on feature macros of their own dependencies, which clash with the precompiled header.
set_property(TARGET PkgConfig::sdl PkgConfig::sound PROPERTY INTERFACE_COMPILE_OPTIONS "")

# Debian ships Dear ImGui's SDL back ends as sources.
set(IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
add_library(imgui_sdl STATIC ${IMGUI_BACKENDS}/imgui_impl_sdl.cpp ${IMGUI_BACKENDS}/imgui_impl_sdlrenderer.cpp)
target_include_directories(imgui_sdl PRIVATE /usr/include/imgui/backends)
target_compile_options(imgui_sdl PRIVATE -w)
target_link_libraries(imgui_sdl PUBLIC PkgConfig::imgui PkgConfig::sdl)

set(ENGINE_DEPENDENCIES PkgConfig::sdl PkgConfig::io PkgConfig::log PkgConfig::yaml imgui_sdl)
set(CONTENT_DEPENDENCIES PkgConfig::art PkgConfig::sound)
