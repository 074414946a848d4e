#pragma once

#include <string>
#include <string_view>

/// The player's stored settings: integers, reals and texts by key, in one file of the home folder. The file is read on
/// first use; a damaged one is set aside and reported. Without a home folder the settings last for the run.
namespace engine::Prefs {

inline constexpr std::string_view kFileName = "settings.json";

bool HasKey(std::string_view key);

/// These answer `fallback` when the key is missing or holds another kind of value.
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = "");

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);
void DeleteAll();

/// Writes the changes now, in one step; otherwise they are written when the run ends. False, with a logged error,
/// when that fails.
bool Save();

}  // namespace engine::Prefs
