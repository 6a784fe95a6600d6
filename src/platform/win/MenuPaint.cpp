// Measuring, laying out and painting menu items: the system's look of plain items, and
// WM_MEASUREITEM / WM_DRAWITEM to the owner for owner-drawn ones.
#include "platform/win/MenuInternal.h"

#include "platform/win/Gdi.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include <algorithm>

namespace MenuImpl {

// Sizes of the system's look.
constexpr int32_t ItemPadding = 2;     // above and below the text
constexpr int32_t ShortCutGap = 16;    // between caption and shortcut
constexpr int32_t BarItemMargin = 6;   // left and right of a bar item's text
constexpr int32_t SeparatorHeight = 9;

// The same width is reserved when measuring and cut off when drawing, for the check mark on the
// left and the submenu arrow on the right. A change here moves both together.
int32_t CheckWidth() { return GetSystemMetrics(SM_CXMENUCHECK) + 4; }

// The font that was selected before is not handed back, so callers select the stock SYSTEM_FONT to
// release this one before deleting it.
HFONT SelectMenuFont(HDC DC) {
    NONCLIENTMETRICS Metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, 0);
    const HFONT Font = CreateFontIndirect(Metrics.lfMenuFont);
    SelectObject(DC, Font);
    return Font;
}

HDC CreateMenuMeasureDC() {
    const HDC DC = CreateCompatibleDC(0);
    SelectMenuFont(DC);
    return DC;
}

// The font is read back from the DC, because CreateMenuMeasureDC returns the DC alone. It has to
// be selected out first: GDI does not delete a font properly while a DC still holds it.
void DeleteMenuMeasureDC(HDC DC) {
    const HGDIOBJ Font = GetCurrentObject(DC, OBJ_FONT);
    SelectObject(DC, GetStockObject(SYSTEM_FONT));
    DeleteObject(Font);
    DeleteDC(DC);
}

// The caption and shortcut parts of an item's text.
std::pair<std::string, std::string> SplitText(const std::string& Text) {
    // The first tab divides the text: "Open\tCtrl+O" gives "Open" and "Ctrl+O". A further tab
    // stays in the shortcut part.
    const size_t Tab = Text.find('\t');
    if (Tab == std::string::npos) return {Text, {}};
    return {Text.substr(0, Tab), Text.substr(Tab + 1)};
}

// DT_CALCRECT makes DrawText size the rectangle without drawing. Empty text is measured as a space
// but still reported as 0 wide.
int32_t TextWidth(HDC DC, const std::string& Text) {
    TRect R;
    DrawText(DC, Text.empty() ? " " : Text, &R, DT_SINGLELINE | DT_CALCRECT);
    return Text.empty() ? 0 : R.Width();
}

// Owner-drawn items are measured synchronously: the owner fills in the local structure before
// SendMessage returns, so it must not keep the pointer.
TSize MeasureItem(HDC DC, const TMenuEntry& Entry, HWND Owner, bool TopLevel) {
    if (!(Entry.Type & MFT_OWNERDRAW)) return MeasureMenuItemText(DC, Entry.Text, Entry.Type, TopLevel);
    MEASUREITEMSTRUCT Measure;
    Measure.CtlType = ODT_MENU;
    Measure.itemID = Entry.Id;
    Measure.itemData = Entry.Data;
    SendMessage(Owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&Measure));
    // A menu bar gives an owner-drawn item a check mark's width (less one) beyond what the owner
    // measured: owners measure bar items without their side margins and count on it.
    const int32_t BarMargins = TopLevel ? GetSystemMetrics(SM_CXMENUCHECK) - 1 : 0;
    return {static_cast<int32_t>(Measure.itemWidth) + BarMargins, static_cast<int32_t>(Measure.itemHeight)};
}

}  // namespace MenuImpl

using namespace MenuImpl;

// The result depends on the font selected in DC, so the caller selects the menu font first. A
// separator reports width 0 and so does not widen its column; the layout later stretches it to the
// column's width. In a bar the shortcut part is ignored.
TSize MeasureMenuItemText(HDC DC, const std::string& Text, UINT Type, bool TopLevel) {
    if (Type & MFT_SEPARATOR) return {0, SeparatorHeight};
    TEXTMETRIC Metrics;
    GetTextMetrics(DC, &Metrics);
    const auto [Caption, Keys] = SplitText(Text);
    if (TopLevel) return {TextWidth(DC, Caption) + 2 * BarItemMargin, GetSystemMetrics(SM_CYMENU)};
    // Both side columns are reserved whether or not the item has a mark or an arrow, which keeps
    // captions aligned. With a check width of 17, a caption of 50 and a shortcut of 40, this gives
    // 17 + 50 + 17 = 84, then 84 + 16 + 40 = 140.
    int32_t Width = CheckWidth() + TextWidth(DC, Caption) + CheckWidth();
    if (!Keys.empty()) Width += ShortCutGap + TextWidth(DC, Keys);
    return {Width, std::max(Metrics.tmHeight + 2 * ItemPadding, GetSystemMetrics(SM_CYMENUCHECK) + 4)};
}

void DrawMenuItemText(HDC DC, const TRect& Rect, const std::string& Text, UINT Type, UINT State, bool TopLevel,
                      bool HasSubMenu, bool DrawCheck) {
    const bool Selected = (State & ODS_SELECTED) != 0;
    FillRect(DC, Rect, GetSysColorBrush(Selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (Type & MFT_SEPARATOR) {
        // A band two pixels high around the middle: a separator 9 high at top 100 gets 100 + 4 - 1
        // = 103 to 105.
        TRect Line(Rect.Left + 1, Rect.Top + Rect.Height() / 2 - 1, Rect.Right - 1, Rect.Top + Rect.Height() / 2 + 1);
        DrawEdge(DC, &Line, EDGE_ETCHED, BF_TOP);
        return;
    }
    // Disabled is tested before selected, so a grayed item keeps gray text even on the highlight
    // background.
    const COLORREF Color = GetSysColor((State & ODS_DISABLED) ? COLOR_GRAYTEXT
                                       : Selected             ? COLOR_HIGHLIGHTTEXT
                                                              : COLOR_MENUTEXT);
    const int32_t OldMode = SetBkMode(DC, TRANSPARENT);
    const COLORREF OldColor = SetTextColor(DC, Color);
    // DT_HIDEPREFIX drops the underline but still treats & as a prefix, so the caption shows no
    // stray ampersand.
    const UINT Prefix = (State & ODS_NOACCEL) ? DT_HIDEPREFIX : 0;
    const auto [Caption, Keys] = SplitText(Text);
    if (TopLevel) {
        TRect R = Rect;
        DrawText(DC, Caption, &R, DT_SINGLELINE | DT_VCENTER | DT_CENTER | Prefix);
    } else {
        const int32_t Mark = CheckWidth();
        if (DrawCheck && (State & ODS_CHECKED)) {
            TRect Box(Rect.Left, Rect.Top, Rect.Left + Mark, Rect.Bottom);
            DrawFrameControl(DC, &Box, DFC_MENU, (Type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK);
        }
        // Caption and shortcut share this rectangle, one aligned left and the other right. In an
        // item 140 wide with a check width of 17 it is 106 wide, exactly 50 + 16 + 40 from the
        // measuring example.
        TRect R(Rect.Left + Mark, Rect.Top, Rect.Right - Mark, Rect.Bottom);
        DrawText(DC, Caption, &R, DT_SINGLELINE | DT_VCENTER | DT_LEFT | Prefix);
        if (!Keys.empty()) DrawText(DC, Keys, &R, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (HasSubMenu) {
            TRect Arrow(Rect.Right - Mark, Rect.Top, Rect.Right, Rect.Bottom);
            DrawFrameControl(DC, &Arrow, DFC_MENU, DFCS_MENUARROW);
        }
    }
    SetTextColor(DC, OldColor);
    SetBkMode(DC, OldMode);
}

namespace MenuImpl {

// Whether the item starts a new column (a new row in a menu bar).
bool StartsColumn(const TMenuEntry& Entry) { return (Entry.Type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) != 0; }

// All items are measured before any is placed, since a column's width is known only after its last
// item. An unknown menu gives an empty size.
TSize LayoutDropDown(HMENU Menu, HWND Owner) {
    TMenuRecord* Rec = FindMenu(Menu);
    if (!Rec) return {};
    const HDC DC = CreateMenuMeasureDC();
    std::vector<TSize> Sizes;
    for (const TMenuEntry& E : Rec->Items) Sizes.push_back(MeasureItem(DC, E, Owner, false));
    DeleteMenuMeasureDC(DC);
    // Columns: every item of a column takes the column's widest width.
    Rec->ItemRects.assign(Rec->Items.size(), TRect());
    int32_t X = DropDownFrame, Bottom = DropDownFrame;
    size_t First = 0;
    while (First < Rec->Items.size()) {
        // The column's first item is taken without looking at its break flag. That guarantees
        // progress, and a flag on the menu's very first item makes no empty column.
        size_t Last = First + 1;
        while (Last < Rec->Items.size() && !StartsColumn(Rec->Items[Last])) ++Last;
        // For sizes 140x20, 0x9 and 90x20 the tops are 3, 23 and 32, the column ends at 52 and
        // each item becomes 140 wide. As the single column, it makes a window of 146 by 55.
        int32_t Width = 0, Y = DropDownFrame;
        for (size_t I = First; I < Last; ++I) Width = std::max(Width, Sizes[I].cx);
        for (size_t I = First; I < Last; ++I) {
            Rec->ItemRects[I] = Bounds(X, Y, Width, Sizes[I].cy);
            Y += Sizes[I].cy;
        }
        Bottom = std::max(Bottom, Y);
        X += Width;
        First = Last;
    }
    return {X + DropDownFrame, Bottom + DropDownFrame};
}

TSize LayoutMenuBar(HMENU Menu, HWND Owner, int32_t Width) {
    TMenuRecord* Rec = FindMenu(Menu);
    if (!Rec) return {};
    const HDC DC = CreateMenuMeasureDC();
    Rec->ItemRects.assign(Rec->Items.size(), TRect());
    int32_t X = 0, Y = 0, RowHeight = GetSystemMetrics(SM_CYMENU);
    for (size_t I = 0; I < Rec->Items.size(); ++I) {
        const TSize Size = MeasureItem(DC, Rec->Items[I], Owner, true);
        // The X > 0 test keeps an item wider than the bar from leaving an empty row before it.
        // With Width 200 and items of 80, 70 and 60, the third would end at 210 and so starts the
        // second row.
        if (X > 0 && (StartsColumn(Rec->Items[I]) || X + Size.cx > Width)) {
            Y += RowHeight;
            X = 0;
            RowHeight = GetSystemMetrics(SM_CYMENU);
        }
        RowHeight = std::max(RowHeight, Size.cy);
        Rec->ItemRects[I] = Bounds(X, Y, Size.cx, Size.cy);
        X += Size.cx;
    }
    DeleteMenuMeasureDC(DC);
    // Every item of a row takes the row's height.
    for (size_t I = 0; I < Rec->ItemRects.size(); ++I) {
        // Items of one row are recognised by their equal Top. This needs a second pass because a
        // taller item may come later in the row: heights 20 and 26 both end at Top + 26.
        int32_t Bottom = Rec->ItemRects[I].Bottom;
        for (const TRect& R : Rec->ItemRects)
            if (R.Top == Rec->ItemRects[I].Top) Bottom = std::max(Bottom, R.Bottom);
        Rec->ItemRects[I].Bottom = Bottom;
    }
    // Starting from the system's bar height gives an empty bar one row's height.
    int32_t Height = GetSystemMetrics(SM_CYMENU);
    for (const TRect& R : Rec->ItemRects) Height = std::max(Height, R.Bottom);
    return {Width, Height};
}

// Translates the menu's MFS_ flags into the ODS_ flags that both DrawMenuItemText and the owner's
// WM_DRAWITEM handler read. ODS_NOACCEL is not set here, so items painted this way show their
// mnemonic underlines.
UINT ItemDrawState(const TMenuEntry& Entry, bool Selected) {
    UINT State = Selected ? ODS_SELECTED : 0;
    if (!Entry.IsEnabled()) State |= ODS_DISABLED | ODS_GRAYED;
    if (Entry.State & MFS_CHECKED) State |= ODS_CHECKED;
    if (Entry.State & MFS_DEFAULT) State |= ODS_DEFAULT;
    return State;
}

void PaintMenuItem(HDC DC, HMENU Menu, int32_t Index, bool Selected, HWND Owner, bool TopLevel) {
    TMenuRecord* Rec = FindMenu(Menu);
    if (!Rec || Index < 0 || Index >= static_cast<int32_t>(Rec->ItemRects.size())) return;
    const TMenuEntry Entry = Rec->Items[static_cast<size_t>(Index)];
    const TRect Rect = Rec->ItemRects[static_cast<size_t>(Index)];
    if (!(Entry.Type & MFT_OWNERDRAW)) {
        DrawMenuItemText(DC, Rect, Entry.Text, Entry.Type, ItemDrawState(Entry, Selected), TopLevel, Entry.SubMenu != 0,
                         true);
        return;
    }
    // Saving and restoring the DC undoes the clipping and whatever font, colors or modes the owner
    // selected, so the next item starts from the same state.
    const int32_t Saved = SaveDC(DC);
    IntersectClipRect(DC, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    DRAWITEMSTRUCT Draw;
    Draw.CtlType = ODT_MENU;
    Draw.itemID = Entry.Id;
    Draw.itemAction = ODA_DRAWENTIRE;
    Draw.itemState = ItemDrawState(Entry, Selected);
    // For menus this field carries the menu handle, not a window.
    Draw.hwndItem = Menu;
    Draw.hDC = DC;
    Draw.rcItem = Rect;
    Draw.itemData = Entry.Data;
    SendMessage(Owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&Draw));
    RestoreDC(DC, Saved);
}

void PaintMenuWindow(HWND Wnd, HMENU Menu, int32_t Selected, HWND Owner, bool TopLevel) {
    PAINTSTRUCT Paint;
    const HDC DC = BeginPaint(Wnd, Paint);
    const HFONT Font = SelectMenuFont(DC);
    TRect Client;
    GetClientRect(Wnd, Client);
    // Nothing is painted outside the region being painted: the background is filled inside
    // its bounds only, and only the items that meet them are painted.
    const TRect& Bounds = Paint.rcPaint;
    // The name Bounds hides the rectangle function of that name used by the layout code, so that
    // function cannot be called in this method.
    const TRect Fill(std::max(Client.Left, Bounds.Left), std::max(Client.Top, Bounds.Top),
                     std::min(Client.Right, Bounds.Right), std::min(Client.Bottom, Bounds.Bottom));
    FillRect(DC, Fill, GetSysColorBrush(TopLevel ? COLOR_MENUBAR : COLOR_MENU));
    // The raised frame, two pixels wide, when the region being painted reaches it.
    const bool ReachesFrame = Fill.Left < Client.Left + 2 || Fill.Top < Client.Top + 2 ||
                              Fill.Right > Client.Right - 2 || Fill.Bottom > Client.Bottom - 2;
    // Items begin at DropDownFrame, 3 pixels in, while the edge is 2 wide. Repainting a single
    // item therefore normally leaves the frame alone.
    if (!TopLevel && ReachesFrame) {
        TRect Frame = Client;
        DrawEdge(DC, &Frame, EDGE_RAISED, BF_RECT);
    }
    if (const TMenuRecord* Rec = FindMenu(Menu)) {
        // Whether item I meets the region being painted.
        auto Meets = [&](size_t I) {
            // The bounds test alone is too coarse: when the selection moves from item 1 to item 5,
            // the bounding box also covers 2 to 4. RectVisible rules those out by the DC's actual
            // clip region.
            const TRect& Item = Rec->ItemRects[I];
            return Item.Right > Bounds.Left && Item.Left < Bounds.Right && Item.Bottom > Bounds.Top &&
                   Item.Top < Bounds.Bottom && RectVisible(DC, Item);
        };
        // In their order, the selected item last: a change of selection paints the item left
        // before the one selected. The owner may end the menu while an item is painted.
        const size_t Count = std::min(Rec->Items.size(), Rec->ItemRects.size());
        // Once FindMenu no longer knows the menu, Rec must not be read again. The loop condition
        // and the test after the loop both check Alive before they touch it.
        bool Alive = true;
        for (size_t I = 0; I < Count && Alive; ++I) {
            if (!TopLevel && (Rec->Items[I].Type & MFT_MENUBARBREAK)) {
                TRect Line(Rec->ItemRects[I].Left - 2, DropDownFrame, Rec->ItemRects[I].Left, Client.Bottom - DropDownFrame);
                DrawEdge(DC, &Line, EDGE_ETCHED, BF_LEFT);
            }
            if (static_cast<int32_t>(I) == Selected || !Meets(I)) continue;
            PaintMenuItem(DC, Menu, static_cast<int32_t>(I), false, Owner, TopLevel);
            Alive = FindMenu(Menu) != nullptr;
        }
        if (Alive && Selected >= 0 && static_cast<size_t>(Selected) < Count && Meets(static_cast<size_t>(Selected)))
            PaintMenuItem(DC, Menu, Selected, true, Owner, TopLevel);
    }
    // The font has to leave the DC before it is deleted, and both must happen before EndPaint
    // gives the DC back.
    SelectObject(DC, GetStockObject(SYSTEM_FONT));
    DeleteObject(Font);
    EndPaint(Wnd, Paint);
}

}  // namespace MenuImpl
