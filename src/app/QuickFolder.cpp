/*
 * Splits a stored entry into folder and filter index, and builds such an entry. The caption is
 * written but dropped on reading, so the index alone identifies the filter.
 */
#include "app/QuickFolder.h"

#include <charconv>

namespace {
constexpr std::string_view Separator = " - ";

std::string_view Trimmed(std::string_view S) {
    while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ') S.remove_prefix(1);
    while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ') S.remove_suffix(1);
    return S;
}

// The whole trimmed piece has to be a number: " 3 " gives 3, while "3x", an empty piece or a
// number too large for 32 bits gives -1.
int32_t IndexOf(std::string_view S) {
    S = Trimmed(S);
    int32_t Value = -1;
    const auto [End, Error] = std::from_chars(S.data(), S.data() + S.size(), Value);
    return Error == std::errc() && End == S.data() + S.size() ? Value : -1;
}
}  // namespace

std::optional<TQuickFolderEntry> ParseQuickFolder(const std::string& Text) {
    const size_t Last = Text.rfind(Separator);
    if (Last == std::string::npos) return std::nullopt;
    // The caption between the last two separators never holds " - "; with a single separator
    // the entry is a folder and an index.
    const size_t Before = Last < Separator.size() ? std::string::npos : Text.rfind(Separator, Last - Separator.size());
    // In "/a - b - JPEG - 3" the last separator precedes "3" and the one before it precedes
    // "JPEG", so the folder is "/a - b". In "/a - 3" there is no earlier one and the folder is
    // "/a".
    const size_t FolderEnd = Before == std::string::npos ? Last : Before;
    return TQuickFolderEntry{Text.substr(0, FolderEnd), IndexOf(std::string_view(Text).substr(Last + Separator.size()))};
}

std::string QuickFolderText(const std::string& Folder, const std::string& FilterCaption, int32_t FilterIndex) {
    std::string Text = Folder;
    Text.append(Separator).append(FilterCaption).append(Separator);
    return Text + std::to_string(FilterIndex);
}
