// The GDI object registry: creation, stock objects, selection into DCs, deletion, GetObject.
#include "platform/win/GdiInternal.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace GdiImpl {

// Keeps the program's GDI objects in one registry and gives out numeric handles for them. A
// creating call builds a TGdiObject, checks its input and passes it to AddObject, which owns it
// from then on; later calls turn the handle back into a pointer through FindObject. Selecting an
// object into a DC counts a reference, and deleting a selected object is put off until Release
// drops the last one. The registry helpers take no lock themselves and rely on the entry point
// holding this mutex, which is recursive because entry points call one another.
std::recursive_mutex& Mutex() {
    static std::recursive_mutex M;
    return M;
}

namespace {

// Handles below this are the fixed ones of stock objects and system colour brushes.
constexpr HGDIOBJ FixedHandles = 0x100;

// Table owns the objects; Fixed and Recent hold plain pointers into it. An entry that leaves Table
// must therefore be forgotten in Recent as well, which EraseObject does.
struct TObjectRegistry {
    std::unordered_map<HANDLE, std::unique_ptr<TGdiObject>> Table;
    // The objects of the fixed handles, which are never deleted, by handle.
    std::array<TGdiObject*, FixedHandles> Fixed{};
    // Handles made while painting sweep through the slots: there are many.
    TRecentHandles<TGdiObject, 4096> Recent;
    // Objects deleted at exit, after the registry, must not be found through a slot.
    ~TObjectRegistry() {
        // A destructor's body runs before its members are destroyed, so both sets of plain
        // pointers are emptied while Table still owns the objects.
        Fixed.fill(nullptr);
        Recent.Clear();
    }
};

TObjectRegistry& Registry() {
    static TObjectRegistry R;
    return R;
}

std::unordered_map<HANDLE, std::unique_ptr<TGdiObject>>& ObjectTable() { return Registry().Table; }

// Stock objects and system colour brushes use fixed handles below 0x100, above the values
// 1..COLOR_ENDCOLORS + 1 that stand for system colours where a brush is expected.
constexpr HANDLE StockBase = 0x40;
constexpr HANDLE SysBrushBase = 0x80;
// Colour indices run from 0 to COLOR_ENDCOLORS inclusive, hence the + 1.
constexpr int32_t SysColorCount = COLOR_ENDCOLORS + 1;

std::unique_ptr<TGdiObject> MakeStockPen(int32_t Style, COLORREF Color) {
    auto O = std::make_unique<TGdiObject>();
    O->Type = OBJ_PEN;
    O->Pen.lopnStyle = static_cast<UINT>(Style);
    O->Pen.lopnWidth = {0, 0};
    O->Pen.lopnColor = Color;
    return O;
}

std::unique_ptr<TGdiObject> MakeStockBrush(UINT Style, COLORREF Color) {
    auto O = std::make_unique<TGdiObject>();
    O->Type = OBJ_BRUSH;
    O->Brush.lbStyle = Style;
    O->Brush.lbColor = Color;
    return O;
}

std::unique_ptr<TGdiObject> MakeStockFont(int32_t Height, int32_t Weight, const char* Face) {
    auto O = std::make_unique<TGdiObject>();
    O->Type = OBJ_FONT;
    O->Font.lfHeight = Height;
    O->Font.lfWeight = Weight;
    std::strncpy(O->Font.lfFaceName, Face, LF_FACESIZE - 1);
    return O;
}

// Handle must be below FixedHandles, since it indexes Fixed without a check. The pointer is taken
// before the move, which leaves O empty. The Stock flag is what makes DeleteObject leave the
// object alone.
void AddStock(HANDLE Handle, std::unique_ptr<TGdiObject> O) {
    O->Stock = true;
    Registry().Fixed[Handle] = O.get();
    ObjectTable()[Handle] = std::move(O);
}

// Fills in the fixed handles on the first lookup or creation. Done is a plain flag, so callers
// must hold the lock; it is set before the work so that a nested call would return instead of
// starting again.
void EnsureStock() {
    static bool Done = false;
    if (Done) return;
    Done = true;
    AddStock(StockBase + WHITE_BRUSH, MakeStockBrush(BS_SOLID, RGB(255, 255, 255)));
    AddStock(StockBase + LTGRAY_BRUSH, MakeStockBrush(BS_SOLID, RGB(192, 192, 192)));
    AddStock(StockBase + GRAY_BRUSH, MakeStockBrush(BS_SOLID, RGB(128, 128, 128)));
    AddStock(StockBase + DKGRAY_BRUSH, MakeStockBrush(BS_SOLID, RGB(64, 64, 64)));
    AddStock(StockBase + BLACK_BRUSH, MakeStockBrush(BS_SOLID, RGB(0, 0, 0)));
    AddStock(StockBase + NULL_BRUSH, MakeStockBrush(BS_NULL, 0));
    AddStock(StockBase + WHITE_PEN, MakeStockPen(PS_SOLID, RGB(255, 255, 255)));
    AddStock(StockBase + BLACK_PEN, MakeStockPen(PS_SOLID, RGB(0, 0, 0)));
    AddStock(StockBase + NULL_PEN, MakeStockPen(PS_NULL, 0));
    AddStock(StockBase + OEM_FIXED_FONT, MakeStockFont(-13, FW_NORMAL, "Terminal"));
    AddStock(StockBase + ANSI_FIXED_FONT, MakeStockFont(-13, FW_NORMAL, "Courier New"));
    AddStock(StockBase + ANSI_VAR_FONT, MakeStockFont(-11, FW_NORMAL, "MS Sans Serif"));
    AddStock(StockBase + SYSTEM_FONT, MakeStockFont(-13, FW_BOLD, "System"));
    AddStock(StockBase + DEVICE_DEFAULT_FONT, MakeStockFont(-13, FW_BOLD, "System"));
    AddStock(StockBase + SYSTEM_FIXED_FONT, MakeStockFont(-13, FW_NORMAL, "Fixedsys"));
    AddStock(StockBase + DEFAULT_GUI_FONT, MakeStockFont(-11, FW_NORMAL, "MS Shell Dlg"));
    auto Pal = std::make_unique<TGdiObject>();
    Pal->Type = OBJ_PAL;
    // The twenty static colours of the default palette.
    static const COLORREF Static[20] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
        RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
        RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
        RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
    for (COLORREF C : Static) Pal->Palette.push_back({GetRValue(C), GetGValue(C), GetBValue(C), 0});
    AddStock(StockBase + DEFAULT_PALETTE, std::move(Pal));
    // The system colours are read here once, so these brushes keep the values GetSysColor gave at
    // that moment.
    for (int32_t I = 0; I < SysColorCount; ++I)
        AddStock(SysBrushBase + static_cast<HANDLE>(I), MakeStockBrush(BS_SOLID, GetSysColor(I)));
}

}  // namespace

// Index + 1 maps to the fixed brush of that index: 6 stands for colour 5 and gives 0x80 + 6 - 1 =
// 0x85, the handle GetSysColorBrush(5) returns. Zero and real handles pass through unchanged.
HBRUSH BrushHandle(HBRUSH Brush) {
    if (Brush >= 1 && Brush <= static_cast<HBRUSH>(SysColorCount)) return SysBrushBase + Brush - 1;
    return Brush;
}

// Counting starts at 0x100, the value of FixedHandles, so FindObject can tell a fixed handle from
// a made one by its size alone. The counter is unguarded and needs the caller's lock.
HANDLE NewHandle() {
    static HANDLE Next = 0x100;
    return Next++;
}

namespace {

// The slot is cleared first, because afterwards it would point at a freed object.
void EraseObject(HGDIOBJ Handle) {
    Registry().Recent.Forget(Handle);
    ObjectTable().erase(Handle);
}

}  // namespace

// Type 0 accepts an object of whatever type. Handle 0 gives null, since nothing is stored in Fixed
// below StockBase. The pointer is borrowed and lasts until the object is erased.
TGdiObject* FindObject(HGDIOBJ Handle, UINT Type) {
    EnsureStock();
    TGdiObject* O = nullptr;
    if (Handle < FixedHandles) {
        O = Registry().Fixed[Handle];
    } else if (!(O = Registry().Recent.Find(Handle))) {
        auto It = ObjectTable().find(Handle);
        if (It == ObjectTable().end()) return nullptr;
        O = It->second.get();
        Registry().Recent.Remember(Handle, O);
    }
    // The type is checked after both ways of finding the object, as a slot is matched by handle
    // only.
    if (!O || (Type != 0 && O->Type != Type)) return nullptr;
    return O;
}

HGDIOBJ AddObject(std::unique_ptr<TGdiObject> Object) {
    EnsureStock();
    HANDLE H = NewHandle();
    // A new object is used at once (selected, filled with): it takes its slot now.
    Registry().Recent.Remember(H, Object.get());
    ObjectTable()[H] = std::move(Object);
    return H;
}

void AddRef(HGDIOBJ Handle) {
    if (TGdiObject* O = FindObject(Handle)) ++O->RefCount;
}

// Undoes one AddRef. At zero the object is free for another DC, and one that DeleteObject marked
// earlier is erased here, so a pointer to it must not be used after this call. An unknown handle,
// 0 included, is ignored.
void Release(HGDIOBJ Handle) {
    TGdiObject* O = FindObject(Handle);
    if (!O) return;
    if (O->RefCount > 0) --O->RefCount;
    if (O->RefCount == 0) {
        O->SelectedIn = 0;
        if (O->DeletePending) EraseObject(Handle);
    }
}

}  // namespace GdiImpl

using namespace GdiImpl;

HGDIOBJ GetStockObject(int32_t Index) {
    TGuard G(Mutex());
    // The bound matters because the handle is found by addition: index 64 would give 0x40 + 64 =
    // 0x80, the first system colour brush. The stock numbering has no object 9.
    if (Index < 0 || Index > DEFAULT_GUI_FONT || Index == 9) return 0;
    return FindObject(StockBase + static_cast<HANDLE>(Index)) ? StockBase + static_cast<HANDLE>(Index) : 0;
}

HBRUSH GetSysColorBrush(int32_t Index) {
    TGuard G(Mutex());
    if (Index < 0 || Index >= SysColorCount) return 0;
    return FindObject(SysBrushBase + static_cast<HANDLE>(Index)) ? SysBrushBase + static_cast<HANDLE>(Index) : 0;
}

HPEN CreatePenIndirect(const LOGPEN& Pen) {
    TGuard G(Mutex());
    UINT Style = Pen.lopnStyle & PS_STYLE_MASK;
    // The mask has removed the type and end-cap bits, leaving the line style. PS_ALTERNATE lies
    // above PS_INSIDEFRAME and is refused here, so ExtCreatePen builds that pen itself.
    if (Style > static_cast<UINT>(PS_INSIDEFRAME)) return 0;
    auto O = std::make_unique<TGdiObject>();
    O->Type = OBJ_PEN;
    O->Pen = Pen;
    O->Pen.lopnStyle = Style;
    if (O->Pen.lopnWidth.X < 0) O->Pen.lopnWidth.X = 0;
    O->Pen.lopnWidth.Y = 0;
    return AddObject(std::move(O));
}

// Accepts solid-coloured pens without a custom dash array, which is why the last parameter is
// unnamed. A cosmetic pen must be 1 wide, and PS_ALTERNATE must be cosmetic. Styles other than
// PS_ALTERNATE go through CreatePen, which applies its own style check.
HPEN ExtCreatePen(DWORD Style, DWORD Width, const LOGBRUSH& Brush, DWORD StyleCount, const DWORD*) {
    const DWORD Kind = Style & PS_STYLE_MASK;
    const bool Cosmetic = (Style & PS_TYPE_MASK) == static_cast<DWORD>(PS_COSMETIC);
    if (StyleCount != 0 || Brush.lbStyle != BS_SOLID || (Cosmetic && Width != 1) ||
        (Kind == static_cast<DWORD>(PS_ALTERNATE) && !Cosmetic))
        return 0;
    if (Kind != static_cast<DWORD>(PS_ALTERNATE)) return CreatePen(static_cast<int32_t>(Kind), static_cast<int32_t>(Width), Brush.lbColor);
    TGuard G(Mutex());
    auto O = std::make_unique<TGdiObject>();
    O->Type = OBJ_PEN;
    O->Pen.lopnStyle = static_cast<UINT>(PS_ALTERNATE);
    O->Pen.lopnWidth = {1, 0};
    O->Pen.lopnColor = Brush.lbColor;
    return AddObject(std::move(O));
}

HPEN CreatePen(int32_t Style, int32_t Width, COLORREF Color) {
    LOGPEN P;
    P.lopnStyle = static_cast<UINT>(Style);
    P.lopnWidth = {Width, 0};
    P.lopnColor = Color;
    return CreatePenIndirect(P);
}

HBRUSH CreateSolidBrush(COLORREF Color) {
    LOGBRUSH B;
    B.lbStyle = BS_SOLID;
    B.lbColor = Color;
    return CreateBrushIndirect(B);
}

HBRUSH CreateHatchBrush(int32_t Hatch, COLORREF Color) {
    LOGBRUSH B;
    B.lbStyle = BS_HATCHED;
    B.lbColor = Color;
    B.lbHatch = static_cast<uintptr_t>(Hatch);
    return CreateBrushIndirect(B);
}

HBRUSH CreatePatternBrush(HBITMAP Bitmap) {
    LOGBRUSH B;
    B.lbStyle = BS_PATTERN;
    // The bitmap's handle travels in lbHatch, where CreateBrushIndirect looks it up.
    B.lbHatch = Bitmap;
    return CreateBrushIndirect(B);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& Brush) {
    TGuard G(Mutex());
    auto O = std::make_unique<TGdiObject>();
    O->Type = OBJ_BRUSH;
    O->Brush = Brush;
    switch (Brush.lbStyle) {
    case BS_SOLID:
    case BS_NULL:
        break;
    case BS_HATCHED:
        // A negative hatch from CreateHatchBrush has become a huge unsigned value, so this one
        // comparison refuses both ends of the range.
        if (Brush.lbHatch > static_cast<uintptr_t>(HS_DIAGCROSS)) return 0;
        break;
    case BS_PATTERN: {
        TGdiObject* Bmp = FindObject(static_cast<HGDIOBJ>(Brush.lbHatch), OBJ_BITMAP);
        if (!Bmp || Bmp->Image.isNull()) return 0;
        // The working image of a DIB section can lag behind its bits, so it is refreshed before
        // the pixels are taken.
        LoadDib(*Bmp);
        O->Pattern = Bmp->Image.convertToFormat(QImage::Format_RGB32);
        O->PatternMono = Bmp->BitsPixel == 1;
        // The brush keeps pixels, not the bitmap's handle, so GetObject reports 0 here.
        O->Brush.lbHatch = 0;
        break;
    }
    default:
        return 0;
    }
    return AddObject(std::move(O));
}

HFONT CreateFontIndirect(const LOGFONT& Font) {
    TGuard G(Mutex());
    auto O = std::make_unique<TGdiObject>();
    O->Type = OBJ_FONT;
    O->Font = Font;
    // A caller may fill all LF_FACESIZE bytes, so the last one is forced to end the name.
    // CreateFont relies on this too, as strncpy adds no terminator when it cuts a long name.
    O->Font.lfFaceName[LF_FACESIZE - 1] = 0;
    return AddObject(std::move(O));
}

HFONT CreateFont(int32_t Height, int32_t Width, int32_t Escapement, int32_t Orientation, int32_t Weight,
                 DWORD Italic, DWORD Underline, DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision,
                 DWORD ClipPrecision, DWORD Quality, DWORD PitchAndFamily, const char* FaceName) {
    LOGFONT F;
    F.lfHeight = Height;
    F.lfWidth = Width;
    F.lfEscapement = Escapement;
    F.lfOrientation = Orientation;
    F.lfWeight = Weight;
    // Comparing with 0 before narrowing keeps flags such as 256, whose low byte is 0, true.
    F.lfItalic = static_cast<BYTE>(Italic != 0);
    F.lfUnderline = static_cast<BYTE>(Underline != 0);
    F.lfStrikeOut = static_cast<BYTE>(StrikeOut != 0);
    F.lfCharSet = static_cast<BYTE>(CharSet);
    F.lfOutPrecision = static_cast<BYTE>(OutPrecision);
    F.lfClipPrecision = static_cast<BYTE>(ClipPrecision);
    F.lfQuality = static_cast<BYTE>(Quality);
    F.lfPitchAndFamily = static_cast<BYTE>(PitchAndFamily);
    if (FaceName) std::strncpy(F.lfFaceName, FaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(F);
}

UINT GetObjectType(HGDIOBJ Object) {
    TGuard G(Mutex());
    if (TGdiObject* O = FindObject(Object)) return O->Type;
    if (TDC* D = FindDC(Object)) return D->External ? OBJ_DC : OBJ_MEMDC;
    return 0;
}

// Puts Object into the DC's slot for its type and returns the handle it replaced, or 0 on failure.
// Regions are the exception: they set the clip and return SelectClipRgn's result code instead of a
// handle. Palettes are refused.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    TGdiObject* O = FindObject(Object);
    if (!D || !O) return 0;
    HGDIOBJ* Slot = nullptr;
    switch (O->Type) {
    case OBJ_PEN: Slot = &D->S.Pen; break;
    case OBJ_BRUSH: Slot = &D->S.Brush; break;
    case OBJ_FONT: Slot = &D->S.Font; break;
    case OBJ_BITMAP:
        if (D->External) return 0;
        // A bitmap can be in one DC at a time. SelectedIn is cleared by Release once no current or
        // saved state refers to the bitmap.
        if (O->SelectedIn != 0 && O->SelectedIn != DC) return 0;
        Slot = &D->S.Bitmap;
        O->SelectedIn = DC;
        break;
    case OBJ_REGION: return static_cast<HGDIOBJ>(SelectClipRgn(DC, Object));
    default: return 0;
    }
    HGDIOBJ Old = *Slot;
    // Selecting the same object again must not add a reference, because only one Release will
    // follow when it is replaced.
    if (Old == Object) return Old;
    AddRef(Object);
    *Slot = Object;
    // If Old was marked for deletion and this was its last reference, it is erased here, and the
    // handle returned no longer finds an object.
    Release(Old);
    return Old;
}

HGDIOBJ GetCurrentObject(HDC DC, UINT ObjectType) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    switch (ObjectType) {
    case OBJ_PEN: return D->S.Pen;
    case OBJ_BRUSH: return D->S.Brush;
    case OBJ_FONT: return D->S.Font;
    case OBJ_BITMAP: return D->S.Bitmap;
    case OBJ_PAL: return D->S.Palette;
    default: return 0;
    }
}

// Reports success for a stock object without touching it, and for a selected object, which stays
// usable under its handle until the last Release.
BOOL DeleteObject(HGDIOBJ Object) {
    TGuard G(Mutex());
    TGdiObject* O = FindObject(Object);
    if (!O) return 0;
    if (O->Stock) return 1;
    if (O->RefCount > 0) {
        O->DeletePending = true;
        return 1;
    }
    EraseObject(Object);
    return 1;
}

int32_t GetObject(HGDIOBJ Object, int32_t Size, void* Buffer) {
    TGuard G(Mutex());
    TGdiObject* O = FindObject(Object);
    if (!O) return 0;
    // A null buffer asks for the size needed. One that is too small gets nothing written and 0
    // returned, never a partial copy.
    auto Put = [&](const auto& Value) -> int32_t {
        int32_t Need = static_cast<int32_t>(sizeof(Value));
        if (!Buffer) return Need;
        if (Size < Need) return 0;
        std::memcpy(Buffer, &Value, sizeof(Value));
        return Need;
    };
    switch (O->Type) {
    case OBJ_PEN: return Put(O->Pen);
    case OBJ_BRUSH: return Put(O->Brush);
    case OBJ_FONT: return Put(O->Font);
    // A palette reports its number of entries, not the entries: the default one yields the WORD
    // 20.
    case OBJ_PAL: return Put(static_cast<WORD>(O->Palette.size()));
    case OBJ_BITMAP: {
        BITMAP B;
        B.bmWidth = O->Image.width();
        B.bmHeight = O->Image.height();
        B.bmPlanes = 1;
        B.bmBitsPixel = static_cast<WORD>(O->BitsPixel);
        if (O->IsDib) {
            B.bmWidthBytes = DibRowBytes(B.bmWidth, O->BitsPixel);
            // This points at the object's own memory, which is freed when the bitmap is erased.
            B.bmBits = O->DibBits.get();
            // A size query on a DIB section answers with the larger DIBSECTION. A buffer too small
            // for that falls through and is offered the plain BITMAP.
            if (!Buffer || Size >= static_cast<int32_t>(sizeof(DIBSECTION))) {
                DIBSECTION S;
                S.dsBm = B;
                S.dsBmih = O->DibHeader;
                for (int I = 0; I < 3; ++I) S.dsBitfields[I] = O->Dib.Masks[I];
                return Put(S);
            }
        } else {
            // Monochrome rows are rounded up to 16 bits: a width of 17 gives (32 / 16) * 2 = 4
            // bytes. Other depths count 4 bytes a pixel, matching the 32-bit working image.
            B.bmWidthBytes = O->BitsPixel == 1 ? ((B.bmWidth + 15) / 16) * 2 : B.bmWidth * 4;
        }
        return Put(B);
    }
    default: return 0;
    }
}
