// Reading and writing a slide show's *.Sls file. The readers take the file in pieces and keep at
// most one line in memory, so a file of any size reads in bounded memory.
#include "collections/SlideShowFile.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"
#include "rtl/TextFile.h"

#include <variant>

namespace {

using S = SlideShowSettings;
using TField = std::variant<int32_t S::*, uint8_t S::*, uint32_t S::*, bool S::*>;

// The header's fields in file order.
const TField HeaderFields[] = {
    &S::PaintPasses,           &S::PaintEffect,           &S::PaintGrain,
    &S::PaintWandSize,         &S::TransitionEffect,      &S::TransitionDelay,
    &S::TransitionGrain,       &S::TransitionWandSize,    &S::TransitionStyle,
    &S::SecondsPerPicture,     &S::PatternStyle,          &S::GradientStyle,
    &S::GradientSteps,         &S::AudioIndex,            &S::PaintWandColor,
    &S::PaintTransparentColor, &S::TransitionWandColor,   &S::GradientStartColor,
    &S::GradientEndColor,      &S::PatternForeColor,      &S::PatternBackColor,
    &S::FrameColor,            &S::FrameInnerHiliteColor, &S::FrameOuterHiliteColor,
    &S::FrameInnerShadowColor, &S::FrameOuterShadowColor, &S::FrameInnerThickness,
    &S::FrameOuterThickness,   &S::FrameThickness,        &S::OmitFrame,
    &S::PaintTransparency,     &S::MultipleEffects,
};
// A header value is known only by its position, so the order here is the file format: a field
// inserted or moved shifts the meaning of those after it in shows already saved. AudioIndex, for
// one, is the fourteenth value.
static_assert(std::size(HeaderFields) == 32);

std::string FieldText(const S& Settings, const TField& Field) {
    struct {
        const S& Settings;
        std::string operator()(int32_t S::*M) const { return std::to_string(Settings.*M); }
        std::string operator()(uint8_t S::*M) const { return std::to_string(unsigned{Settings.*M}); }
        // Written as signed because ReadField parses into an int32_t: 0xFFFFFFFF goes out as -1
        // and the cast back restores it, where 4294967295 would not fit.
        std::string operator()(uint32_t S::*M) const { return std::to_string(static_cast<int32_t>(Settings.*M)); }
        std::string operator()(bool S::*M) const { return Settings.*M ? "TRUE" : "FALSE"; }
    } Visitor{Settings};
    return std::visit(Visitor, Field);
}

// A number that does not parse leaves its setting as it was. A flag has no such fallback: whatever
// is not TRUE, in either case, turns it off, an empty field included.
void ReadField(S& Settings, const TField& Field, std::string_view Text) {
    if (const auto* Flag = std::get_if<bool S::*>(&Field)) {
        Settings.*(*Flag) = UpperCase(Text) == "TRUE";
        return;
    }
    int32_t Value = 0;
    if (!TryStrToInt(Trim(Text), Value)) return;
    struct {
        S& Settings;
        int32_t Value;
        void operator()(int32_t S::*M) const { Settings.*M = Value; }
        // Keeps the low eight bits: 300 is stored as 44.
        void operator()(uint8_t S::*M) const { Settings.*M = static_cast<uint8_t>(Value); }
        void operator()(uint32_t S::*M) const { Settings.*M = static_cast<uint32_t>(Value); }
        // Flags have returned above; std::visit still needs an overload for each alternative of
        // the variant.
        void operator()(bool S::*) const {}
    } Visitor{Settings, Value};
    std::visit(Visitor, Field);
}

// Splits the bytes it is fed into lines and sorts them into a show.
class TShowReader {
public:
    // Empties the lists but not the settings, so a field the header lacks keeps the value the
    // caller put in Show.
    TShowReader(SlideShowFile& Show, size_t MaxPictures, size_t MaxMedia)
        : FShow(Show), FMaxPictures(MaxPictures), FMaxMedia(MaxMedia) {
        Show.Pictures.clear();
        Show.Media.clear();
    }

    // A piece may end anywhere in a line; the unfinished part waits in FLine for the next call.
    // "a\nb" followed by "c\n" gives the lines "a" and "bc".
    void Feed(std::string_view Bytes) {
        while (!Bytes.empty()) {
            const size_t End = Bytes.find('\n');
            Take(Bytes.substr(0, End));
            if (End == std::string_view::npos) return;
            Line();
            Bytes.remove_prefix(End + 1);
        }
    }

    // Call once, after the last Feed: a last line without a line break is still waiting in FLine
    // and is sorted here.
    SlideShowLeftOut Finish() {
        if (!FLine.empty() || FOverlong) Line();
        return FLeftOut;
    }

private:
    // Keeps the start of an overlong line only: enough for a header, never a path.
    static constexpr size_t MaxLineBytes = 64 * 1024;

    void Take(std::string_view Part) {
        // Cannot wrap below zero, since FLine never grows past MaxLineBytes. The line counts as
        // overlong from the first byte beyond that.
        const size_t Room = MaxLineBytes - FLine.size();
        if (Part.size() > Room) FOverlong = true;
        FLine.append(Part.substr(0, Room));
    }

    void Line() {
        std::string_view Text = FLine;
        if (!Text.empty() && Text.back() == '\r') Text.remove_suffix(1);
        if (FHeaderRead) {
            // Blank and unusable lines are numbered too, because AudioIndex refers to lines of the
            // file; skipping one would move the first audio file in among the pictures. Blank
            // lines are not reported in NoPath.
            ++FPathLine;
            if (!FOverlong && SlideShowPathFits(Text)) Keep(Text);
            else if (!Text.empty()) ++FLeftOut.NoPath;
        } else {
            // Has to come before the first path, as Keep sorts by the AudioIndex read here.
            ParseSlideShowHeader(Text, FShow.Settings);
            FHeaderRead = true;
        }
        FLine.clear();
        FOverlong = false;
    }

    void Keep(std::string_view Path) {
        const bool IsPicture = FPathLine < FShow.Settings.AudioIndex;
        auto& List = IsPicture ? FShow.Pictures : FShow.Media;
        if (List.size() < (IsPicture ? FMaxPictures : FMaxMedia))
            List.emplace_back(Path);
        else
            ++(IsPicture ? FLeftOut.Pictures : FLeftOut.Media);
    }

    SlideShowFile& FShow;
    size_t FMaxPictures, FMaxMedia;
    std::string FLine;
    bool FOverlong = false;
    bool FHeaderRead = false;
    int64_t FPathLine = 0;
    SlideShowLeftOut FLeftOut;
};

// The reader empties Show's lists before the file is read, so the caller's earlier lists are gone
// however the reading ends.
SlideShowLeftOut ReadShowFile(const std::string& FileName, SlideShowFile& Show, size_t MaxPictures, size_t MaxMedia) {
    TShowReader Reader(Show, MaxPictures, MaxMedia);
    ReadFileInPieces(FileName, [&Reader](std::string_view Piece) { Reader.Feed(Piece); });
    return Reader.Finish();
}

}  // namespace

SlideShowSettings SlideShowSettings::NewShow() {
    SlideShowSettings Settings;
    Settings.PaintEffect = 0;
    Settings.GradientStyle = 5000;
    Settings.FrameInnerHiliteColor = 0x8000;
    Settings.FrameOuterShadowColor = 0xFFFFFF;
    Settings.FrameInnerThickness = 0;
    Settings.FrameOuterThickness = 0;
    Settings.FrameThickness = 0;
    return Settings;
}

bool SlideShowPathFits(std::string_view Path) {
    // The length 3 is needed to search for the NUL as well; a view made from the bare literal
    // would end before it.
    return !Path.empty() && Path.size() <= SlideShowMaxPathBytes &&
           Path.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string FormatSlideShowHeader(const SlideShowSettings& Settings) {
    std::string Line;
    for (const TField& Field : HeaderFields) {
        // Every field gives at least one character, so Line is empty only before the first one.
        if (!Line.empty()) Line += ',';
        Line += FieldText(Settings, Field);
    }
    return Line;
}

// A short header sets just the leading fields: "5,3" changes PaintPasses and PaintEffect. Values
// after the last known field are ignored.
void ParseSlideShowHeader(std::string_view Line, SlideShowSettings& Settings) {
    if (Line.empty()) return;
    for (const TField& Field : HeaderFields) {
        const size_t Comma = Line.find(',');
        ReadField(Settings, Field, Line.substr(0, Comma));
        if (Comma == std::string_view::npos) return;
        Line.remove_prefix(Comma + 1);
    }
}

std::string FormatSlideShow(const SlideShowFile& Show) {
    SlideShowSettings Settings = Show.Settings;
    // Taken from the list itself, whatever Show.Settings holds: three pictures give 4, none gives
    // 1.
    Settings.AudioIndex = static_cast<int32_t>(Show.Pictures.size() + 1);
    std::string Text = FormatSlideShowHeader(Settings) + "\r\n";
    for (const auto* List : {&Show.Pictures, &Show.Media})
        for (const std::string& Path : *List) {
            // A line break inside a path would read back as two lines and shift the split between
            // pictures and media.
            if (!SlideShowPathFits(Path))
                throw EInOutError(Format("\"%s\" cannot be part of a slide show: a path must be one line.", {Path}),
                                  EINVAL);
            Text += Path;
            Text += "\r\n";
        }
    return Text;
}

void WriteSlideShowFile(const std::string& FileName, const SlideShowFile& Show) {
    // The whole text is built first, so a path that throws leaves an existing file untouched.
    AtomicWriteFile(FileName, FormatSlideShow(Show));
}

SlideShowLeftOut ParseSlideShow(std::string_view Text, SlideShowFile& Show, size_t MaxPictures, size_t MaxMedia) {
    TShowReader Reader(Show, MaxPictures, MaxMedia);
    Reader.Feed(Text);
    return Reader.Finish();
}

size_t ReadSlideShowForBuilder(const std::string& FileName, SlideShowFile& Show) {
    // With no limit on either list, NoPath is the only count that can be other than zero.
    return ReadShowFile(FileName, Show, SIZE_MAX, SIZE_MAX).NoPath;
}

// Entries beyond the slots are counted and not stored; pictures and media have separate limits, so
// a surplus of one takes no room from the other.
SlideShowLeftOut ReadSlideShowForRun(const std::string& FileName, SlideShowFile& Show) {
    return ReadShowFile(FileName, Show, SlideShowPictureSlots, SlideShowMediaSlots);
}

// Builds the text even when both counts are zero, and does not mention NoPath; whether to show it
// is up to the caller.
std::string SlideShowLeftOutNotice(const SlideShowLeftOut& LeftOut) {
    return Format("This slide show is longer than a show can run (%d pictures and %d media files at most): "
                  "%d pictures and %d media files at its end are left out.",
                  {static_cast<int>(SlideShowPictureSlots), static_cast<int>(SlideShowMediaSlots),
                   static_cast<int>(LeftOut.Pictures), static_cast<int>(LeftOut.Media)});
}
