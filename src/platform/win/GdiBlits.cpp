// Bit blits: ternary raster codes over pattern, source and destination, stretching, masks,
// transparent colours and per-pixel alpha; monochrome/colour conversion as GDI does it.
#include "platform/win/GdiInternal.h"

#include <algorithm>
#include <cstring>

namespace GdiBlitsImpl {

using namespace GdiImpl;

// Combines pattern, source and destination pixels bit by bit. Common codes are answered directly;
// the others go through the truth table below. Code 0xCC returns the source with its alpha
// untouched, while the other results are made opaque.
uint32_t ApplyRop3(uint32_t Code, uint32_t P, uint32_t S, uint32_t D) {
    switch (Code) {
    case 0xCC: return S;
    case 0x00: return 0xFF000000u;
    case 0xFF: return 0xFFFFFFFFu;
    case 0xF0: return P | 0xFF000000u;
    case 0x55: return ~D | 0xFF000000u;
    case 0x88: return (S & D) | 0xFF000000u;
    case 0xEE: return (S | D) | 0xFF000000u;
    case 0x66: return (S ^ D) | 0xFF000000u;
    default: break;
    }
    // Bit (4·pattern + 2·source + destination) of the code is the result for those input bits.
    uint32_t R = 0;
    // Each set bit adds the input combination it stands for. For 0xB8, bits 3, 4, 5 and 7 are set:
    // where the source bit is 1 the result is the destination, where it is 0 the pattern.
    for (uint32_t I = 0; I < 8; ++I)
        if (Code & (1u << I)) R |= ((I & 4) ? P : ~P) & ((I & 2) ? S : ~S) & ((I & 1) ? D : ~D);
    return R | 0xFF000000u;
}

// Compares the code's bits for source 0 with those for source 1; if they agree, the source has no
// influence. 0xCC leaves 0x33 and needs it, 0xF0 leaves 0 and does not.
bool UsesSource(uint32_t Code) { return (((Code >> 2) ^ Code) & 0x33u) != 0; }
// The same test for the pattern, whose two halves are the low and high four bits: 0xF0 differs in
// them, 0x88 does not.
bool UsesPattern(uint32_t Code) { return (((Code >> 4) ^ Code) & 0x0Fu) != 0; }

enum class TBltMode { Rop, Transparent, Alpha };

// What the public functions hand to Blit. Coordinates are logical except the mask origin, which is
// in mask pixels. TransparentColor and Blend are read only in their own modes, Mask and Rop4 only
// matter for Rop.
struct TBltArgs {
    HDC Dest = 0;
    int32_t X = 0, Y = 0, W = 0, H = 0;
    HDC Src = 0;
    int32_t SX = 0, SY = 0, SW = 0, SH = 0;
    TBltMode Mode = TBltMode::Rop;
    DWORD Rop4 = SRCCOPY;  // foreground in bits 16..23, background in bits 24..31
    HBITMAP Mask = 0;
    int32_t MX = 0, MY = 0;
    COLORREF TransparentColor = 0;
    BLENDFUNCTION Blend;
};

// The destination and source rectangles every blit starts from.
TBltArgs BltArgs(HDC Dest, int32_t X, int32_t Y, int32_t W, int32_t H, HDC Src, int32_t SX, int32_t SY, int32_t SW,
                 int32_t SH) {
    TBltArgs A;
    A.Dest = Dest;
    A.X = X;
    A.Y = Y;
    A.W = W;
    A.H = H;
    A.Src = Src;
    A.SX = SX;
    A.SY = SY;
    A.SW = SW;
    A.SH = SH;
    return A;
}

// Device rectangle of a logical rectangle given by origin and (possibly negative) size: the
// normalised rectangle and whether the size's sign mirrors it.
struct TDevBox {
    int32_t X0, Y0, W, H;
    bool FlipX, FlipY;
};

// Maps two opposite corners and sorts them. If the mapping changes nothing, X = 100 with W = -40
// gives X0 = 60, W = 40 and FlipX set. A mapping that runs backwards sets the flag in the same
// way.
TDevBox DeviceBox(const TDCState& S, int32_t X, int32_t Y, int32_t W, int32_t H) {
    TPoint A = ToDevice(S, {X, Y}), B = ToDevice(S, {X + W, Y + H});
    return {std::min(A.X, B.X), std::min(A.Y, B.Y), std::abs(B.X - A.X), std::abs(B.Y - A.Y), B.X < A.X, B.Y < A.Y};
}

// Reads the row as 32-bit words, so the image must be in a 32-bit format and the coordinates
// inside it; nothing is checked here.
uint32_t PixelAt(const QImage& I, int32_t X, int32_t Y) {
    return reinterpret_cast<const uint32_t*>(I.constScanLine(Y))[X];
}

// SRCCOPY without stretching, conversion or mirroring: rows are copied as they are.
void CopyRows(TTarget& T, const TTarget& TS, int32_t DX, int32_t DY, int32_t W, int32_t H, int32_t SX, int32_t SY) {
    const bool SameImage = T.Image == TS.Image;
    // An RGB32 image expects 0xFF in its top byte, which a source in another format need not have.
    const bool ForceOpaque = T.Image->format() == QImage::Format_RGB32 && TS.Image->format() != QImage::Format_RGB32;
    // Image coordinates of the destination and source boxes.
    const int32_t IX = DX + T.Origin.X, IY = DY + T.Origin.Y;
    // The offsets lead from a destination pixel to its source pixel: with the destination at 10
    // and the source at 30, OffX is 20.
    const int32_t OffX = SX + TS.Origin.X - IX, OffY = SY + TS.Origin.Y - IY;
    // Shifting the source's bounds into destination coordinates cuts the box to pixels that have a
    // source, so the row loops need no bounds checks.
    QRect Box = QRect(IX, IY, W, H) & TS.Image->rect().translated(-OffX, -OffY);
    for (const QRect& C0 : T.Clip) {
        const QRect C = C0 & Box;
        if (C.isEmpty()) continue;
        T.Dirty |= C;
        const size_t Bytes = static_cast<size_t>(C.width()) * 4;
        // Within one image, going top to bottom would overwrite source rows lying further down
        // before they are read. Overlap inside a row is left to memmove.
        const bool Up = SameImage && OffY < 0;  // the source lies above: copy from the bottom
        for (int32_t K = 0; K < C.height(); ++K) {
            const int32_t Y = Up ? C.bottom() - K : C.top() + K;
            auto* Dst = reinterpret_cast<uint32_t*>(T.Image->scanLine(Y)) + C.left();
            const auto* Src = reinterpret_cast<const uint32_t*>(TS.Image->constScanLine(Y + OffY)) + C.left() + OffX;
            std::memmove(Dst, Src, Bytes);
            if (ForceOpaque)
                for (int32_t X = 0; X < C.width(); ++X) Dst[X] |= 0xFF000000u;
        }
    }
}

// A same-size raster operation that reads no pattern (SRCAND, SRCPAINT, SRCINVERT, ...): one
// pass over the source and destination rows, with GDI's monochrome/colour conversion.
struct TRopColors {
    uint32_t Text, Back, SrcBk;  // destination text and background, source background
};

// The rows of Box combined with the source's converted pixels; the conversion is chosen once
// per blit, not per pixel.
template <class TConvert, class TOp>
void RopRowsConverted(TTarget& T, const TTarget& TS, const QRect& Box, QPoint Off, TConvert Convert, TOp Op) {
    // The row pointers are taken once for the whole blit, and rows are run top to bottom with no
    // regard for overlap, so both targets must be different images. Blit checks that before coming
    // here.
    uchar* Bits = T.Image->bits();
    const qsizetype Stride = T.Image->bytesPerLine();
    const uchar* SrcBits = TS.Image->constBits();
    const qsizetype SrcStride = TS.Image->bytesPerLine();
    for (const QRect& C0 : T.Clip) {
        const QRect C = C0 & Box;
        if (C.isEmpty()) continue;
        T.Dirty |= C;
        for (int32_t Y = C.top(); Y <= C.bottom(); ++Y) {
            auto* Row = reinterpret_cast<uint32_t*>(Bits + Y * Stride) + C.left();
            const auto* Src = reinterpret_cast<const uint32_t*>(SrcBits + (Y + Off.y()) * SrcStride) + C.left() + Off.x();
            // The source pixel is converted first and combined afterwards. The OR restores the
            // opaque alpha that operations such as XOR of two opaque pixels would clear.
            for (int32_t X = 0; X < C.width(); ++X) Row[X] = Op(Convert(Src[X]), Row[X]) | 0xFF000000u;
        }
    }
}

// Picks the conversion from the two depths. Monochrome to colour turns black into the text colour
// and the rest into the background colour; colour to monochrome turns the source's background
// colour white and the rest black. Equal depths pass unchanged.
template <class TOp>
void RopRowsWith(TTarget& T, const TTarget& TS, const QRect& Box, QPoint Off, bool SrcMono, const TRopColors& K, TOp Op) {
    if (SrcMono && !T.Mono)
        RopRowsConverted(T, TS, Box, Off, [&K](uint32_t P) { return (P & 0xFFFFFFu) ? K.Back : K.Text; }, Op);
    else if (!SrcMono && T.Mono)
        RopRowsConverted(T, TS, Box, Off, [&K](uint32_t P) { return (P & 0xFFFFFFu) == K.SrcBk ? 0xFFFFFFFFu : 0xFF000000u; }, Op);
    else
        RopRowsConverted(T, TS, Box, Off, [](uint32_t P) { return P; }, Op);
}

void RopRows(TTarget& T, const TTarget& TS, const TDevBox& DB, const TDevBox& SB, uint32_t Code, bool SrcMono,
             const TRopColors& K) {
    const QRect Box(DB.X0 + T.Origin.X, DB.Y0 + T.Origin.Y, DB.W, DB.H);
    const QPoint Off(SB.X0 + TS.Origin.X - Box.left(), SB.Y0 + TS.Origin.Y - Box.top());
    // Destination pixels whose source would lie outside the source image are left as they were.
    const QRect Inside = Box & TS.Image->rect().translated(-Off);
    switch (Code) {
    case 0x88: RopRowsWith(T, TS, Inside, Off, SrcMono, K, [](uint32_t S, uint32_t D) { return S & D; }); break;
    case 0xEE: RopRowsWith(T, TS, Inside, Off, SrcMono, K, [](uint32_t S, uint32_t D) { return S | D; }); break;
    case 0x66: RopRowsWith(T, TS, Inside, Off, SrcMono, K, [](uint32_t S, uint32_t D) { return S ^ D; }); break;
    default:
        // The pattern is passed as 0, which is harmless because Blit sends only codes here whose
        // result does not depend on it.
        RopRowsWith(T, TS, Inside, Off, SrcMono, K, [Code](uint32_t S, uint32_t D) { return ApplyRop3(Code, 0, S, D); });
    }
}

// Runs every kind of blit: it finds the DCs, maps both boxes to device pixels and takes a fast row
// path where it can. Otherwise it gathers the visible source pixels into a buffer, then combines
// them with mask, pattern and destination inside the clip.
BOOL Blit(const TBltArgs& A) {
    TGuard G(Mutex());
    TDC* D = FindDC(A.Dest);
    if (!D) return 0;
    // SRCCOPY is 0x00CC0020, so Fore becomes 0xCC and Back 0. Back comes into play only through a
    // mask.
    const uint32_t Fore = (A.Rop4 >> 16) & 0xFFu, Back = (A.Rop4 >> 24) & 0xFFu;
    // If no code in use reads the source, the source handle is not even looked up; PatBlt can
    // therefore pass 0.
    const bool NeedSource = A.Mode != TBltMode::Rop || UsesSource(Fore) || (A.Mask && UsesSource(Back));
    TDC* S = NeedSource ? FindDC(A.Src) : nullptr;
    if (NeedSource && !S) return 0;
    TTarget T;
    if (!BeginTarget(*D, T)) return 0;
    TDevBox DB = DeviceBox(D->S, A.X, A.Y, A.W, A.H);
    TTarget TS;
    TDevBox SB{};
    if (S) {
        SB = DeviceBox(S->S, A.SX, A.SY, A.SW, A.SH);
        if (!BeginSource(*S, TS, QRect(SB.X0, SB.Y0, SB.W, SB.H))) {
            EndTarget(T);
            return 0;
        }
        // Alpha blending refuses a source box that reaches outside its image. The other modes go
        // on and skip the pixels that have no source.
        if (A.Mode == TBltMode::Alpha && !TS.Image->rect().contains(QRect(SB.X0 + TS.Origin.X, SB.Y0 + TS.Origin.Y, SB.W, SB.H))) {
            EndTarget(T);
            return 0;
        }
    }
    const bool Stretch = S && (SB.W != DB.W || SB.H != DB.H);
    const bool Flip = S && (SB.FlipX != DB.FlipX || SB.FlipY != DB.FlipY);
    const bool SrcMono = S && TS.Mono;
    // An empty box is a success that draws nothing. Leaving here also keeps zero heights and
    // widths out of the divisions below.
    if (DB.W == 0 || DB.H == 0 || (S && (SB.W == 0 || SB.H == 0))) {
        EndTarget(T);
        return 1;
    }
    // Rows can be copied as they are only if nothing has to be scaled, mirrored, masked or
    // converted between monochrome and colour.
    if (A.Mode == TBltMode::Rop && !A.Mask && Fore == 0xCC && !Stretch && !Flip && SrcMono == T.Mono) {
        CopyRows(T, TS, DB.X0, DB.Y0, DB.W, DB.H, SB.X0, SB.Y0);
        EndTarget(T);
        return 1;
    }
    // The row-wise path writes while it reads, so a blit within one image is left to the buffered
    // path below.
    if (A.Mode == TBltMode::Rop && !A.Mask && S && Fore != 0xCC && !UsesPattern(Fore) && !Stretch && !Flip &&
        T.Image != TS.Image) {
        RopRows(T, TS, DB, SB, Fore, SrcMono,
                {ResolveColor(*D, D->S.TextColor, false), ResolveColor(*D, D->S.BkColor, false),
                 ResolveColor(*S, S->S.BkColor, false) & 0xFFFFFFu});
        EndTarget(TS);
        EndTarget(T);
        return 1;
    }
    // Only the part of the destination box inside the clip is worked on.
    const QRect Box(DB.X0 + T.Origin.X, DB.Y0 + T.Origin.Y, DB.W, DB.H);
    // The buffer covers the bounding rectangle of the clip; the clip's single rectangles are
    // applied later, when pixels are written.
    const QRect Visible = Box & T.Clip.boundingRect();
    if (Visible.isEmpty()) {
        if (S) EndTarget(TS);
        EndTarget(T);
        return 1;
    }
    const int32_t VW = Visible.width();
    // The source as the destination's visible part sees it, with a validity flag per pixel.
    std::vector<uint32_t> Src;
    // The flag is needed because 0 is also a proper pixel value and cannot mark a missing source.
    std::vector<uint8_t> Valid;
    if (S) {
        // The source pixels are collected before the first destination pixel is written, so
        // overlapping boxes in one image cannot disturb each other.
        Src.assign(size_t(VW) * Visible.height(), 0);
        Valid.assign(size_t(VW) * Visible.height(), 0);
        QImage Smooth;
        // Smooth scaling works on the whole box: only for boxes of a sane size.
        const bool Halftone = Stretch && D->S.StretchMode == HALFTONE && !SrcMono &&
                              int64_t(DB.W) * DB.H <= (int64_t(1) << 26) && int64_t(SB.W) * SB.H <= (int64_t(1) << 26);
        if (Halftone) {
            // The whole source box is scaled to the destination size, so the loops below index
            // Smooth by destination position and need no scaling of their own.
            Smooth = TS.Image->copy(SB.X0 + TS.Origin.X, SB.Y0 + TS.Origin.Y, SB.W, SB.H)
                         .scaled(DB.W, DB.H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32);
        }
        const uint32_t Text = ResolveColor(*D, D->S.TextColor, false), BackC = ResolveColor(*D, D->S.BkColor, false);
        const uint32_t SrcBk = ResolveColor(*S, S->S.BkColor, false) & 0xFFFFFFu;
        const int32_t SrcW = TS.Image->width(), SrcH = TS.Image->height();
        for (int32_t J = Visible.top() - Box.top(); J <= Visible.bottom() - Box.top(); ++J) {
            // Two mirrored boxes cancel out, so only a difference between them reverses the rows:
            // with DB.H = 10, row 2 then reads row 7.
            const int32_t JJ = Flip && SB.FlipY != DB.FlipY ? DB.H - 1 - J : J;
            // The source row this destination row reads; null when it lies outside the source.
            const uint32_t* SrcRow = nullptr;
            if (Halftone) {
                SrcRow = reinterpret_cast<const uint32_t*>(Smooth.constScanLine(JJ));
            } else {
                // Samples at the centre of each destination pixel. Stretching 2 rows to 4 reads 0,
                // 0, 1, 1; shrinking 4 to 2 reads 1 and 3. The 64-bit products keep large boxes
                // from overflowing.
                const int32_t SYp = SB.Y0 + (Stretch ? static_cast<int32_t>((int64_t(JJ) * 2 + 1) * SB.H / (int64_t(DB.H) * 2)) : JJ);
                const int32_t QY = SYp + TS.Origin.Y;
                if (QY >= 0 && QY < SrcH) SrcRow = reinterpret_cast<const uint32_t*>(TS.Image->constScanLine(QY));
            }
            if (!SrcRow) continue;
            for (int32_t I = Visible.left() - Box.left(); I <= Visible.right() - Box.left(); ++I) {
                const int32_t II = Flip && SB.FlipX != DB.FlipX ? DB.W - 1 - I : I;
                uint32_t P;
                if (Halftone) {
                    P = SrcRow[II];
                } else {
                    const int32_t SXp = SB.X0 + (Stretch ? static_cast<int32_t>((int64_t(II) * 2 + 1) * SB.W / (int64_t(DB.W) * 2)) : II);
                    const int32_t QX = SXp + TS.Origin.X;
                    if (QX < 0 || QX >= SrcW) continue;
                    P = SrcRow[QX];
                }
                // Only raster operations convert between monochrome and colour. The transparent
                // and alpha modes work on the pixel as it was read.
                if (A.Mode == TBltMode::Rop && SrcMono && !T.Mono)
                    P = (P & 0xFFFFFFu) ? BackC : Text;
                else if (A.Mode == TBltMode::Rop && !SrcMono && T.Mono)
                    P = (P & 0xFFFFFFu) == SrcBk ? 0xFFFFFFFFu : 0xFF000000u;
                const size_t K = size_t(J - (Visible.top() - Box.top())) * VW + (I - (Visible.left() - Box.left()));
                Src[K] = P;
                Valid[K] = 1;
            }
        }
    }
    TGdiObject* MaskObj = A.Mask ? FindObject(A.Mask, OBJ_BITMAP) : nullptr;
    // A section used as a mask may have been changed through its bits, so the part about to be
    // read is refreshed. The mask is not stretched: it is addressed in destination-sized pixels.
    if (MaskObj) LoadDib(*MaskObj, QRect(A.MX, A.MY, DB.W, DB.H));
    const int32_t MaskW = MaskObj ? MaskObj->Image.width() : 0;
    TPaint Paint;
    QImage Storage;
    const bool HasPattern = BrushPaint(*D, D->S.Brush, T.Mono, Paint, Storage);
    const uint32_t TransparentPixel = PixelOf(A.TransparentColor & 0xFFFFFFu) & 0xFFFFFFu;
    // A destination with an alpha channel may receive alpha from the source; an RGB32 one must
    // stay opaque.
    const bool KeepAlpha = T.Image->format() != QImage::Format_RGB32;
    for (const QRect& C0 : T.Clip) {
        const QRect C = C0 & Visible;
        if (C.isEmpty()) continue;
        T.Dirty |= C;
        for (int32_t Y = C.top(); Y <= C.bottom(); ++Y) {
            auto* Row = reinterpret_cast<uint32_t*>(T.Image->scanLine(Y));
            const int32_t J = Y - Box.top();
            // The mask row of this destination row; null when it lies outside the mask.
            const int32_t MYp = A.MY + J;
            const uint32_t* MaskRow = MaskObj && MYp >= 0 && MYp < MaskObj->Image.height()
                                          ? reinterpret_cast<const uint32_t*>(MaskObj->Image.constScanLine(MYp))
                                          : nullptr;
            for (int32_t X = C.left(); X <= C.right(); ++X) {
                const int32_t I = X - Box.left();
                const size_t K = size_t(Y - Visible.top()) * VW + (X - Visible.left());
                if (S && !Valid[K]) continue;
                const uint32_t SP = S ? Src[K] : 0u;
                if (A.Mode == TBltMode::Transparent) {
                    // The comparison leaves alpha out. Matching pixels keep the destination, the
                    // others are written opaque.
                    if ((SP & 0xFFFFFFu) != TransparentPixel) Row[X] = SP | 0xFF000000u;
                    continue;
                }
                if (A.Mode == TBltMode::Alpha) {
                    const uint32_t SCA = A.Blend.SourceConstantAlpha;
                    const uint32_t DP = Row[X];
                    const bool PerPixel = A.Blend.AlphaFormat & AC_SRC_ALPHA;
                    // The pixel's own alpha is scaled by the constant one: 128 with a constant of
                    // 255 stays 128. Without AC_SRC_ALPHA the constant alone is the weight.
                    const uint32_t SA = PerPixel ? ((SP >> 24) * SCA + 127) / 255 : SCA;
                    uint32_t Out = 0;
                    for (int32_t Shift = 0; Shift <= 16; Shift += 8) {
                        const uint32_t SC = (SP >> Shift) & 0xFF, DCh = (DP >> Shift) & 0xFF;
                        // With per-pixel alpha the colour counts as premultiplied and is scaled
                        // only by the constant: SC = 100, SA = 128 and DCh = 200 give 100 + 100 =
                        // 200. Otherwise both sides are weighted: 200 over 100 at SCA = 128 gives
                        // 150.
                        uint32_t V = PerPixel ? (SC * SCA + 127) / 255 + (DCh * (255 - SA) + 127) / 255
                                              : (SC * SCA + DCh * (255 - SCA) + 127) / 255;
                        // A source colour larger than its alpha can push the sum over 255; the
                        // clamp stops it from spilling into the next channel.
                        Out |= std::min<uint32_t>(V, 255) << Shift;
                    }
                    const uint32_t DA = DP >> 24;
                    // Coverage adds up: the source's alpha plus what it lets through of the
                    // destination's.
                    const uint32_t OutA = KeepAlpha ? std::min<uint32_t>(255, SA + (DA * (255 - SA) + 127) / 255) : 255;
                    Row[X] = Out | (OutA << 24);
                    continue;
                }
                uint32_t Code = Fore;
                if (MaskRow) {
                    const int32_t MXp = A.MX + I;
                    // A black mask pixel selects the background code. White pixels, and places
                    // outside the mask, keep the foreground code.
                    if (MXp >= 0 && MXp < MaskW && !(MaskRow[MXp] & 0xFFFFFFu)) Code = Back;
                }
                uint32_t PP = 0;
                if (HasPattern && UsesPattern(Code)) {
                    if (!Paint.Pattern) {
                        PP = Paint.Solid;
                    } else {
                        // The pattern is anchored to the brush origin in device coordinates, so
                        // the target's offset in the image is taken out first.
                        const int32_t PX = X - T.Origin.X - Paint.Org.X, PY = Y - T.Origin.Y - Paint.Org.Y;
                        const int32_t PW = Paint.Pattern->width(), PH = Paint.Pattern->height();
                        // The remainder of a negative number is negative in C++, so the width is
                        // added and the remainder taken again: -3 in a pattern 8 wide gives 5.
                        PP = PixelAt(*Paint.Pattern, ((PX % PW) + PW) % PW, ((PY % PH) + PH) % PH);
                    }
                }
                uint32_t R = ApplyRop3(Code, PP, SP, Row[X]);
                // Alpha survives only a plain source copy into an image that has alpha; other
                // codes have no meaningful value for that byte.
                if (!KeepAlpha || Code != 0xCC) R |= 0xFF000000u;
                Row[X] = R;
            }
        }
    }
    if (S) EndTarget(TS);
    EndTarget(T);
    return 1;
}

}  // namespace GdiBlitsImpl

using namespace GdiBlitsImpl;

// The source box has the size of the destination box in logical units, so stretching arises only
// where the two DCs map sizes differently.
BOOL BitBlt(HDC Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, HDC Src, int32_t XSrc, int32_t YSrc, DWORD Rop) {
    TBltArgs A = BltArgs(Dest, X, Y, Width, Height, Src, XSrc, YSrc, Width, Height);
    A.Rop4 = Rop;
    return Blit(A);
}

BOOL StretchBlt(HDC Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, HDC Src, int32_t XSrc, int32_t YSrc,
                int32_t SrcWidth, int32_t SrcHeight, DWORD Rop) {
    TBltArgs A = BltArgs(Dest, X, Y, Width, Height, Src, XSrc, YSrc, SrcWidth, SrcHeight);
    A.Rop4 = Rop;
    return Blit(A);
}

BOOL PatBlt(HDC DC, int32_t X, int32_t Y, int32_t Width, int32_t Height, DWORD Rop) {
    // Blit would look up the source DC for such a code, and there is none to give it.
    if (UsesSource((Rop >> 16) & 0xFFu)) return 0;
    return BitBlt(DC, X, Y, Width, Height, 0, 0, 0, Rop);
}

// Runs one raster code where the mask is white and another where it is black. Without a mask, Blit
// applies the foreground code everywhere and ignores the background code.
BOOL MaskBlt(HDC Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, HDC Src, int32_t XSrc, int32_t YSrc,
             HBITMAP Mask, int32_t XMask, int32_t YMask, DWORD Rop4) {
    TBltArgs A = BltArgs(Dest, X, Y, Width, Height, Src, XSrc, YSrc, Width, Height);
    A.Rop4 = Rop4;
    if (Mask) {
        // The lock covers just this check and is released at the end of the block; Blit takes it
        // again and looks the mask up anew.
        GdiImpl::TGuard G(GdiImpl::Mutex());
        GdiImpl::TGdiObject* M = GdiImpl::FindObject(Mask, OBJ_BITMAP);
        if (!M || M->BitsPixel != 1) return 0;
        A.Mask = Mask;
    }
    A.MX = XMask;
    A.MY = YMask;
    return Blit(A);
}

// Copies the source except for pixels of one colour. Negative sizes are refused, so mirroring can
// come only from the DCs' mappings.
BOOL TransparentBlt(HDC Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, HDC Src, int32_t XSrc, int32_t YSrc,
                    int32_t SrcWidth, int32_t SrcHeight, UINT Transparent) {
    if (Width < 0 || Height < 0 || SrcWidth < 0 || SrcHeight < 0) return 0;
    TBltArgs A = BltArgs(Dest, X, Y, Width, Height, Src, XSrc, YSrc, SrcWidth, SrcHeight);
    A.Mode = TBltMode::Transparent;
    A.TransparentColor = Transparent;
    return Blit(A);
}

// Blends the source over the destination. AC_SRC_OVER is the one operation accepted, and the rest
// of Blend is read pixel by pixel in Blit.
BOOL AlphaBlend(HDC Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, HDC Src, int32_t XSrc, int32_t YSrc,
                int32_t SrcWidth, int32_t SrcHeight, BLENDFUNCTION Blend) {
    if (Width < 0 || Height < 0 || SrcWidth < 0 || SrcHeight < 0 || Blend.BlendOp != AC_SRC_OVER) return 0;
    TBltArgs A = BltArgs(Dest, X, Y, Width, Height, Src, XSrc, YSrc, SrcWidth, SrcHeight);
    A.Mode = TBltMode::Alpha;
    A.Blend = Blend;
    return Blit(A);
}
