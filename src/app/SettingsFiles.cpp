/*
 * Maps the user's settings between memory and three line-based text files. Reader and writer of
 * Options.INI share one field walk, OptionsLines, and those of Colors.Ini share one member-pointer
 * table, so the order on disk is set in one place for both directions. Writers go through
 * WriteLines, which turns an exception into a returned reason. Readers catch it themselves and
 * store values as they go, so a failed read leaves a mix of file values and what the caller had
 * set, and defaults belong in place beforehand.
 */
#include "app/SettingsFiles.h"

#include "app/FileKinds.h"
#include "app/Globals.h"
#include "rtl/ExceptionText.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "rtl/TextFile.h"

#include <exception>

namespace {

// Colors.Ini's lines, in order.
constexpr TColor TGlobals::*ColorLines[] = {
    &TGlobals::MainColor,         &TGlobals::MainEndColor,      &TGlobals::MainTextColor,
    &TGlobals::ToolbarColor,      &TGlobals::ToolbarEndColor,   &TGlobals::ToolbarTextColor,
    &TGlobals::ListColor,         &TGlobals::ListTextColor,     &TGlobals::EntryColor,
    &TGlobals::EntryTextColor,    &TGlobals::DisplayColor,      &TGlobals::DisplayTextColor,
    &TGlobals::ThumbColor,        &TGlobals::ThumbTextColor,    &TGlobals::ThumbSelColor,
    &TGlobals::ThumbSelTextColor, &TGlobals::SelWindowColor,    &TGlobals::SelWindowEndColor,
    &TGlobals::SelWindowTextColor, &TGlobals::TipsColor,        &TGlobals::TipsEndColor,
    &TGlobals::TipsTextColor,     &TGlobals::PictureBackColor,  &TGlobals::ButtonColor,
    &TGlobals::ButtonTextColor};

// In the files a system colour is $FF000000 plus its index (clWindow is -16777211); in memory
// it is clSystemColor plus its index.
constexpr uint32_t HighByte = 0xFF000000u;

// Swaps only the top byte and keeps the low 24 bits: clSystemColor plus 5 becomes $FF000005,
// written as -16777211. A plain colour such as 255 is written unchanged.
int32_t ColorToFile(TColor Color) {
    const auto C = static_cast<uint32_t>(Color);
    return (C & HighByte) == static_cast<uint32_t>(clSystemColor) ? static_cast<int32_t>(HighByte | (C & ~HighByte))
                                                                  : Color;
}

// The inverse of ColorToFile: -16777211 has the top byte $FF, so its index 5 is put onto
// clSystemColor, while 255 passes through.
TColor ColorFromFile(int32_t Value) {
    const auto V = static_cast<uint32_t>(Value);
    return (V & HighByte) == HighByte ? static_cast<TColor>(static_cast<uint32_t>(clSystemColor) | (V & ~HighByte))
                                      : Value;
}

// Options.INI's 22 lines, in order: Line is called with each field (const for the writer).
template <class TForm, class TG, class TLine>
void OptionsLines(TForm& Form, TG& G, TLine&& Line) {
    // The position is the only key a value has. Moving, inserting or dropping a call makes
    // existing files load into the wrong fields; note that height comes before width.
    Line(Form.StartFolder);
    Line(Form.LastFile);
    Line(Form.WinLeft);
    Line(Form.WinTop);
    Line(Form.WinHeight);
    Line(Form.WinWidth);
    Line(Form.FilterIndex);
    Line(G.ThumbHeightCm);
    Line(G.ThumbWidthCm);
    Line(G.ThumbBits);
    Line(G.HelpLeft);
    Line(G.HelpTop);
    Line(G.HelpHeight);
    Line(G.HelpWidth);
    Line(G.JpegQuality);
    Line(G.FromAddress);
    for (int I = 0; I < 3; ++I)
        Line(G.DefaultTo[I]);
    Line(G.BoldText);
    Line(G.GridLines);
    Line(G.ShowSource);
}

// Writes FileName atomically with the lines Lines writes; "" or the reason it failed.
template <class TLines>
std::string WriteLines(const std::string& FileName, TLines&& Lines) {
    try {
        TTextFileWriter F(FileName);
        Lines(F);
        // Close is called inside the try so that an error it throws is also returned as the
        // reason.
        F.Close();
        return {};
    } catch (const std::exception& E) {
        return ExceptionText(E);
    }
}

} // namespace

// Callers can test an entry with this before storing it, since one with a break inside would come
// back as two lines.
bool HasLineBreak(std::string_view Text) { return Text.find_first_of("\r\n") != std::string_view::npos; }

std::string GetPath(const std::string& FileName, TMainFormSettings& Form, TGlobals& G) {
    // Cleared ahead of the existence test, so a missing file also leaves no last picture.
    Form.LastFile.clear();
    if (FileAge(FileName) == -1) return {};
    bool ReadWhole = true;
    try {
        TTextFileReader F(FileName);
        OptionsLines(Form, G, [&F](auto& Field) { F.ReadLn(Field); });
    } catch (const std::exception&) {
        ReadWhole = false;
    }
    // Done after the catch, so an index read before a later line failed is brought into range too.
    Form.FilterIndex = ClampFilterIndex(Form.FilterIndex);
    return ReadWhole ? FileName : std::string();
}

bool MakePath(const std::string& FileName, const TMainFormSettings& Form, const TGlobals& G) {
    return WriteLines(FileName, [&](TTextFileWriter& F) {
               OptionsLines(Form, G, [&F](const auto& Field) { F.WriteLn(Field); });
           }).empty();
}

bool LoadColors(const std::string& FileName, TGlobals& G) {
    try {
        TTextFileReader F(FileName);
        for (TColor TGlobals::*Line : ColorLines) {
            // The line goes into a local first, so a colour is replaced only once its line has
            // been read and translated.
            int32_t Value = 0;
            F.ReadLn(Value);
            G.*Line = ColorFromFile(Value);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string SaveColors(const std::string& FileName, const TGlobals& G) {
    return WriteLines(FileName, [&G](TTextFileWriter& F) {
        for (TColor TGlobals::*Line : ColorLines)
            F.WriteLn(ColorToFile(G.*Line));
    });
}

bool LoadFolderList(const std::string& FileName, TStrings& List) {
    // Cleared before the file is opened: after a failure the list holds just the lines read so
    // far, not its former entries.
    List.Clear();
    try {
        TTextFileReader F(FileName);
        while (!F.Eof()) {
            std::string Line;
            F.ReadLn(Line);
            List.Add(Line);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string WriteFolderList(const std::string& FileName, const TStrings& List) {
    return WriteLines(FileName, [&List](TTextFileWriter& F) {
        for (int I = 0; I < List.Count(); ++I)
            F.WriteLn(List.Strings(I));
    });
}
