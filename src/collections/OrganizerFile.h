// The organizer's two text files: Organizer.Ini holds one line per album or play list
// (name, icon path, description, type) and OrganizerD.Ini one line per entry (its list's name,
// file name, path, description, type). Fields are separated by "|@|"; lines end with CR LF and
// are read with LF or CR LF. Nothing here touches the tree: the reader and the writer work on
// records, so they can be fed any bytes.
#pragma once

#include "collections/ORRec.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace OrganizerFile {

inline constexpr std::string_view Separator = "|@|";
inline constexpr const char* ListsFileName = "Organizer.Ini";
inline constexpr const char* EntriesFileName = "OrganizerD.Ini";

struct TEntryLine {
    std::string ListName;
    TORRec Rec;
};

// Line cut at each separator into Count fields; missing trailing fields stay empty, and what
// follows a separator beyond the last field stays in the last one.
std::vector<std::string> SplitFields(std::string_view Line, size_t Count);
// The lines of a file's bytes; a last line without its end counts, empty lines carry nothing
// and are left out.
std::vector<std::string_view> SplitLines(std::string_view Bytes);

std::vector<TORRec> ParseLists(std::string_view Bytes);
std::vector<TEntryLine> ParseEntries(std::string_view Bytes);

// One line of each file, with its CR LF.
std::string ListLine(const TORRec& Rec);
std::string EntryLine(const std::string& ListName, const TORRec& Rec);

// True when Text cannot be kept in a field: it holds the separator or ends in "|@" (either would
// shift the fields), or holds a CR or a LF (which would split the line). Any other text reads
// back as written in every field.
bool FieldRefused(std::string_view Text);

// The heading of a list type: 0 "A" photo albums, 1 "V" video play lists, 2 "M" music play
// lists; -1 for any other type.
int HeadingOfType(std::string_view Type);
inline constexpr const char* HeadingTexts[3] = {"Photo Albums", "Video Play List", "Music Play List"};
inline constexpr const char* TypeCodes[3] = {"A", "V", "M"};

enum class TReadResult { Read, Missing, Failed };
// Reads the whole file into Bytes: Missing when there is no such file, Failed when it is there
// but cannot be read (a folder, no permission, an input error).
TReadResult ReadWholeFile(const std::string& FileName, std::string& Bytes);

}  // namespace OrganizerFile
