#pragma once
// The platform preferences: text, integer and float values under keys, kept in the file
// "Preferences.json" in the persistent data folder. Changes stay in memory until Save, which replaces
// the file atomically. A damaged file (not a JSON object, or nested deeper than json::kMaxDepth) is
// logged, moved aside and read as empty. Main thread only.

#include <string>
#include <string_view>

namespace engine::PlayerPrefs {

void SetString(std::string_view key, std::string_view value);
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
// A missing key, or one holding another kind of value, gives `fallback`.
std::string GetString(std::string_view key, std::string_view fallback = {});
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
// Writes the preferences to the disk when they changed. Throws IoError when it cannot.
void Save();

std::string FilePath();
// Forgets what is in memory without saving (tests); the next call reads the file again.
void Reset();

}  // namespace engine::PlayerPrefs
