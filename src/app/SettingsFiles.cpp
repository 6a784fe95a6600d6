#include "app/SettingsFiles.h"

#include "app/FileKinds.h"
#include "app/Globals.h"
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

int32_t ColorToFile(TColor Color) {
    const auto C = static_cast<uint32_t>(Color);
    return (C & HighByte) == static_cast<uint32_t>(clSystemColor) ? static_cast<int32_t>(HighByte | (C & ~HighByte))
                                                                  : Color;
}

TColor ColorFromFile(int32_t Value) {
    const auto V = static_cast<uint32_t>(Value);
    return (V & HighByte) == HighByte ? static_cast<TColor>(static_cast<uint32_t>(clSystemColor) | (V & ~HighByte))
                                      : Value;
}

// A Boolean line sets its field only when it reads TRUE.
void ReadTrue(TTextFileReader& F, bool& Field) {
    bool Value = false;
    F.ReadLn(Value);
    if (Value) Field = true;
}

} // namespace

std::string GetPath(const std::string& FileName, TMainFormSettings& Form, TGlobals& G) {
    Form.LastFile.clear();
    if (FileAge(FileName) == -1) return {};
    try {
        TTextFileReader F(FileName);
        F.ReadLn(Form.StartFolder);
        F.ReadLn(Form.LastFile);
        F.ReadLn(Form.WinLeft);
        F.ReadLn(Form.WinTop);
        F.ReadLn(Form.WinHeight);
        F.ReadLn(Form.WinWidth);
        F.ReadLn(Form.FilterIndex);
        Form.FilterIndex = ClampFilterIndex(Form.FilterIndex);
        F.ReadLn(G.ThumbHeightCm);
        F.ReadLn(G.ThumbWidthCm);
        F.ReadLn(G.ThumbBits);
        F.ReadLn(G.HelpLeft);
        F.ReadLn(G.HelpTop);
        F.ReadLn(G.HelpHeight);
        F.ReadLn(G.HelpWidth);
        F.ReadLn(G.JpegQuality);
        F.ReadLn(G.FromAddress);
        for (int I = 0; I < 3; ++I)
            F.ReadLn(G.DefaultTo[I]);
        G.BoldText = false;
        G.ShowSource = false;
        ReadTrue(F, G.BoldText);
        ReadTrue(F, G.GridLines);
        ReadTrue(F, G.ShowSource);
    } catch (const std::exception&) {
        return {};
    }
    return FileName;
}

bool MakePath(const std::string& FileName, const TMainFormSettings& Form, const TGlobals& G) {
    try {
        TTextFileWriter F(FileName);
        F.WriteLn(Form.StartFolder);
        F.WriteLn(Form.LastFile);
        F.WriteLn(Form.WinLeft);
        F.WriteLn(Form.WinTop);
        F.WriteLn(Form.WinHeight);
        F.WriteLn(Form.WinWidth);
        F.WriteLn(Form.FilterIndex);
        F.WriteLn(G.ThumbHeightCm);
        F.WriteLn(G.ThumbWidthCm);
        F.WriteLn(G.ThumbBits);
        F.WriteLn(G.HelpLeft);
        F.WriteLn(G.HelpTop);
        F.WriteLn(G.HelpHeight);
        F.WriteLn(G.HelpWidth);
        F.WriteLn(G.JpegQuality);
        F.WriteLn(G.FromAddress);
        for (int I = 0; I < 3; ++I)
            F.WriteLn(G.DefaultTo[I]);
        F.WriteLn(G.BoldText);
        F.WriteLn(G.GridLines);
        F.WriteLn(G.ShowSource);
        F.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LoadColors(const std::string& FileName, TGlobals& G) {
    try {
        TTextFileReader F(FileName);
        for (TColor TGlobals::*Line : ColorLines) {
            int32_t Value = 0;
            F.ReadLn(Value);
            G.*Line = ColorFromFile(Value);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SaveColors(const std::string& FileName, const TGlobals& G) {
    try {
        TTextFileWriter F(FileName);
        for (TColor TGlobals::*Line : ColorLines)
            F.WriteLn(ColorToFile(G.*Line));
        F.Close();
    } catch (const std::exception&) {
    }
}

bool LoadFolderList(const std::string& FileName, TStrings& List) {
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
