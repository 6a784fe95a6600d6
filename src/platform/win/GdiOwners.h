// Scoped owners of GDI handles: each frees its handle when its scope ends, so a throw between
// making a handle and freeing it neither leaks the handle nor leaves a DC with a foreign object
// selected. They are move-only; release() hands the handle on to whoever keeps it.
#pragma once

#include "platform/win/Gdi.h"
#include "platform/win/WindowSurface.h"

#include <utility>

// Frees a GDI object (region, bitmap, brush, pen, font, palette) with DeleteObject.
class TGdiObjectOwner {
public:
    TGdiObjectOwner() = default;
    explicit TGdiObjectOwner(HGDIOBJ Object) : FObject(Object) {}
    ~TGdiObjectOwner() { reset(); }
    TGdiObjectOwner(TGdiObjectOwner&& Other) noexcept : FObject(Other.release()) {}
    TGdiObjectOwner& operator=(TGdiObjectOwner&& Other) noexcept {
        reset(Other.release());
        return *this;
    }
    operator HGDIOBJ() const { return FObject; }
    HGDIOBJ get() const { return FObject; }
    HGDIOBJ release() { return std::exchange(FObject, 0); }
    void reset(HGDIOBJ Object = 0) {
        if (HGDIOBJ Old = std::exchange(FObject, Object)) DeleteObject(Old);
    }

private:
    HGDIOBJ FObject = 0;
};

// Ends a DC of a window (GetDC, GetWindowDC) with ReleaseDC.
class TWindowDCOwner {
public:
    TWindowDCOwner(HWND Wnd, HDC DC) : FWnd(Wnd), FDC(DC) {}
    ~TWindowDCOwner() {
        if (FDC) ReleaseDC(FWnd, FDC);
    }
    TWindowDCOwner(TWindowDCOwner&& Other) noexcept : FWnd(Other.FWnd), FDC(std::exchange(Other.FDC, 0)) {}
    TWindowDCOwner& operator=(TWindowDCOwner&&) = delete;
    operator HDC() const { return FDC; }

private:
    HWND FWnd;
    HDC FDC;
};

// Ends a DC of its own (CreateCompatibleDC, CreateImageDC, CreateDC) with DeleteDC.
class TMemoryDCOwner {
public:
    explicit TMemoryDCOwner(HDC DC) : FDC(DC) {}
    ~TMemoryDCOwner() {
        if (FDC) DeleteDC(FDC);
    }
    TMemoryDCOwner(TMemoryDCOwner&& Other) noexcept : FDC(std::exchange(Other.FDC, 0)) {}
    TMemoryDCOwner& operator=(TMemoryDCOwner&&) = delete;
    operator HDC() const { return FDC; }

private:
    HDC FDC;
};

// Selects a pen, brush, font or bitmap into a DC and selects the one it replaced back at the end
// of its scope (or at restore()). Declared after the owner of the object it selects, so the
// object is deselected before it is freed.
class TObjectSelection {
public:
    TObjectSelection(HDC DC, HGDIOBJ Object) : FDC(DC), FOld(SelectObject(DC, Object)) {}
    ~TObjectSelection() { restore(); }
    TObjectSelection(const TObjectSelection&) = delete;
    TObjectSelection& operator=(const TObjectSelection&) = delete;
    // The object the selection replaced (0 when the selection failed).
    HGDIOBJ old() const { return FOld; }
    void restore() {
        if (HGDIOBJ Old = std::exchange(FOld, 0)) SelectObject(FDC, Old);
    }

private:
    HDC FDC;
    HGDIOBJ FOld;
};
