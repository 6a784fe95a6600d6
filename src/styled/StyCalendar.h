// The month calendar: one month as a grid of days with a caption, browse arrows, day names and
// optional week numbers; the user moves through months and years and selects one or several
// days. StyCalendar.cpp holds the date model and the selection, StyCalendarGrid.cpp the grid
// geometry, StyCalendarStyles.cpp the colour presets; the names and week numbering are in
// StyCalendarNames.
#pragma once

#include "styled/StyCalendarNames.h"
#include "styled/StyleIF.h"
#include "ui/Collection.h"
#include "ui/Panel.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TStyCalendar;

class TStyOlePicture;
struct THintInfo;

enum TEventShape : uint8_t { evsRectangle, evsCircle, evsSquare, evsTriangle, evsNone };
enum TTodayStyle : uint8_t { tsSunken, tsRaised, tsFlat };
// look3D frames the day-name band and every day cell in 3D.
enum TStyCalendarLook : uint8_t { lookFlat, look3D };
namespace StyCal {
enum TGradientDirection : uint8_t { gdHorizontal, gdVertical };
enum TBackGroundPosition : uint8_t {
    bpTopLeft,
    bpTopRight,
    bpBottomLeft,
    bpBottomRight,
    bpTiled,
    bpStretched,
    bpCenter
};
}  // namespace StyCal

class TSelDateItem : public TCollectionItem {
public:
    explicit TSelDateItem(TCollection* Collection);
    ~TSelDateItem() override;
    const char* ClassName() const override { return "TSelDateItem"; }
    void Assign(TPersistent* Source) override;

    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TEventShape Shape() const { return FShape; }
    void SetShape(TEventShape Value);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value);
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    int32_t Data() const { return FData; }
    void SetData(int32_t Value) { FData = Value; }

private:
    void InvalidateCell();
    TDateTime FDate = 0;
    std::string FHint;
    TColor FColor = clNone;
    TEventShape FShape = evsCircle;
    TColor FFontColor = clBlack;
    int32_t FTag = 0;
    int32_t FData = 0;
};

// The type the event lookup hands to OnGetEventProp.
class TEventProp : public TSelDateItem {
public:
    using TSelDateItem::TSelDateItem;
    const char* ClassName() const override { return "TEventProp"; }
};

// Its items are TEventProp, so the event lookup can hand them out as such.
class TSelDateItems : public TCollection {
public:
    explicit TSelDateItems(TStyCalendar* Calendar);
    const char* ClassName() const override { return "TSelDateItems"; }

    TStyCalendar* Calendar() const { return FCalendar; }
    TSelDateItem* Item(int Index) const { return static_cast<TSelDateItem*>(Items(Index)); }
    // A new item with the calendar's event marker colour, shape and day colour.
    TSelDateItem* AddDate();
    // The first item on the same day as Date (times of day ignored), or -1 / nullptr.
    int IndexOfDate(TDateTime Date) const;
    TSelDateItem* FindDate(TDateTime Date) const;
    // Every whole day from the earlier to the later of A and B, both included.
    void AddRange(TDateTime A, TDateTime B);
    void DeleteRange(TDateTime A, TDateTime B);
    void LockRepaint() { ++FLock; }
    // Repaints the calendar when the last lock goes.
    void UnlockRepaint();
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    // Set while the event lookup hands an item to OnGetEventProp: changes made then are for one
    // painting and repaint nothing.
    bool HandingOut() const { return FHandingOut; }
    void SetHandingOut(bool Value) { FHandingOut = Value; }

    TNotifyEvent OnChange;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TStyCalendar* FCalendar;
    int FLock = 0;
    bool FVisible = true;
    bool FHandingOut = false;
};

class TMinMaxDate : public TPersistent {
public:
    explicit TMinMaxDate(TStyCalendar* Calendar) : FCalendar(Calendar) {}
    const char* ClassName() const override { return "TMinMaxDate"; }

    int16_t Day() const { return FDay; }
    void SetDay(int16_t Value);
    int16_t Month() const { return FMonth; }
    void SetMonth(int16_t Value);
    int16_t Year() const { return FYear; }
    void SetYear(int16_t Value);
    bool Use() const { return FUse; }
    void SetUse(bool Value);
    // The encoded date. A bound in use always holds a possible date: a write that would make
    // an in-use bound impossible (or turn Use on for one) is refused with "Invalid date d/m/y",
    // and dropped silently while the form is being loaded.
    TDateTime Date() const;

private:
    template <class T>
    void Write(T& Field, T Value);
    TStyCalendar* FCalendar;
    int16_t FDay = 0;
    int16_t FMonth = 0;
    int16_t FYear = 0;
    bool FUse = false;
};

class TCustomCalendarPanel : public TCustomPanel {
public:
    explicit TCustomCalendarPanel(TComponent* AOwner);
    const char* ClassName() const override { return "TCustomCalendarPanel"; }

    TColor EventMarkerColor() const { return FEventMarkerColor; }
    void SetEventMarkerColor(TColor Value);
    TEventShape EventMarkerShape() const { return FEventMarkerShape; }
    void SetEventMarkerShape(TEventShape Value);
    TColor EventDayColor() const { return FEventDayColor; }
    void SetEventDayColor(TColor Value);

    virtual void YearStartChanged() { Invalidate(); }
    virtual void RefreshCalendar() {}
    virtual void InvalidateDate(TDateTime Date) { (void)Date; }

private:
    TColor FEventMarkerColor = clYellow;
    TEventShape FEventMarkerShape = evsCircle;
    TColor FEventDayColor = clBlack;
};

using TDaySelectEvent = std::function<void(TObject* Sender, TDateTime SelDate)>;
using TDateChangeEvent = std::function<void(TObject* Sender, TDateTime origDate, TDateTime newDate)>;
using TCancelledChangeEvent = std::function<void(TObject* Sender, TDateTime CancelledDate)>;
using TGetDateHintEvent = std::function<void(TObject* Sender, TDateTime dt, bool& isEvent)>;
using TGetDateHintStringEvent =
    std::function<void(TObject* Sender, TDateTime dt, bool& isEvent, std::string& EventHint)>;
using TGetEventPropEvent = std::function<void(TObject* Sender, TDateTime dt, TEventProp*& Event)>;
using TCellDrawEvent = std::function<void(TObject* Sender, TCanvas* Canvas, TDateTime Day, bool Selected, bool Marked,
                                          bool InMonth, TRect Rect)>;

// An item of the month or year pop-up menu.
struct TCalMenuItem {
    std::string Caption;
    UINT Id;
    bool Enabled;
};

class TStyCalendar : public TCustomCalendarPanel, public IStyledComponent {
public:
    explicit TStyCalendar(TComponent* AOwner);
    ~TStyCalendar() override;
    const char* ClassName() const override { return "TStyCalendar"; }

    // ---- date model
    uint16_t Day() const;
    uint16_t Month() const;
    uint16_t Year() const;
    // Each calls SetDate with the new value and the other two as last written; an impossible
    // combination raises "Invalid date d/m/y" (dropped silently while loading).
    void SetDay(uint16_t Value);
    void SetMonth(uint16_t Value);
    void SetYear(uint16_t Value);
    // Shows and selects the date (only that day); raises EConvertError for an impossible one.
    void SetDate(int ADay, int AMonth, int AYear);
    void SetDateTime(TDateTime Value);
    TDateTime CurrentDate() const { return FCurrentDate; }
    TDateTime DisplayDate() const { return FDisplayDate; }
    const std::string& CaptionText() const { return FCaptionText; }

    static int DaysInMonth(int AMonth, int AYear);
    // Moves the display (and the current date) by months, clamped to the bounds.
    void ChangeMonth(int Delta);
    // Moves the display by years; nothing when the date lands outside the bounds.
    void ChangeYear(int Delta);
    // The last day of the month before the displayed one (-1), or the first after it (+1).
    TDateTime StepMonthDate(int Direction) const;
    // The display date moved by Direction years, its day cut to the month's length.
    TDateTime StepYearDate(int Direction);
    bool DateInRange(TDateTime Value) const;
    bool MonthInRange(TDateTime Value) const;
    void FireDateChanges(TDateTime Previous, TDateTime New);

    TMinMaxDate* MinDate() const { return FMinDate.get(); }
    TMinMaxDate* MaxDate() const { return FMaxDate.get(); }
    TSelDateItems* SelectedDates() const { return FSelectedDates.get(); }
    TSelDateItems* EventDates() const { return FEventDates.get(); }

    bool MultiSelect() const { return FMultiSelect; }
    // Turning it off clears the selection.
    void SetMultiSelect(bool Value);
    bool MultiSelectCtrlKey() const { return FMultiSelectCtrlKey; }
    void SetMultiSelectCtrlKey(bool Value) { FMultiSelectCtrlKey = Value; }
    bool AllDaySelect() const { return FAllDaySelect; }
    void SetAllDaySelect(bool Value) { FAllDaySelect = Value; }
    bool WeekSelect() const { return FWeekSelect; }
    void SetWeekSelect(bool Value) { FWeekSelect = Value; }
    bool ReturnIsSelect() const { return FReturnIsSelect; }
    void SetReturnIsSelect(bool Value) { FReturnIsSelect = Value; }
    bool Enable() const { return FEnable; }
    void SetEnable(bool Value) { FEnable = Value; }
    bool EventHints() const { return FEventHints; }
    void SetEventHints(bool Value) { FEventHints = Value; }
    const std::string& DateHintText() const { return FDateHintText; }

    virtual bool IsEventDate(TDateTime Date, TSelDateItem*& Item);
    virtual void DoMonthChange(TDateTime Previous, TDateTime New);
    virtual void DoYearChange(TDateTime Previous, TDateTime New);
    virtual bool IsInactiveDay(TDateTime Date) { return FInActiveDays->Contains(Date); }
    void RefreshCalendar() override;
    void InvalidateDate(TDateTime Date) override;

    // ---- names, week numbering, browsers
    TNameOfDays* NameOfDays() const { return FNameOfDays.get(); }
    TNameOfMonths* NameOfMonths() const { return FNameOfMonths.get(); }
    TYearStartAt* YearStartAt() const { return FYearStartAt.get(); }
    TWeekDays* InActiveDays() const { return FInActiveDays.get(); }
    TCalendarBrowsers* Browsers() const { return FBrowsers.get(); }
    TCalGlyphs* Glyphs() const { return FGlyphs.get(); }
    // Copies the four pictures.
    void SetGlyphs(TCalGlyphs* Value) { FGlyphs->Assign(Value); }
    static std::string Version() { return "1.7.5.1"; }

    // ---- grid geometry (StyCalendarGrid.cpp)
    int StartDay() const { return FStartDay; }
    // Clamped into 1 (Monday) .. 7 (Sunday).
    void SetStartDay(int Value);
    bool ShowWeeks() const { return FShowWeeks; }
    void SetShowWeeks(bool Value) { SetAndRepaint(FShowWeeks, Value); }
    bool ShowGotoToday() const { return FShowGotoToday; }
    void SetShowGotoToday(bool Value) { SetAndRepaint(FShowGotoToday, Value); }
    bool ShowDaysBefore() const { return FShowDaysBefore; }
    void SetShowDaysBefore(bool Value) { SetAndRepaint(FShowDaysBefore, Value); }
    bool ShowDaysAfter() const { return FShowDaysAfter; }
    void SetShowDaysAfter(bool Value) { SetAndRepaint(FShowDaysAfter, Value); }
    int CellWidth() const;
    int CellHeight() const;
    int LeftOffset() const;
    // Empty cells before day 1 of Month in Year (0..6).
    int Lead(int AYear, int AMonth) const;
    // Column 1..7 and row 1..6 of Date in the displayed month's grid.
    void DateToCell(TDateTime Date, int& Col, int& Row) const;
    TRect DateToRect(TDateTime Date) const;
    // The date under (X, Y), X measured from the grid's left offset; MoveMonth shows the
    // neighbouring month when the point lies on one of its days.
    TDateTime CellToDate(int X, int Y, bool MoveMonth);

    // ---- painting (StyCalendarPaint.cpp)
    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor Value) { SetAndRepaint(FTextColor, Value); }
    TColor WeekendColor() const { return FWeekendColor; }
    void SetWeekendColor(TColor Value) { SetAndRepaint(FWeekendColor, Value); }
    TColor InversColor() const { return FInversColor; }
    void SetInversColor(TColor Value) { SetAndRepaint(FInversColor, Value); }
    TColor CaptionTextColor() const { return FCaptionTextColor; }
    void SetCaptionTextColor(TColor Value) { SetAndRepaint(FCaptionTextColor, Value); }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value) { SetAndRepaint(FLineColor, Value); }
    // Outlines the calendar in the themed edit-box border colour while themes are on; that
    // colour (black otherwise) also frames the day under the pointer.
    bool BorderXP() const { return FBorderXP; }
    void SetBorderXP(bool Value) { SetAndRepaint(FBorderXP, Value); }
    TColor BorderColor() const { return FBorderColor; }
    bool ShowSelection() const { return FShowSelection; }
    void SetShowSelection(bool Value) { SetAndRepaint(FShowSelection, Value); }
    // The day under the pointer (0 for none).
    TDateTime HoverDate() const { return FHoverDate; }
    void PaintMonth();
    void DrawEventMarker(TRect R, TColor Color, TEventShape Shape);
    // From Start to End in Steps bands across (Horizontal) or down Rect.
    static void DrawGradient(TCanvas* Canvas, TColor StartColor, TColor EndColor, int Steps, TRect R, bool Horizontal);
    TCellDrawEvent OnCellDraw;
    // Hot arrows, the hot caption and the hot today line.
    TColor SelectColor() const { return FSelectColor; }
    void SetSelectColor(TColor Value) { SetAndRepaint(FSelectColor, Value); }
    // Frames today's cell in TodayStyle.
    bool ShowToday() const { return FShowToday; }
    void SetShowToday(bool Value) { SetAndRepaint(FShowToday, Value); }
    TTodayStyle TodayStyle() const { return FTodayStyle; }
    void SetTodayStyle(TTodayStyle Value) { SetAndRepaint(FTodayStyle, Value); }
    // The date-time pattern of the today line (ShowGotoToday).
    const std::string& TodayFormat() const { return FTodayFormat; }
    void SetTodayFormat(const std::string& Value) { SetAndRepaint(FTodayFormat, Value); }
    // The today line's text: TodayFormat applied to the present moment.
    std::string TodayText() const;
    TStyCalendarLook Look() const { return FLook; }
    void SetLook(TStyCalendarLook Value) { SetAndRepaint(FLook, Value); }
    // The fill of the day-name band in look3D (clNone: none).
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value) { SetAndRepaint(FHeaderColor, Value); }
    // The caption band's fill (clNone: no band); Caption3D gives it a 3D edge.
    TColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(TColor Value);
    bool Caption3D() const { return FCaption3D; }
    void SetCaption3D(bool Value) { SetAndRepaint(FCaption3D, Value); }
    // The day names and the week column's header; the week numbers.
    TFont* DayFont() const { return FDayFont.get(); }
    void SetDayFont(TFont* Value);
    TFont* WeekFont() const { return FWeekFont.get(); }
    void SetWeekFont(TFont* Value);
    // The week column's header ("Wk" in forms made in the designer).
    const std::string& WeekName() const { return FWeekName; }
    void SetWeekName(const std::string& Value) { SetAndRepaint(FWeekName, Value); }
    // A picture placed by BackgroundPosition instead of the gradients while it is not empty.
    TStyOlePicture* Background() const { return FBackground.get(); }
    StyCal::TBackGroundPosition BackgroundPosition() const { return FBackgroundPosition; }
    void SetBackgroundPosition(StyCal::TBackGroundPosition Value) { SetAndRepaint(FBackgroundPosition, Value); }

    // ---- input (StyCalendarInput.cpp)
    // What the pointer makes hot: the four arrows, the caption and the today line.
    enum THot : uint8_t { hotPrevMonth, hotNextMonth, hotCaption, hotPrevYear, hotNextYear, hotToday };
    bool Hot(THot Which) const { return FHot[Which]; }
    const std::string& HintPrevYear() const { return FHintPrevYear; }
    void SetHintPrevYear(const std::string& Value) { FHintPrevYear = Value; }
    const std::string& HintPrevMonth() const { return FHintPrevMonth; }
    void SetHintPrevMonth(const std::string& Value) { FHintPrevMonth = Value; }
    const std::string& HintNextMonth() const { return FHintNextMonth; }
    void SetHintNextMonth(const std::string& Value) { FHintNextMonth = Value; }
    const std::string& HintNextYear() const { return FHintNextYear; }
    void SetHintNextYear(const std::string& Value) { FHintNextYear = Value; }
    // The hint of the arrow under the pointer (empty for none).
    const std::string& BrowseHintText() const { return FBrowseHintText; }
    bool ShowMonthSelector() const { return FShowMonthSelector; }
    void SetShowMonthSelector(bool Value) { FShowMonthSelector = Value; }
    bool ShowYearSelector() const { return FShowYearSelector; }
    void SetShowYearSelector(bool Value) { FShowYearSelector = Value; }
    // False for a date of a later month while ShowDaysAfter is off, or of an earlier one while
    // ShowDaysBefore is off (month numbers alone are compared).
    bool IsShownMonth(TDateTime Date) const;
    // The twelve months (ids 1..12, greyed outside the bounds) and ten years (ids 16..25, the
    // display year - 4 .. + 5) of the caption's pop-up menus.
    std::vector<TCalMenuItem> MonthMenuItems() const;
    std::vector<TCalMenuItem> YearMenuItems() const;
    void ShowMonthMenu();
    void ShowYearMenu();
    // A month (1..12) or year (15..25: the display year + id - 20) chosen from the menus.
    void MenuCommand(UINT Id);
    std::function<void(TObject* Sender, WORD Key)> OnCancelledKey;

    // ---- colours of the presets (StyCalendarStyles.cpp)
    TColor GradientStartColor() const { return FGradientStartColor; }
    void SetGradientStartColor(TColor Value) { SetAndRepaint(FGradientStartColor, Value); }
    TColor GradientEndColor() const { return FGradientEndColor; }
    void SetGradientEndColor(TColor Value) { SetAndRepaint(FGradientEndColor, Value); }
    StyCal::TGradientDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(StyCal::TGradientDirection Value) { SetAndRepaint(FGradientDirection, Value); }
    TColor MonthGradientStartColor() const { return FMonthGradientStartColor; }
    void SetMonthGradientStartColor(TColor Value) { SetAndRepaint(FMonthGradientStartColor, Value); }
    TColor MonthGradientEndColor() const { return FMonthGradientEndColor; }
    void SetMonthGradientEndColor(TColor Value) { SetAndRepaint(FMonthGradientEndColor, Value); }
    StyCal::TGradientDirection MonthGradientDirection() const { return FMonthGradientDirection; }
    void SetMonthGradientDirection(StyCal::TGradientDirection Value) { SetAndRepaint(FMonthGradientDirection, Value); }
    TColor InActiveColor() const { return FInActiveColor; }
    void SetInActiveColor(TColor Value) { SetAndRepaint(FInActiveColor, Value); }
    TColor DateSelectColor() const { return FDateSelectColor; }
    void SetDateSelectColor(TColor Value) { SetAndRepaint(FDateSelectColor, Value); }
    TColor DateSelectBorderColor() const { return FDateSelectBorderColor; }
    void SetDateSelectBorderColor(TColor Value) { SetAndRepaint(FDateSelectBorderColor, Value); }
    TColor DateHoverColor() const { return FDateHoverColor; }
    void SetDateHoverColor(TColor Value) { FDateHoverColor = Value; }
    TColor DateDownColor() const { return FDateDownColor; }
    void SetDateDownColor(TColor Value) { FDateDownColor = Value; }
    TColor SelectFontColor() const { return FSelectFontColor; }
    void SetSelectFontColor(TColor Value) { SetAndRepaint(FSelectFontColor, Value); }
    bool Line3D() const { return FLine3D; }
    void SetLine3D(bool Value) { SetAndRepaint(FLine3D, Value); }
    // Presets 8 (custom) and 10 (Office XP) change nothing.
    void ApplyStyle(TStylePreset Style) override;
    // The number of the last colour scheme applied (-1 for none).
    int ColorScheme() const { return FColorScheme; }
    // The desktop's colour scheme: 0 another, 1 blue (NormalColor), 2 olive (HomeStead),
    // 3 silver (Metallic), 4 themes off.
    static int GetXPThemeScheme();
    // Applies the colour scheme matching the desktop's.
    void ThemeAdapt();
    bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
    // Setting it outside design adapts at once; afterwards theme and system-font changes do.
    void SetAutoThemeAdapt(bool Value);

    // ---- events
    TDaySelectEvent OnDaySelect;
    TDateChangeEvent OnDayChange;
    TDateChangeEvent OnMonthChange;
    TDateChangeEvent OnYearChange;
    TDateChangeEvent OnDateChange;
    TCancelledChangeEvent OnCancelledChange;
    TNotifyEvent OnWeekSelect;
    TNotifyEvent OnAllDaySelect;
    TNotifyEvent OnMonthSelect;
    TGetDateHintEvent OnGetDateHint;
    TGetDateHintStringEvent OnGetDateHintString;
    TGetEventPropEvent OnGetEventProp;

protected:
    void Loaded() override;
    void Dispatch(TMessage& Message) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;

private:
    template <class T>
    void SetAndRepaint(T& Field, T Value) {
        Field = Value;
        Invalidate();
    }
    void SetPart(int ADay, int AMonth, int AYear, uint16_t& Streamed, uint16_t Value);
    void BuildCaption(TDateTime Date);
    void ApplyScheme(int Scheme);
    void NamesChanged(TObject* Sender);
    // The browse arrows without glyphs: filled triangles, greyed when they lead out of range.
    void PaintArrows();
    void PaintCell(int Col, int Row);
    bool ArrowHit(TCalendarBrowsers::TBrowser Which, int X, int Y) const;
    // The arrow's hit bounds: left and right ends (left arrows from the grid offset, right ones
    // back from the right edge) and bottom.
    void ArrowBounds(TCalendarBrowsers::TBrowser Which, int& L, int& R, int& T) const;
    bool AnyHot() const;
    void SetHot(THot Which, bool Value);
    void MouseLeft();
    void HintShow(THintInfo& Info);
    bool OnTodayLine(int Y) const;
    void GoToToday();
    void PaintThemedOutline();
    void PaintBackground(const TRect& Inner);
    void PaintTodayLine();
    void PaintTodayFrame(int Col, int Row);
    void PaintCaptionBand();
    // The day-name row (and its look3D band) in DayFont; returns the text height it used.
    int PaintDayNames();
    void PaintSeparators(int TextHeight);
    void PaintWeekColumn();
    // Selects a week day in all six rows (Step 7) or the seven days of a week (Step 1) from
    // First, or removes them when all are selected already; without Ctrl the selection starts
    // anew.
    void SelectDays(TDateTime First, int Step, TShiftState Shift);
    void TrackMenu(const std::vector<TCalMenuItem>& Items, int X);

    std::unique_ptr<TSelDateItems> FSelectedDates;
    std::unique_ptr<TSelDateItems> FEventDates;
    TDateTime FCurrentDate = 0;
    TDateTime FDisplayDate = 0;
    TDateTime FRangeAnchor = 0;
    TDateTime FRangeEnd = -1;
    TDateTime FSavedDate = 0;
    std::string FCaptionText;
    std::unique_ptr<TMinMaxDate> FMaxDate;
    std::unique_ptr<TMinMaxDate> FMinDate;
    uint16_t FStreamedDay = 0;
    uint16_t FStreamedMonth = 0;
    uint16_t FStreamedYear = 0;
    bool FMultiSelect = false;
    bool FMultiSelectCtrlKey = false;
    bool FAllDaySelect = false;
    bool FWeekSelect = false;
    bool FReturnIsSelect = false;
    bool FEnable = true;
    bool FEventHints = false;
    std::string FDateHintText;

    std::unique_ptr<TNameOfDays> FNameOfDays;
    std::unique_ptr<TNameOfMonths> FNameOfMonths;
    std::unique_ptr<TYearStartAt> FYearStartAt;
    std::unique_ptr<TWeekDays> FInActiveDays;
    std::unique_ptr<TCalendarBrowsers> FBrowsers;
    std::unique_ptr<TCalGlyphs> FGlyphs;
    std::unique_ptr<TStyOlePicture> FBackground;
    StyCal::TBackGroundPosition FBackgroundPosition = StyCal::bpTiled;
    std::unique_ptr<TFont> FDayFont;
    std::unique_ptr<TFont> FWeekFont;
    TStyCalendarLook FLook = lookFlat;
    TColor FHeaderColor = clNone;
    TColor FCaptionColor = clNone;
    bool FCaption3D = false;
    std::string FWeekName;

    int FStartDay = 7;
    bool FShowWeeks = false;
    bool FShowGotoToday = false;
    bool FShowDaysBefore = true;
    bool FShowDaysAfter = true;
    TPoint FLastPicked{32767, 32767};
    TDateTime FHoverDate = 0;
    bool FDragging = false;
    bool FShowMonthSelector = true;
    bool FShowYearSelector = true;
    // The caption's left edge, the start of its year part and its right edge, without the
    // left offset (recorded when the caption is painted).
    int FCaptionLeft = 0;
    int FCaptionYear = 0;
    int FCaptionRight = 0;
    TColor FTextColor = clBlack;
    TColor FWeekendColor = clRed;
    TColor FInversColor = clTeal;
    TColor FCaptionTextColor = clBlack;
    TColor FLineColor = clGray;
    bool FShowSelection = true;
    TColor FSelectColor = clTeal;
    bool FBorderXP = true;
    TColor FBorderColor = clBlack;
    bool FShowToday = false;
    TTodayStyle FTodayStyle = tsSunken;
    std::string FTodayFormat = "\"Today\" DDD/mm, YYYY";
    std::array<bool, 6> FHot{};
    std::string FHintPrevYear;
    std::string FHintPrevMonth;
    std::string FHintNextMonth;
    std::string FHintNextYear;
    std::string FBrowseHintText;
    TPoint FHintPos;
    TPoint FHintCell{-1, -1};
    bool FDateHintShowing = false;
    TCursor FSavedCursor = crDefault;
    bool FAutoThemeAdapt = false;

    TColor FGradientStartColor = clWhite;
    TColor FGradientEndColor = clBtnFace;
    StyCal::TGradientDirection FGradientDirection = StyCal::gdVertical;
    TColor FMonthGradientStartColor = clNone;
    TColor FMonthGradientEndColor = clNone;
    StyCal::TGradientDirection FMonthGradientDirection = StyCal::gdHorizontal;
    TColor FInActiveColor = clGray;
    TColor FDateSelectColor = clTeal;
    TColor FDateSelectBorderColor = clTeal;
    TColor FDateHoverColor = clNone;
    TColor FDateDownColor = clNone;
    TColor FSelectFontColor = clWhite;
    bool FLine3D = true;
    int FColorScheme = -1;
};
