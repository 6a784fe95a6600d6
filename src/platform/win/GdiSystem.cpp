// The fixed system colour and metric tables, and palettes (kept, but changing nothing on
// 32-bit surfaces).
#include "platform/win/GdiInternal.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace GdiImpl;

// Answers system colour, metric and parameter queries from values held in the program, and keeps
// palettes as objects that a DC can select. The colour and metric lookups only read constant
// tables, and SystemParametersInfo draws its sizes from GetSystemMetrics so that both give the
// same figures. The palette functions hold the GDI mutex while they resolve handles and touch
// objects. A palette starts in CreatePalette, is tied to a DC by SelectPalette, and can be read by
// handle whether or not it is selected.
COLORREF GetSysColor(int32_t Index) {
    // The classic Windows scheme.
    static const COLORREF Table[COLOR_ENDCOLORS + 1] = {
        RGB(212, 208, 200),  // COLOR_SCROLLBAR
        RGB(58, 110, 165),   // COLOR_BACKGROUND
        RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
        RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
        RGB(212, 208, 200),  // COLOR_MENU
        RGB(255, 255, 255),  // COLOR_WINDOW
        RGB(0, 0, 0),        // COLOR_WINDOWFRAME
        RGB(0, 0, 0),        // COLOR_MENUTEXT
        RGB(0, 0, 0),        // COLOR_WINDOWTEXT
        RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
        RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
        RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
        RGB(128, 128, 128),  // COLOR_APPWORKSPACE
        RGB(10, 36, 106),    // COLOR_HIGHLIGHT
        RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
        RGB(212, 208, 200),  // COLOR_BTNFACE
        RGB(128, 128, 128),  // COLOR_BTNSHADOW
        RGB(128, 128, 128),  // COLOR_GRAYTEXT
        RGB(0, 0, 0),        // COLOR_BTNTEXT
        RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
        RGB(64, 64, 64),     // COLOR_3DDKSHADOW
        RGB(212, 208, 200),  // COLOR_3DLIGHT
        RGB(0, 0, 0),        // COLOR_INFOTEXT
        RGB(255, 255, 225),  // COLOR_INFOBK
        RGB(181, 181, 181),  // (unnamed entry 25)
        RGB(0, 0, 128),      // COLOR_HOTLIGHT
        RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
        RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
        RGB(10, 36, 106),    // COLOR_MENUHILIGHT
        RGB(212, 208, 200),  // COLOR_MENUBAR
    };
    // COLOR_ENDCOLORS is itself a valid index, because the table has one entry more than that
    // value. An index outside the table gives 0, which is also the value of black, so a caller
    // cannot tell the two apart.
    if (Index < 0 || Index > COLOR_ENDCOLORS) return 0;
    return Table[Index];
}

// Searches index and value pairs, because the SM_ numbers have gaps. An index that is not listed
// gives 0, the same answer as a listed metric whose value is 0, such as SM_SWAPBUTTON.
int32_t GetSystemMetrics(int32_t Index) {
    struct TMetric {
        int32_t Index;
        int32_t Value;
    };
    // Some values depend on others and have to change together: SM_CXMAXIMIZED is the screen width
    // plus a frame on both sides, 1024 + 2 * 4 = 1032, and the virtual screen repeats the size of
    // the single monitor.
    static const TMetric Table[] = {
        {SM_CXSCREEN, 1024},      {SM_CYSCREEN, 768},       {SM_CXVSCROLL, 16},       {SM_CYHSCROLL, 16},
        {SM_CYCAPTION, 19},       {SM_CXBORDER, 1},         {SM_CYBORDER, 1},         {SM_CXDLGFRAME, 3},
        {SM_CYDLGFRAME, 3},       {SM_CYVTHUMB, 16},        {SM_CXHTHUMB, 16},        {SM_CXICON, 32},
        {SM_CYICON, 32},          {SM_CXCURSOR, 32},        {SM_CYCURSOR, 32},        {SM_CYMENU, 19},
        {SM_CXFULLSCREEN, 1024},  {SM_CYFULLSCREEN, 721},   {SM_MOUSEPRESENT, 1},     {SM_CYVSCROLL, 16},
        {SM_CXHSCROLL, 16},       {SM_SWAPBUTTON, 0},       {SM_CXMIN, 112},          {SM_CYMIN, 27},
        {SM_CXSIZE, 18},          {SM_CYSIZE, 18},          {SM_CXFRAME, 4},          {SM_CYFRAME, 4},
        {SM_CXMINTRACK, 112},     {SM_CYMINTRACK, 27},      {SM_CXDOUBLECLK, 4},      {SM_CYDOUBLECLK, 4},
        {SM_CXICONSPACING, 75},   {SM_CYICONSPACING, 75},   {SM_MENUDROPALIGNMENT, 0}, {SM_CMOUSEBUTTONS, 3},
        {SM_CXEDGE, 2},           {SM_CYEDGE, 2},           {SM_CXSMICON, 16},        {SM_CYSMICON, 16},
        {SM_CYSMCAPTION, 15},     {SM_CXSMSIZE, 12},        {SM_CYSMSIZE, 14},        {SM_CXMENUSIZE, 18},
        {SM_CYMENUSIZE, 18},      {SM_CXMAXIMIZED, 1032},   {SM_CYMAXIMIZED, 748},    {SM_CXDRAG, 4},
        {SM_CYDRAG, 4},           {SM_CXMENUCHECK, 13},     {SM_CYMENUCHECK, 13},     {SM_MOUSEWHEELPRESENT, 1},
        {SM_XVIRTUALSCREEN, 0},   {SM_YVIRTUALSCREEN, 0},   {SM_CXVIRTUALSCREEN, 1024}, {SM_CYVIRTUALSCREEN, 768},
        {SM_CMONITORS, 1},        {SM_CXFOCUSBORDER, 1},    {SM_CYFOCUSBORDER, 1},
    };
    // The row order does not matter to the result unless an index is listed twice, when the first
    // row wins.
    auto It = std::find_if(std::begin(Table), std::end(Table), [&](const TMetric& M) { return M.Index == Index; });
    return It == std::end(Table) ? 0 : It->Value;
}

namespace GdiSystemImpl {

// Sets height, weight and face only; the other fields stay as LOGFONT's construction leaves them.
// A negative height asks for an em size, not a cell height.
LOGFONT SystemFont(int32_t Height, int32_t Weight) {
    LOGFONT F;
    F.lfHeight = Height;
    F.lfWeight = Weight;
    // strncpy fills the rest of its count with zeros, which terminates the name after the six
    // letters.
    std::strncpy(F.lfFaceName, "Tahoma", LF_FACESIZE - 1);
    return F;
}

// Shared by the whole process and not stored anywhere else, so each run starts with the animation
// on.
bool MenuAnimation = true;

}  // namespace GdiSystemImpl

// Returns 1 when the action was carried out, and 0 for an action it does not know or a missing
// output pointer. The two unnamed arguments have no effect.
BOOL SystemParametersInfo(UINT Action, UINT, void* Param, UINT) {
    using namespace GdiSystemImpl;
    switch (Action) {
    case SPI_GETNONCLIENTMETRICS: {
        if (!Param) return 0;
        // Param must point to a complete NONCLIENTMETRICS, since the size argument is not looked
        // at.
        auto& M = *static_cast<NONCLIENTMETRICS*>(Param);
        M.iBorderWidth = 1;
        M.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
        M.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
        M.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
        M.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
        // The height of -11 means an em of 11 units; the five fonts differ only in weight, bold
        // for the two captions and normal for the rest.
        M.lfCaptionFont = SystemFont(-11, FW_BOLD);
        M.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
        M.iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
        M.lfSmCaptionFont = SystemFont(-11, FW_BOLD);
        M.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
        M.iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
        M.lfMenuFont = SystemFont(-11, FW_NORMAL);
        M.lfStatusFont = SystemFont(-11, FW_NORMAL);
        M.lfMessageFont = SystemFont(-11, FW_NORMAL);
        return 1;
    }
    case SPI_GETMENUANIMATION:
        if (!Param) return 0;
        *static_cast<BOOL*>(Param) = MenuAnimation ? 1 : 0;
        return 1;
    case SPI_SETMENUANIMATION:
        // The new setting is the pointer's own value, not something it points to. A null Param
        // therefore means off and is valid here, unlike in the two reading actions.
        MenuAnimation = reinterpret_cast<uintptr_t>(Param) != 0;
        return 1;
    default:
        return 0;
    }
}

HPALETTE CreatePalette(const LOGPALETTE& Palette) {
    TGuard G(Mutex());
    // Accepts 1 to 256 entries; other counts give a null handle before an object is made.
    if (Palette.palNumEntries == 0 || Palette.palNumEntries > 256) return 0;
    auto O = std::make_unique<TGdiObject>();
    O->Type = OBJ_PAL;
    // The entries are copied, so the caller may discard its LOGPALETTE afterwards. The array must
    // really hold palNumEntries items.
    O->Palette.assign(Palette.palPalEntry, Palette.palPalEntry + Palette.palNumEntries);
    return AddObject(std::move(O));
}

HPALETTE SelectPalette(HDC DC, HPALETTE Palette, BOOL) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    // Both handles must resolve before anything changes, so a failed call leaves the DC's
    // selection as it was.
    if (!D || !FindObject(Palette, OBJ_PAL)) return 0;
    HPALETTE Old = D->S.Palette;
    // Selecting the current palette again must not touch the reference counts.
    if (Old == Palette) return Old;
    // The DC takes its reference to the new palette and stores the handle before giving up the old
    // one, so it does not name a palette it has already released.
    AddRef(Palette);
    D->S.Palette = Palette;
    Release(Old);
    return Old;
}

// The result is the number of remapped entries, so 0 is success here and the all-ones value
// reports an unknown DC.
UINT RealizePalette(HDC DC) {
    TGuard G(Mutex());
    // No system palette to map into: nothing changes.
    return FindDC(DC) ? 0 : 0xFFFFFFFFu;
}

UINT GetPaletteEntries(HPALETTE Palette, UINT Start, UINT Count, PALETTEENTRY* Entries) {
    TGuard G(Mutex());
    TGdiObject* P = FindObject(Palette, OBJ_PAL);
    if (!P) return 0;
    const UINT Size = static_cast<UINT>(P->Palette.size());
    // Without a buffer the call is a size query, and Start and Count are ignored.
    if (!Entries) return Size;
    UINT Copied = 0;
    // Stops at the palette's end or at Count, whichever comes first. With 16 entries, Start 14 and
    // Count 8, two are copied; a Start of 16 or more copies none. Start and Count are not added
    // together, so large values cannot overflow.
    for (UINT I = Start; I < Size && Copied < Count; ++I) Entries[Copied++] = P->Palette[I];
    return Copied;
}

UINT GetNearestPaletteIndex(HPALETTE Palette, COLORREF Color) {
    TGuard G(Mutex());
    TGdiObject* P = FindObject(Palette, OBJ_PAL);
    if (!P || P->Palette.empty()) return CLR_INVALID;
    UINT Best = 0;
    // The largest possible distance is 3 * 255 * 255 = 195075, so the first entry replaces this
    // start value and the sums fit in 32 bits.
    int32_t BestD = INT32_MAX;
    for (UINT I = 0; I < P->Palette.size(); ++I) {
        const PALETTEENTRY& E = P->Palette[I];
        const int32_t DR = E.peRed - GetRValue(Color), DG = E.peGreen - GetGValue(Color), DB = E.peBlue - GetBValue(Color);
        const int32_t D = DR * DR + DG * DG + DB * DB;
        // The strict comparison keeps the lowest index on a tie: for grey 100, entries of grey 90
        // and grey 110 both score 300, and the earlier one is returned.
        if (D < BestD) {
            BestD = D;
            Best = I;
        }
    }
    return Best;
}
