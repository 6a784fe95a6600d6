// TCustomImageList / TImageList: a list of same-sized images with transparency that tree
// views, list views and menus draw from. Several controls may share one list: each holds a
// plain pointer, asks for free notification, and registers a change link so that it repaints
// when the images change.
#pragma once

#include "platform/win/WinTypes.h"
#include "ui/Component.h"
#include "ui/GraphicsColors.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QImage;
class TBitmap;
class TCanvas;
class TIcon;

// How Draw paints an image: dsNormal and dsTransparent draw it as it is, dsFocus blends it 25%
// and dsSelected 50% with BlendColor (the look of a focused / selected item).
enum TDrawingStyle : uint8_t { dsFocus, dsSelected, dsNormal, dsTransparent };
// Which part Draw paints: the image, or its mask (black where the image shows, white elsewhere).
enum TImageType : uint8_t { itImage, itMask };
// An overlay slot (0 .. 14): Overlay(ImageIndex, Slot) makes an image of the list an overlay.
using TOverlay = uint8_t;
inline constexpr int MaxOverlays = 15;

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    TCustomImageList(int32_t AWidth, int32_t AHeight, TComponent* AOwner = nullptr);
    ~TCustomImageList() override;
    const char* ClassName() const override { return "TCustomImageList"; }

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    // Changing the size empties the list.
    void SetWidth(int32_t Value) { SetSize(Value, FHeight); }
    void SetHeight(int32_t Value) { SetSize(FWidth, Value); }
    void SetSize(int32_t AWidth, int32_t AHeight);
    int Count() const;
    // The storage grows by this many images at a time.
    int AllocBy() const { return FAllocBy; }
    void SetAllocBy(int Value) { FAllocBy = Value < 1 ? 1 : Value; }
    // Drawn under the images (clNone: they are drawn transparently).
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value);
    TColor BlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor Value) { FBlendColor = Value; }
    TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle Value) { FDrawingStyle = Value; }

    // Adds the images of Image, cut into Width-wide pieces (an image narrower than Width gives
    // one piece); Mask (may be null) is white where the image is transparent. Returns the index
    // of the first image added, -1 when Image is null or empty.
    int Add(TBitmap* Image, TBitmap* Mask);
    // Like Add, with the pixels of MaskColor transparent (clDefault: the colour of the
    // bottom-left pixel).
    int AddMasked(TBitmap* Image, TColor MaskColor);
    // Adds the icon's image nearest to Width × Height, scaled to it when needed.
    int AddIcon(TIcon* Image);
    // Adds a 32-bit image with alpha (scaled to Width × Height when its size differs).
    int AddImage(const QImage& Image);
    // Replaces image Index with the first piece of Image (Mask as for Add).
    void Replace(int Index, TBitmap* Image, TBitmap* Mask);
    void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
    void ReplaceIcon(int Index, TIcon* Image);
    // Removes image Index (-1: all images); later images move down, overlay slots that named a
    // removed image are cleared and those after it follow their image.
    void Delete(int Index);
    void Clear() { Delete(-1); }
    void Move(int CurIndex, int NewIndex);

    // Makes image ImageIndex overlay slot Overlay (0 .. 14). Returns false for a bad slot or index.
    bool Overlay(int ImageIndex, TOverlay Overlay);
    // The image in overlay slot Overlay, or -1.
    int OverlayImage(TOverlay Overlay) const;

    // Draws image Index with its top-left at (X, Y) in the list's DrawingStyle; a disabled image
    // is drawn greyed. Nothing happens for an index out of range.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
    void Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
              bool Enabled = true);
    // Draws image ImageIndex with the image of overlay slot Overlay on top of it.
    void DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, TOverlay Overlay, bool Enabled = true);
    // Copies image Index into Image (resized to Width × Height, 32 bits) and, when Mask is given,
    // its mask (1 bit, white where transparent).
    void GetBitmap(int Index, TBitmap* Image);
    void GetMask(int Index, TBitmap* Mask);

    // The composed image of an item: image Index, the image of overlay slot Overlay (-1: none)
    // on top, blended as Style says, made half transparent for a cut item and grey when not
    // Enabled. A null image for an index out of range. Views draw their items' icons with it.
    QImage Composed(int Index, int Overlay, TDrawingStyle Style, bool Cut, bool Enabled) const;

    // Change links: Notify runs after every change of the images or the size (views repaint).
    // The owner of the link removes it before it goes.
    void RegisterChanges(const void* Client, std::function<void()> Notify);
    void UnRegisterChanges(const void* Client);

    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    int Insert(int Index, const QImage& Image);
    QImage Piece(const QImage& Source, int X) const;
    QImage MaskImage(int Index) const;
    static void BlitImage(TCanvas* Canvas, int X, int Y, const QImage& Image);

    int32_t FWidth = 16;
    int32_t FHeight = 16;
    int FAllocBy = 4;
    TColor FBkColor = clNone;
    TColor FBlendColor = clNone;
    TDrawingStyle FDrawingStyle = dsNormal;
    std::vector<QImage> FImages; // Format_ARGB32_Premultiplied, Width × Height
    std::array<int, MaxOverlays> FOverlays;
    struct TLink {
        const void* Client;
        std::function<void()> Notify;
    };
    std::vector<TLink> FLinks;
};

class TImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
    const char* ClassName() const override { return "TImageList"; }
};
