// Windows-style paths on a POSIX file system. Stored documents and settings carry
// paths written on Windows ("C:\Courses\Hole1.crs", mixed case), so every file
// function maps them through ResolveWindowsPath before touching the disk.
#pragma once

#include <string>

// Backslashes become slashes. A leading drive letter ("C:") is dropped: "C:\x" maps
// onto "/x" (there is one root) and the drive-relative "C:x" onto the relative "x".
// Nothing else changes; a null pointer gives an empty string.
std::string PosixPathFromWindows(const char* path);

// For each component that does not exist as spelled, looks for an entry of the same
// name ignoring ASCII case in the folder reached so far. At the first component that
// has no match at all, that component and the rest are kept as spelled (so a file to
// be created keeps the name it was given). Relative paths are resolved against the
// current folder but stay relative.
std::string ResolvePathCase(const std::string& path);

// PosixPathFromWindows followed by ResolvePathCase.
std::string ResolveWindowsPath(const char* path);

// The last '\\' or '/' in path, or null when there is none (or path is null).
const char* FindLastPathSeparator(const char* path);
char* FindLastPathSeparator(char* path);
