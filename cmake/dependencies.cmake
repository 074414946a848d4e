find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(sdl REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
pkg_check_modules(io REQUIRED IMPORTED_TARGET libcurl libcrypto libzip)
pkg_check_modules(log REQUIRED IMPORTED_TARGET spdlog fmt)
pkg_check_modules(imgui REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(icu REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(sqlite REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(yaml REQUIRED IMPORTED_TARGET yaml-cpp)
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(art REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)
pkg_check_modules(sound REQUIRED IMPORTED_TARGET fluidsynth sndfile)

# These pass on feature macros of their own dependencies, which clash with the precompiled header.
set_property(TARGET PkgConfig::sdl PkgConfig::sound PROPERTY INTERFACE_COMPILE_OPTIONS "")

set(ENGINE_DEPENDENCIES PkgConfig::sdl PkgConfig::io PkgConfig::log PkgConfig::yaml PkgConfig::imgui PkgConfig::icu)
set(CONTENT_DEPENDENCIES PkgConfig::art PkgConfig::sound)
