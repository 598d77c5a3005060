#pragma once
// What the file code shared by every system asks of the system it runs on (PlatformFile_*.cpp).

#include <cstddef>
#include <string>

// The characters that end a folder's name in a path.
extern const char* const kPathSeparators;
// The folder part of a path ("." when there is none).
std::string FolderOfPath(const std::string& path);
// The longest file name, in bytes of UTF-8, the folder takes.
size_t FileNameLimit(const std::string& folder);
unsigned long CurrentProcessId();
// Renames `from` over `to` in one step, replacing the file there: 1 done, 0 not.
int RenameOver(const std::string& from, const std::string& to);
// Gives `to` the permission bits of `from`, where the system has them; nothing when `from` is missing.
void CopyPermissionBits(const std::string& from, const std::string& to);
