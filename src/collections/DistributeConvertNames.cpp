/*
 * Two fixed tables, one of formats and one of depths, are narrowed to what the engine reports it
 * can save, and the results fill the page's lists. The same report from the engine decides whether
 * a chosen pair is possible and words the refusal when it is not. Target names are built from text
 * alone, without looking at the disk. Nothing here keeps state between calls.
 */
#include "collections/DistributeConvertNames.h"

#include "platform/pix/PixFile.h"
#include "platform/pix/PixFormatTable.h"
#include "rtl/SysUtils.h"

#include <algorithm>

namespace {

// The format table's description of Code; its texts are literals, so the view ends in a zero.
constexpr const char* Described(int32_t Code) { return PixFormatDescription(Code).data(); }

constexpr TConvertFormat Formats[] = {
    {"JPEG Format(JPG)", "JPG"},
    {"Pix Compressed(CMP)", "CMP"},
    {"TIFF Formats(TIF)", "TIF"},
    {"BMP Formats(BMP)", "BMP"},
    {"Icons (ICO)", "ICO"},
    {"Cursors (CUR)", "CUR"},
    {"PCX Formats(PCX)", "PCX"},
    {"Kodak Format(PCD)", "PCD"},
    {"Kodak Format(FPX)", "FPX"},
    {"Windows MetaFile Format (WMF)", "WMF"},
    {"Windows MetaFile Format (EMF)", "EMF"},
    {Described(FILE_FAX), "FAX"},
    {Described(FILE_XPM), "XPM"},
    {"Interchange Format(IFF)", "IFF"},
    {"Portable Bitmap Utilities (PBM)", "PBM"},
    {"Dr.Halo (Cut)", "CUT"},
    {Described(FILE_PSD), "PSD"},
    {Described(FILE_PNG), "PNG"},
    {Described(FILE_GIF), "GIF"},
    {Described(FILE_TGA), "TGA"},
    {"Encapsulated PostScript(EPS)", "EPS"},
    {Described(FILE_RAS), "RAS"},
    {"WorkPerfect Format(WPG)", "WPG"},
    {Described(FILE_PCT), "PCT"},
    {Described(FILE_CLP), "CLP"},
    {Described(FILE_XWD), "XWD"},
    {Described(FILE_SGI), "SGI"},
};

// Some texts come from the format table, so a code without a description there stops the build
// instead of showing a blank entry.
static_assert(std::ranges::none_of(Formats, [](const TConvertFormat& F) { return !F.Text || !*F.Text; }));

// Keep these deepest first: ConvertDepthsFor passes the order on, and the page falls back to the
// first entry.
constexpr TConvertDepth Depths[] = {
    {"32 Bits", 32}, {"24 Bits", 24}, {"16 Bits", 16}, {"8 Bits", 8}, {"7 Bits", 7}, {"6 Bits", 6},
    {"5 Bits", 5},   {"4 Bits", 4},   {"3 Bits", 3},   {"2 Bits", 2}, {"1 Bit", 1},
};

} // namespace

std::vector<TConvertFormat> ConvertFormats(const std::function<int32_t(const std::string& Ext)>& CodeOf) {
    std::vector<TConvertFormat> Writable;
    // An extension with code 0 is dropped before the engine is asked about it.
    for (const TConvertFormat& F : Formats)
        if (const int32_t Code = CodeOf(F.Ext); Code && !Pix_SaveBitsPerPixelList(Code).empty()) Writable.push_back(F);
    return Writable;
}

std::vector<TConvertDepth> ConvertDepthsFor(int32_t Format) {
    const std::vector<int32_t> Writable = Format ? Pix_SaveBitsPerPixelList(Format) : std::vector<int32_t>{};
    std::vector<TConvertDepth> Offered;
    // Walking this table, not the engine's list, sets the order; a depth without an entry here is
    // not offered.
    for (const TConvertDepth& D : Depths)
        if (std::ranges::find(Writable, D.Bits) != Writable.end()) Offered.push_back(D);
    return Offered;
}

std::string ConvertedName(std::string_view Source, std::string_view Folder, std::string_view Ext) {
    const std::string Path = Trim(std::string(Source));
    // Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    std::string Name = Path.substr(Path.rfind('/') + 1);
    const size_t Dot = Name.rfind('.');
    if (Dot != std::string::npos && Dot != 0) Name.erase(Dot);
    std::string Target(Folder);
    if (Target.empty() || Target.back() != '/') Target += '/';
    return Target + Name + "." + std::string(Ext);
}

std::string ConvertProblem(std::string_view Ext, int32_t Format, int32_t Bits) {
    const std::vector<int32_t> Writable = Format ? Pix_SaveBitsPerPixelList(Format) : std::vector<int32_t>{};
    const std::string Name(Ext);
    if (Writable.empty()) return "Pictures cannot be written as " + Name + " files.";
    std::string List;
    for (int32_t W : Writable) {
        // One match is enough, and the list gathered so far is dropped. For 16 bits against 8 and
        // 24, the loop runs out and the message ends "they can with 8, 24."
        if (W == Bits) return {};
        List += (List.empty() ? "" : ", ") + std::to_string(W);
    }
    return Name + " files cannot be written with " + std::to_string(Bits) +
           " bits per pixel; they can with " + List + ".";
}
