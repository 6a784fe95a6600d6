// Placing a glyph and a caption inside a button face: the layout and caption-effect property
// objects, the layout engine KitDrawGlyphAndText, text measuring and 3-D text drawing.
#pragma once

#include "buttons/KitAlignment.h"
#include "buttons/KitObject.h"
#include "platform/win/WinTypes.h"
#include "ui/GraphicsColors.h"

#include <cstdint>
#include <string>

class TBitmap;
class TCanvas;
class TFont;

enum TKitTextArrange : uint8_t { taLeft, taLeftTop, taRight, taRightTop, taTop, taTopLeft, taBottom, taBottomLeft };
enum TKitArrowPosition : uint8_t { apRightText, apLeftText, apRightGlyph, apLeftGlyph };
enum TKitDisabledStyle : uint8_t { dsAuto, dsStandard, ds3d, dsNone };
enum TKitThreeDStyle : uint8_t {
    tdNone, tdSunken, tdRaised, tdSunkenShadow, tdRaisedShadow, tdPColorSunken, tdPColorRaised, tdShadow, tdOutline,
    tdExtrude, tdExtrudeEnh
};
enum TKitThreeDOrientation : uint8_t { toBottomLeft, toBottomRight, toTopLeft, toTopRight };

class TKitGlyphTextLayout : public TKitObject {
public:
    const char* ClassName() const override { return "TKitGlyphTextLayout"; }
    void Assign(TPersistent* Source) override;

    TKitTextArrange AlignText2Glyph() const { return FAlignText2Glyph; }
    void SetAlignText2Glyph(TKitTextArrange Value) { SetAndNotify(FAlignText2Glyph, Value); }
    int32_t OffsetX() const { return FOffsetX; }
    void SetOffsetX(int32_t Value) { SetAndNotify(FOffsetX, Value); }
    int32_t OffsetY() const { return FOffsetY; }
    void SetOffsetY(int32_t Value) { SetAndNotify(FOffsetY, Value); }
    int32_t Spacing() const { return FSpacing; }
    void SetSpacing(int32_t Value) { SetAndNotify(FSpacing, Value); }
    TKitAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TKitAlignment Value) { SetAndNotify(FAlignment, Value); }

protected:
    void CopyLayout(const TKitGlyphTextLayout& Source);
    TKitTextArrange FAlignText2Glyph = taRight;
    int32_t FOffsetX = 0;
    int32_t FOffsetY = 0;
    int32_t FSpacing = 2;
    TKitAlignment FAlignment = agTopLeft;
};

class TKitButtonLayout : public TKitGlyphTextLayout {
public:
    TKitButtonLayout() { FAlignment = agCenter; }
    const char* ClassName() const override { return "TKitButtonLayout"; }
    void Assign(TPersistent* Source) override;

    bool Arrow() const { return FArrow; }
    void SetArrow(bool Value) { SetAndNotify(FArrow, Value); }
    TColor ArrowColor() const { return FArrowColor; }
    void SetArrowColor(TColor Value) { SetAndNotify(FArrowColor, Value); }
    int32_t ArrowIndent() const { return FArrowIndent; }
    void SetArrowIndent(int32_t Value) { SetAndNotify(FArrowIndent, Value); }
    TKitArrowPosition ArrowPosition() const { return FArrowPosition; }
    void SetArrowPosition(TKitArrowPosition Value) { SetAndNotify(FArrowPosition, Value); }
    // 2..10: the arrow is 2 x ArrowSize - 1 pixels wide.
    int32_t ArrowSize() const { return FArrowSize; }
    void SetArrowSize(int32_t Value) { SetAndNotify(FArrowSize, Value); }
    // Width of the arrow in pixels.
    int32_t ArrowWidth() const { return 2 * FArrowSize - 1; }

private:
    bool FArrow = false;
    TColor FArrowColor = clBlack;
    int32_t FArrowIndent = 3;
    TKitArrowPosition FArrowPosition = apRightText;
    int32_t FArrowSize = 3;
};

class TKit3DCaption : public TKitObject {
public:
    const char* ClassName() const override { return "TKit3DCaption"; }
    void Assign(TPersistent* Source) override;
    std::string DescriptionText() const override;

    TKitDisabledStyle DisabledStyle() const { return FDisabledStyle; }
    void SetDisabledStyle(TKitDisabledStyle Value) { SetAndNotify(FDisabledStyle, Value); }
    uint8_t LightDepth() const { return FLightDepth; }
    void SetLightDepth(uint8_t Value) { SetAndNotify(FLightDepth, Value); }
    uint8_t ShadowDepth() const { return FShadowDepth; }
    void SetShadowDepth(uint8_t Value) { SetAndNotify(FShadowDepth, Value); }
    TColor LightColor() const { return FLightColor; }
    void SetLightColor(TColor Value) { SetAndNotify(FLightColor, Value); }
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value) { SetAndNotify(FShadowColor, Value); }
    TKitThreeDStyle Style() const { return FStyle; }
    void SetStyle(TKitThreeDStyle Value) { SetAndNotify(FStyle, Value); }
    TKitThreeDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TKitThreeDOrientation Value) { SetAndNotify(FOrientation, Value); }
    // Extra spacing between characters.
    int32_t Tracing() const { return FTracing; }
    void SetTracing(int32_t Value) { SetAndNotify(FTracing, Value); }

    // What the effect adds to the right and bottom of the text.
    int32_t EffectMargin() const;

protected:
    void CopyCaption(const TKit3DCaption& Source);

private:
    TKitDisabledStyle FDisabledStyle = dsAuto;
    uint8_t FLightDepth = 1;
    uint8_t FShadowDepth = 1;
    TColor FLightColor = clBtnHighlight;
    TColor FShadowColor = clBtnShadow;
    TKitThreeDStyle FStyle = tdNone;
    TKitThreeDOrientation FOrientation = toTopLeft;
    int32_t FTracing = 0;
};

// A 3-D caption that may also be rotated; PosX and PosY (the start point of rotated text) are
// computed when the text is measured.
class TKitFxCaption : public TKit3DCaption {
public:
    const char* ClassName() const override { return "TKitFxCaption"; }
    void Assign(TPersistent* Source) override;
    std::string DescriptionText() const override;

    // 0..359 degrees; writing 360 stores 0.
    int32_t Angle() const { return FAngle; }
    void SetAngle(int32_t Value) { SetAndNotify(FAngle, Value == 360 ? 0 : Value); }
    uint16_t PosX() const { return FPosX; }
    void SetPosX(uint16_t Value) { SetAndNotify(FPosX, Value); }
    uint16_t PosY() const { return FPosY; }
    void SetPosY(uint16_t Value) { SetAndNotify(FPosY, Value); }
    // Stores the start point without notifying (the measuring step's result).
    void SetStartPoint(int32_t X, int32_t Y);

private:
    int32_t FAngle = 0;
    uint16_t FPosX = 0;
    uint16_t FPosY = 0;
};

// Option bits of the layout engine.
inline constexpr uint32_t KitLayDisabled = 0x01;
inline constexpr uint32_t KitLayEnabled = 0x02;
inline constexpr uint32_t KitLayAuto3D = 0x04;        // automatic 3-D disabled look
inline constexpr uint32_t KitLayClipText = 0x08;
inline constexpr uint32_t KitLayAtOrigin = 0x20;      // place at the origin instead of aligning
inline constexpr uint32_t KitLayResultText = 0x40;    // result = text rectangle grown by 1
inline constexpr uint32_t KitLayResultGlyph = 0x80;   // result = glyph rectangle
inline constexpr uint32_t KitLayResultUnion = 0x100;  // result = union grown by 1
inline constexpr uint32_t KitLayMeasure = 0x200;      // measure only (implies KitLayResultUnion)
inline constexpr uint32_t KitLayGlyphNoCanvas = 0x400;
inline constexpr uint32_t KitLayLimitText = 0x800;

struct TKitLayoutResult {
    TRect Union;
    TRect TextRect;
    TRect GlyphRect;
};

// Lays out glyph (the source rectangle of GlyphCanvas, masked by Mask when Masked and given) and
// Text in Rect and, unless measuring, draws them; Rect is replaced by the rectangle the options ask for.
void KitDrawGlyphAndText(TCanvas* Canvas, const std::string& Text, TKit3DCaption* Effect, TKitLayoutResult& Result,
                         uint32_t TextFlags, uint32_t Options, bool Masked, bool Prefix, bool MultiLine,
                         TKitGlyphTextLayout* Layout, TColor TransparentColor, TBitmap* Mask,
                         const TRect& GlyphSource, TCanvas* GlyphCanvas, TRect& Rect);
// The same with a glyph bitmap (none when empty or null) and an optional mask bitmap.
void KitDrawGlyphAndText(TCanvas* Canvas, const std::string& Text, TKit3DCaption* Effect, TKitLayoutResult& Result,
                         uint32_t TextFlags, uint32_t Options, bool Masked, bool Prefix, bool MultiLine,
                         TKitGlyphTextLayout* Layout, TBitmap* Glyph, TBitmap* Mask, TRect& Rect);
// Measures Text in Font on a screen DC into Rect (from its top-left; its width limits
// word-wrapping).
void KitCalcTextRect(const std::string& Text, TKit3DCaption* Effect, TRect& Rect, uint32_t TextFlags, int32_t Margin,
                     bool Prefix, bool MultiLine, TFont* Font);
// Draws Text into Rect with the caption effect (plain DrawText without one).
void KitDraw3DText(TCanvas* Canvas, const std::string& Text, TKit3DCaption* Effect, const TRect& ClipRect,
                   uint32_t Options, uint32_t TextFlags, const TRect& Rect);
// Places Content's size in Target by one of the nine alignments.
TRect KitAlignRect(TKitAlignment Alignment, const TRect& Content, const TRect& Target);
