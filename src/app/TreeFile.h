// Reading the files a web document refers to: only regular files inside the document's own folder
// tree are read, with every symbolic link followed before the check, and only up to a size limit.
// A name that leaves the tree ("../", an absolute path, a link pointing out), a folder, a FIFO or
// a device gives nothing, and nothing is ever opened that could block or have side effects.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// True when File is a regular file inside Root's tree (Root itself may be reached through a link).
bool IsTreeFile(const std::string& Root, const std::string& File);

// The bytes of File when it is a regular file inside Root's tree of at most Limit bytes.
std::optional<std::string> ReadTreeFile(const std::string& Root, const std::string& File, size_t Limit);
