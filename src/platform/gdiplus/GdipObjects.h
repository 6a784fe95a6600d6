// The GDI+ object layer the styled controls and the docking toolbars draw through: every object
// owns one native object of the flat interface (GdipFlat.h), forwards each operation to one
// call and keeps the last failure in LastStatus instead of raising. Objects passed as arguments
// are borrowed for the call; a missing one passes a null handle, which the call refuses with
// InvalidParameter. Drawing code makes these objects for one paint and frees them before it ends.
#pragma once

#include "platform/gdiplus/GdipColors.h"
#include "platform/gdiplus/GdipFlat.h"

#include <cstdint>
#include <string>
#include <vector>

class TStream;

using Gdip::TStatus;
using GdipColors::ColorToARGB;
using Gdip::StringFormatFlagsNoWrap;

struct TGPIntPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

struct TGPFloatRect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
};

inline TGPIntPoint MakeIntPoint(int32_t X, int32_t Y) { return {X, Y}; }
inline TGPFloatRect MakeFloatRect(float X, float Y, float Width, float Height) { return {X, Y, Width, Height}; }

enum class TAntiAlias { aaNone, aaClearType, aaAntiAlias };

enum StringTrimming : int32_t {
    StringTrimmingNone,
    StringTrimmingCharacter,
    StringTrimmingWord,
    StringTrimmingEllipsisCharacter,
    StringTrimmingEllipsisWord,
    StringTrimmingEllipsisPath,
};

// GDI+ enumeration values the callers pass.
inline constexpr int32_t SmoothingModeAntiAlias = 4;
inline constexpr int32_t TextRenderingHintAntiAlias = 4;
inline constexpr int32_t TextRenderingHintClearTypeGridFit = 5;
inline constexpr int32_t CombineModeReplace = 0;
inline constexpr int32_t CombineModeIntersect = 1;
inline constexpr int32_t UnitPixel = 2;
inline constexpr int32_t UnitPoint = 3;
inline constexpr int32_t FontStyleBold = 1;
inline constexpr int32_t FontStyleItalic = 2;
inline constexpr int32_t StringAlignmentNear = 0;
inline constexpr int32_t StringAlignmentCenter = 1;
inline constexpr int32_t StringAlignmentFar = 2;
inline constexpr int32_t LinearGradientModeHorizontal = 0;
inline constexpr int32_t LinearGradientModeVertical = 1;
inline constexpr int32_t HotkeyPrefixShow = 1;
inline constexpr int32_t HotkeyPrefixHide = 2;

// Keeps the most recent failure: a constructor stores its call's status as it is; every later
// call stores a non-zero status and leaves a zero one alone.
class TGdiplusBase {
public:
    TStatus LastStatus() const { return FLastStatus; }

protected:
    TGdiplusBase() = default;
    TGdiplusBase(const TGdiplusBase&) = delete;
    TGdiplusBase& operator=(const TGdiplusBase&) = delete;
    TStatus Created(TStatus Status) { return FLastStatus = Status; }
    TStatus Check(TStatus Status) {
        if (Status != TStatus::Ok) FLastStatus = Status;
        return Status;
    }
    TStatus FLastStatus = TStatus::Ok;
};

class TGPPen;
class TGPBrush;
class TGPGraphicsPath;
class TGPRegion;
class TGPFont;
class TGPStringFormat;
class TGPImage;

class TGPGraphics : public TGdiplusBase {
public:
    explicit TGPGraphics(HDC DC);
    ~TGPGraphics();
    TStatus SetSmoothingMode(int32_t Mode);
    TStatus SetTextRenderingHint(int32_t Hint);
    TStatus DrawPath(const TGPPen* Pen, const TGPGraphicsPath* Path);
    TStatus FillRectangle(const TGPBrush* Brush, float X, float Y, float Width, float Height);
    TStatus FillRectangleF(const TGPBrush* Brush, const TGPFloatRect& Rect);
    TStatus DrawRectangle(const TGPPen* Pen, float X, float Y, float Width, float Height);
    TStatus DrawString(const std::u16string& Text, int32_t Length, const TGPFont* Font, const TGPFloatRect& Layout,
                       const TGPStringFormat* Format, const TGPBrush* Brush);
    // Text is UTF-8 here (the system's 8-bit code page).
    TStatus DrawAnsiString(const std::string& Text, int32_t Length, const TGPFont* Font, const TGPFloatRect& Layout,
                           const TGPStringFormat* Format, const TGPBrush* Brush);
    TStatus MeasureString(const std::u16string& Text, int32_t Length, const TGPFont* Font, const TGPFloatRect& Layout,
                          const TGPStringFormat* Format, TGPFloatRect& Bounds, int32_t* CodepointsFitted = nullptr,
                          int32_t* LinesFilled = nullptr);
    TStatus DrawImageRect(const TGPImage* Image, int32_t X, int32_t Y, int32_t Width, int32_t Height);
    TStatus SetClip(const TGPRegion* Region, int32_t CombineMode = CombineModeReplace);
    TStatus ResetClip();

private:
    Gdip::GpGraphics* FNative = nullptr;
};

class TGPPen : public TGdiplusBase {
public:
    explicit TGPPen(uint32_t Color, float Width = 1);
    ~TGPPen();
    TStatus SetDashStyle(int32_t DashStyle);
    Gdip::GpPen* Native() const { return FNative; }

private:
    Gdip::GpPen* FNative = nullptr;
};

class TGPBrush : public TGdiplusBase {
public:
    ~TGPBrush();
    Gdip::GpBrush* Native() const { return FNative; }

protected:
    TGPBrush() = default;
    Gdip::GpBrush* FNative = nullptr;
};

class TGPSolidBrush : public TGPBrush {
public:
    explicit TGPSolidBrush(uint32_t Color);
};

class TGPLinearGradientBrush : public TGPBrush {
public:
    TGPLinearGradientBrush(const TGPFloatRect& Rect, uint32_t Color1, uint32_t Color2, int32_t Mode);
};

class TGPPathGradientBrush : public TGPBrush {
public:
    explicit TGPPathGradientBrush(const TGPGraphicsPath* Path);
    TStatus SetCenterColor(uint32_t Color);
    int32_t GetPointCount();
    // Count in: the colours to set; out (when the result is Ok): the colours GDI+ took.
    TStatus SetSurroundColors(const uint32_t* Colors, int32_t& Count);
    TStatus SetCenterPoint(const TGPIntPoint& Point);
};

class TGPGraphicsPath : public TGdiplusBase {
public:
    explicit TGPGraphicsPath(int32_t FillMode = 0);
    ~TGPGraphicsPath();
    TStatus AddLine(float X1, float Y1, float X2, float Y2);
    TStatus AddArc(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle);
    TStatus AddEllipse(float X, float Y, float Width, float Height);
    TStatus CloseFigure();
    Gdip::GpPath* Native() const { return FNative; }

private:
    Gdip::GpPath* FNative = nullptr;
};

class TGPRegion : public TGdiplusBase {
public:
    explicit TGPRegion(const TGPFloatRect& Rect);
    explicit TGPRegion(const TGPGraphicsPath* Path);
    ~TGPRegion();
    TStatus Exclude(const TGPGraphicsPath* Path);
    TStatus Union(const TGPRegion* Region);
    Gdip::GpRegion* Native() const { return FNative; }

private:
    Gdip::GpRegion* FNative = nullptr;
};

class TGPFontFamily : public TGdiplusBase {
public:
    explicit TGPFontFamily(const std::u16string& Name);
    ~TGPFontFamily();
    Gdip::GpFontFamily* Native() const { return FNative; }

private:
    Gdip::GpFontFamily* FNative = nullptr;
};

class TGPFont : public TGdiplusBase {
public:
    TGPFont(const TGPFontFamily* Family, float EmSize, int32_t Style, int32_t Unit);
    ~TGPFont();
    Gdip::GpFont* Native() const { return FNative; }

private:
    Gdip::GpFont* FNative = nullptr;
};

class TGPStringFormat : public TGdiplusBase {
public:
    explicit TGPStringFormat(int32_t Flags = 0, uint16_t Language = 0);
    ~TGPStringFormat();
    TStatus SetAlignment(int32_t Align);
    TStatus SetLineAlignment(int32_t Align);
    TStatus SetTrimming(StringTrimming Trimming);
    TStatus SetHotkeyPrefix(int32_t Prefix);
    Gdip::GpStringFormat* Native() const { return FNative; }

private:
    Gdip::GpStringFormat* FNative = nullptr;
};

// The image formats GetFormat tells apart, numbered as it returns them.
enum TGPImageFormat : int32_t {
    ifUnknown, ifMemoryBMP, ifBMP, ifEMF, ifWMF, ifJPEG, ifPNG, ifGIF, ifTIFF, ifEXIF, ifIcon
};

class TGPImage : public TGdiplusBase {
public:
    // Decodes the whole of Stream from its start; the stream is only read here. Embedded colour
    // management is not applied either way.
    explicit TGPImage(TStream* Stream, bool UseEmbeddedColorManagement = false);
    ~TGPImage();
    int32_t GetFormat();
    uint32_t GetWidth();
    uint32_t GetHeight();
    Gdip::GpImage* Native() const { return FNative; }

private:
    Gdip::GpImage* FNative = nullptr;
};
