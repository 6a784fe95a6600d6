// The visual-styles service and its renderer; see Themes.h.
#include "platform/win/Themes.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiGradient.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <map>

namespace ThemesImpl {

// Draws standard control parts from a small fixed set of shapes, colour looks and glyphs. A caller
// opens a handle for a class; each drawing, measuring or colour call turns the handle back into
// its class, has ResolvePart translate the class, part and state numbers into a TThemePart, and
// works from that description. One process-wide state holds the on/off switch, the application
// flags and the open handles. An unknown handle gives E_HANDLE and an unknown part E_INVALIDARG,
// both before the device context is touched.
enum class TThemeClass { Button, ComboBox, Toolbar, Rebar, Tab, Trackbar, Header, ScrollBar, Menu, Edit };
// OpenThemeData casts an index into this table straight to TThemeClass, so the order must match
// the enumeration: "REBAR" at index 3 becomes TThemeClass::Rebar.
constexpr const char* ClassNames[] = {"BUTTON", "COMBOBOX", "TOOLBAR", "REBAR", "TAB",
                                      "TRACKBAR", "HEADER", "SCROLLBAR", "MENU", "EDIT"};

// How a state looks: the face's gradient, its border and the text and glyph colour.
enum class TPartLook { Normal, Hot, Pressed, Disabled, Checked, Defaulted };
// Top and Bottom are the two ends of the face gradient; where they are equal, as in the disabled
// row, the face comes out flat.
struct TPartColors {
    COLORREF Top, Bottom, Border, Text;
};
// Indexed by TPartLook cast to int, so a new look needs its row at the same position. Defaulted
// differs from normal only in its border.
constexpr TPartColors PartLooks[] = {
    {RGB(252, 252, 252), RGB(226, 226, 226), RGB(112, 112, 112), RGB(0, 0, 0)},        // normal
    {RGB(234, 246, 253), RGB(190, 230, 253), RGB(60, 127, 177), RGB(0, 0, 0)},         // hot
    {RGB(196, 229, 246), RGB(152, 209, 239), RGB(44, 98, 139), RGB(0, 0, 0)},          // pressed
    {RGB(244, 244, 244), RGB(244, 244, 244), RGB(173, 178, 181), RGB(160, 160, 160)},  // disabled
    {RGB(210, 232, 248), RGB(172, 212, 242), RGB(44, 98, 139), RGB(0, 0, 0)},          // checked
    {RGB(252, 252, 252), RGB(226, 226, 226), RGB(60, 127, 177), RGB(0, 0, 0)},         // defaulted
};
// The inside of boxes, circles and fields, except in the disabled look, where the row's Top colour
// is used instead.
constexpr COLORREF WindowColor = RGB(255, 255, 255);
constexpr COLORREF BarColor = RGB(240, 240, 240);
constexpr COLORREF TrackColor = RGB(231, 234, 234);

// Decides what DrawPart paints beneath the glyph. A part with shape Nothing can still show a
// glyph, as the submenu arrow does.
enum class TPartShape {
    Nothing,  // a flat toolbar button at rest
    Face,     // gradient face with a border
    Box,      // check box: window-coloured square with a border
    Circle,   // radio button
    Frame,    // border only
    Field,    // window-coloured area with a border (edit, popup menu)
    Bar,      // flat bar colour (bands, menu bar, gutters, scroll tracks)
    Track,    // the groove of a track bar
    Line,     // a separator line across the middle
    Gripper,  // a row of dots
};
enum class TPartGlyph { None, Check, Mixed, Dot, Up, Down, Left, Right, Chevron };

// Filled by ResolvePart. The default values matter, because several of its branches set only some
// of the fields.
struct TThemePart {
    TPartShape Shape = TPartShape::Nothing;
    TPartLook Look = TPartLook::Normal;
    TPartGlyph Glyph = TPartGlyph::None;
    // A Line or Gripper with this set runs from top to bottom, and a Face takes the horizontal
    // gradient instead of the vertical one. Other shapes ignore it.
    bool Vertical = false;
    // The part's natural size; 0 for parts that fill their rectangle.
    TSize Natural{0, 0};
};

// States 1-4 as normal, hot, pressed, disabled.
TPartLook FourPartStates(int32_t State) {
    static constexpr TPartLook Order[] = {TPartLook::Normal, TPartLook::Hot, TPartLook::Pressed, TPartLook::Disabled};
    // The clamp keeps the index inside the table: state 0 reads as normal, and 5 or more as
    // disabled.
    return Order[std::clamp(State, 1, 4) - 1];
}

// P must come in default-constructed, and its content is not to be used after a false result. Only
// the part number can fail; an unknown state still ends up with some look.
bool ResolvePart(TThemeClass Class, int32_t Part, int32_t State, TThemePart& P) {
    switch (Class) {
    case TThemeClass::Button:
        if (Part == BP_PUSHBUTTON) {
            P.Shape = TPartShape::Face;
            // Defaulted is state 5, which FourPartStates would clamp to disabled, so it is tested
            // first.
            P.Look = State == PBS_DEFAULTED ? TPartLook::Defaulted : FourPartStates(State);
        } else if (Part == BP_CHECKBOX || Part == BP_RADIOBUTTON) {
            P.Shape = Part == BP_CHECKBOX ? TPartShape::Box : TPartShape::Circle;
            // States come in groups of four. State 7 gives (7 - 1) % 4 + 1 = 3, pressed, and group
            // 6 / 4 = 1, checked.
            P.Look = FourPartStates((State - 1) % 4 + 1);
            const int Group = (State - 1) / 4;
            // A radio button has a single mark, so every group above 0 shows the dot; a check box
            // tells checked (group 1) from mixed (group 2 and up).
            P.Glyph = Group == 0 ? TPartGlyph::None : Part == BP_RADIOBUTTON ? TPartGlyph::Dot : Group == 1 ? TPartGlyph::Check : TPartGlyph::Mixed;
            P.Natural = {13, 13};
        } else if (Part == BP_GROUPBOX) {
            P.Shape = TPartShape::Frame;
            // State 2 means disabled for a group box, where FourPartStates would make it hot.
            P.Look = State == 2 ? TPartLook::Disabled : TPartLook::Normal;
        } else {
            return false;
        }
        return true;
    case TThemeClass::ComboBox:
        if (Part != CP_DROPDOWNBUTTON) return false;
        P = {TPartShape::Face, FourPartStates(State), TPartGlyph::Down, false, {17, 17}};
        return true;
    case TThemeClass::Toolbar:
        if (Part < TP_BUTTON || Part > TP_SEPARATORVERT) return false;
        if (Part >= TP_SEPARATOR) {
            // TP_SEPARATOR is the upright line and TP_SEPARATORVERT the flat one, so Vertical is
            // set for the part without VERT in its name.
            P = {TPartShape::Line, TPartLook::Normal, TPartGlyph::None, Part == TP_SEPARATOR, {6, 6}};
            return true;
        }
        // At rest and when disabled a button has no face, but its look is still set below, because
        // the text and glyph colours are taken from it.
        P.Shape = State == TS_NORMAL || State == TS_DISABLED ? TPartShape::Nothing : TPartShape::Face;
        // A button both hot and checked borrows the pressed look, which sets it apart from one
        // that is only checked.
        P.Look = State == TS_HOT ? TPartLook::Hot : State == TS_PRESSED ? TPartLook::Pressed
                 : State >= TS_CHECKED ? (State == TS_HOTCHECKED ? TPartLook::Pressed : TPartLook::Checked)
                 : State == TS_DISABLED ? TPartLook::Disabled : TPartLook::Normal;
        if (Part == TP_SPLITBUTTONDROPDOWN || Part == TP_DROPDOWNBUTTON) P.Glyph = TPartGlyph::Down;
        // Only the width is fixed; the height of 0 lets the part follow its rectangle.
        if (Part == TP_SPLITBUTTONDROPDOWN) P.Natural = {12, 0};
        return true;
    case TThemeClass::Rebar:
        // RP_GRIPPER is a column of dots and RP_GRIPPERVERT a row.
        if (Part == RP_GRIPPER || Part == RP_GRIPPERVERT)
            P = {TPartShape::Gripper, TPartLook::Normal, TPartGlyph::None, Part == RP_GRIPPER, {5, 5}};
        else if (Part == RP_BAND)
            P = {TPartShape::Bar, TPartLook::Normal, TPartGlyph::None, false, {0, 0}};
        else if (Part == RP_CHEVRON || Part == RP_CHEVRONVERT)
            P = {State == CHEVS_NORMAL ? TPartShape::Nothing : TPartShape::Face, FourPartStates(State), TPartGlyph::Chevron,
                 Part == RP_CHEVRONVERT, {12, 12}};
        else
            return false;
        return true;
    case TThemeClass::Tab:
        // The range test relies on the tab parts being numbered 1 to 10 without gaps. Parts 1 to 8
        // are the tabs themselves and share one drawing, whichever edge they touch.
        if (Part < TABP_TABITEM || Part > TABP_BODY) return false;
        if (Part == TABP_PANE) {
            P.Shape = TPartShape::Frame;
        } else if (Part == TABP_BODY) {
            P.Shape = TPartShape::Field;
        } else {
            P.Shape = TPartShape::Face;
            // The selected tab is marked by the border of the defaulted look. A focused tab (state
            // 5) has no look of its own and comes out normal.
            P.Look = State == TIS_SELECTED ? TPartLook::Defaulted : State == TIS_HOT ? TPartLook::Hot
                     : State == TIS_DISABLED ? TPartLook::Disabled : TPartLook::Normal;
        }
        return true;
    case TThemeClass::Trackbar:
        if (Part == TKP_TRACK || Part == TKP_TRACKVERT) {
            // The groove is 4 thick across its direction; the 0 along it leaves the length to the
            // rectangle.
            P = {TPartShape::Track, TPartLook::Normal, TPartGlyph::None, Part == TKP_TRACKVERT, Part == TKP_TRACK ? TSize{0, 4} : TSize{4, 0}};
        } else if (Part >= TKP_THUMB && Part <= TKP_THUMBRIGHT) {
            // Parts 3 to 5 are the thumbs of a horizontal bar, 6 to 8 those of a vertical one.
            const bool Vertical = Part >= TKP_THUMBVERT;
            // Track bars number focused as 4 and disabled as 5, so FourPartStates would grey a
            // focused thumb; the states are mapped one by one instead.
            const TPartLook Look = State == TUS_HOT ? TPartLook::Hot : State == TUS_PRESSED ? TPartLook::Pressed
                               : State == TUS_FOCUSED ? TPartLook::Defaulted : State == TUS_DISABLED ? TPartLook::Disabled : TPartLook::Normal;
            P = {TPartShape::Face, Look, TPartGlyph::None, Vertical, Vertical ? TSize{21, 11} : TSize{11, 21}};
        } else if (Part == TKP_TICS || Part == TKP_TICSVERT) {
            // A tick stands across its bar, so TKP_TICS is the upright one, 1 wide and 4 high.
            P = {TPartShape::Line, TPartLook::Normal, TPartGlyph::None, Part == TKP_TICS, Part == TKP_TICS ? TSize{1, 4} : TSize{4, 1}};
        } else {
            return false;
        }
        return true;
    case TThemeClass::Header:
        // Header items fill their rectangle. The sort arrow is a bare glyph that points down for
        // state 2 and up for any other state.
        if (Part >= HP_HEADERITEM && Part <= HP_HEADERITEMRIGHT)
            P = {TPartShape::Face, FourPartStates(State), TPartGlyph::None, false, {0, 0}};
        else if (Part == HP_HEADERSORTARROW)
            P = {TPartShape::Nothing, TPartLook::Normal, State == 2 ? TPartGlyph::Down : TPartGlyph::Up, false, {9, 5}};
        else
            return false;
        return true;
    case TThemeClass::ScrollBar:
        if (Part == SBP_ARROWBTN) {
            static constexpr TPartGlyph Arrows[] = {TPartGlyph::Up, TPartGlyph::Down, TPartGlyph::Left, TPartGlyph::Right};
            // State 10 gives S = 9: 9 / 4 = 2 picks the left arrow and 9 % 4 + 1 = 2 the hot look.
            // The clamp keeps S / 4 within the four arrows.
            const int S = std::clamp(State, 1, 16) - 1;
            P = {TPartShape::Face, FourPartStates(S % 4 + 1), Arrows[S / 4], false, {17, 17}};
        } else if (Part == SBP_THUMBBTNHORZ || Part == SBP_THUMBBTNVERT) {
            P = {TPartShape::Face, FourPartStates(State), TPartGlyph::None, Part == SBP_THUMBBTNVERT, {0, 0}};
        } else if (Part >= SBP_LOWERTRACKHORZ && Part <= SBP_UPPERTRACKVERT) {
            // A track changes only while pressed; hot and disabled keep the flat bar colour.
            P = {TPartShape::Bar, State == SCRBS_PRESSED ? TPartLook::Pressed : TPartLook::Normal, TPartGlyph::None, false, {0, 0}};
        } else if (Part == SBP_GRIPPERHORZ || Part == SBP_GRIPPERVERT || Part == SBP_SIZEBOX) {
            P = {TPartShape::Gripper, TPartLook::Normal, TPartGlyph::None, Part != SBP_GRIPPERHORZ, {8, 8}};
        } else {
            return false;
        }
        return true;
    case TThemeClass::Menu:
        switch (Part) {
        case MENU_BARBACKGROUND:
        case MENU_POPUPGUTTER: P = {TPartShape::Bar, TPartLook::Normal, TPartGlyph::None, false, {Part == MENU_POPUPGUTTER ? 3 : 0, 0}}; return true;
        case MENU_BARITEM:
            P.Shape = State == MBI_HOT || State == MBI_PUSHED ? TPartShape::Face : TPartShape::Nothing;
            // An item at rest gets the hot look too, which does not show: it has no face, and the
            // hot text colour equals the normal one.
            P.Look = State == MBI_PUSHED ? TPartLook::Pressed : State >= MBI_DISABLED ? TPartLook::Disabled : TPartLook::Hot;
            return true;
        case MENU_POPUPBACKGROUND: P.Shape = TPartShape::Field; return true;
        case MENU_POPUPBORDERS: P.Shape = TPartShape::Frame; return true;
        case MENU_POPUPCHECK:
            // Even states are disabled, and states from 3 up show the dot instead of the tick, so
            // state 4 is a greyed dot.
            P = {TPartShape::Nothing, State % 2 == 0 ? TPartLook::Disabled : TPartLook::Normal, State >= 3 ? TPartGlyph::Dot : TPartGlyph::Check, false, {16, 16}};
            return true;
        case MENU_POPUPCHECKBACKGROUND: P = {TPartShape::Face, State == 1 ? TPartLook::Disabled : TPartLook::Checked, TPartGlyph::None, false, {0, 0}}; return true;
        case MENU_POPUPITEM:
            // A disabled item that is hot still gets a face, painted in the disabled colours.
            P.Shape = State == MPI_HOT || State == MPI_DISABLEDHOT ? TPartShape::Face : TPartShape::Nothing;
            P.Look = State >= MPI_DISABLED ? TPartLook::Disabled : TPartLook::Hot;
            return true;
        case MENU_POPUPSEPARATOR: P = {TPartShape::Line, TPartLook::Normal, TPartGlyph::None, false, {0, 6}}; return true;
        case MENU_POPUPSUBMENU:
            P = {TPartShape::Nothing, State == 2 ? TPartLook::Disabled : TPartLook::Normal, TPartGlyph::Right, false, {9, 9}};
            return true;
        default: return false;
        }
    case TThemeClass::Edit:
        if (Part != EP_EDITTEXT) return false;
        P.Shape = TPartShape::Field;
        // A read-only field shares the disabled look, so it is filled grey rather than in the
        // window colour.
        P.Look = State == ETS_HOT || State == ETS_FOCUSED || State == ETS_SELECTED ? TPartLook::Hot
                 : State == ETS_DISABLED || State == ETS_READONLY ? TPartLook::Disabled : TPartLook::Normal;
        return true;
    }
    return false;
}

struct TThemeState {
    bool Active = false;
    DWORD AppProperties = STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS;
    // Handles given out and not yet closed. Switching themes off leaves them here, so a control
    // can go on using its handle until it closes it.
    std::map<HTHEME, TThemeClass> Open;
    // Starts at 1 and counts up, so 0 can mean no theme and a closed handle's number does not come
    // back for another class.
    HTHEME Next = 1;
};

// Created on the first call, so it is ready even for code that runs while other files' globals are
// being set up.
TThemeState& ThemeState() {
    static TThemeState Instance;
    return Instance;
}

// Class stays unset when this returns false, so callers must return before reading it.
bool FindTheme(HTHEME Theme, TThemeClass& Class) {
    auto It = ThemeState().Open.find(Theme);
    if (It == ThemeState().Open.end()) return false;
    Class = It->second;
    return true;
}

void FillSolid(HDC DC, const TRect& R, COLORREF Color) {
    const HBRUSH Brush = CreateSolidBrush(Color);
    FillRect(DC, R, Brush);
    DeleteObject(Brush);
}

void FrameSolid(HDC DC, const TRect& R, COLORREF Color) {
    const HBRUSH Brush = CreateSolidBrush(Color);
    FrameRect(DC, R, Brush);
    DeleteObject(Brush);
}

// A filled polygon in Color.
void FillPolygon(HDC DC, const TPoint* Points, int32_t Count, COLORREF Color) {
    // Polygon strokes its outline with the selected pen, so the pen has the fill's colour too. The
    // old objects are selected back before the deletes, because a device context must not hold an
    // object that is deleted.
    const HPEN Pen = CreatePen(PS_SOLID, 1, Color);
    const HBRUSH Brush = CreateSolidBrush(Color);
    const HGDIOBJ OldPen = SelectObject(DC, Pen);
    const HGDIOBJ OldBrush = SelectObject(DC, Brush);
    Polygon(DC, Points, Count);
    SelectObject(DC, OldPen);
    SelectObject(DC, OldBrush);
    DeleteObject(Pen);
    DeleteObject(Brush);
}

void StrokeLines(HDC DC, const TPoint* Points, int32_t Count, int32_t Width, COLORREF Color) {
    const HPEN Pen = CreatePen(PS_SOLID, Width, Color);
    const HGDIOBJ Old = SelectObject(DC, Pen);
    Polyline(DC, Points, Count);
    SelectObject(DC, Old);
    DeleteObject(Pen);
}

void DrawGlyph(HDC DC, const TRect& R, TPartGlyph Glyph, COLORREF Color) {
    // Glyphs are fixed offsets from the middle and do not scale with R. In a 13 by 13 box at 0,0
    // the middle is 6,6, and the tick runs from 3,6 through 5,8 to 10,3.
    const int CX = (R.Left + R.Right) / 2, CY = (R.Top + R.Bottom) / 2;
    switch (Glyph) {
    case TPartGlyph::None: break;
    case TPartGlyph::Check: {
        const TPoint P[] = {{CX - 3, CY}, {CX - 1, CY + 2}, {CX + 4, CY - 3}};
        StrokeLines(DC, P, 3, 2, Color);
        break;
    }
    // The right and bottom edges are exclusive, so + 4 against - 3 gives a 7 by 7 square even
    // around the middle.
    case TPartGlyph::Mixed: FillSolid(DC, TRect(CX - 3, CY - 3, CX + 4, CY + 4), Color); break;
    case TPartGlyph::Dot: {
        const HBRUSH Brush = CreateSolidBrush(Color);
        const HPEN Pen = CreatePen(PS_SOLID, 1, Color);
        const HGDIOBJ OldBrush = SelectObject(DC, Brush);
        const HGDIOBJ OldPen = SelectObject(DC, Pen);
        Ellipse(DC, CX - 2, CY - 2, CX + 3, CY + 3);
        SelectObject(DC, OldBrush);
        SelectObject(DC, OldPen);
        DeleteObject(Brush);
        DeleteObject(Pen);
        break;
    }
    case TPartGlyph::Up: {
        const TPoint P[] = {{CX - 3, CY + 1}, {CX + 3, CY + 1}, {CX, CY - 2}};
        FillPolygon(DC, P, 3, Color);
        break;
    }
    case TPartGlyph::Down: {
        const TPoint P[] = {{CX - 3, CY - 1}, {CX + 3, CY - 1}, {CX, CY + 2}};
        FillPolygon(DC, P, 3, Color);
        break;
    }
    case TPartGlyph::Left: {
        const TPoint P[] = {{CX + 1, CY - 3}, {CX + 1, CY + 3}, {CX - 2, CY}};
        FillPolygon(DC, P, 3, Color);
        break;
    }
    case TPartGlyph::Right: {
        const TPoint P[] = {{CX - 1, CY - 3}, {CX - 1, CY + 3}, {CX + 2, CY}};
        FillPolygon(DC, P, 3, Color);
        break;
    }
    case TPartGlyph::Chevron:
        // The two offsets draw the same arrowhead twice, 4 apart, which makes the double chevron.
        for (int D : {-3, 1}) {
            const TPoint P[] = {{CX + D, CY - 3}, {CX + D + 3, CY}, {CX + D, CY + 3}};
            StrokeLines(DC, P, 3, 1, Color);
        }
        break;
    }
}

// Rect with Natural's extent (where it has one) centred in it.
TRect Centred(const TRect& R, TSize Natural) {
    TRect Result = R;
    // An extent that is 0 or does not fit leaves its direction unchanged, so the result stays
    // inside R. A width of 13 in 0 to 20 gives Left = 7 / 2 = 3 and Right = 16.
    if (Natural.cx > 0 && Natural.cx < R.Width()) {
        Result.Left = R.Left + (R.Width() - Natural.cx) / 2;
        Result.Right = Result.Left + Natural.cx;
    }
    if (Natural.cy > 0 && Natural.cy < R.Height()) {
        Result.Top = R.Top + (R.Height() - Natural.cy) / 2;
        Result.Bottom = Result.Top + Natural.cy;
    }
    return Result;
}

void DrawPart(HDC DC, const TThemePart& P, const TRect& Rect) {
    const TPartColors& C = PartLooks[static_cast<int>(P.Look)];
    // Only these shapes shrink to their natural size. Others fill Rect even when Natural is set,
    // as the combo box button does; for them it serves GetThemePartSize alone.
    const bool Fixed = P.Shape == TPartShape::Box || P.Shape == TPartShape::Circle || P.Shape == TPartShape::Track;
    const TRect R = Fixed ? Centred(Rect, P.Natural) : Rect;
    switch (P.Shape) {
    case TPartShape::Nothing: break;
    case TPartShape::Face:
        FillGradientWash(DC, R, C.Top, C.Bottom, P.Vertical ? gwHorizontal : gwVertical);
        FrameSolid(DC, R, C.Border);
        break;
    case TPartShape::Box:
        FillSolid(DC, R, P.Look == TPartLook::Disabled ? C.Top : WindowColor);
        FrameSolid(DC, R, C.Border);
        break;
    case TPartShape::Circle: {
        const HBRUSH Brush = CreateSolidBrush(P.Look == TPartLook::Disabled ? C.Top : WindowColor);
        const HPEN Pen = CreatePen(PS_SOLID, 1, C.Border);
        const HGDIOBJ OldBrush = SelectObject(DC, Brush);
        const HGDIOBJ OldPen = SelectObject(DC, Pen);
        Ellipse(DC, R.Left, R.Top, R.Right, R.Bottom);
        SelectObject(DC, OldBrush);
        SelectObject(DC, OldPen);
        DeleteObject(Brush);
        DeleteObject(Pen);
        break;
    }
    case TPartShape::Frame: FrameSolid(DC, R, C.Border); break;
    case TPartShape::Field:
        FillSolid(DC, R, P.Look == TPartLook::Disabled ? C.Top : WindowColor);
        FrameSolid(DC, R, C.Border);
        break;
    // Of the looks, only pressed changes a bar; it takes the lower colour of the pressed gradient.
    case TPartShape::Bar: FillSolid(DC, R, P.Look == TPartLook::Pressed ? C.Bottom : BarColor); break;
    case TPartShape::Track:
        FillSolid(DC, R, TrackColor);
        // The groove is always outlined with the disabled row's border, whatever P.Look says.
        FrameSolid(DC, R, PartLooks[static_cast<int>(TPartLook::Disabled)].Border);
        break;
    case TPartShape::Line:
        if (P.Vertical)
            FillSolid(DC, TRect((R.Left + R.Right) / 2, R.Top, (R.Left + R.Right) / 2 + 1, R.Bottom), C.Border);
        else
            FillSolid(DC, TRect(R.Left, (R.Top + R.Bottom) / 2, R.Right, (R.Top + R.Bottom) / 2 + 1), C.Border);
        break;
    case TPartShape::Gripper:
        // Dots are 2 by 2, placed every 4 from 1 inside the edge, and the condition drops one that
        // would cross the far edge. A length of 10 gets dots at 1 and 5; the next would end at 11.
        for (int Pos = P.Vertical ? R.Top + 1 : R.Left + 1; Pos + 2 <= (P.Vertical ? R.Bottom : R.Right); Pos += 4) {
            const int Mid = P.Vertical ? (R.Left + R.Right) / 2 - 1 : (R.Top + R.Bottom) / 2 - 1;
            FillSolid(DC, P.Vertical ? TRect(Mid, Pos, Mid + 2, Pos + 2) : TRect(Pos, Mid, Pos + 2, Mid + 2), C.Border);
        }
        break;
    }
    // Drawn last so that it lies on top of the shape, and in R, so that a mark follows its centred
    // box or circle.
    DrawGlyph(DC, R, P.Glyph, C.Text);
}

}  // namespace ThemesImpl

using namespace ThemesImpl;

// Reports the switch alone; the flags from SetThemeAppProperties do not count here.
BOOL IsThemeActive() { return ThemeState().Active ? 1 : 0; }

// Walks the window tree with its own stack instead of recursion, and tells a parent before its
// children.
void NotifyThemeChanged(HWND TopLevel) {
    std::vector<HWND> Pending{TopLevel};
    while (!Pending.empty()) {
        const HWND Wnd = Pending.back();
        Pending.pop_back();
        // A handler that ran earlier may have destroyed a window that is still waiting on the
        // stack.
        if (!IsWindow(Wnd)) continue;
        for (HWND Child : GetChildWindows(Wnd))
            Pending.push_back(Child);
        // Sent after the children were collected, so windows the handler creates inside Wnd are
        // not visited in this walk.
        SendMessage(Wnd, WM_THEMECHANGED, 0, 0);
    }
}

void SetThemeActive(bool Active) {
    if (ThemeState().Active == Active) return;
    // Set before the messages go out, because a window that reopens its theme data in the handler
    // must already see the new state.
    ThemeState().Active = Active;
    for (HWND Wnd : GetTopLevelWindows())
        NotifyThemeChanged(Wnd);
}

// Takes effect at the next OpenThemeData; no window is told, and handles already open keep
// working.
void SetThemeAppProperties(DWORD Flags) { ThemeState().AppProperties = Flags; }

HTHEME OpenThemeData(HWND Wnd, std::string_view ClassList) {
    (void)Wnd;
    TThemeState& S = ThemeState();
    if (!S.Active || !(S.AppProperties & STAP_ALLOW_CONTROLS)) return 0;
    size_t Start = 0;
    // With <=, an empty list or one ending in a semicolon gets a last round with an empty name,
    // which matches no class; Start then passes the size and the loop ends.
    while (Start <= ClassList.size()) {
        size_t End = ClassList.find(';', Start);
        if (End == std::string_view::npos) End = ClassList.size();
        const std::string Name = Trim(ClassList.substr(Start, End - Start));
        for (size_t I = 0; I < std::size(ClassNames); ++I) {
            if (SameText(Name, ClassNames[I])) {
                // Each call makes a new handle, even for a class that is already open, so each
                // needs its own CloseThemeData.
                const HTHEME Theme = S.Next++;
                S.Open[Theme] = static_cast<TThemeClass>(I);
                return Theme;
            }
        }
        Start = End + 1;
    }
    return 0;
}

// The entry is erased by the first close, so closing the same handle again gives E_HANDLE.
HRESULT CloseThemeData(HTHEME Theme) { return ThemeState().Open.erase(Theme) ? S_OK : E_HANDLE; }

HRESULT DrawThemeBackground(HTHEME Theme, HDC DC, int32_t PartId, int32_t StateId, const TRect& Rect,
                            const TRect* ClipRect) {
    TThemeClass Class;
    if (!FindTheme(Theme, Class)) return E_HANDLE;
    TThemePart Part;
    if (!ResolvePart(Class, PartId, StateId, Part)) return E_INVALIDARG;
    // The saved state brings back the caller's clip region, which IntersectClipRect can only
    // narrow.
    const int32_t Saved = SaveDC(DC);
    if (ClipRect) IntersectClipRect(DC, ClipRect->Left, ClipRect->Top, ClipRect->Right, ClipRect->Bottom);
    DrawPart(DC, Part, Rect);
    RestoreDC(DC, Saved);
    return S_OK;
}

HRESULT DrawThemeText(HTHEME Theme, HDC DC, int32_t PartId, int32_t StateId, std::string_view Text, DWORD TextFlags,
                      DWORD TextFlags2, const TRect& Rect) {
    TThemeClass Class;
    if (!FindTheme(Theme, Class)) return E_HANDLE;
    TThemePart Part;
    if (!ResolvePart(Class, PartId, StateId, Part)) return E_INVALIDARG;
    // The flag overrides the state's look, so text can be greyed on a part that is not itself
    // disabled.
    const TPartLook Look = TextFlags2 & DTT_GRAYED ? TPartLook::Disabled : Part.Look;
    const COLORREF OldColor = SetTextColor(DC, PartLooks[static_cast<int>(Look)].Text);
    const int32_t OldMode = SetBkMode(DC, TRANSPARENT);
    // DrawText takes a rectangle it can change, so it works on a copy; a size it calculates there
    // does not reach the caller.
    TRect R = Rect;
    DrawText(DC, Text, &R, TextFlags);
    SetBkMode(DC, OldMode);
    SetTextColor(DC, OldColor);
    return S_OK;
}

HRESULT GetThemePartSize(HTHEME Theme, HDC DC, int32_t PartId, int32_t StateId, const TRect* Rect, THEMESIZE Size,
                         TSize& Result) {
    (void)DC;
    TThemeClass Class;
    if (!FindTheme(Theme, Class)) return E_HANDLE;
    TThemePart Part;
    if (!ResolvePart(Class, PartId, StateId, Part)) return E_INVALIDARG;
    Result = Part.Natural;
    // An extent of 0 takes the rectangle's, and a larger one is cut to it. A 13 by 13 check box in
    // a 10 by 20 rectangle gives 10 by 13.
    if (Size == TS_DRAW && Rect) {
        if (Result.cx == 0 || Result.cx > Rect->Width()) Result.cx = Rect->Width();
        if (Result.cy == 0 || Result.cy > Rect->Height()) Result.cy = Rect->Height();
    }
    return S_OK;
}

HRESULT GetThemeColor(HTHEME Theme, int32_t PartId, int32_t StateId, int32_t PropId, COLORREF& Color) {
    TThemeClass Class;
    if (!FindTheme(Theme, Class)) return E_HANDLE;
    TThemePart Part;
    if (!ResolvePart(Class, PartId, StateId, Part)) return E_INVALIDARG;
    const TPartColors& C = PartLooks[static_cast<int>(Part.Look)];
    const bool WindowFill = Part.Shape == TPartShape::Field || Part.Shape == TPartShape::Box || Part.Shape == TPartShape::Circle;
    switch (PropId) {
    case TMT_BORDERCOLOR: Color = C.Border; return S_OK;
    // Parts with a window-coloured inside report that colour. When disabled they report Bottom,
    // which in that row equals the Top that DrawPart fills with.
    case TMT_FILLCOLOR: Color = WindowFill && Part.Look != TPartLook::Disabled ? WindowColor : C.Bottom; return S_OK;
    case TMT_TEXTCOLOR: Color = C.Text; return S_OK;
    default: return E_INVALIDARG;
    }
}

HRESULT GetCurrentThemeName(std::string& FileName, std::string& ColorName, std::string& SizeName) {
    // The names are emptied so that a caller who ignores the result does not keep old ones.
    if (!ThemeState().Active) {
        FileName.clear();
        ColorName.clear();
        SizeName.clear();
        return E_FAIL;
    }
    FileName = "Lumivex.theme";
    ColorName = "NormalColor";
    SizeName = "NormalSize";
    return S_OK;
}
