/*
 * Fills a TGlobals with starting values, colours in one function and the remaining options in the
 * other. Nothing is applied to a form here; the functions in ColorScheme.cpp do that.
 */
#include "app/Defaults.h"

#include "app/Globals.h"

void SetDefaultColors(TGlobals& G) {
    G.MainColor = clWindow;
    G.MainTextColor = clWindowText;
    G.MainEndColor = 0x808080;
    G.ToolbarColor = cl3DLight;
    // The toolbars, dock panels and drop-down menus run from ToolbarColor to this; left at 0 they
    // would end in black under their black text.
    G.ToolbarEndColor = clBtnFace;
    G.ToolbarTextColor = clWindowText;
    G.ListColor = 0xC0C0C0;
    G.ListTextColor = 0;
    G.EntryColor = 0xFFFFFF;
    G.EntryTextColor = 0;
    G.DisplayColor = 0xFFFFFF;
    G.DisplayTextColor = 0;
    G.ThumbColor = 0xFFFF00;
    G.ThumbTextColor = 0;
    G.ThumbSelColor = 0xFF0000;
    G.ThumbSelTextColor = 0xFFFFFF;
    G.SelWindowColor = clWindow;
    G.SelWindowEndColor = 0x808080;
    G.SelWindowTextColor = clWindowText;
    G.TipsColor = 0x008080;
    G.TipsEndColor = 0x808080;
    G.TipsTextColor = 0x800000;
    G.PictureBackColor = 0xFF0000;
    // SetDefaultOptions writes the thumbnail size as well, so when both run the later call
    // decides: 2.0 cm makes 80 pixels, 2.2 cm makes 88.
    G.ThumbHeightCm = 2.0;
    G.ThumbWidthCm = 2.0;
}

void SetDefaultOptions(TGlobals& G) {
    G.BoldText = false;
    G.GridLines = false;
    G.ThumbWidthCm = 2.2;
    G.ThumbHeightCm = 2.2;
    G.ThumbBits = 8;
    G.HelpLeft = 500;
    G.HelpTop = 100;
    G.HelpHeight = 400;
    G.HelpWidth = 600;
    G.JpegQuality = 9;
    G.FromAddress.clear();
    // Empties all three slots, so that no earlier recipient survives a reset.
    for (int I = 0; I < 3; ++I)
        G.DefaultTo[I].clear();
    G.ShowSource = false;
}
