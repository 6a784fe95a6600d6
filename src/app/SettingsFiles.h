// The settings files of the user's folder: plain text, one value per line, the line's
// position saying which value it is; written atomically with CR LF line ends.
//   Options.INI   22 lines: window, filter, thumbnail, help viewer, JPEG and mail options
//   Colors.Ini    the 25-colour scheme
//   FldrList.Ini  the quick folder list, one entry per line
// A line that cannot be read stops the reading there, the values read before it kept; lines
// missing at the end read as 0, empty or false.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TGlobals;
class TStrings;

// Whether Text holds a CR or LF, which a file of one value a line cannot keep.
bool HasLineBreak(std::string_view Text);

// The main form's own part of Options.INI, with the defaults in force before it is read.
struct TMainFormSettings {
    std::string StartFolder;  // folder shown in the shell controls at start
    std::string LastFile;     // last picture loaded, opened again at start
    int32_t WinLeft = 85;
    int32_t WinTop = 8;
    int32_t WinHeight = 561;
    int32_t WinWidth = 711;
    int32_t FilterIndex = 0;  // -1 to 37
};

// Reads Options.INI. LastFile is emptied first. Returns FileName when the whole file was read,
// the empty string when it is missing or a line could not be read. The filter index is
// brought into -1..37 as it is read.
std::string GetPath(const std::string& FileName, TMainFormSettings& Form, TGlobals& G);
// Writes Options.INI; false on any failure (nothing is reported).
bool MakePath(const std::string& FileName, const TMainFormSettings& Form, const TGlobals& G);

// Reads the 25 colours of Colors.Ini; false when the file is missing or a line is bad.
bool LoadColors(const std::string& FileName, TGlobals& G);
// Writes Colors.Ini; returns "" or why it could not be written (the old file then stays).
std::string SaveColors(const std::string& FileName, const TGlobals& G);

// Fills List (cleared first) with the lines of FldrList.Ini, unchanged; false when the file
// cannot be read.
bool LoadFolderList(const std::string& FileName, TStrings& List);
// Writes List to FldrList.Ini, one entry a line; returns "" or why it could not be written (the
// old file then stays).
std::string WriteFolderList(const std::string& FileName, const TStrings& List);
