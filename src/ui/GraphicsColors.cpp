/*
 * Resolves colour values to RGB and gives them readable names. The sign bit separates system
 * colours, which ColorToRGB looks up by index, from plain values; ColorToString searches one table
 * holding both kinds and falls back to hexadecimal.
 */
#include "ui/GraphicsColors.h"

#include "platform/win/Gdi.h"

#include <cstdio>

COLORREF ColorToRGB(TColor Color) {
    // TColor is signed, so the system colour flag in the top bit makes the value negative.
    // clBtnFace, 0x8000000F, asks for index 15. clNone and clDefault are positive and pass through
    // with their high bits intact.
    if (Color < 0)
        return GetSysColor(Color & 0xFF);
    return static_cast<COLORREF>(Color);
}

namespace {

struct TColorName {
    TColor Color;
    const char* Name;
};

// The first match wins. The aliases clLtGray and clDkGray are not listed, so their values come out
// as clSilver and clGray.
constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clSkyBlue, "clSkyBlue"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"}, {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"}, {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"}, {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"}, {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"}, {clMenuBar, "clMenuBar"},
    {clNone, "clNone"}, {clDefault, "clDefault"},
};

} // namespace

std::string ColorToString(TColor Color) {
    for (const auto& Entry : ColorNames)
        if (Entry.Color == Color) return Entry.Name;
    // The result takes 10 bytes with its terminator: 0x123456 gives "$00123456".
    char Text[16];
    std::snprintf(Text, sizeof Text, "$%.8X", static_cast<unsigned>(Color));
    return Text;
}
