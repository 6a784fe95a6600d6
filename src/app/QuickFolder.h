// One entry of the quick folder list: folder path, " - ", filter caption, " - ", filter index.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TQuickFolderEntry {
    std::string Folder;
    // The filter index as written; -1 when it is -1 or no number.
    int32_t FilterIndex = -1;
};

// Parses Text from the right, so a folder path that itself holds " - " stays whole. An entry
// without " - " gives nothing (it is skipped).
std::optional<TQuickFolderEntry> ParseQuickFolder(const std::string& Text);
// The entry of Folder with the filter of that caption and index, as ParseQuickFolder reads it.
std::string QuickFolderText(const std::string& Folder, const std::string& FilterCaption, int32_t FilterIndex);
