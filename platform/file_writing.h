#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The system calls of a file written whole: shared by DOS file replacement
// (platform/dos_files.cpp) and output replacement (platform/replaced_output.cpp).
namespace torve::file_writing {

// Raises 76 when a directory on the way to `path` does not exist, else 53.
[[noreturn]] void RaiseNotFound(const std::filesystem::path& path);

// Writes every byte, retrying interrupted and short writes; raises the errno's error.
void WriteAll(int descriptor, std::string_view bytes);

// Forces the file to the disk; file systems that cannot sync are no failure.
void SyncOrRaise(int descriptor);

// The file a name stands for: through a symbolic link, the file it leads to,
// so that a shared file reached by a link is the one updated.
std::filesystem::path FileBehind(const std::filesystem::path& path);

// The directory a path lies in ("." for a bare name).
std::filesystem::path DirectoryOf(const std::filesystem::path& path);

// A fresh temporary name beside the target: ".NAME.<digits>.tmp".
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target);

// Removes what killed writes left beside the target: our own temporary
// files, plain files of this user that nobody has written for a minute.
void RemoveStaleTemporaries(const std::filesystem::path& target);

bool IsPermissionError(int error);

}  // namespace torve::file_writing
