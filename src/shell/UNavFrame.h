// Classic three-dimensional frames with an optional caption: the drawing routines, the windowed
// group TNavCustomGroup / TNavGroup (its frame lies outside its client area, so its children sit
// inside the frame) and the lightweight TNavCustomFrame / TNavFrame (frame and caption drawn
// inside its bounds, on its parent).
#pragma once

#include "ui/WinControl.h"

#include <functional>
#include <string>

class TCanvas;

enum TNavFrameStyle : uint8_t {
    navfsNone,
    navfsGroup,
    navfsLowered,
    navfsRaised,
    navfsDint,
    navfsBump,
    navfsSingle,
    navfsHorzLine,
    navfsHorzEdge,
    navfsVertLine,
    navfsVertEdge
};

// Fired after the control painted.
using TNavFramePaintEvent = std::function<void(TObject* aSender, TCanvas* aCanvas)>;

// The routines draw one-pixel lines in the button colours; Rect's Right and Bottom are the last
// pixels inside (the control's rectangle less one).
namespace UNavFrame {
void DrawLoweredEdge(TCanvas* Canvas, const TRect& Rect);
void DrawRaisedEdge(TCanvas* Canvas, const TRect& Rect);
void DrawDintEdge(TCanvas* Canvas, const TRect& Rect);
void DrawBumpEdge(TCanvas* Canvas, const TRect& Rect);
void DrawSingleFrame(TCanvas* Canvas, const TRect& Rect);
void DrawHorzLine(TCanvas* Canvas, const TRect& Rect);
void DrawHorzEdge(TCanvas* Canvas, const TRect& Rect);
void DrawVertLine(TCanvas* Canvas, const TRect& Rect);
void DrawVertEdge(TCanvas* Canvas, const TRect& Rect);
// An etched frame whose top runs through the middle of the caption (the text height of "0",
// 2 without a caption); the caption, 8 pixels in from the sides, covers the line. Disabled,
// the caption is embossed.
void DrawGroupFrame(TCanvas* Canvas, const TRect& Rect, const std::string& Caption, bool Enabled, TColor Color);
// The routine of Style (nothing for navfsNone); Caption, Enabled and Color are the group
// frame's.
void DrawFrameStyle(TCanvas* Canvas, TNavFrameStyle Style, const TRect& Rect, const std::string& Caption,
                    bool Enabled, TColor Color);
// The rectangle inside the frame of Style.
TRect FrameInnerRect(TNavFrameStyle Style, const TRect& Rect);
// The caption in Rect inset by Space on the left and right: single line, centred vertically,
// aligned as asked, with an ellipsis at the end when it does not fit.
void DrawCaptionText(TCanvas* Canvas, const TRect& Rect, const std::string& Caption, TAlignment Alignment,
                     int Space);
} // namespace UNavFrame

// The appearance both frame controls share: caption alignment, whether the control draws its
// caption and background (DefaultDrawing), the caption's inset from the sides (FrameSpace), the
// frame style and the paint event.
template <class TBase>
class TNavFrameAppearance : public TBase {
public:
    using TBase::TBase;
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) {
        FAlignment = Value;
        this->Invalidate();
    }
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }
    int FrameSpace() const { return FFrameSpace; }
    void SetFrameSpace(int Value) {
        FFrameSpace = Value;
        this->Invalidate();
    }
    TNavFrameStyle FrameStyle() const { return FFrameStyle; }

    TNavFramePaintEvent OnPaint;

protected:
    TAlignment FAlignment = taCenter;
    bool FDefaultDrawing = true;
    int FFrameSpace = 2;
    TNavFrameStyle FFrameStyle = navfsNone;
};

class TNavCustomGroup : public TNavFrameAppearance<TCustomControl> {
public:
    explicit TNavCustomGroup(TComponent* AOwner);
    const char* ClassName() const override { return "TNavCustomGroup"; }

    // A new style makes the window again, with the new frame.
    void SetFrameStyle(TNavFrameStyle Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void Paint() override;
    // Draws the frame of FrameStyle over Rect (window coordinates).
    virtual void PaintFrame(TCanvas* Canvas, const TRect& Rect);

private:
    // The client rectangle inside the frame of the window rectangle Rect.
    void CalcClientRect(TRect& Rect);
    void PaintNonClient();
    // Asks the window for its frame again (its size follows the caption and the font).
    void FrameChanged();
    void SetChildrenEnabled(bool Value);

    bool FFrameChanged = false;
};

class TNavGroup : public TNavCustomGroup {
public:
    using TNavCustomGroup::TNavCustomGroup;
    const char* ClassName() const override { return "TNavGroup"; }
};

class TNavCustomFrame : public TNavFrameAppearance<TGraphicControl> {
public:
    explicit TNavCustomFrame(TComponent* AOwner);
    const char* ClassName() const override { return "TNavCustomFrame"; }

    void SetFrameStyle(TNavFrameStyle Value);

protected:
    void Dispatch(TMessage& Message) override;
    void Paint() override;

private:
    // Repaints the area inside the frame on the parent, without erasing.
    void InvalidateInner();
};

class TNavFrame : public TNavCustomFrame {
public:
    using TNavCustomFrame::TNavCustomFrame;
    const char* ClassName() const override { return "TNavFrame"; }
};
