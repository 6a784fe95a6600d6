// The track bar's five appearance groups: thumb, slider (groove), tick marks, step buttons and
// position label. Each reports its changes through OnChange; the track bar repaints on them.
#pragma once

#include "styled/GDIPicture.h"
#include "ui/ComCtrlsRange.h"
#include "ui/GraphicsObjects.h"

#include <memory>
#include <string>

// A forward declaration is enough because this header only holds a pointer to the track bar. Code
// that calls into it, such as Vertical, has to live in a source file that includes the full class.
class TCustomTrackBar;

namespace StyTrackBar {

// The namespace keeps these short enumerators apart from framework names with the same prefixes,
// such as the brush styles bsSolid and bsClear. This is the fill kind for GDI+ drawing;
// GradientDirectionOf turns it into a TGradientDirection for drawing in bands.
enum TGDIPGradient : uint8_t { ggRadial, ggVertical, ggDiagonalForward, ggDiagonalBackward };
enum TTrackButtonShape : uint8_t { bsRound, bsRectangle };
enum TThumbShape : uint8_t {
    tsPointer, tsRectangle, tsRoundRect, tsRound, tsLine, tsPointerLeftUp, tsPointerRightUp, tsTriangle,
    tsTriangleLeft, tsTriangleRight
};
enum TLabelPosition : uint8_t { lpTopCenter, lpTopLeft, lpTopRight, lpBottomCenter, lpBottomLeft, lpBottomRight };
// The direction used by the banded gradient routines, as opposed to TGDIPGradient, which the glass
// fill takes.
enum TGradientDirection : uint8_t { gdHorizontal, gdVertical, gdHorizontalInOut, gdVerticalInOut };

}  // namespace StyTrackBar

// A property whose writer stores a different value and reports the change.
#define STY_PROPERTY(Type, Name, Default)                                                                              \
public:                                                                                                                \
    Type Name() const { return F##Name; }                                                                              \
    void Set##Name(Type Value) { SetValue(F##Name, Value); }                                                           \
                                                                                                                       \
private:                                                                                                               \
    Type F##Name = Default;

// A property stored without a change report.
#define STY_DIRECT_PROPERTY(Type, Name, Default)                                                                       \
public:                                                                                                                \
    Type Name() const { return F##Name; }                                                                              \
    void Set##Name(Type Value) { F##Name = Value; }                                                                    \
                                                                                                                       \
private:                                                                                                               \
    Type F##Name = Default;

// The same two kinds of property, held in the member struct FValues of type Values, so that the
// struct is copied whole.
#define STY_VALUE_PROPERTY(Values, Name)                                                                               \
public:                                                                                                                \
    decltype(Values::Name) Name() const { return FValues.Name; }                                                       \
    void Set##Name(decltype(Values::Name) Value) { SetValue(FValues.Name, Value); }
// Stores without comparing or reporting. Unlike STY_PROPERTY it declares no field, so the class
// has to provide FValues itself, and it leaves the access level at public for whatever follows.
#define STY_DIRECT_VALUE_PROPERTY(Values, Name)                                                                        \
public:                                                                                                                \
    decltype(Values::Name) Name() const { return FValues.Name; }                                                       \
    void Set##Name(decltype(Values::Name) Value) { FValues.Name = Value; }

// An owned picture; writing it copies the given picture in, and the owned picture's change
// runs Handler.
#define STY_PICTURE(Name)                                                                                              \
public:                                                                                                                \
    TGDIPPicture* Name() const { return F##Name.get(); }                                                               \
    void Set##Name(TGDIPPicture* Value) { F##Name->Assign(Value); }                                                    \
                                                                                                                       \
private:                                                                                                               \
    std::unique_ptr<TGDIPPicture> F##Name = std::make_unique<TGDIPPicture>();

// Base of the five groups: it holds the change report, the link to the track bar and the setter
// logic that the property macros rely on. Picture and font handlers capture this, so a group has
// to stay at one address for as long as its pictures and fonts can report.
class TTrackBarOptions : public TPersistent {
public:
    // May be empty; Changed tests it before the call, so a group also works on its own. It
    // receives the group as sender.
    TNotifyEvent OnChange;
    // The owning track bar (set by it at construction).
    TCustomTrackBar* TrackBar = nullptr;

protected:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    // The macros' setters end up here. The new value is stored before the report, so a handler
    // that reads the property sees it. With a Size of 15, writing 15 again does nothing, while
    // writing 20 stores it and reports once. Both arguments have to be of the same type, since T
    // is deduced from each of them.
    template <class T> void SetValue(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Changed();
    }
    // Replaces whatever handler the picture had, so a picture serves one group. Handler is a base
    // member pointer that may really name a method of a derived class; it must belong to this
    // object's own class, or the call is undefined. The picture should not outlive the group,
    // whose address the lambda keeps.
    void WatchPicture(TGDIPPicture* Picture, void (TTrackBarOptions::*Handler)()) {
        Picture->OnChange = [this, Handler](TObject*) { (this->*Handler)(); };
    }
    // Asks the track bar each time instead of keeping a copy, so sizes taken from a picture use
    // the orientation in force at that moment.
    bool Vertical() const;
};

// Appearance of the thumb: a set of colours and a picture for each of the normal, hot, down and
// disabled states, plus shape and dimensions. Only the normal picture drives the dimensions; the
// other three can differ in size without changing them.
class TTrackBarThumb : public TTrackBarOptions {
public:
    TTrackBarThumb();
    const char* ClassName() const override { return "TTrackBarThumb"; }
    // Copies from another thumb; any other source is ignored.
    void Assign(TPersistent* Source) override;

    // Each macro line expands to a getter, a setter and a private field with the default given
    // last. It leaves the access level at private, which is why the hand-written members further
    // down open with public again. The four mirror colours for hot and down use the direct form:
    // writing them raises no report, so they show at the next repaint.
    STY_PROPERTY(TColor, BorderColor, 10317632)
    STY_PROPERTY(TColor, BorderColorHot, 10079963)
    STY_PROPERTY(TColor, BorderColorDown, 4548219)
    STY_PROPERTY(TColor, BorderColorDisabled, 0)
    STY_PROPERTY(TColor, Color, 15653832)
    STY_PROPERTY(TColor, ColorTo, 16178633)
    STY_PROPERTY(TColor, ColorHot, 15465983)
    STY_PROPERTY(TColor, ColorHotTo, 11332863)
    STY_PROPERTY(TColor, ColorDown, 7778289)
    STY_PROPERTY(TColor, ColorDownTo, 4296947)
    STY_PROPERTY(TColor, ColorDisabled, 0)
    STY_PROPERTY(TColor, ColorDisabledTo, 0)
    STY_PROPERTY(TColor, ColorMirror, 15586496)
    STY_PROPERTY(TColor, ColorMirrorTo, 16245200)
    STY_DIRECT_PROPERTY(TColor, ColorMirrorHot, 5888767)
    STY_DIRECT_PROPERTY(TColor, ColorMirrorHotTo, 10807807)
    STY_DIRECT_PROPERTY(TColor, ColorMirrorDown, 946929)
    STY_DIRECT_PROPERTY(TColor, ColorMirrorDownTo, 5021693)
    STY_PROPERTY(TColor, ColorMirrorDisabled, 0)
    STY_PROPERTY(TColor, ColorMirrorDisabledTo, 0)
    STY_PROPERTY(StyTrackBar::TGDIPGradient, Gradient, StyTrackBar::ggVertical)
    STY_PROPERTY(StyTrackBar::TGDIPGradient, GradientMirror, StyTrackBar::ggRadial)
    STY_PROPERTY(StyTrackBar::TThumbShape, Shape, StyTrackBar::tsPointer)
    STY_PROPERTY(bool, ShowAtMinMax, true)
    STY_PROPERTY(uint8_t, DrawStyle, 0)
    STY_PICTURE(Picture)
    STY_PICTURE(PictureHot)
    STY_PICTURE(PictureDown)
    STY_PICTURE(PictureDisabled)

public:
    // Extent across the bar and along it; their writers do nothing while Picture is set.
    int32_t Size() const { return FSize; }
    // To set a size by hand, Picture has to be emptied first; clearing it keeps the last size
    // taken from it until a new one is written.
    void SetSize(int32_t Value);
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value);
    // Has no setter; the value changes only when Assign copies it from another thumb.
    int32_t GradientSteps() const { return FGradientSteps; }
    // Takes Width and Size from Picture when it is set, then reports the change.
    void PictureChanged();

private:
    // With the defaults, the thumb on a horizontal bar is 10 wide and 15 high, and on a vertical
    // bar 15 wide and 10 high.
    int32_t FSize = 15;
    // Dragging uses half of this as the distance between the thumb's edge and its centre, so 10
    // gives 5.
    int32_t FWidth = 10;
    int32_t FGradientSteps = 64;
};

// Appearance of the groove, with separate colours and pictures for the completed part and for the
// disabled state. Unlike the thumb, it accepts a new Size while a picture is set; the value then
// holds until Picture next reports a change.
class TTrackBarSlider : public TTrackBarOptions {
public:
    TTrackBarSlider();
    const char* ClassName() const override { return "TTrackBarSlider"; }
    void Assign(TPersistent* Source) override;

    // The completed colours start as clNone, which the drawing routines treat as nothing to draw,
    // so they have no effect until they are set.
    STY_PROPERTY(TColor, BorderColor, 12752500)
    STY_PROPERTY(TColor, BorderColorDisabled, 0)
    STY_PROPERTY(TColor, Color, 16777215)
    STY_PROPERTY(TColor, ColorTo, 0)
    STY_PROPERTY(TColor, ColorDisabled, 0)
    STY_PROPERTY(TColor, ColorDisabledTo, 0)
    STY_PROPERTY(TColor, ColorCompleted, clNone)
    STY_PROPERTY(TColor, ColorCompletedTo, clNone)
    STY_PROPERTY(TColor, ColorCompletedDisabled, clNone)
    STY_PROPERTY(TColor, ColorCompletedDisabledTo, clNone)
    STY_PROPERTY(StyTrackBar::TGradientDirection, Direction, StyTrackBar::gdHorizontal)
    STY_PROPERTY(bool, PictureStretched, false)
    STY_PROPERTY(int32_t, Size, 2)
    STY_PROPERTY(bool, Border3D, true)
    STY_PROPERTY(bool, Rounded, false)
    STY_PROPERTY(bool, Visible, true)
    STY_PROPERTY(int32_t, Offset, 10)
    STY_PICTURE(Picture)
    STY_PICTURE(PictureDisabled)
    STY_PICTURE(PictureCompleted)
    STY_PICTURE(PictureCompletedDisabled)

public:
    int32_t GradientSteps() const { return FGradientSteps; }
    // Takes Size from Picture when it is set and drops the border colour.
    void PictureChanged();

private:
    // Neither a setter nor Assign writes this, so each slider keeps 20.
    int32_t FGradientSteps = 20;
};

// Appearance of the tick marks and their text. Size and Spacing are plain settings here: a tick
// picture leaves them alone, so they need no guard.
class TTrackBarTick : public TTrackBarOptions {
public:
    TTrackBarTick();
    const char* ClassName() const override { return "TTrackBarTick"; }
    void Assign(TPersistent* Source) override;

    // Position and Style use the ComCtrls enumerations rather than ones from this header, and
    // Position has the same type that CreatePointerPath takes to choose the sides that get a
    // point.
    STY_PROPERTY(TColor, Color, 0)
    STY_PROPERTY(TColor, ColorDisabled, 0)
    STY_PROPERTY(bool, Line3D, false)
    STY_PROPERTY(ComCtrls::TTickMark, Position, ComCtrls::tmBottomRight)
    STY_PROPERTY(bool, RotateFontVert, true)
    STY_PROPERTY(ComCtrls::TTickStyle, Style, ComCtrls::tsAuto)
    STY_PROPERTY(bool, ShowText, false)
    STY_PROPERTY(bool, ShowImageAtThumbOnly, false)
    STY_PROPERTY(int32_t, ShowImageAtSteps, 1)
    STY_PROPERTY(int32_t, Spacing, 8)
    STY_PROPERTY(int32_t, Size, 4)
    STY_PICTURE(Picture)
    STY_PICTURE(PictureDisabled)

public:
    // The tick object keeps ownership: callers may edit the font through this pointer, and the
    // edit is reported, but they must not delete it.
    TFont* Font() const { return FFont.get(); }
    // Copies into the existing font instead of replacing the object, so the change handler
    // attached in the constructor stays in place.
    void SetFont(TFont* Value) { FFont->Assign(Value); }

private:
    // Created by its initialiser before the constructor body runs, so the constructor can already
    // attach its handler.
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
};

// Appearance and repeat timing of the two step buttons. One Size serves both, measured along the
// bar, and it follows MinPicture first and MaxPicture if that one is empty.
class TTrackBarButtons : public TTrackBarOptions {
public:
    TTrackBarButtons();
    const char* ClassName() const override { return "TTrackBarButtons"; }
    void Assign(TPersistent* Source) override;

    // The repeat settings are direct properties because they change nothing on screen; the mouse
    // code reads them at the press and at each tick. With pauses of 400 and 100 milliseconds, a
    // button held for one second steps at about 400, 500 and so on up to 1000, which makes seven
    // steps before the release.
    STY_PROPERTY(TColor, BorderColor, 9262895)
    STY_PROPERTY(TColor, BorderColorHot, 10079963)
    STY_PROPERTY(TColor, BorderColorDown, 4548219)
    STY_PROPERTY(TColor, Color, 15653832)
    STY_PROPERTY(TColor, ColorTo, 16178633)
    STY_PROPERTY(TColor, ColorHot, 15465983)
    STY_PROPERTY(TColor, ColorHotTo, 11332863)
    STY_PROPERTY(TColor, ColorDown, 7778289)
    STY_PROPERTY(TColor, ColorDownTo, 4296947)
    STY_DIRECT_PROPERTY(TColor, ColorMirror, 15586496)
    STY_DIRECT_PROPERTY(TColor, ColorMirrorTo, 16245200)
    STY_DIRECT_PROPERTY(TColor, ColorMirrorHot, 5888767)
    STY_DIRECT_PROPERTY(TColor, ColorMirrorHotTo, 10807807)
    STY_DIRECT_PROPERTY(TColor, ColorMirrorDown, 946929)
    STY_DIRECT_PROPERTY(TColor, ColorMirrorDownTo, 5021693)
    STY_PROPERTY(StyTrackBar::TGDIPGradient, Gradient, StyTrackBar::ggVertical)
    STY_PROPERTY(StyTrackBar::TGDIPGradient, GradientMirror, StyTrackBar::ggVertical)
    STY_DIRECT_PROPERTY(int32_t, InitRepeatPause, 400)
    STY_DIRECT_PROPERTY(int32_t, RepeatPause, 100)
    STY_DIRECT_PROPERTY(bool, RepeatClick, true)
    STY_PROPERTY(bool, RotateText, true)
    STY_PROPERTY(bool, Visible, false)
    STY_PROPERTY(StyTrackBar::TTrackButtonShape, Shape, StyTrackBar::bsRound)
    STY_PROPERTY(int32_t, Spacing, 2)
    STY_PICTURE(MinPicture)
    STY_PICTURE(MinPictureHot)
    STY_PICTURE(MinPictureDown)
    STY_PICTURE(MaxPicture)
    STY_PICTURE(MaxPictureHot)
    STY_PICTURE(MaxPictureDown)

public:
    // The writer does nothing while MinPicture or MaxPicture is set.
    int32_t Size() const { return FSize; }
    // Both pictures have to be empty for the value to be taken; emptying just one of them leaves
    // the size locked.
    void SetSize(int32_t Value);
    // Takes Size from MinPicture (or MaxPicture), then reports the change.
    void PictureChanged();

private:
    // Holds until a picture replaces it. After both pictures are cleared, the last size taken from
    // them remains, not this default.
    int32_t FSize = 20;
};

// Appearance of the text that shows the position. It has no pictures, so its constructor only has
// to watch the font.
class TTrackBarLabel : public TTrackBarOptions {
public:
    TTrackBarLabel();
    const char* ClassName() const override { return "TTrackBarLabel"; }
    void Assign(TPersistent* Source) override;

    // Format holds one integer placeholder: position 7 with the default reads "Pos: 7". Its getter
    // returns a copy of the string, so a pointer taken from c_str() on the result is valid only
    // within that expression.
    STY_PROPERTY(bool, Visible, false)
    STY_PROPERTY(StyTrackBar::TLabelPosition, Position, StyTrackBar::lpTopCenter)
    STY_PROPERTY(std::string, Format, "Pos: %d")
    STY_PROPERTY(int32_t, Spacing, 4)

public:
    TFont* Font() const { return FFont.get(); }
    // Writes through to the owned font, so pointers handed out earlier by Font stay valid.
    void SetFont(TFont* Value) { FFont->Assign(Value); }

private:
    // Freed together with the label, so the handler that captures the label cannot outlive it
    // through this font.
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
};
