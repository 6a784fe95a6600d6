/*
 * Turns four constant lists (pictures, media, text, filters) into one table of strings and
 * classifies an extension by scanning that table band by band. FillExtTables must run first: until
 * then the rows are empty and the band ends are 0. ClassifyFile leaves its answer in the member
 * flags, which OpensItself then reads. A media row's offset in the table equals its index in
 * MediaKinds, so a match in the table leads straight to the kind's properties.
 */
#include "app/FileKinds.h"

#include "platform/pix/PixFormatTable.h"

#include <algorithm>

namespace {

// The picture band: the extensions the format table takes for pictures, in its order.
constexpr int PictureExtCount() {
    int Count = 0;
    for (const TPixExtension& E : PixExtensions) Count += E.Picture;
    return Count;
}
// The picture band starts at row 0 and has to end before row 71, or FillExtTables would overwrite
// its tail with media extensions.
static_assert(PictureExtCount() <= MediaExtFirst);

// The browsing filters a media kind is listed in.
enum TMediaFilter : unsigned {
    // Each value is a single bit, so one kind can be listed in several filters: MP3 has 2 | 4 = 6
    // and appears in both the music and the multimedia lists.
    mfNone = 0,
    mfAudioVideo = 1,  // "Audio-Video (...)"
    mfMusic = 2,       // "Music Files (...)"
    mfMultiMedia = 4,  // "All MultiMedia Files"
};

struct TMediaKind {
    std::string_view Extension;
    bool Audio;  // sound only; the others are shown in the player's window
    unsigned Filters;
};

// The one list of the media kinds: opening (the Multimedia page), the browsing filters, play
// lists, the slide show's music, distribution and the desktop entry's MIME types all read it.
constexpr TMediaKind MediaKinds[] = {
    {"WAV", true, mfMultiMedia},
    {"SND", true, mfNone},
    {"AU", true, mfNone},
    {"AIF", true, mfNone},
    {"AIFC", true, mfNone},
    {"AIFF", true, mfNone},
    {"MID", true, mfMusic | mfMultiMedia},
    {"RMI", true, mfMusic | mfMultiMedia},
    {"MP3", true, mfMusic | mfMultiMedia},
    {"M3U", true, mfMusic},
    {"AVI", false, mfAudioVideo | mfMultiMedia},
    {"MPG", false, mfAudioVideo | mfMultiMedia},
    {"MPEG", false, mfAudioVideo | mfMultiMedia},
    {"MOV", false, mfAudioVideo | mfMultiMedia},
    {"ASX", false, mfAudioVideo},
    {"ASF", false, mfAudioVideo},
    {"QT", false, mfNone},
    {"WMA", false, mfMusic},
    {"WMV", false, mfAudioVideo},
    {"MPE", false, mfNone},
    {"M1V", false, mfNone},
    {"MP2", false, mfAudioVideo},
    {"CDA", false, mfNone},
    {"DIVX", false, mfNone},
    {"VOB", false, mfNone},
    {"MP4", false, mfAudioVideo | mfMultiMedia},
    {"M4V", false, mfAudioVideo | mfMultiMedia},
    {"MKV", false, mfAudioVideo | mfMultiMedia},
    {"WEBM", false, mfAudioVideo | mfMultiMedia},
    {"OGV", false, mfAudioVideo | mfMultiMedia},
    {"OGG", true, mfMusic | mfMultiMedia},
    {"OPUS", true, mfMusic | mfMultiMedia},
    {"FLAC", true, mfMusic | mfMultiMedia},
    {"M4A", true, mfMusic | mfMultiMedia},
    {"AAC", true, mfMusic | mfMultiMedia},
};
// The media band has 142 - 71 = 71 rows; a longer list would run into the text band.
static_assert(std::size(MediaKinds) <= TextExtFirst - MediaExtFirst);

// The order matters: offsets 13 (DOC) to 21 (PDF) are the ones ClassifyFile marks as browser
// documents. An extension inserted before them shifts that range unless BrowserDocFirst and
// BrowserDocLast move with it.
constexpr std::string_view TextExts[] = {
    "TXT", "RTF", "INI", "LOG", "BAT", "BAK",  "DOS", "SYS",   "WRI", "LST", "URL", "MSG",
    "WPS", "DOC", "WDB", "HTM", "HTML", "SHTM", "SHTML", "ASP", "PHP", "PDF", "DAT"};

struct TFilter {
    std::string_view Caption;
    std::string_view Pattern;
    // The media kinds listed after Pattern.
    unsigned Media = mfNone;
    // Every picture format read is listed after Pattern.
    bool EveryPicture = false;
};

// A filter's position is its index. The find dialog refers to these positions by number, for
// example 31 for all pictures and 34 for text, so inserting or moving an entry means changing
// those numbers too.
constexpr TFilter Filters[FilterCount] = {
    {"JPEG and Pix Compressed (JPG and CMP)", "*.JPG;*.JPE;*.JPEG;*.CMP"},
    {PixFormatDescription(FILE_TIF), "*.TIFF;*.TIF;*.MPT"},
    {PixFormatDescription(FILE_BMP), "*.BMP"},
    {"Icons and Cursors", "*.ICO;*.CUR"},
    {PixFormatDescription(FILE_PCX), "*.PCX;*.DCX"},
    {"Kodak Formats (PCD And FPX)", "*.PCD;*.FPX"},
    {PixFormatDescription(FILE_AWD), "*.AWD"},
    {PixFormatDescription(FILE_GIF), "*.GIF;*.TIF;*.TIFF"},
    {"Windows MetaFile Formats (WMF and EMF)", "*.WMF;*.EMF"},
    {PixFormatDescription(FILE_FAX), "*.FAX"},
    {PixFormatDescription(FILE_XPM), "*.XPM"},
    {PixFormatDescription(FILE_IFF), "*.IFF"},
    {PixFormatDescription(FILE_PNM), "*.PBM;*.PGM;*.PPM"},
    {PixFormatDescription(FILE_CUT), "*.CUT"},
    {PixFormatDescription(FILE_PSD), "*.PSD"},
    {PixFormatDescription(FILE_PNG), "*.PNG"},
    {PixFormatDescription(FILE_TGA), "*.TGA"},
    {PixFormatDescription(FILE_EPS), "*.EPS"},
    {PixFormatDescription(FILE_RAS), "*.RAS"},
    {PixFormatDescription(FILE_WPG), "*.WPG"},
    {PixFormatDescription(FILE_PCT), "*.PCT"},
    {PixFormatDescription(FILE_CLP), "*.CLP"},
    {PixFormatDescription(FILE_XWD), "*.XWD"},
    {PixFormatDescription(FILE_FLC), "*.FLC"},
    {PixFormatDescription(FILE_ANI), "*.ANI"},
    {PixFormatDescription(FILE_SGI), "*.SGI"},
    {"Wave Files (WAV)", "*.SND;*.WAV"},
    {"MIDI Files (MID, RMI)", "*.MID;*.RMI"},
    {"Audio-Video (AVI, MPG, MPEG, MOV, ASF,WMV,WMA)", "", mfAudioVideo},
    {"Music Files (MP3)", "", mfMusic},
    {"Miscellaneous 1 bit (MAC,IMG,MSP,ICA,CAL) ", "*.MAC;*.IMG;*.MSP;*.ICA;*.CAL"},
    {"All Picture Files",
     "*.JPG;*.JPE;*.JPEG;*.CMP;*.TIFF;*.TIF;*.GIF;*.MPT;*.BMP;*.ICO;*.CUR;*.PCX;*.DCX;*.PCD;*.FPX;"
     "*.DIC;*.WMF;*.EMF;*.FAX;*.AWD;*.XPM;*.IFF;*.PBM;*.PGM;*.PPM;*.CUT;*.PSD;*.PNG;*.TGA;*.EPS;*.JBG;*.RAS;"
     "*.WPG;*.PCT;*.CLP;*.XWD;*.FLC;*.ANI;*.SGI;*.MAC;*.IMG;*.MSP;*.ICA;*.CAL",
     mfNone, true},
    {"CD Player Files", "*.CDA;*.DAT"},
    {"All MultiMedia Files",
     "*.JPG;*.JPE;*.JPEG;*.CMP;*.TIF;*.MPT;*.BMP;*.ICO;*.CUR;*.PCX;*.DCX;*.PCD;*.FPX;*.DIC;*.WMF;"
     "*.EMF;*.FAX;*.AWD;*.XPM;*.IFF;*.PBM;*.PGM;*.PPM;*.CUT;*.PSD;*.PNG;*.TGA;*.EPS;*.RAS;*.WPG;*.PCT;*.CLP;"
     "*.XWD;*.FLC;*.ANI;*.SGI;",
     mfMultiMedia},
    {"Text Files (TXT,RTF,INI,LOG,BAT,BAK,DOS,SYS,DOC,WPS,WDB,WRI,LST,HTM,HTML,SHTM,SHTML,ASP,URL,MSG)",
     "*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;*.SYS;*.DOC;*.WPS;*.WDB;*.WRI;*.LST;*.HTM;*.HTML;"
     "*.SHTM;*.SHTML;*.ASP;*.URL;*.MSG;*.PDF;*.PHP"},
    {"Database Files (DBF,DB,MDB,XLS)", "*.DBF;*.DB;*.MDB;*.XLS"},
    {"Zip Files (*.Zip)", "*.ZIP"},
    {"All Files (*.*)", "*.*"},
};

// A caption taken from the format table names a format the table holds.
static_assert(std::ranges::none_of(Filters, [](const TFilter& F) { return F.Caption.empty(); }));

// True when Extension is "." followed by Row.
bool IsExtension(std::string_view Extension, const std::string& Row) {
    // The size test comes first, so an empty Extension never reaches front(). ".JPG" has size 4
    // and matches the row "JPG" of size 3.
    return Extension.size() == Row.size() + 1 && Extension.front() == '.' && Extension.substr(1) == Row;
}

// Adds "*.EXT" to Pattern, separated by ";".
void AddToPattern(std::string& Pattern, std::string_view Extension) {
    // Some patterns already end in ";" and some are empty; neither gets another separator, so no
    // empty item arises.
    if (!Pattern.empty() && Pattern.back() != ';') Pattern += ';';
    Pattern += "*.";
    Pattern += Extension;
}

// True when Pattern holds the item "*.EXT" (Extension upper case, as the patterns are written).
bool PatternNames(std::string_view Pattern, std::string_view Extension) {
    // A plain substring hit is not enough, so both sides of it are checked. Looking for TIF in
    // "*.TIFF;*.TIF", the hit at 2 ends before another F and is passed over; the hit at 9 ends
    // with the pattern and counts.
    for (size_t At = Pattern.find(Extension); At != std::string_view::npos; At = Pattern.find(Extension, At + 1)) {
        const size_t End = At + Extension.size();
        if (At >= 2 && Pattern.substr(At - 2, 2) == "*." && (End == Pattern.size() || Pattern[End] == ';')) return true;
    }
    return false;
}

// Pattern followed by "*.EXT" for each media kind listed in the filter (and each picture format
// read, where it lists them all).
std::string FilterPatternText(const TFilter& Filter) {
    // The fixed part comes first and the media kinds follow in the order of MediaKinds. A filter
    // with no media bits, where the mask gives 0 for every kind, keeps just its pattern.
    std::string Pattern = Filter.EveryPicture ? WithEveryPictureRead(Filter.Pattern) : std::string(Filter.Pattern);
    for (const TMediaKind& Kind : MediaKinds)
        if (Kind.Filters & Filter.Media) AddToPattern(Pattern, Kind.Extension);
    return Pattern;
}

} // namespace

std::string WithEveryPictureRead(std::string_view Pattern) {
    std::string Out(Pattern);
    for (const TPixFormat& F : PixFormats) {
        // Formats the engine cannot read are not offered.
        if (F.Reader == TPixReader::None) continue;
        const std::string_view Own = PixOwnExtension(F).Name;
        // A format counts as named when Pattern holds its own extension or any other extension
        // with the same format code. Only if none is there is its own extension added, so a
        // pattern that lists one spelling of a format does not gain a second.
        bool Named = PatternNames(Pattern, Own);
        for (const TPixExtension& E : PixExtensions) Named = Named || (E.Code == F.Code && PatternNames(Pattern, E.Name));
        if (!Named) AddToPattern(Out, Own);
    }
    return Out;
}

// Values inside the range pass unchanged; 500 becomes 37 and -9 becomes -1.
int32_t ClampFilterIndex(int32_t Index) {
    return std::clamp(Index, -1, FilterCount - 1);
}

void TFileKinds::FillExtTables() {
    // Clearing first means a second call leaves no old text in rows that the lists no longer
    // reach.
    ExtTable.fill(std::string());
    auto Put = [this](int First, const auto& Band) {
        for (size_t I = 0; I < std::size(Band); ++I)
            ExtTable[First + I] = Band[I];
    };
    // Row advances only for extensions marked as pictures, so the band has no gaps and its length
    // equals PictureExtCount, which the last offset below relies on.
    int Row = 0;
    for (const TPixExtension& E : PixExtensions)
        if (E.Picture) ExtTable[Row++] = E.Name;
    for (size_t I = 0; I < std::size(MediaKinds); ++I)
        ExtTable[MediaExtFirst + I] = MediaKinds[I].Extension;
    Put(TextExtFirst, TextExts);
    for (int N = 0; N < FilterCount; ++N) {
        ExtTable[FilterCaptionFirst + N] = Filters[N].Caption;
        // The pattern is completed here once, with media kinds and picture formats added, so
        // FilterPattern only has to look up a row.
        ExtTable[FilterPatternFirst + N] = FilterPatternText(Filters[N]);
    }
    // The band ends are inclusive offsets, hence the - 1; the loops in ClassifyFile run up to and
    // including them.
    PictExtLast = PictureExtCount() - 1;
    MediaExtLast = static_cast<int32_t>(std::size(MediaKinds)) - 1;
    TextExtLast = static_cast<int32_t>(std::size(TextExts)) - 1;
}

void TFileKinds::ClassifyFile(std::string_view Extension) {
    IsPicture = IsMedia = IsText = IsBrowserDoc = false;
    MciActive = false;
    // The bands are tried in the order picture, media, text, and the first match returns. An
    // extension present in two bands therefore takes the earlier kind, and one found in none
    // leaves the four kind flags false.
    for (int Offset = 0; Offset <= PictExtLast; ++Offset)
        if (IsExtension(Extension, ExtTable[Offset])) {
            IsPicture = true;
            return;
        }
    IsAudio = IsVideo = IsMusic = false;
    for (int Offset = 0; Offset <= MediaExtLast; ++Offset)
        if (IsExtension(Extension, ExtTable[MediaExtFirst + Offset])) {
            IsMedia = true;
            (MediaKinds[Offset].Audio ? IsAudio : IsVideo) = true;
            // Being music is separate from being audio: WMA is not marked as sound only yet is
            // music, while WAV is audio but not music.
            IsMusic = (MediaKinds[Offset].Filters & mfMusic) != 0;
            return;
        }
    for (int Offset = 0; Offset <= TextExtLast; ++Offset)
        if (IsExtension(Extension, ExtTable[TextExtFirst + Offset])) {
            IsText = true;
            IsBrowserDoc = Offset >= BrowserDocFirst && Offset <= BrowserDocLast;
            return;
        }
}

const std::string& TFileKinds::FilterCaption(int32_t Index) const {
    // Index -1 reads row 212, which the text band leaves empty as its 23 extensions end at row
    // 164. The reference points into ExtTable, so refilling the table changes what the caller
    // sees.
    return ExtTable[FilterCaptionFirst + ClampFilterIndex(Index)];
}

const std::string& TFileKinds::FilterPattern(int32_t Index) const {
    // Index -1 reads row 263 here; the captions end at row 250, so that row stays empty as well.
    return ExtTable[FilterPatternFirst + ClampFilterIndex(Index)];
}

bool TFileKinds::OpensItself(std::string_view Extension) const {
    // The flags come from the last ClassifyFile call, so that call must have been made for this
    // same Extension. ZIP is named here because neither the media list nor the text list holds it.
    return IsPicture || IsMedia || IsText || Extension == ".ZIP" || Extension == ".DAT" || Extension == ".CDA";
}

// Fills a whole table of its own on each call, patterns included. For many names in a row, one
// filled TFileKinds that is asked repeatedly costs far less.
bool IsPictureExtension(std::string_view Extension) {
    TFileKinds Kinds;
    Kinds.FillExtTables();
    Kinds.ClassifyFile(Extension);
    return Kinds.IsPicture;
}
