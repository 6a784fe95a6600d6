// The visual-styles service: themed drawing of the standard parts (buttons, check and radio
// boxes, combo drop-downs, toolbar and split buttons, rebar grippers and chevrons, tabs, track
// bars, headers, scroll bars, menus, edit frames) in one fixed look of our own, so what it
// paints is the same on every machine. The themed look is off until SetThemeActive turns it
// on: classic drawing is the default. Turning it on or off, and a change of the desktop's theme,
// send WM_THEMECHANGED to every window.
#pragma once

#include "platform/win/WinTypes.h"
#include "rtl/HResult.h"

#include <cstdint>
#include <string>
#include <string_view>

using HTHEME = uintptr_t;

// BUTTON
inline constexpr int32_t BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3, BP_GROUPBOX = 4;
inline constexpr int32_t PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5;
// Check and radio states: 1-4 unchecked, 5-8 checked, 9-12 mixed (check boxes); normal, hot,
// pressed, disabled within each group.
inline constexpr int32_t CBS_UNCHECKEDNORMAL = 1, CBS_CHECKEDNORMAL = 5, CBS_MIXEDNORMAL = 9;
inline constexpr int32_t RBS_UNCHECKEDNORMAL = 1, RBS_CHECKEDNORMAL = 5;
// COMBOBOX
inline constexpr int32_t CP_DROPDOWNBUTTON = 1;
inline constexpr int32_t CBXS_NORMAL = 1, CBXS_HOT = 2, CBXS_PRESSED = 3, CBXS_DISABLED = 4;
// TOOLBAR
inline constexpr int32_t TP_BUTTON = 1, TP_DROPDOWNBUTTON = 2, TP_SPLITBUTTON = 3, TP_SPLITBUTTONDROPDOWN = 4,
                         TP_SEPARATOR = 5, TP_SEPARATORVERT = 6;
inline constexpr int32_t TS_NORMAL = 1, TS_HOT = 2, TS_PRESSED = 3, TS_DISABLED = 4, TS_CHECKED = 5,
                         TS_HOTCHECKED = 6;
// REBAR
inline constexpr int32_t RP_GRIPPER = 1, RP_GRIPPERVERT = 2, RP_BAND = 3, RP_CHEVRON = 4, RP_CHEVRONVERT = 5;
inline constexpr int32_t CHEVS_NORMAL = 1, CHEVS_HOT = 2, CHEVS_PRESSED = 3;
// TAB
inline constexpr int32_t TABP_TABITEM = 1, TABP_TABITEMLEFTEDGE = 2, TABP_TABITEMRIGHTEDGE = 3,
                         TABP_TABITEMBOTHEDGE = 4, TABP_TOPTABITEM = 5, TABP_TOPTABITEMLEFTEDGE = 6,
                         TABP_TOPTABITEMRIGHTEDGE = 7, TABP_TOPTABITEMBOTHEDGE = 8, TABP_PANE = 9, TABP_BODY = 10;
inline constexpr int32_t TIS_NORMAL = 1, TIS_HOT = 2, TIS_SELECTED = 3, TIS_DISABLED = 4, TIS_FOCUSED = 5;
// TRACKBAR
inline constexpr int32_t TKP_TRACK = 1, TKP_TRACKVERT = 2, TKP_THUMB = 3, TKP_THUMBBOTTOM = 4, TKP_THUMBTOP = 5,
                         TKP_THUMBVERT = 6, TKP_THUMBLEFT = 7, TKP_THUMBRIGHT = 8, TKP_TICS = 9, TKP_TICSVERT = 10;
inline constexpr int32_t TUS_NORMAL = 1, TUS_HOT = 2, TUS_PRESSED = 3, TUS_FOCUSED = 4, TUS_DISABLED = 5;
// HEADER
inline constexpr int32_t HP_HEADERITEM = 1, HP_HEADERITEMLEFT = 2, HP_HEADERITEMRIGHT = 3, HP_HEADERSORTARROW = 4;
inline constexpr int32_t HIS_NORMAL = 1, HIS_HOT = 2, HIS_PRESSED = 3;
// SCROLLBAR (arrow states: 1-4 up, 5-8 down, 9-12 left, 13-16 right; normal, hot, pressed,
// disabled within each group)
inline constexpr int32_t SBP_ARROWBTN = 1, SBP_THUMBBTNHORZ = 2, SBP_THUMBBTNVERT = 3, SBP_LOWERTRACKHORZ = 4,
                         SBP_UPPERTRACKHORZ = 5, SBP_LOWERTRACKVERT = 6, SBP_UPPERTRACKVERT = 7,
                         SBP_GRIPPERHORZ = 8, SBP_GRIPPERVERT = 9, SBP_SIZEBOX = 10;
inline constexpr int32_t ABS_UPNORMAL = 1, ABS_DOWNNORMAL = 5, ABS_LEFTNORMAL = 9, ABS_RIGHTNORMAL = 13;
inline constexpr int32_t SCRBS_NORMAL = 1, SCRBS_HOT = 2, SCRBS_PRESSED = 3, SCRBS_DISABLED = 4;
// MENU
inline constexpr int32_t MENU_BARBACKGROUND = 7, MENU_BARITEM = 8, MENU_POPUPBACKGROUND = 9,
                         MENU_POPUPBORDERS = 10, MENU_POPUPCHECK = 11, MENU_POPUPCHECKBACKGROUND = 12,
                         MENU_POPUPGUTTER = 13, MENU_POPUPITEM = 14, MENU_POPUPSEPARATOR = 15,
                         MENU_POPUPSUBMENU = 16;
inline constexpr int32_t MBI_NORMAL = 1, MBI_HOT = 2, MBI_PUSHED = 3, MBI_DISABLED = 4;
inline constexpr int32_t MPI_NORMAL = 1, MPI_HOT = 2, MPI_DISABLED = 3, MPI_DISABLEDHOT = 4;
// EDIT
inline constexpr int32_t EP_EDITTEXT = 1;
inline constexpr int32_t ETS_NORMAL = 1, ETS_HOT = 2, ETS_SELECTED = 3, ETS_DISABLED = 4, ETS_FOCUSED = 5,
                         ETS_READONLY = 6;

// Colour properties for GetThemeColor.
inline constexpr int32_t TMT_BORDERCOLOR = 3801, TMT_FILLCOLOR = 3802, TMT_TEXTCOLOR = 3803;
// DrawThemeText: draw the text greyed.
inline constexpr DWORD DTT_GRAYED = 0x1;
// SetThemeAppProperties flags.
inline constexpr DWORD STAP_ALLOW_NONCLIENT = 0x1, STAP_ALLOW_CONTROLS = 0x2;

enum THEMESIZE { TS_MIN, TS_TRUE, TS_DRAW };

BOOL IsThemeActive();
// Turns the themed look on or off; a change sends WM_THEMECHANGED to every window.
void SetThemeActive(bool Active);
// Sends WM_THEMECHANGED to TopLevel and every window inside it (the desktop changed its theme).
void NotifyThemeChanged(HWND TopLevel);
void SetThemeAppProperties(DWORD Flags);

// The theme data of the first class of the semicolon-separated ClassList that the service
// draws; 0 while the themed look is off, controls are not allowed themes, or no class is known.
HTHEME OpenThemeData(HWND Wnd, std::string_view ClassList);
HRESULT CloseThemeData(HTHEME Theme);
// Draws the part in the given state into Rect, clipped to ClipRect when given.
HRESULT DrawThemeBackground(HTHEME Theme, HDC DC, int32_t PartId, int32_t StateId, const TRect& Rect,
                            const TRect* ClipRect);
// DrawText with the part's text colour for the state (greyed with DTT_GRAYED), background left.
HRESULT DrawThemeText(HTHEME Theme, HDC DC, int32_t PartId, int32_t StateId, std::string_view Text, DWORD TextFlags,
                      DWORD TextFlags2, const TRect& Rect);
// The part's size: its natural size for TS_TRUE and TS_MIN; for TS_DRAW the size it is drawn at
// in Rect (when given).
HRESULT GetThemePartSize(HTHEME Theme, HDC DC, int32_t PartId, int32_t StateId, const TRect* Rect, THEMESIZE Size,
                         TSize& Result);
HRESULT GetThemeColor(HTHEME Theme, int32_t PartId, int32_t StateId, int32_t PropId, COLORREF& Color);
// The theme's file, colour scheme and size names; E_FAIL (and empty names) while themes are off.
HRESULT GetCurrentThemeName(std::string& FileName, std::string& ColorName, std::string& SizeName);
