#include "platform/pix/PixPaint.h"

#include "platform/pix/PixBands.h"
#include "platform/pix/PixRegion.h"
#include "platform/pix/PixStorage.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cmath>
#include <vector>

namespace PixPaintImpl {

std::atomic<uint32_t> DisplayMode{DISPLAYMODE_ORDEREDDITHER | DISPLAYMODE_INDEXEDPAINT};

// The contrast, intensity and gamma of a record as one lookup table.
void BuildLut(const TBitmapHandleRecord& B, uint8_t* Lut) {
    const double Contrast = 1.0 + B.PaintContrast / 1000.0;
    const double Intensity = B.PaintIntensity * 255.0 / 1000.0;
    const double Gamma = (B.PaintGamma ? B.PaintGamma : 100) / 100.0;
    for (int I = 0; I < 256; ++I) {
        double V = (I - 127.5) * Contrast + 127.5 + Intensity;
        V = std::clamp(V, 0.0, 255.0);
        V = 255.0 * std::pow(V / 255.0, 1.0 / Gamma);
        Lut[I] = static_cast<uint8_t>(std::lround(std::clamp(V, 0.0, 255.0)));
    }
}

bool Neutral(const TBitmapHandleRecord& B) {
    return B.PaintContrast == 0 && B.PaintIntensity == 0 && (B.PaintGamma == 0 || B.PaintGamma == 100);
}

TRect Intersect(const TRect& A, const TRect& B) {
    return {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
}

TRect Normal(const TRect& R) {
    return {std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right), std::max(R.Top, R.Bottom)};
}

// Shrinking a 24- or 32-bit top-left picture with resampling, the common case of showing a large
// photograph fitted: each device pixel is the average of the source pixels its box covers. The
// box filter is separable: the rows of a device row's box are added up column by column (one
// contiguous, vectorisable pass over the source rows), then each device pixel sums its box's
// columns, and the mean is taken with a fixed-point reciprocal. Bands of device rows run on
// several threads.
struct TShrinkJob {
    const uint8_t* Base;
    size_t Stride;
    int32_t ViewLeft, ColFirst, ColCount, Width;
    const int32_t *X0, *X1, *Y0, *Y1;
    const uint8_t* Lut;
    bool Rgb;
    uint32_t* Out;
    size_t OutStride;
};

// A device pixel of the colour, through the paint adjustments' table when there is one.
inline uint32_t DevicePixel(uint32_t R, uint32_t G, uint32_t B, const uint8_t* Lut) {
    if (Lut) {
        R = Lut[R];
        G = Lut[G];
        B = Lut[B];
    }
    return 0xFF000000u | (R << 16) | (G << 8) | B;
}

// Acc: the column sums' type (16 bits hold up to 257 rows of bytes); Step: bytes per pixel.
template <class Acc, int Step>
void ShrinkRows(const TShrinkJob& J, int32_t First, int32_t Last) {
    std::vector<Acc> Down(static_cast<size_t>(J.ColCount));
    for (int32_t Y = First; Y < Last; ++Y) {
        Acc* Dp = Down.data();
        std::fill(Down.begin(), Down.end(), Acc(0));
        for (int32_t SY = J.Y0[Y]; SY < J.Y1[Y]; ++SY) {
            const uint8_t* Row = J.Base + static_cast<size_t>(SY) * J.Stride + J.ColFirst;
            for (int32_t I = 0; I < J.ColCount; ++I) Dp[I] = static_cast<Acc>(Dp[I] + Row[I]);
        }
        uint32_t* Line = J.Out + static_cast<size_t>(Y) * J.OutStride;
        const uint32_t Rows = static_cast<uint32_t>(J.Y1[Y] - J.Y0[Y]);
        for (int32_t X = 0; X < J.Width; ++X) {
            uint32_t S0 = 0, S1 = 0, S2 = 0;
            const Acc* E = Dp + static_cast<size_t>(J.X1[X] - J.ViewLeft) * Step;
            for (const Acc* P = Dp + static_cast<size_t>(J.X0[X] - J.ViewLeft) * Step; P < E; P += Step) {
                S0 += P[0];
                S1 += P[1];
                S2 += P[2];
            }
            const uint64_t N = static_cast<uint64_t>(J.X1[X] - J.X0[X]) * Rows;
            uint32_t C[3] = {S0, S1, S2};
            if (N < (1u << 16)) {
                // (S + N/2) / N exactly, by a reciprocal: the error stays below 1/N while S < 256 N.
                const uint64_t Inv = ((uint64_t(1) << 40) + N - 1) / N;
                for (uint32_t& V : C) V = static_cast<uint32_t>(((V + N / 2) * Inv) >> 40);
            } else {
                for (uint32_t& V : C) V = static_cast<uint32_t>((V + N / 2) / N);
            }
            if (J.Rgb) std::swap(C[0], C[2]);  // C[0] blue, C[2] red from here on
            Line[X] = DevicePixel(C[2], C[1], C[0], J.Lut);
        }
    }
}

void ShrinkBoxes(const TBitmapHandleRecord& B, const TRect& View, const TRect& D, const TRect& Area, double ScaleX,
                 double ScaleY, const uint8_t* Lut, uint32_t* Out, size_t OutStride) {
    const int32_t W = Area.Width(), H = Area.Height(), Step = B.BitsPerPixel / 8;
    std::vector<int32_t> X0(static_cast<size_t>(W)), X1(static_cast<size_t>(W));
    for (int32_t X = 0; X < W; ++X) {
        const double A = View.Left + (Area.Left + X - D.Left) * ScaleX, Bx = A + ScaleX;
        X0[X] = std::max(View.Left, static_cast<int32_t>(std::floor(A)));
        X1[X] = std::min(View.Right, std::max(X0[X] + 1, static_cast<int32_t>(std::ceil(Bx))));
    }
    std::vector<int32_t> Y0(static_cast<size_t>(H)), Y1(static_cast<size_t>(H));
    int32_t MaxRows = 1;
    for (int32_t Y = 0; Y < H; ++Y) {
        const double A = View.Top + (Area.Top + Y - D.Top) * ScaleY;
        Y0[Y] = std::max(View.Top, static_cast<int32_t>(std::floor(A)));
        Y1[Y] = std::min(View.Bottom, std::max(Y0[Y] + 1, static_cast<int32_t>(std::ceil(A + ScaleY))));
        MaxRows = std::max(MaxRows, Y1[Y] - Y0[Y]);
    }
    const TShrinkJob Job{PixBitmapReadRow(B, 0), static_cast<size_t>(B.BytesPerLine), View.Left, View.Left * Step,
                         (View.Right - View.Left) * Step, W, X0.data(), X1.data(), Y0.data(), Y1.data(), Lut,
                         B.Order == ORDER_RGB, Out, OutStride};
    void (*Rows)(const TShrinkJob&, int32_t, int32_t) =
        MaxRows <= 257 ? (Step == 3 ? &ShrinkRows<uint16_t, 3> : &ShrinkRows<uint16_t, 4>)
                       : (Step == 3 ? &ShrinkRows<uint32_t, 3> : &ShrinkRows<uint32_t, 4>);
    PixRunBands(H, 16, [&](int32_t First, int32_t Last) { Rows(Job, First, Last); });
}

// The source pixel nearest to the middle of device pixel Device along one axis (Origin: the
// destination's edge, First: the view's).
inline int32_t NearestSource(int32_t First, int32_t Device, int32_t Origin, double Scale) {
    const double S0 = First + (Device - Origin) * Scale, S1 = First + (Device + 1 - Origin) * Scale;
    return static_cast<int32_t>(std::floor(std::min(S0, S1) + std::fabs(Scale) / 2));
}

// Each device pixel of Area as its nearest source pixel, for a 24- or 32-bit page seen from the
// top left: each column's and each row's source is found once. False, with nothing painted, when
// a device pixel's source lies outside Visible.
bool PaintNearest(const TBitmapHandleRecord& B, const TRect& View, const TRect& D, const TRect& Area, double ScaleX,
                  double ScaleY, const TRect& Visible, const uint8_t* Lut, uint32_t* Out, size_t OutStride) {
    const int32_t Step = B.BitsPerPixel / 8;
    std::vector<int32_t> Columns(static_cast<size_t>(Area.Width())), Rows(static_cast<size_t>(Area.Height()));
    for (int32_t X = Area.Left; X < Area.Right; ++X) {
        const int32_t NX = NearestSource(View.Left, X, D.Left, ScaleX);
        if (NX < Visible.Left || NX >= Visible.Right) return false;
        Columns[X - Area.Left] = NX * Step;
    }
    for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y) {
        const int32_t NY = NearestSource(View.Top, Y, D.Top, ScaleY);
        if (NY < Visible.Top || NY >= Visible.Bottom) return false;
        Rows[Y - Area.Top] = NY;
    }
    const uint8_t* Base = PixBitmapReadRow(B, 0);
    const size_t Stride = static_cast<size_t>(B.BytesPerLine);
    const bool Rgb = B.Order == ORDER_RGB;
    for (size_t Y = 0; Y < Rows.size(); ++Y) {
        const uint8_t* Row = Base + static_cast<size_t>(Rows[Y]) * Stride;
        uint32_t* Line = Out + Y * OutStride;
        for (size_t X = 0; X < Columns.size(); ++X) {
            const uint8_t* P = Row + Columns[X];
            Line[X] = DevicePixel(Rgb ? P[0] : P[2], P[1], Rgb ? P[2] : P[0], Lut);
        }
    }
    return true;
}

// The 32-bit top-down DIB section a paint composes its pixels in before one blit into the DC.
// The last one is kept for the next paint (showing a picture repaints the same area again and
// again, and a fresh buffer costs its page faults each time); it only grows.
struct TOutBuffer {
    HDC Memory = 0;
    HBITMAP Dib = 0;
    HGDIOBJ OldBitmap = 0;
    uint32_t* Bits = nullptr;
    int32_t Width = 0, Height = 0;

    bool Make(int32_t W, int32_t H) {
        Free();
        BITMAPINFO Info;
        Info.bmiHeader.biWidth = W;
        Info.bmiHeader.biHeight = -H;
        Info.bmiHeader.biBitCount = 32;
        void* P = nullptr;
        Dib = CreateDIBSection(0, &Info, DIB_RGB_COLORS, &P);
        Memory = Dib ? CreateCompatibleDC(0) : 0;
        if (!Dib || !Memory || !P) {
            Free();
            return false;
        }
        OldBitmap = SelectObject(Memory, Dib);
        Bits = static_cast<uint32_t*>(P);
        Width = W;
        Height = H;
        return true;
    }
    void Free() {
        if (Memory) {
            SelectObject(Memory, OldBitmap);
            DeleteDC(Memory);
        }
        if (Dib) DeleteObject(Dib);
        *this = TOutBuffer{};
    }
};

constexpr int64_t MaxKeptPixels = int64_t(1) << 24;

struct TKeptBuffer {
    std::mutex Lock;
    TOutBuffer Buffer;
};

TKeptBuffer& Kept() {
    static TKeptBuffer* K = new TKeptBuffer;  // lives until exit, past the static destructors
    return *K;
}

// Which device pixels a paint leaves alone: pixels outside the stored region, or of the
// transparent colour.
struct TPaintMask {
    bool RegionOnly = false;
    bool UseTransparent = false;
    uint32_t Transparent = 0;  // 0x00BBGGRR
};

int32_t Paint(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src, const TRect* SrcClip, const TRect* Dst,
              const TRect* DstClip, uint32_t Rop, const TPaintMask& Mask, uint32_t Mode);

// A rectangle of Page's view in the view of its stand-in, which shows the same picture smaller;
// rounded outwards.
TRect ToStandIn(const TRect& R, const TBitmapHandleRecord& Page, const TBitmapHandleRecord& StandIn) {
    const int64_t PW = std::max(1, PixBitmapViewWidth(Page)), PH = std::max(1, PixBitmapViewHeight(Page));
    const int64_t SW = PixBitmapViewWidth(StandIn), SH = PixBitmapViewHeight(StandIn);
    const TRect N = Normal(R);
    return {static_cast<int32_t>(N.Left * SW / PW), static_cast<int32_t>(N.Top * SH / PH),
            static_cast<int32_t>((N.Right * SW + PW - 1) / PW),
            static_cast<int32_t>((N.Bottom * SH + PH - 1) / PH)};
}

// A page still decoded behind (PixBitmap.h) is painted from its stand-in: the paint never waits
// for the decode.
bool PaintStandIn(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src, const TRect* SrcClip,
                  const TRect* Dst, const TRect* DstClip, uint32_t Rop, const TPaintMask& Mask, uint32_t Mode, int32_t& Code) {
    TBitmapHandleRecord StandIn;
    if (!PixCopyStandIn(*Bitmap, StandIn)) return false;
    const TRect StandInSrc = Src ? ToStandIn(*Src, *Bitmap, StandIn) : TRect();
    const TRect StandInClip = SrcClip ? ToStandIn(*SrcClip, *Bitmap, StandIn) : TRect();
    Code = Paint(DC, &StandIn, Src ? &StandInSrc : nullptr, SrcClip ? &StandInClip : nullptr, Dst, DstClip, Rop,
                 Mask, Mode);
    Pix_FreeBitmap(&StandIn);
    return true;
}

int32_t Paint(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src, const TRect* SrcClip, const TRect* Dst,
              const TRect* DstClip, uint32_t Rop, const TPaintMask& Mask, uint32_t Mode) {
    if (!Bitmap || !Dst || Rop != PIX_SRCCOPY) return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    if (int32_t Code; PaintStandIn(DC, Bitmap, Src, SrcClip, Dst, DstClip, Rop, Mask, Mode, Code)) return Code;
    const TRect Whole(0, 0, PixBitmapViewWidth(*Bitmap), PixBitmapViewHeight(*Bitmap));
    TRect View = Whole;
    if (Src) {
        View = Normal(*Src);
        if (Pix_RectFromBitmap(Bitmap, TOP_LEFT, &View) != PIX_SUCCESS) return PIX_ERROR_INV_PARAMETER;
    }
    TRect ClipView = Whole;
    if (SrcClip) {
        ClipView = Normal(*SrcClip);
        if (Pix_RectFromBitmap(Bitmap, TOP_LEFT, &ClipView) != PIX_SUCCESS) return PIX_ERROR_INV_PARAMETER;
    }
    const TRect D = *Dst;
    if (View.IsEmpty() || D.Width() == 0 || D.Height() == 0) return PIX_SUCCESS;
    if (Mask.RegionOnly && !Pix_BitmapHasRgn(Bitmap)) return PIX_SUCCESS;
    // The device pixels to paint: the destination, its clip, the DC's clip box, and the part of
    // the destination that shows the source clip.
    TRect Area = Normal(D);
    if (DstClip) Area = Intersect(Area, Normal(*DstClip));
    TRect Box;
    if (GetClipBox(DC, &Box) > 0) Area = Intersect(Area, Box);
    const double ScaleX = static_cast<double>(View.Width()) / D.Width();
    const double ScaleY = static_cast<double>(View.Height()) / D.Height();
    const TRect Visible = Intersect(Intersect(ClipView, View), Whole);
    if (Area.IsEmpty() || Visible.IsEmpty()) return PIX_SUCCESS;

    // The kept buffer when it is free and big enough (or can grow to be), else one of its own.
    TKeptBuffer& K = Kept();
    std::unique_lock<std::mutex> Held(K.Lock, std::try_to_lock);
    TOutBuffer Own;
    TOutBuffer* Buf = &Own;
    const int64_t Pixels = static_cast<int64_t>(Area.Width()) * Area.Height();
    if (Held.owns_lock() && Pixels <= MaxKeptPixels) {
        Buf = &K.Buffer;
        if (Buf->Width < Area.Width() || Buf->Height < Area.Height())
            if (!Buf->Make(std::max(Buf->Width, Area.Width()), std::max(Buf->Height, Area.Height()))) return PIX_ERROR_NO_MEMORY;
    } else if (!Own.Make(Area.Width(), Area.Height())) {
        return PIX_ERROR_NO_MEMORY;
    }
    struct TOwnFree {
        TOutBuffer& B;
        ~TOwnFree() { B.Free(); }
    } FreeOwn{Own};
    const size_t OutStride = static_cast<size_t>(Buf->Width);
    const bool Smooth = (Mode & (DISPLAYMODE_RESAMPLE | DISPLAYMODE_BICUBIC)) != 0;
    const bool Shrinking = std::fabs(ScaleX) > 1.0 || std::fabs(ScaleY) > 1.0;
    const TRGBQuad* Pal = PixBitmapPalette(*Bitmap);
    uint8_t Lut[256];
    const bool Adjust = !Neutral(*Bitmap);
    if (Adjust) BuildLut(*Bitmap, Lut);
    const uint8_t* Base = PixBitmapReadRow(*Bitmap, 0);
    const size_t Stride = static_cast<size_t>(Bitmap->BytesPerLine);
    auto Color = [&](int32_t VX, int32_t VY) {
        int32_t X, Y;
        PixViewToStored(*Bitmap, VX, VY, X, Y);
        return PixPixelColor(*Bitmap, Base + static_cast<size_t>(Y) * Stride, Pal, X);
    };
    const bool Masked = Mask.RegionOnly || Mask.UseTransparent;
    const bool WholeView = Visible == Intersect(View, Whole);
    bool AllPainted = true;
    std::vector<uint8_t> Painted;
    if (!Masked && Smooth && ScaleX > 1.0 && ScaleY > 1.0 && Bitmap->BitsPerPixel >= 24 &&
        Bitmap->ViewPerspective == TOP_LEFT && WholeView && View == Intersect(View, Whole)) {
        ShrinkBoxes(*Bitmap, View, D, Area, ScaleX, ScaleY, Adjust ? Lut : nullptr, Buf->Bits, OutStride);
    } else if (const TRect Stored(View.Left + Area.Left - D.Left, View.Top + Area.Top - D.Top,
                                  View.Left + Area.Right - D.Left, View.Top + Area.Bottom - D.Top);
               !Masked && ScaleX == 1.0 && ScaleY == 1.0 && Bitmap->BitsPerPixel >= 24 &&
               Bitmap->ViewPerspective == TOP_LEFT && Intersect(Stored, Visible) == Stored) {
        // One device pixel per stored pixel, all of them visible: rows converted as they are stored.
        const int32_t Step = Bitmap->BitsPerPixel / 8;
        const bool Rgb = Bitmap->Order == ORDER_RGB;
        for (int32_t Y = 0; Y < Area.Height(); ++Y) {
            uint32_t* Line = Buf->Bits + static_cast<size_t>(Y) * OutStride;
            const uint8_t* P = Base + static_cast<size_t>(Stored.Top + Y) * Stride + static_cast<size_t>(Stored.Left) * Step;
            for (int32_t X = 0; X < Area.Width(); ++X, P += Step)
                Line[X] = DevicePixel(Rgb ? P[0] : P[2], P[1], Rgb ? P[2] : P[0], Adjust ? Lut : nullptr);
        }
    } else if (!Masked && !(Smooth && Shrinking) && Bitmap->BitsPerPixel >= 24 &&
               Bitmap->ViewPerspective == TOP_LEFT &&
               PaintNearest(*Bitmap, View, D, Area, ScaleX, ScaleY, Visible, Adjust ? Lut : nullptr, Buf->Bits,
                            OutStride)) {
        // Painted above.
    } else {
        Painted.assign(static_cast<size_t>(Area.Width()) * Area.Height(), 0);
        for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y) {
            uint32_t* Line = Buf->Bits + static_cast<size_t>(Y - Area.Top) * OutStride;
            const double SY0 = View.Top + (Y - D.Top) * ScaleY, SY1 = View.Top + (Y + 1 - D.Top) * ScaleY;
            const int32_t NY = NearestSource(View.Top, Y, D.Top, ScaleY);
            for (int32_t X = Area.Left; X < Area.Right; ++X) {
                const double SX0 = View.Left + (X - D.Left) * ScaleX, SX1 = View.Left + (X + 1 - D.Left) * ScaleX;
                const int32_t NX = NearestSource(View.Left, X, D.Left, ScaleX);
                if (!Visible.Contains(TPoint(NX, NY))) continue;
                const uint32_t Nearest = Color(NX, NY);
                if (Mask.UseTransparent && Nearest == (Mask.Transparent & 0xFFFFFF)) continue;
                if (Mask.RegionOnly) {
                    int32_t SXs, SYs;
                    PixViewToStored(*Bitmap, NX, NY, SXs, SYs);
                    if (!Pix_IsPtInBitmapRgn(Bitmap, SYs, SXs)) continue;
                }
                uint32_t R, G, B;
                if (Smooth && Shrinking && !Masked) {
                    // The average of the source pixels the device pixel covers.
                    const int32_t L = std::max(Visible.Left, static_cast<int32_t>(std::floor(std::min(SX0, SX1))));
                    const int32_t T = std::max(Visible.Top, static_cast<int32_t>(std::floor(std::min(SY0, SY1))));
                    const int32_t Ri = std::min(Visible.Right, std::max(L + 1, static_cast<int32_t>(std::ceil(std::max(SX0, SX1)))));
                    const int32_t Bo = std::min(Visible.Bottom, std::max(T + 1, static_cast<int32_t>(std::ceil(std::max(SY0, SY1)))));
                    uint32_t SR = 0, SG = 0, SB = 0, N = 0;
                    for (int32_t YY = T; YY < Bo; ++YY)
                        for (int32_t XX = L; XX < Ri; ++XX, ++N) {
                            const uint32_t C = Color(XX, YY);
                            SR += C & 0xFF;
                            SG += (C >> 8) & 0xFF;
                            SB += (C >> 16) & 0xFF;
                        }
                    R = (SR + N / 2) / N;
                    G = (SG + N / 2) / N;
                    B = (SB + N / 2) / N;
                } else {
                    R = Nearest & 0xFF;
                    G = (Nearest >> 8) & 0xFF;
                    B = (Nearest >> 16) & 0xFF;
                }
                Line[X - Area.Left] = DevicePixel(R, G, B, Adjust ? Lut : nullptr);
                Painted[static_cast<size_t>(Y - Area.Top) * Area.Width() + (X - Area.Left)] = 1;
            }
        }
        AllPainted = std::all_of(Painted.begin(), Painted.end(), [](uint8_t P) { return P != 0; });
    }
    // Copy the painted pixels (only those: the rest of the area keeps what the DC shows).
    const HDC Memory = Buf->Memory;
    if (AllPainted)
        BitBlt(DC, Area.Left, Area.Top, Area.Width(), Area.Height(), Memory, 0, 0, PIX_SRCCOPY);
    else
        for (int32_t Y = 0; Y < Area.Height(); ++Y) {
            const uint8_t* P = Painted.data() + static_cast<size_t>(Y) * Area.Width();
            int32_t X = 0;
            while (X < Area.Width()) {
                while (X < Area.Width() && !P[X]) ++X;
                const int32_t Start = X;
                while (X < Area.Width() && P[X]) ++X;
                if (X > Start) BitBlt(DC, Area.Left + Start, Area.Top + Y, X - Start, 1, Memory, Start, Y, PIX_SRCCOPY);
            }
        }
    return PIX_SUCCESS;
}

}  // namespace PixPaintImpl

uint32_t Pix_GetDisplayMode() { return PixPaintImpl::DisplayMode.load(); }

uint32_t Pix_SetDisplayMode(uint32_t Mask, uint32_t Value) {
    uint32_t Old = PixPaintImpl::DisplayMode.load();
    PixPaintImpl::DisplayMode.store((Old & ~Mask) | (Value & Mask));
    return Old;
}

int32_t Pix_SetPaintContrast(TBitmapHandleRecord* Bitmap, int32_t Contrast) {
    if (!Bitmap || Contrast < -1000 || Contrast > 1000) return PIX_ERROR_INV_PARAMETER;
    Bitmap->PaintContrast = Contrast;
    return PIX_SUCCESS;
}

int32_t Pix_SetPaintIntensity(TBitmapHandleRecord* Bitmap, int32_t Intensity) {
    if (!Bitmap || Intensity < -1000 || Intensity > 1000) return PIX_ERROR_INV_PARAMETER;
    Bitmap->PaintIntensity = Intensity;
    return PIX_SUCCESS;
}

int32_t Pix_SetPaintGamma(TBitmapHandleRecord* Bitmap, uint32_t Gamma) {
    if (!Bitmap || Gamma < 1 || Gamma > 500) return PIX_ERROR_INV_PARAMETER;
    Bitmap->PaintGamma = Gamma;
    return PIX_SUCCESS;
}

int32_t Pix_PaintDC(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src, const TRect* SrcClip,
                    const TRect* Dst, const TRect* DstClip, uint32_t Rop) {
    return Pix_PaintDCInMode(DC, Bitmap, Src, SrcClip, Dst, DstClip, Rop, Pix_GetDisplayMode());
}

int32_t Pix_PaintDCInMode(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src, const TRect* SrcClip,
                          const TRect* Dst, const TRect* DstClip, uint32_t Rop, uint32_t Mode) {
    return PixPaintImpl::Paint(DC, Bitmap, Src, SrcClip, Dst, DstClip, Rop, PixPaintImpl::TPaintMask{}, Mode);
}

int32_t Pix_PaintRgnDC(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src, const TRect* SrcClip,
                       const TRect* Dst, const TRect* DstClip, uint32_t Rop) {
    PixPaintImpl::TPaintMask Mask;
    Mask.RegionOnly = true;
    return PixPaintImpl::Paint(DC, Bitmap, Src, SrcClip, Dst, DstClip, Rop, Mask, Pix_GetDisplayMode());
}

int32_t Pix_PaintTransparentDC(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src, const TRect* SrcClip,
                               const TRect* Dst, const TRect* DstClip, Pix_COLORREF Transparent, uint32_t Rop) {
    PixPaintImpl::TPaintMask Mask;
    Mask.UseTransparent = true;
    Mask.Transparent = Transparent;
    return PixPaintImpl::Paint(DC, Bitmap, Src, SrcClip, Dst, DstClip, Rop, Mask, Pix_GetDisplayMode());
}
