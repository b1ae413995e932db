#pragma once
// Files and folders addressed by UTF-8 paths. Texts are UTF-8. Failures throw IoError unless the
// function says otherwise.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/IoError.h"

namespace engine::Files {

std::filesystem::path PathOf(std::string_view utf8);
std::string Utf8Of(const std::filesystem::path& path);

bool FileExists(std::string_view path);       // a regular file (links followed)
bool DirectoryExists(std::string_view path);  // a folder (links followed)
// What stands at `path` when it is something other than a file (links followed): "a folder", "a link
// to nothing", "a special file", ...; null when there is nothing or a regular file.
const char* NonFileKind(std::string_view path);
void CreateDirectories(std::string_view path);

// The whole file as UTF-8: a leading byte-order mark is dropped and invalid sequences become U+FFFD.
std::string ReadAllText(std::string_view path);
// Creates the file when missing and replaces its content. A crash may leave it partly written.
void WriteAllText(std::string_view path, std::string_view text);
// Writes a temporary file beside `path`, flushes it to the disk and renames it over `path`: readers
// see the old content or the new, never a mix. The folder must exist.
void WriteAllTextAtomic(std::string_view path, std::string_view text);

// `base` when nothing (not even a broken link) has that name, else the first of "<base>-2",
// "<base>-3", ... that is free: a copy set aside there overwrites no earlier one.
std::string UnusedPath(std::string_view base);

// Whether a file name ends the way WriteAllTextAtomic names its temporary files.
bool IsTemporaryName(std::string_view name);
// Deletes the temporary files that WriteAllTextAtomic left in `folder` (not below it) when its
// program was killed midway, and returns their paths. Only for a folder no running program writes
// in (one held with a DataFolderLock).
std::vector<std::string> DeleteTemporaryFiles(std::string_view folder);

// False when there was no such file.
bool DeleteFile(std::string_view path);
// Deletes the folder and everything inside it. Links are deleted, never followed. Nothing when the
// folder does not exist.
void DeleteDirectoryTree(std::string_view path);

// Replaces invalid UTF-8 sequences with U+FFFD.
std::string ToValidUtf8(std::string_view text);

}  // namespace engine::Files
