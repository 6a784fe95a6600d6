// Device contexts: the DC registry, image and memory DCs, saved states, attributes, coordinate
// spaces, the drawing target of a DC and device capabilities.
#include "platform/win/GdiInternal.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace GdiImpl {

namespace {

// One registered DC together with the bitmap made for it. The entry owns both: DeleteDC takes it
// out of the table and deletes the bitmap along with it.
struct TDCEntry {
    TDC DC;
    // Stays 0 for a DC that draws into an external image, so DeleteDC has nothing extra to delete
    // there.
    HBITMAP DefaultBitmap = 0;
};

// Each entry sits behind its own pointer, so the TDC addresses that FindDC hands out and Recent
// keeps stay good while the table grows. They end when the entry is destroyed.
struct TDCRegistry {
    std::unordered_map<HANDLE, std::unique_ptr<TDCEntry>> Table;
    // A shortcut in front of Table holding bare pointers, so whoever removes an entry from Table
    // must also call Forget for its handle.
    TRecentHandles<TDC, 64> Recent;
    // DCs deleted at exit, after the registry, must not be found through a slot.
    ~TDCRegistry() { Recent.Clear(); }
};

// Built on first use, so a DC can be created during the start-up of other static objects.
TDCRegistry& DCRegistry() {
    static TDCRegistry R;
    return R;
}

std::unordered_map<HANDLE, std::unique_ptr<TDCEntry>>& DCTable() { return DCRegistry().Table; }

// The current state and each saved copy hold their own reference to the five selected objects.
// Whoever duplicates a state calls this, and whoever drops one calls ReleaseState, or the counts
// drift apart.
void AddRefState(const TDCState& S) {
    for (HGDIOBJ H : {S.Pen, S.Brush, S.Font, S.Bitmap, S.Palette}) AddRef(H);
}

void ReleaseState(const TDCState& S) {
    for (HGDIOBJ H : {S.Pen, S.Brush, S.Font, S.Bitmap, S.Palette}) Release(H);
}

}  // namespace

// Builds a DC of the given kind with the stock objects selected and registers it. With External
// null it gets a bitmap of its own to draw on; otherwise it keeps only the bare pointer to the
// image. A null Clip means no system clip.
HDC NewImageDC(TDCKind Kind, QImage* External, TPoint Origin, const QRegion* Clip) {
    auto E = std::make_unique<TDCEntry>();
    E->DC.Kind = Kind;
    E->DC.External = External;
    E->DC.Origin = Origin;
    if (Clip) {
        E->DC.HasSysClip = true;
        E->DC.SysClip = *Clip;
    }
    TDCState& S = E->DC.S;
    S.Pen = GetStockObject(BLACK_PEN);
    S.Brush = GetStockObject(WHITE_BRUSH);
    S.Font = GetStockObject(SYSTEM_FONT);
    S.Palette = GetStockObject(DEFAULT_PALETTE);
    HDC H = NewHandle();
    if (!External) {
        // One by one pixel at one bit, so a new memory DC counts as monochrome until another
        // bitmap is selected into it.
        E->DefaultBitmap = CreateBitmap(1, 1, 1, 1, nullptr);
        S.Bitmap = E->DefaultBitmap;
        if (TGdiObject* B = FindObject(S.Bitmap)) B->SelectedIn = H;
    }
    // Must come after the bitmap is set, so that the bitmap is counted as well. DeleteDC gives
    // these references back through ReleaseState.
    AddRefState(S);
    DCTable()[H] = std::move(E);
    return H;
}

namespace {

// Divides to the nearest integer, with halves going away from zero: 5 / 2 gives (5 + 1) / 2 = 3
// and -5 / 2 gives -3. The sign is moved to Num first because the rounding relies on a positive
// Den. Den must not be 0.
int32_t RoundDiv(int64_t Num, int64_t Den) {
    if (Den < 0) {
        Num = -Num;
        Den = -Den;
    }
    return static_cast<int32_t>(Num >= 0 ? (Num + Den / 2) / Den : -((-Num + Den / 2) / Den));
}

// Isotropic mode: both axes get the smaller of the two scales, keeping the signs.
void FixIsotropic(TDCState& S) {
    // The zero check guards the two divisions below.
    if (S.MapMode != MM_ISOTROPIC || S.WindowExt.cx == 0 || S.WindowExt.cy == 0) return;
    // Window {100, 100} with viewport {400, -200} has the scales 4 and 2, so the viewport becomes
    // {200, -200}. Only the viewport is changed, and equal scales leave it alone.
    double SX = std::fabs(double(S.ViewportExt.cx) / S.WindowExt.cx);
    double SY = std::fabs(double(S.ViewportExt.cy) / S.WindowExt.cy);
    if (SX > SY) {
        int32_t Sign = (S.ViewportExt.cx < 0) ? -1 : 1;
        S.ViewportExt.cx = Sign * static_cast<int32_t>(std::lround(SY * std::abs(S.WindowExt.cx)));
    } else if (SY > SX) {
        int32_t Sign = (S.ViewportExt.cy < 0) ? -1 : 1;
        S.ViewportExt.cy = Sign * static_cast<int32_t>(std::lround(SX * std::abs(S.WindowExt.cy)));
    }
}

}  // namespace

// Finds a DC by handle, or returns null for an unknown one. The callers in this file hold the
// mutex, and the pointer must not be used after DeleteDC has run for that handle.
TDC* FindDC(HDC Handle) {
    if (TDC* Recent = DCRegistry().Recent.Find(Handle)) return Recent;
    auto It = DCTable().find(Handle);
    if (It == DCTable().end()) return nullptr;
    DCRegistry().Recent.Remember(Handle, &It->second->DC);
    return &It->second->DC;
}

// Moves the point to the window origin, scales it by viewport over window extent and adds the
// viewport origin. The product is formed in 64 bits so that it cannot overflow before the
// division. With MM_LOENGLISH and zero origins, (100, 100) becomes (96, -96). SetExtent refuses
// zero extents, which keeps the divisor usable.
TPoint ToDevice(const TDCState& S, TPoint P) {
    if (S.MapMode == MM_TEXT) return {P.X - S.WindowOrg.X + S.ViewportOrg.X, P.Y - S.WindowOrg.Y + S.ViewportOrg.Y};
    return {RoundDiv(int64_t(P.X - S.WindowOrg.X) * S.ViewportExt.cx, S.WindowExt.cx) + S.ViewportOrg.X,
            RoundDiv(int64_t(P.Y - S.WindowOrg.Y) * S.ViewportExt.cy, S.WindowExt.cy) + S.ViewportOrg.Y};
}

// The reverse of ToDevice, but not an exact one, as both directions round: in MM_LOMETRIC logical
// 1 gives 96 / 254, which is device 0 and comes back as logical 0.
TPoint ToLogical(const TDCState& S, TPoint P) {
    if (S.MapMode == MM_TEXT) return {P.X - S.ViewportOrg.X + S.WindowOrg.X, P.Y - S.ViewportOrg.Y + S.WindowOrg.Y};
    // FixIsotropic can round a viewport extent down to 0, for instance with window {1, 1000} and
    // viewport {1, 1}. The point is then returned unchanged instead of dividing by zero.
    if (S.ViewportExt.cx == 0 || S.ViewportExt.cy == 0) return P;
    return {RoundDiv(int64_t(P.X - S.ViewportOrg.X) * S.WindowExt.cx, S.ViewportExt.cx) + S.WindowOrg.X,
            RoundDiv(int64_t(P.Y - S.ViewportOrg.Y) * S.WindowExt.cy, S.ViewportExt.cy) + S.WindowOrg.Y};
}

// A negative extent flips an axis, so the corners are sorted again: in MM_LOENGLISH the rectangle
// (0, 0)-(100, 100) becomes (0, -96)-(96, 0).
TRect ToDeviceRect(const TDCState& S, const TRect& R) {
    TPoint A = ToDevice(S, R.TopLeft()), B = ToDevice(S, R.BottomRight());
    return {std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

// Scales a distance, so the origins play no part, and the sign is dropped because a flipped axis
// would make the length negative.
int32_t DeviceLengthX(const TDCState& S, int32_t Length) {
    if (S.MapMode == MM_TEXT) return std::abs(Length);
    return std::abs(RoundDiv(int64_t(Length) * S.ViewportExt.cx, S.WindowExt.cx));
}

// In MM_LOENGLISH a length of 50 gives -4800 / 100 = -48, returned as 48.
int32_t DeviceLengthY(const TDCState& S, int32_t Length) {
    if (S.MapMode == MM_TEXT) return std::abs(Length);
    return std::abs(RoundDiv(int64_t(Length) * S.ViewportExt.cy, S.WindowExt.cy));
}

namespace {

// The image's rectangle within the system clip and the DC's clip, made again only when one of
// them changed since the DC's last drawing.
const QRegion& EffectiveClip(TDC& DC, QSize ImageSize, TPoint Origin) {
    TDC::TClipMemo& M = DC.ClipMemo;
    // A region is compared only while its flag is set; the region of an absent clip has no say in
    // the result.
    const bool Same = M.Valid && M.ImageSize == ImageSize && M.Origin == Origin && M.HasSysClip == DC.HasSysClip &&
                      M.HasClip == DC.S.HasClip && (!DC.HasSysClip || M.SysClip == DC.SysClip) &&
                      (!DC.S.HasClip || M.Clip == DC.S.Clip);
    if (Same) return M.Result;
    M.Result = QRegion(QRect(QPoint(0, 0), ImageSize));
    // Both clips are kept in the DC's device coordinates, so they are moved by Origin into image
    // coordinates before they are intersected with the image.
    if (DC.HasSysClip) M.Result &= DC.SysClip.translated(Origin.X, Origin.Y);
    if (DC.S.HasClip) M.Result &= DC.S.Clip.translated(Origin.X, Origin.Y);
    M.Valid = true;
    M.ImageSize = ImageSize;
    M.Origin = Origin;
    M.HasSysClip = DC.HasSysClip;
    M.SysClip = DC.HasSysClip ? DC.SysClip : QRegion();
    M.HasClip = DC.S.HasClip;
    M.Clip = DC.S.HasClip ? DC.S.Clip : QRegion();
    return M.Result;
}

}  // namespace

// Prepares drawing, where BeginSource alone prepares reading. A screen DC is refused before
// BeginSource runs, so no screen is composed for it, and DrawnOn is set only once a target was
// really obtained.
bool BeginTarget(TDC& DC, TTarget& T) {
    if (DC.Kind == TDCKind::Screen || !BeginSource(DC, T)) return false;
    DC.DrawnOn = true;
    return true;
}

// Fills T with the image behind the DC, its origin and the clip, and returns false if there is no
// usable image. For a DC without an external image that is the selected bitmap, with T.Bitmap set
// so that EndTarget can finish it.
bool BeginSource(TDC& DC, TTarget& T, const QRect& Area) {
    if (DC.Kind == TDCKind::Screen && DC.External) ComposeScreen(*DC.External);
    if (DC.External) {
        if (DC.External->isNull()) return false;
        T.Image = DC.External;
        T.Origin = DC.Origin;
    } else {
        TGdiObject* B = FindObject(DC.S.Bitmap, OBJ_BITMAP);
        if (!B || B->Image.isNull()) return false;
        // Runs before the image is handed out; EndTarget makes the matching StoreDib call after
        // drawing.
        LoadDib(*B, Area);
        T.Image = &B->Image;
        T.Bitmap = B;
        T.Mono = B->BitsPixel == 1;
        T.Origin = {0, 0};
    }
    // Comes last because the clip depends on the image size and origin chosen above.
    T.Clip = EffectiveClip(DC, T.Image->size(), T.Origin);
    return true;
}

// A cheap test before any target is prepared. Box is in the DC's device coordinates, as the clips
// are, without Origin. It compares bounding rectangles only, so false does not promise that
// anything will be visible.
bool ClippedAway(const TDC& DC, const QRect& Box) {
    if (DC.Kind == TDCKind::Screen) return false;  // refused later, as every screen drawing is
    return (DC.HasSysClip && !DC.SysClip.boundingRect().intersects(Box)) ||
           (DC.S.HasClip && !DC.S.Clip.boundingRect().intersects(Box));
}

void EndTarget(TTarget& T) {
    if (!T.Bitmap || T.Dirty.isEmpty()) return;
    if (T.Mono && !T.Bitmap->IsDib) NormaliseMono(*T.Image, T.Dirty);
    StoreDib(*T.Bitmap, T.Dirty);
}

// Turns a COLORREF into a pixel value. A high byte of 1 marks a palette index in the low 16 bits,
// so 0x01000003 takes entry 3 of the selected palette; an index beyond its end gives black.
uint32_t ResolveColor(const TDC& DC, COLORREF Color, bool Mono) {
    if ((Color >> 24) == 0x01) {
        TGdiObject* P = FindObject(DC.S.Palette, OBJ_PAL);
        UINT Index = Color & 0xFFFF;
        Color = 0;
        if (P && Index < P->Palette.size()) {
            const PALETTEENTRY& E = P->Palette[Index];
            Color = RGB(E.peRed, E.peGreen, E.peBlue);
        }
    }
    Color &= 0x00FFFFFF;
    // Monochrome targets take white from a component sum of 384 upwards: grey 128 sums to 384 and
    // turns white, while grey 127 sums to 381 and turns black, as does pure red with 255.
    if (Mono) return (GetRValue(Color) + GetGValue(Color) + GetBValue(Color)) >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
    return PixelOf(Color);
}

}  // namespace GdiImpl

using namespace GdiImpl;

namespace GdiDCImpl {

// Whether an image DC can draw into Target.
bool DrawableImage(const QImage* Target) {
    if (!Target) return false;
    // A null QImage reports an invalid format and is therefore refused here too.
    const QImage::Format F = Target->format();
    return F == QImage::Format_RGB32 || F == QImage::Format_ARGB32 || F == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace GdiDCImpl

// The DC does not own Target, so the caller must keep the image alive until DeleteDC. An image in
// another format gives the handle 0.
HDC CreateImageDC(QImage* Target, TPoint Origin, const QRegion* Clip) {
    TGuard G(Mutex());
    if (!GdiDCImpl::DrawableImage(Target)) return 0;
    return NewImageDC(TDCKind::Image, Target, Origin, Clip);
}

BOOL DCDrawnOn(HDC DC) {
    TGuard G(Mutex());
    const TDC* D = FindDC(DC);
    return D && D->DrawnOn;
}

HDC CreatePrinterImageDC(QImage* Page, const TPrinterCaps& Caps) {
    TGuard G(Mutex());
    if (!GdiDCImpl::DrawableImage(Page)) return 0;
    const HDC DC = NewImageDC(TDCKind::Printer, Page, {0, 0}, nullptr);
    // The handle was registered just above, so FindDC cannot return null here.
    FindDC(DC)->Printer = Caps;
    return DC;
}

// Sets the outer clip, which is kept outside TDCState: SaveDC and RestoreDC leave it as it is.
// Null removes it. EffectiveClip notices the change by comparison, so the memo needs no reset.
void SetImageDCClip(HDC DC, const QRegion* Clip) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return;
    D->HasSysClip = Clip != nullptr;
    D->SysClip = Clip ? *Clip : QRegion();
}

// DC is only checked for being known, with 0 allowed; none of its attributes are carried over.
HDC CreateCompatibleDC(HDC DC) {
    TGuard G(Mutex());
    if (DC != 0 && !FindDC(DC)) return 0;
    return NewImageDC(TDCKind::Memory, nullptr, {0, 0}, nullptr);
}

BOOL DeleteDC(HDC DC) {
    TGuard G(Mutex());
    auto It = DCTable().find(DC);
    if (It == DCTable().end()) return 0;
    // The entry is moved out first so that its states can still be released after the table no
    // longer knows the handle.
    std::unique_ptr<TDCEntry> E = std::move(It->second);
    DCTable().erase(It);
    // Must happen before the entry dies, or FindDC could return a dangling pointer from a recent
    // slot.
    DCRegistry().Recent.Forget(DC);
    for (const TDCState& S : E->DC.Saved) ReleaseState(S);
    ReleaseState(E->DC.S);
    // Only after the references held by this DC have been dropped.
    if (E->DefaultBitmap) DeleteObject(E->DefaultBitmap);
    return 1;
}

// Returns the new depth of the stack, which is also the level RestoreDC accepts for coming back to
// this state.
int32_t SaveDC(HDC DC) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    D->Saved.push_back(D->S);
    AddRefState(D->S);
    return static_cast<int32_t>(D->Saved.size());
}

BOOL RestoreDC(HDC DC, int32_t Saved) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    int32_t Count = static_cast<int32_t>(D->Saved.size());
    // Positive values name a level counted from 1, negative ones count back from the newest: with
    // three saved states -1 means level 3 and -3 means level 1. Zero gives Count + 0 only by its
    // own value, so it falls below 1 and is refused.
    int32_t Level = Saved < 0 ? Count + 1 + Saved : Saved;
    if (Level < 1 || Level > Count) return 0;
    // Copied before the resize below removes it from the stack.
    TDCState Target = D->Saved[Level - 1];
    // Objects of the current state and of the dropped saved states are released; the restored
    // state keeps the reference its saved copy held.
    ReleaseState(D->S);
    for (int32_t I = Level; I < Count; ++I) ReleaseState(D->Saved[I]);
    // The restored level goes as well: restoring level 2 of 3 leaves one saved state.
    D->Saved.resize(Level - 1);
    D->S = Target;
    if (TGdiObject* B = FindObject(D->S.Bitmap, OBJ_BITMAP)) B->SelectedIn = DC;
    return 1;
}

namespace {

// Shared body of the simple setters: stores Value in the given field and returns the old one, or
// Failure for an unknown DC.
template <class T> T SwapAttr(HDC DC, T TDCState::*Field, T Value, T Failure) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return Failure;
    T Old = D->S.*Field;
    D->S.*Field = Value;
    return Old;
}

template <class T> T GetAttr(HDC DC, T TDCState::*Field, T Failure) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    return D ? D->S.*Field : Failure;
}

}  // namespace

// The colour is stored as given. A palette index is looked up by ResolveColor at drawing time, so
// it follows the palette selected then.
COLORREF SetTextColor(HDC DC, COLORREF Color) { return SwapAttr(DC, &TDCState::TextColor, Color, CLR_INVALID); }
COLORREF GetTextColor(HDC DC) { return GetAttr(DC, &TDCState::TextColor, CLR_INVALID); }
COLORREF SetBkColor(HDC DC, COLORREF Color) { return SwapAttr(DC, &TDCState::BkColor, Color, CLR_INVALID); }
COLORREF GetBkColor(HDC DC) { return GetAttr(DC, &TDCState::BkColor, CLR_INVALID); }

// An unknown mode leaves the DC unchanged. Since valid modes are not 0, the caller can tell a
// failure from an old value.
int32_t SetBkMode(HDC DC, int32_t Mode) {
    if (Mode != TRANSPARENT && Mode != OPAQUE) return 0;
    return SwapAttr(DC, &TDCState::BkMode, Mode, 0);
}

int32_t SetROP2(HDC DC, int32_t Rop2) {
    if (Rop2 < R2_BLACK || Rop2 > R2_WHITE) return 0;
    return SwapAttr(DC, &TDCState::Rop2, Rop2, 0);
}

int32_t SetPolyFillMode(HDC DC, int32_t Mode) {
    if (Mode != ALTERNATE && Mode != WINDING) return 0;
    return SwapAttr(DC, &TDCState::PolyFillMode, Mode, 0);
}

// Fails with all bits set, because 0 is itself a valid alignment.
UINT SetTextAlign(HDC DC, UINT Align) { return SwapAttr(DC, &TDCState::TextAlign, Align, 0xFFFFFFFFu); }

int32_t SetStretchBltMode(HDC DC, int32_t Mode) {
    if (Mode < BLACKONWHITE || Mode > HALFTONE) return 0;
    return SwapAttr(DC, &TDCState::StretchMode, Mode, 0);
}

namespace {

BOOL SetPointAttr(HDC DC, TPoint TDCState::*Field, TPoint Value, TPoint* Old) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    if (Old) *Old = D->S.*Field;
    D->S.*Field = Value;
    return 1;
}

BOOL OffsetPointAttr(HDC DC, TPoint TDCState::*Field, int32_t DX, int32_t DY, TPoint* Old) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    TPoint P = D->S.*Field;
    if (Old) *Old = P;
    D->S.*Field = {P.X + DX, P.Y + DY};
    return 1;
}

// Sets a window or viewport extent. Old is filled in even when the new value is then ignored or
// refused.
BOOL SetExtent(HDC DC, TSize TDCState::*Field, int32_t X, int32_t Y, TSize* Old) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    if (Old) *Old = D->S.*Field;
    // The other modes fix their own extents, so the call succeeds there without changing anything.
    if (D->S.MapMode != MM_ISOTROPIC && D->S.MapMode != MM_ANISOTROPIC) return 1;
    // A zero window extent would become a divisor in ToDevice.
    if (X == 0 || Y == 0) return 0;
    D->S.*Field = {X, Y};
    // This makes the order of calls matter in isotropic mode. From window {1, 1}, setting viewport
    // {400, 200} shrinks it to {200, 200}, and a later window {100, 50} makes it {200, 100}. With
    // the window set first, the viewport stays {400, 200}.
    FixIsotropic(D->S);
    return 1;
}

// Returns the extent in force, which in isotropic mode may be smaller than the one that was set.
BOOL GetExtent(HDC DC, TSize TDCState::*Field, TSize* Ext) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || !Ext) return 0;
    *Ext = D->S.*Field;
    return 1;
}

}  // namespace

BOOL SetBrushOrgEx(HDC DC, int32_t X, int32_t Y, TPoint* Old) { return SetPointAttr(DC, &TDCState::BrushOrg, {X, Y}, Old); }
BOOL SetViewportOrgEx(HDC DC, int32_t X, int32_t Y, TPoint* Old) { return SetPointAttr(DC, &TDCState::ViewportOrg, {X, Y}, Old); }
BOOL OffsetViewportOrgEx(HDC DC, int32_t DX, int32_t DY, TPoint* Old) {
    return OffsetPointAttr(DC, &TDCState::ViewportOrg, DX, DY, Old);
}
BOOL SetWindowOrgEx(HDC DC, int32_t X, int32_t Y, TPoint* Old) { return SetPointAttr(DC, &TDCState::WindowOrg, {X, Y}, Old); }
BOOL OffsetWindowOrgEx(HDC DC, int32_t DX, int32_t DY, TPoint* Old) {
    return OffsetPointAttr(DC, &TDCState::WindowOrg, DX, DY, Old);
}
BOOL SetViewportExtEx(HDC DC, int32_t X, int32_t Y, TSize* Old) { return SetExtent(DC, &TDCState::ViewportExt, X, Y, Old); }
BOOL GetViewportExtEx(HDC DC, TSize* Ext) { return GetExtent(DC, &TDCState::ViewportExt, Ext); }
BOOL SetWindowExtEx(HDC DC, int32_t X, int32_t Y, TSize* Old) { return SetExtent(DC, &TDCState::WindowExt, X, Y, Old); }
BOOL GetWindowExtEx(HDC DC, TSize* Ext) { return GetExtent(DC, &TDCState::WindowExt, Ext); }

// Changes the mode and its extents, leaving both origins as they are. Returns the former mode, or
// 0 for an unknown DC or mode.
int32_t SetMapMode(HDC DC, int32_t Mode) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || Mode < MM_TEXT || Mode > MM_ANISOTROPIC) return 0;
    int32_t Old = D->S.MapMode;
    TDCState& S = D->S;
    S.MapMode = Mode;
    // Units per inch of the fixed modes; the device has 96 pixels per inch, y grows upwards.
    int32_t PerInch = 0;
    switch (Mode) {
    case MM_TEXT:
        S.WindowExt = {1, 1};
        S.ViewportExt = {1, 1};
        break;
    case MM_LOMETRIC: PerInch = 254; break;
    case MM_HIMETRIC: PerInch = 2540; break;
    case MM_LOENGLISH: PerInch = 100; break;
    case MM_HIENGLISH: PerInch = 1000; break;
    case MM_TWIPS: PerInch = 1440; break;
    // Keeps the extents of the former mode as a start and only evens out the scales.
    case MM_ISOTROPIC:
        FixIsotropic(S);
        break;
    default:
        break;
    }
    if (PerInch) {
        S.WindowExt = {PerInch, PerInch};
        // One inch of logical units maps to 96 pixels: 1440 in MM_TWIPS gives x = 96 and y = -96.
        S.ViewportExt = {96, -96};
    }
    return Old;
}

// Converts in place. Null Points is accepted when Count is not positive, and the call then
// succeeds without doing anything.
BOOL DPtoLP(HDC DC, TPoint* Points, int32_t Count) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || (!Points && Count > 0)) return 0;
    for (int32_t I = 0; I < Count; ++I) Points[I] = ToLogical(D->S, Points[I]);
    return 1;
}

BOOL LPtoDP(HDC DC, TPoint* Points, int32_t Count) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || (!Points && Count > 0)) return 0;
    for (int32_t I = 0; I < Count; ++I) Points[I] = ToDevice(D->S, Points[I]);
    return 1;
}

int32_t GetDeviceCaps(HDC DC, int32_t Index) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    const bool Printer = D->Kind == TDCKind::Printer;
    bool Mono = false;
    // Screen and memory DCs keep these screen sizes; the branches below replace them for printers
    // and images.
    int32_t W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    int32_t DpiX = 96, DpiY = 96;
    if (Printer) {
        W = D->Printer.PageWidth;
        H = D->Printer.PageHeight;
        // At least 1, because the resolution is a divisor for HORZSIZE and VERTSIZE.
        DpiX = std::max(1, D->Printer.DpiX);
        DpiY = std::max(1, D->Printer.DpiY);
    } else if (D->Kind == TDCKind::Image) {
        W = D->External->width();
        H = D->External->height();
    } else if (D->Kind == TDCKind::Memory) {
        if (TGdiObject* B = FindObject(D->S.Bitmap, OBJ_BITMAP)) Mono = B->BitsPixel == 1;
    }
    switch (Index) {
    case TECHNOLOGY: return Printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Millimetres are pixels * 25.4 / dpi, with both sides multiplied by ten to stay in integers:
    // 1920 pixels at 96 dpi give 487680 / 960 = 508.
    case HORZSIZE: return RoundDiv(int64_t(W) * 254, int64_t(DpiX) * 10);
    case VERTSIZE: return RoundDiv(int64_t(H) * 254, int64_t(DpiY) * 10);
    case HORZRES: return W;
    case VERTRES: return H;
    case BITSPIXEL: return Mono ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return Mono ? 2 : -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX: return DpiX;
    case LOGPIXELSY: return DpiY;
    case PHYSICALWIDTH: return Printer ? D->Printer.PaperWidth : 0;
    case PHYSICALHEIGHT: return Printer ? D->Printer.PaperHeight : 0;
    case PHYSICALOFFSETX: return Printer ? D->Printer.OffsetX : 0;
    case PHYSICALOFFSETY: return Printer ? D->Printer.OffsetY : 0;
    default: return 0;
    }
}
