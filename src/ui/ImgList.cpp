/*
 * Stores same-sized premultiplied images and draws them with overlays, tints and greying. Bitmaps
 * and icons first become ARGB32 pixels in the ImgListImpl helpers, where masks and key colours
 * turn into zero alpha; Piece or scaling then fits them to the list's size. Overlay slots hold
 * image indices, so Insert, Delete and Move renumber them along with the images. Drawing runs
 * through Composed or MaskImage to BlitImage. Public methods that alter the images end in Change,
 * which tells the registered links and then OnChange.
 */
#include "ui/ImgList.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/IcoImage.h"
#include "rtl/Exceptions.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsIcon.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace ImgListImpl {

// ColorToRGB turns system colours into real ones. A COLORREF keeps red in its low byte and a QRgb
// keeps blue there, so the channels are passed one by one.
QColor ToQColor(TColor C) {
    const COLORREF R = ColorToRGB(C);
    return QColor(GetRValue(R), GetGValue(R), GetBValue(R));
}

// A bitmap's pixels as ARGB32: its own alpha when any pixel has some, opaque otherwise.
QImage BitmapPixels(TBitmap* Bitmap) {
    QImage Src = Bitmap->ToImage();
    QImage Out = Src.convertToFormat(QImage::Format_ARGB32);
    // Alpha that is zero everywhere is taken as alpha nobody filled in; kept as it is, it would
    // make the whole image invisible.
    if (Src.hasAlphaChannel()) {
        bool AnyAlpha = false;
        for (int Y = 0; Y < Out.height() && !AnyAlpha; ++Y) {
            const auto* Row = reinterpret_cast<const QRgb*>(Out.constScanLine(Y));
            for (int X = 0; X < Out.width(); ++X)
                if (qAlpha(Row[X]) != 0) {
                    AnyAlpha = true;
                    break;
                }
        }
        if (AnyAlpha) return Out;
    }
    for (int Y = 0; Y < Out.height(); ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Out.scanLine(Y));
        for (int X = 0; X < Out.width(); ++X)
            Row[X] |= 0xFF000000u;
    }
    return Out;
}

// Clears the alpha of every pixel for which Transparent(x, y, rgb) holds.
template <class F> void ClearWhere(QImage& Image, F Transparent) {
    // The test gets the colour without its alpha. A match is set to 0 as a whole, colour included,
    // so nothing of it is left when the image is premultiplied.
    for (int Y = 0; Y < Image.height(); ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Image.width(); ++X)
            if (Transparent(X, Y, Row[X] & 0xFFFFFFu)) Row[X] = 0;
    }
}

// Pixels with Mask white are transparent; a mask smaller than the image leaves the rest as is.
QImage ApplyMask(QImage Image, TBitmap* Mask) {
    if (!Mask || Mask->Empty()) return Image;
    const QImage M = Mask->ToImage().convertToFormat(QImage::Format_RGB32);
    // The size tests come first so that M.pixel is never asked for a point outside the mask. Only
    // pure white counts: a mask pixel of 0xFEFEFE leaves the image visible.
    ClearWhere(Image, [&](int X, int Y, QRgb) {
        return X < M.width() && Y < M.height() && (M.pixel(X, Y) & 0xFFFFFFu) == 0xFFFFFFu;
    });
    return Image;
}

// The match is exact, so pixels that differ slightly from the key, such as smoothed edges, stay
// visible.
QImage MaskedByColor(TBitmap* Bitmap, TColor MaskColor) {
    QImage Image = BitmapPixels(Bitmap);
    if (Image.isNull()) return Image;
    QRgb Key;
    if (MaskColor == clDefault) {
        // Rows count from the top: in an image 16 high this reads pixel (0, 15).
        Key = Image.pixel(0, Image.height() - 1) & 0xFFFFFFu;
    } else {
        const COLORREF R = ColorToRGB(MaskColor);
        Key = qRgb(GetRValue(R), GetGValue(R), GetBValue(R)) & 0xFFFFFFu;
    }
    ClearWhere(Image, [&](int, int, QRgb P) { return P == Key; });
    return Image;
}

// The icon's image nearest to W × H as ARGB32.
QImage IconPixels(TIcon* Icon, int W, int H) {
    const TIconFile& F = Icon->Data();
    if (!F.Entries.empty()) {
        const TIconEntry* Best = nullptr;
        int BestScore = 0;
        // The score is the sum of the differences in width and height. For 32 × 32, entries of 16
        // × 16 and 48 × 48 both score 32, and the one with more bits per pixel wins; on a full tie
        // the earlier entry stays.
        for (const TIconEntry& E : F.Entries) {
            const int Score = std::abs(E.Width - W) + std::abs(E.Height - H);
            if (!Best || Score < BestScore || (Score == BestScore && E.BitCount > Best->BitCount)) {
                Best = &E;
                BestScore = Score;
            }
        }
        // An entry that cannot be decoded gives a null image, which AddIcon reports as -1 and
        // ReplaceIcon ignores.
        try {
            return IconEntryImage(*Best);
        } catch (const EReadError&) {
            return {};
        }
    }
    ICONINFO Info;
    if (!Icon->Handle() || !GetIconInfo(Icon->Handle(), &Info)) return {};
    // GetIconInfo creates bitmaps that the caller has to delete. The mask gets an owner at once,
    // so it is freed even when the icon has no colour bitmap and the result stays null.
    TGdiObjectOwner MaskBitmap(Info.hbmMask);
    QImage Out;
    if (Info.hbmColor) {
        TBitmap Colour;
        Colour.SetHandle(Info.hbmColor);
        Out = BitmapPixels(&Colour);
        TBitmap Mask;
        Mask.SetHandle(MaskBitmap.release());
        // BitmapPixels returns opaque pixels when the colour bitmap has no alpha of its own, so a
        // value below 255 proves real alpha. The mask is applied only without it.
        bool HasAlpha = false;
        for (int Y = 0; Y < Out.height() && !HasAlpha; ++Y)
            for (int X = 0; X < Out.width(); ++X)
                if (qAlpha(Out.pixel(X, Y)) != 255) {
                    HasAlpha = true;
                    break;
                }
        if (!HasAlpha) Out = ApplyMask(Out, &Mask);
    }
    return Out;
}

} // namespace ImgListImpl

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {
    // -1 marks an empty slot, since 0 is a valid image index.
    FOverlays.fill(-1);
}

TCustomImageList::TCustomImageList(int32_t AWidth, int32_t AHeight, TComponent* AOwner)
    : TCustomImageList(AOwner) {
    // A width of at least 1 keeps the divisions by FWidth in Add and AddMasked valid.
    FWidth = std::max(1, AWidth);
    FHeight = std::max(1, AHeight);
}

TCustomImageList::~TCustomImageList() = default;

int TCustomImageList::Count() const {
    return static_cast<int>(FImages.size());
}

// Images are dropped, not rescaled, and the overlay slots go with them. Values are clamped before
// the comparison, so a request for the current size changes nothing and notifies nobody.
void TCustomImageList::SetSize(int32_t AWidth, int32_t AHeight) {
    AWidth = std::max(1, AWidth);
    AHeight = std::max(1, AHeight);
    if (AWidth == FWidth && AHeight == FHeight) return;
    FWidth = AWidth;
    FHeight = AHeight;
    FImages.clear();
    FOverlays.fill(-1);
    Change();
}

void TCustomImageList::SetBkColor(TColor Value) {
    if (Value == FBkColor) return;
    FBkColor = Value;
    Change();
}

// X is the left edge of the piece in Source. Nothing is stretched: parts of the piece that Source
// does not cover stay transparent, and rows below FHeight are cut off.
QImage TCustomImageList::Piece(const QImage& Source, int X) const {
    QImage Out(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    Out.fill(Qt::transparent);
    QPainter P(&Out);
    P.setCompositionMode(QPainter::CompositionMode_Source);
    P.drawImage(QPoint(0, 0), Source, QRect(X, 0, FWidth, FHeight));
    return Out;
}

// Does not call Change, so a caller adding several images can notify once at the end. Index must
// lie in 0 .. Count().
int TCustomImageList::Insert(int Index, const QImage& Image) {
    if (FImages.size() == FImages.capacity()) FImages.reserve(FImages.size() + static_cast<size_t>(FAllocBy));
    FImages.insert(FImages.begin() + Index, Image);
    // Slots naming an image at or after Index follow it up by one.
    for (int& O : FOverlays)
        if (O >= Index) ++O;
    return Index;
}

int TCustomImageList::AddImage(const QImage& Image) {
    if (Image.isNull()) return -1;
    // Premultiplied before scaling, so the colour of transparent pixels does not bleed into the
    // edges.
    QImage Src = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (Src.width() != FWidth || Src.height() != FHeight)
        Src = Src.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int Result = Insert(Count(), Src);
    Change();
    return Result;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
    if (!Image || Image->Empty()) return -1;
    const QImage Src = ImgListImpl::ApplyMask(ImgListImpl::BitmapPixels(Image), Mask);
    // Whole pieces only: with FWidth 16, a bitmap 40 wide gives two and its last 8 columns are
    // dropped, while one 10 wide gives 0, raised to 1.
    const int Pieces = std::max(1, Src.width() / FWidth);
    const int First = Count();
    for (int I = 0; I < Pieces; ++I)
        Insert(Count(), Piece(Src, I * FWidth));
    Change();
    return First;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
    if (!Image || Image->Empty()) return -1;
    // The key is found once for the whole strip, so with clDefault all pieces share the strip's
    // bottom-left pixel.
    const QImage Src = ImgListImpl::MaskedByColor(Image, MaskColor);
    const int Pieces = std::max(1, Src.width() / FWidth);
    const int First = Count();
    for (int I = 0; I < Pieces; ++I)
        Insert(Count(), Piece(Src, I * FWidth));
    Change();
    return First;
}

int TCustomImageList::AddIcon(TIcon* Image) {
    if (!Image || Image->Empty()) return -1;
    return AddImage(ImgListImpl::IconPixels(Image, FWidth, FHeight));
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
    // The index is checked before the image, so a bad index throws even when Image is null; a null
    // or empty image with a good index changes nothing.
    if (Index < 0 || Index >= Count()) throw EInvalidOperation("Invalid image list index");
    if (!Image || Image->Empty()) return;
    FImages[static_cast<size_t>(Index)] =
        Piece(ImgListImpl::ApplyMask(ImgListImpl::BitmapPixels(Image), Mask), 0);
    Change();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor) {
    if (Index < 0 || Index >= Count()) throw EInvalidOperation("Invalid image list index");
    if (!NewImage || NewImage->Empty()) return;
    FImages[static_cast<size_t>(Index)] = Piece(ImgListImpl::MaskedByColor(NewImage, MaskColor), 0);
    Change();
}

void TCustomImageList::ReplaceIcon(int Index, TIcon* Image) {
    if (Index < 0 || Index >= Count()) throw EInvalidOperation("Invalid image list index");
    if (!Image || Image->Empty()) return;
    const QImage Src = ImgListImpl::IconPixels(Image, FWidth, FHeight);
    if (Src.isNull()) return;
    // Unlike Replace, which cuts the first piece out, this stretches the icon to the list's size.
    FImages[static_cast<size_t>(Index)] =
        Src.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Change();
}

void TCustomImageList::Delete(int Index) {
    // Any negative index empties the list, not just -1.
    if (Index < 0) {
        FImages.clear();
        FOverlays.fill(-1);
    } else {
        if (Index >= Count()) throw EInvalidOperation("Invalid image list index");
        FImages.erase(FImages.begin() + Index);
        // With slots naming 2, 5 and 7, deleting image 5 leaves 2, -1 and 6.
        for (int& O : FOverlays) {
            if (O == Index)
                O = -1;
            else if (O > Index)
                --O;
        }
    }
    Change();
}

// NewIndex is the image's position after the move, so it is used unchanged once the image has been
// taken out.
void TCustomImageList::Move(int CurIndex, int NewIndex) {
    if (CurIndex < 0 || CurIndex >= Count() || NewIndex < 0 || NewIndex >= Count())
        throw EInvalidOperation("Invalid image list index");
    if (CurIndex == NewIndex) return;
    QImage Img = FImages[static_cast<size_t>(CurIndex)];
    FImages.erase(FImages.begin() + CurIndex);
    FImages.insert(FImages.begin() + NewIndex, Img);
    // The slots follow their images. Move(1, 3) turns A B C D into A C D B: a slot holding 1
    // becomes 3, 2 becomes 1 and 3 becomes 2. Moving back from 3 to 1 shifts those between up
    // instead.
    for (int& O : FOverlays) {
        if (O == CurIndex)
            O = NewIndex;
        else if (CurIndex < NewIndex && O > CurIndex && O <= NewIndex)
            --O;
        else if (NewIndex < CurIndex && O >= NewIndex && O < CurIndex)
            ++O;
    }
    Change();
}

bool TCustomImageList::Overlay(int ImageIndex, TOverlay Overlay) {
    if (Overlay >= MaxOverlays || ImageIndex < 0 || ImageIndex >= Count()) return false;
    FOverlays[Overlay] = ImageIndex;
    Change();
    return true;
}

int TCustomImageList::OverlayImage(TOverlay Overlay) const {
    return Overlay < MaxOverlays ? FOverlays[Overlay] : -1;
}

// The order of the steps matters: the overlay goes on first so that tint and cut affect it too,
// the background goes in after the cut so that it stays solid, and greying comes last and takes in
// everything.
QImage TCustomImageList::Composed(int Index, int Overlay, TDrawingStyle Style, bool Cut, bool Enabled) const {
    if (Index < 0 || Index >= Count()) return {};
    QImage Out = FImages[static_cast<size_t>(Index)].copy();
    QPainter P(&Out);
    if (Overlay >= 0 && Overlay < MaxOverlays) {
        const int O = FOverlays[static_cast<size_t>(Overlay)];
        if (O >= 0 && O < Count()) P.drawImage(0, 0, FImages[static_cast<size_t>(O)]);
    }
    if (Style == dsSelected || Style == dsFocus) {
        // SourceAtop keeps the image's alpha, so the tint colours only the shape and not the
        // transparent area around it.
        P.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        P.setOpacity(Style == dsSelected ? 0.5 : 0.25);
        P.fillRect(Out.rect(), ImgListImpl::ToQColor(FBlendColor == clNone ? clHighlight : FBlendColor));
        // Back to full, or the fills below would be weakened as well.
        P.setOpacity(1.0);
    }
    if (Cut) {
        // DestinationIn scales what is there by the fill's alpha: an opaque pixel goes from 255 to
        // 128.
        P.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        P.fillRect(Out.rect(), QColor(0, 0, 0, 128));
    }
    if (FBkColor != clNone) {
        // DestinationOver paints behind the image, so transparent and half-transparent pixels let
        // the background colour through.
        P.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        P.fillRect(Out.rect(), ImgListImpl::ToQColor(FBkColor));
    }
    // The painter has to let go of the image before its pixels are written directly.
    P.end();
    if (!Enabled) {
        for (int Y = 0; Y < Out.height(); ++Y) {
            auto* Row = reinterpret_cast<QRgb*>(Out.scanLine(Y));
            for (int X = 0; X < Out.width(); ++X) {
                const int A = qAlpha(Row[X]);
                const int G = qGray(Row[X]);
                Row[X] = qRgba(G, G, G, A); // premultiplied grey stays within alpha
            }
        }
    }
    return Out;
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
    Draw(Canvas, X, Y, Index, FDrawingStyle, itImage, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
    if (!Canvas || Index < 0 || Index >= Count()) return;
    // The mask is drawn without regard to the style or Enabled.
    if (AImageType == itMask) {
        BlitImage(Canvas, X, Y, MaskImage(Index));
        return;
    }
    BlitImage(Canvas, X, Y, Composed(Index, -1, ADrawingStyle, false, Enabled));
}

void TCustomImageList::DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, TOverlay Overlay,
                                   bool Enabled) {
    if (!Canvas || ImageIndex < 0 || ImageIndex >= Count()) return;
    // A slot that is empty or out of range draws the image alone, since Composed skips it.
    BlitImage(Canvas, X, Y, Composed(ImageIndex, Overlay, FDrawingStyle, false, Enabled));
}

// Index is not checked here; Draw and GetMask do so before calling. Even an alpha of 1 counts as
// part of the image.
QImage TCustomImageList::MaskImage(int Index) const {
    const QImage& Src = FImages[static_cast<size_t>(Index)];
    QImage Out(Src.size(), QImage::Format_ARGB32_Premultiplied);
    for (int Y = 0; Y < Src.height(); ++Y) {
        const auto* In = reinterpret_cast<const QRgb*>(Src.constScanLine(Y));
        auto* Row = reinterpret_cast<QRgb*>(Out.scanLine(Y));
        for (int X = 0; X < Src.width(); ++X)
            Row[X] = qAlpha(In[X]) != 0 ? 0xFF000000u : 0xFFFFFFFFu;
    }
    return Out;
}

void TCustomImageList::BlitImage(TCanvas* Canvas, int X, int Y, const QImage& Image) {
    if (Image.isNull()) return;
    BITMAPINFO Info;
    Info.bmiHeader.biWidth = Image.width();
    // A negative height makes the DIB top-down, so its rows run in the same order as the QImage's.
    Info.bmiHeader.biHeight = -Image.height();
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    const TGdiObjectOwner B(CreateDIBSection(0, &Info, DIB_RGB_COLORS, &Bits));
    if (!B) return;
    // At 32 bits per pixel a DIB row needs no padding: 16 pixels take 64 bytes. Image must
    // therefore be a 32-bit format.
    for (int Row = 0; Row < Image.height(); ++Row)
        std::memcpy(static_cast<uint8_t*>(Bits) + static_cast<size_t>(Row) * Image.width() * 4,
                    Image.constScanLine(Row), static_cast<size_t>(Image.width()) * 4);
    const TMemoryDCOwner Mem(CreateCompatibleDC(0));
    TObjectSelection Selected(Mem, B);
    BLENDFUNCTION Blend;
    Blend.SourceConstantAlpha = 255;
    // AlphaBlend expects premultiplied colours with this flag, the form in which Composed and
    // MaskImage return their images.
    Blend.AlphaFormat = AC_SRC_ALPHA;
    AlphaBlend(Canvas->Handle(), X, Y, Image.width(), Image.height(), Mem, 0, 0, Image.width(),
               Image.height(), Blend);
    // GDI cannot delete a bitmap that is still selected into a DC, so it is taken out before B
    // goes.
    Selected.restore();
    Canvas->Refresh();
}

void TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
    if (!Image || Index < 0 || Index >= Count()) return;
    // Converted back to plain ARGB32, with the colours no longer multiplied by alpha.
    Image->LoadFromImage(FImages[static_cast<size_t>(Index)].convertToFormat(QImage::Format_ARGB32));
}

void TCustomImageList::GetMask(int Index, TBitmap* Mask) {
    if (!Mask || Index < 0 || Index >= Count()) return;
    QImage M = MaskImage(Index).convertToFormat(QImage::Format_RGB32);
    for (int Y = 0; Y < M.height(); ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(M.scanLine(Y));
        for (int X = 0; X < M.width(); ++X)
            Row[X] ^= 0x00FFFFFFu; // white where transparent
    }
    Mask->LoadFromImage(M);
    Mask->SetMonochrome(true);
}

void TCustomImageList::RegisterChanges(const void* Client, std::function<void()> Notify) {
    // One link per client: registering again replaces the earlier Notify. Notify must be callable,
    // as Change calls it without a test.
    UnRegisterChanges(Client);
    FLinks.push_back({Client, std::move(Notify)});
}

void TCustomImageList::UnRegisterChanges(const void* Client) {
    // Client serves only as an address to compare; one that is not registered is ignored.
    std::erase_if(FLinks, [&](const TLink& L) { return L.Client == Client; });
}

void TCustomImageList::Assign(TPersistent* Source) {
    auto* Src = dynamic_cast<TCustomImageList*>(Source);
    if (!Src) {
        TComponent::Assign(Source);
        return;
    }
    // The fields are set directly so that Change runs once, when sizes, images and slots agree
    // again. FLinks and OnChange are not copied: this list keeps its own listeners.
    FWidth = Src->FWidth;
    FHeight = Src->FHeight;
    FAllocBy = Src->FAllocBy;
    FBkColor = Src->FBkColor;
    FBlendColor = Src->FBlendColor;
    FDrawingStyle = Src->FDrawingStyle;
    FImages = Src->FImages;
    FOverlays = Src->FOverlays;
    Change();
}

void TCustomImageList::Change() {
    const std::vector<TLink> Links = FLinks; // a client may unregister while told
    for (const TLink& L : Links)
        L.Notify();
    if (OnChange) OnChange(this);
}
