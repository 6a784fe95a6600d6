// File kinds: the one table of the extensions the program knows (pictures, as the engine's
// format table PixFormatTable.h lists them; media; text) and of the 38 file filters' captions
// and patterns, and the classifier that turns an extension into the file-kind flags. The main
// form carries these as its own members; the collection features, the slide show runner and the
// mail window read them there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int ExtTableSize = 315;
// First rows of the bands: pictures from row 0, media from 71, text from 142; filter n has
// its caption in row 213 + n and its pattern in row 264 + n.
inline constexpr int MediaExtFirst = 71;
inline constexpr int TextExtFirst = 142;
inline constexpr int FilterCaptionFirst = 213;
inline constexpr int FilterPatternFirst = 264;
inline constexpr int FilterCount = 38;
// Text offsets of the documents shown by the browser.
inline constexpr int BrowserDocFirst = 13;
inline constexpr int BrowserDocLast = 21;

// A filter index read from outside (the settings file) brought into -1 (no filter chosen) to
// 37, so that it can index the tables and the filter combo.
int32_t ClampFilterIndex(int32_t Index);

// Pattern ("*.JPG;*.GIF;...") followed by "*.EXT" for each format the picture engine reads that
// it does not name, so that a list of all picture files names every one.
std::string WithEveryPictureRead(std::string_view Pattern);

// Whether Extension (with its dot, upper-cased, ".JPG") names a picture, classified without
// touching any form's kind flags.
bool IsPictureExtension(std::string_view Extension);

class TFileKinds {
public:
    // Fills every row of ExtTable (rows not used stay empty) and sets the band ends.
    void FillExtTables();

    // Extension with its dot, upper-cased by the caller (".JPG"); the comparison is exact.
    // Clears the kind flags and MciActive, then sets them from the first band that matches.
    // A picture leaves IsAudio, IsVideo and IsMusic as the last media classification left them.
    void ClassifyFile(std::string_view Extension);
    // True when the file last classified, whose extension is Extension (as for ClassifyFile), is
    // one the program opens itself; any other kind goes to the desktop's default application.
    bool OpensItself(std::string_view Extension) const;

    // Caption and pattern of filter Index (-1 to 37; -1 gives the empty row before the band).
    const std::string& FilterCaption(int32_t Index) const;
    const std::string& FilterPattern(int32_t Index) const;

    std::array<std::string, ExtTableSize> ExtTable;
    // Last offset of each extension band.
    int32_t PictExtLast = 0;
    int32_t MediaExtLast = 0;
    int32_t TextExtLast = 0;

    bool IsPicture = false;
    bool IsMedia = false;
    bool IsText = false;
    bool IsBrowserDoc = false;
    bool IsAudio = false;
    bool IsVideo = false;
    // The medium last classified is one the "Music Files" filter lists (sound, also WMA).
    bool IsMusic = false;
    bool MciActive = false;
};
