// The menu drawing engine: measuring, the side bar's reach, shortcut texts and painting pinned by
// geometry and colours.
#include "styled/StyMenuDraw.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "styled/StyMenuUtil.h"
#include "styled/StyMenus.h"
#include "ui/GraphicsCanvas.h"
#include "ui/ImgList.h"
#include "ui/Screen.h"

#include "StyledTestSupport.h"

#include "StyMenuTestSupport.h"

#include <gtest/gtest.h>

using namespace StyMenus;

namespace {

// A canvas in the system menu font, as the menu layer hands it to the measure handler.
struct TMenuCanvas {
    TBitmap Bitmap{10, 10};
    TCanvas* Canvas() {
        Bitmap.Canvas()->Font()->Assign(Screen->MenuFont());
        return Bitmap.Canvas();
    }
};

int TextWidthIn(TFont* Font, const std::string& Text) {
    TBitmap B(10, 10);
    B.Canvas()->Font()->Assign(Font);
    TRect R;
    DrawText(B.Canvas()->Handle(), Text, &R, DT_CALCRECT | DT_SINGLELINE);
    return R.Width();
}

int MenuBarHeight() {
    NONCLIENTMETRICS M;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(M), &M, 0);
    return M.iMenuHeight;
}

}  // namespace

TEST(StyMenuDraw, MeasureTable) {
    TStyMainMenu Main(nullptr);
    TStyPopupMenu Popup(nullptr);
    TImageList List(16, 20, nullptr);
    TMenuItem* Bar = AddMenuItem(Main, nullptr, "File");
    TMenuItem* BarPicture = AddMenuItem(Main, nullptr, "Edit");
    TMenuItem* Line = AddMenuItem(Popup, nullptr, "-");
    TMenuItem* Plain = AddMenuItem(Popup, nullptr, "Open");
    TStyPopupMenu WithList(nullptr);
    WithList.SetImages(&List);
    TMenuItem* Listed = AddMenuItem(WithList, nullptr, "Open");
    TStyMainMenu MainWithList(nullptr);
    MainWithList.SetImages(&List);
    TMenuItem* BarListed = AddMenuItem(MainWithList, nullptr, "Edit");
    BarListed->SetImageIndex(0);
    (void)BarPicture;
    TFont* Menu = Screen->MenuFont();
    const int Strip = 17;
    struct TCase {
        const char* What;
        TMenuItem* Item;
        int ProposedHeight;
        int Width, Height;
    };
    const TCase Cases[] = {
        {"separator", Line, 20, -2, 3},
        // The system's proposal less 3 plus 5, made even.
        {"drop-down, no picture", Plain, 20, 24 + 15 + TextWidthIn(Menu, "Open") + 7 + Strip, 22},
        {"drop-down, no picture, odd", Plain, 19, 24 + 15 + TextWidthIn(Menu, "Open") + 7 + Strip, 22},
        {"drop-down, image list", Listed, 14, 24 + 15 + TextWidthIn(Menu, "Open") + 7 + Strip, 26},
        {"bar item", Bar, 20, -7 + TextWidthIn(Menu, "File") + 7, MenuBarHeight()},
        {"bar item, image list", BarListed, 20, 16 + TextWidthIn(Menu, "Edit") + 7, MenuBarHeight()},
    };
    for (const TCase& C : Cases) {
        TMenuCanvas Canvas;
        int W = 99, H = C.ProposedHeight;
        MeasureMenuItem(C.Item, Canvas.Canvas(), W, H, false);
        EXPECT_EQ(W, C.Width) << C.What;
        EXPECT_EQ(H, C.Height) << C.What;
    }
}

TEST(StyMenuDraw, MeasureWithOwnFontNotesSideBarAndWindowsKey) {
    TStyPopupMenu Popup(nullptr);
    TMenuItem* Item = AddMenuItem(Popup, nullptr, "Open\\nA longer line of notes");
    TCustomStyMenuStyler* S = Popup.CurrentStyler();
    TMenuCanvas C;
    int W = 0, H = 20;
    MeasureMenuItem(Item, C.Canvas(), W, H, false);
    TBitmap B(10, 10);
    B.Canvas()->Font()->Assign(S->NotesFont());
    const int NotesLine = B.Canvas()->TextHeight("gh");
    EXPECT_EQ(H, 22 + NotesLine);
    EXPECT_EQ(W, TextWidthIn(S->NotesFont(), "A longer line of notes") + 24 + 32);
    // Notes off: one line, shown as it stands.
    Popup.SetShowNotes(false);
    W = 0;
    H = 20;
    MeasureMenuItem(Item, C.Canvas(), W, H, false);
    EXPECT_EQ(H, 22);
    EXPECT_EQ(W, 24 + 15 + TextWidthIn(Screen->MenuFont(), Item->Caption()) + 7 + 17);
    // The styler's own font sets the height; the side bar and the Windows key widen the item.
    Item->SetCaption("Open");
    Item->SetShortCut(static_cast<TShortCut>(scCtrl | scWin | 'O'));
    S->Font()->SetSize(20);
    S->SetUseSystemFont(false);
    S->SideBar()->SetVisible(true);
    W = 0;
    H = 20;
    MeasureMenuItem(Item, C.Canvas(), W, H, true);
    B.Canvas()->Font()->Assign(S->Font());
    const int TextH = B.Canvas()->TextHeight("Open");
    EXPECT_EQ(H, (TextH + 6 + 1) / 2 * 2);
    EXPECT_EQ(W, 24 + 15 + TextWidthIn(S->Font(), "OpenWin+Ctrl+O") + 7 + TextWidthIn(S->Font(), "Win+") + 24 + 1 + 17);
}

TEST(StyMenuDraw, SideBarShownTable) {
    TStyMainMenu Main(nullptr);
    TMenuItem* Hidden = AddMenuItem(Main, nullptr, "Hidden");
    Hidden->SetVisible(false);
    TMenuItem* FileBar = AddMenuItem(Main, nullptr, "File");
    TMenuItem* EditBar = AddMenuItem(Main, nullptr, "Edit");
    TMenuItem* InFile = AddMenuItem(Main, FileBar, "Open");
    TMenuItem* InEdit = AddMenuItem(Main, EditBar, "Copy");
    TMenuItem* Deeper = AddMenuItem(Main, InEdit, "Special");
    TStyPopupMenu Popup(nullptr);
    TMenuItem* Top = AddMenuItem(Popup, nullptr, "Top");
    TMenuItem* Sub = AddMenuItem(Popup, Top, "Sub");
    struct TCase {
        TSideBarVisibleIn In;
        TMenuItem* Item;
        bool Shown;
    };
    const TCase Cases[] = {
        {viFirstVisible, InFile, true},  {viFirstVisible, InEdit, false}, {viFirstVisible, Deeper, false},
        {viFirstVisible, Top, false},    {viFirstVisible, FileBar, false},
        {viFirstLevel, InFile, true},    {viFirstLevel, InEdit, true},    {viFirstLevel, Deeper, false},
        {viFirstLevel, Top, true},       {viFirstLevel, Sub, false},
        {viAnyLevel, Deeper, true},      {viAnyLevel, Sub, true},         {viAnyLevel, FileBar, false},
    };
    for (const TCase& C : Cases) {
        for (TCustomStyMenuStyler* S : {Main.CurrentStyler(), Popup.CurrentStyler()}) {
            S->SideBar()->SetVisibleIn(C.In);
            S->SideBar()->SetVisible(true);
        }
        EXPECT_EQ(SideBarShown(C.Item), C.Shown) << C.Item->Caption() << " in " << int(C.In);
        Main.CurrentStyler()->SideBar()->SetVisible(false);
        Popup.CurrentStyler()->SideBar()->SetVisible(false);
        EXPECT_FALSE(SideBarShown(C.Item));
    }
}

TEST(StyMenuDraw, ColumnBreaks) {
    TStyPopupMenu Popup(nullptr);
    TMenuItem* A = AddMenuItem(Popup, nullptr, "A");
    TMenuItem* B = AddMenuItem(Popup, nullptr, "B");
    TMenuItem* C = AddMenuItem(Popup, nullptr, "C");
    B->SetBreak(mbBreak);
    EXPECT_FALSE(IsAfterBreak(A));
    EXPECT_TRUE(IsAfterBreak(B));
    EXPECT_TRUE(IsAfterBreak(C));
    EXPECT_EQ(ItemDepth(A), 0);
    TMenuItem* D = AddMenuItem(Popup, A, "D");
    EXPECT_EQ(ItemDepth(D), 1);
}

TEST(StyMenuDraw, ShortCutTexts) {
    struct TCase {
        TShortCut Value;
        bool International;
        const char* Text;
    };
    const TCase Cases[] = {
        {static_cast<TShortCut>(scCtrl | 'O'), false, "Ctrl+O"},
        {static_cast<TShortCut>(scWin | scCtrl | 'O'), false, "Win+Ctrl+O"},
        {static_cast<TShortCut>(scWin | scCtrl | 'O'), true, "Ctrl+O"},
        {static_cast<TShortCut>(scShift | scCtrl | scAlt | VK_F3), true, "Alt+Ctrl+Shift+F3"},
        {static_cast<TShortCut>(VK_NEXT), true, "Pgdn"},
        {scNone, false, ""},
    };
    for (const TCase& C : Cases) EXPECT_EQ(MenuShortCutText(C.Value, C.International), C.Text) << C.Text;
}

// ---- Painting ----

namespace {

// A popup menu of three 20-pixel items drawn into one bitmap with the same menu area, as the
// menu layer draws a drop-down item by item.
struct TDropDown {
    TStyPopupMenu Popup{nullptr};
    TWhiteBitmap Image{120, 60};
    std::vector<TMenuItem*> Items;
    TDropDown() {
        for (const char* Caption : {"One", "-", "Three"}) Items.push_back(AddMenuItem(Popup, nullptr, Caption));
    }
    TCustomStyMenuStyler* S() { return Popup.CurrentStyler(); }
    void Draw(int Selected = -1, bool SideBar = false) {
        for (int I = 0; I < 3; ++I)
            DrawMenuItemIn(Items[I], Image.Canvas(), TRect(0, 20 * I, 120, 20 * I + 20), TRect(0, 0, 120, 60),
                           SideBar, I == Selected ? unsigned(odSelected) : 0u);
    }
};

}  // namespace

TEST(StyMenuDraw, OneContinuousGradientOverTheItems) {
    TDropDown D;
    D.S()->Background()->SetColor(0x000000);
    D.S()->Background()->SetColorTo(0xF0F0F0);
    D.S()->IconBar()->SetColor(0x0000F0);
    D.S()->IconBar()->SetColorTo(0x00F000);
    D.Draw();
    TWhiteBitmap Full(120, 60);
    FillGradient(Full.Canvas(), TRect(24, 0, 120, 60), gdVertical, 0x000000, 0xF0F0F0);
    FillGradient(Full.Canvas(), TRect(0, 0, 24, 60), gdHorizontal, 0x0000F0, 0x00F000);
    // Rows of the background (away from texts and the separator line) and columns of the icon
    // bar match one gradient over the whole drop-down.
    for (int Y : {1, 19, 21, 39, 41, 59}) EXPECT_EQ(D.Image.At(110, Y), Full.At(110, Y)) << "row " << Y;
    for (int Y : {1, 30, 59})
        for (int X : {0, 12, 23}) EXPECT_EQ(D.Image.At(X, Y), Full.At(X, Y)) << X << "," << Y;
}

TEST(StyMenuDraw, SolidIconBarWithoutEndColour) {
    TDropDown D;
    D.S()->IconBar()->SetColor(0x123456);
    D.S()->IconBar()->SetColorTo(clNone);
    D.Draw();
    for (int X : {0, 10, 23}) EXPECT_EQ(D.Image.At(X, 45), 0x123456);
}

TEST(StyMenuDraw, SelectedBoxSeparatorAndSideBar) {
    TDropDown D;
    D.S()->SelectedItem()->SetBorderColor(0x0000FF);
    D.S()->SelectedItem()->SetColor(0x00FF00);
    D.S()->Separator()->SetColor(0xFF0000);
    D.S()->Separator()->SetMargin(0);
    D.Draw(0);
    // The selection box frames the item, its fill inside.
    EXPECT_EQ(D.Image.At(0, 0), 0x0000FF);
    EXPECT_EQ(D.Image.At(119, 10), 0x0000FF);
    EXPECT_EQ(D.Image.At(1, 10), 0x00FF00);
    // The separator: one row in the middle of its item, right of the icon bar.
    EXPECT_EQ(D.Image.At(60, 30), 0xFF0000);
    EXPECT_NE(D.Image.At(60, 29), 0xFF0000);
    EXPECT_NE(D.Image.At(10, 30), 0xFF0000);

    // With the side bar laid out the icon bar moves right of it; the first item paints the bar
    // down the whole drop-down.
    TDropDown E;
    E.S()->SideBar()->Background()->SetColor(0x654321);
    E.S()->SideBar()->Image()->SetColor(clNone);
    E.S()->SideBar()->SetBorderColor(clNone);
    E.S()->SideBar()->SetSplitterColor(0x00FFFF);
    E.S()->IconBar()->SetColor(0x123456);
    E.S()->IconBar()->SetColorTo(clNone);
    E.Draw(-1, true);
    EXPECT_EQ(E.Image.At(5, 5), 0x654321);
    EXPECT_EQ(E.Image.At(5, 55), 0x654321);
    EXPECT_EQ(E.Image.At(24, 55), 0x00FFFF);
    EXPECT_EQ(E.Image.At(26, 55), 0x123456);
    EXPECT_EQ(E.S()->SideBar()->PopupHeight(), 60);
}

TEST(StyMenuDraw, CheckedItemGetsTheCheckBox) {
    TDropDown D;
    D.S()->IconBar()->SetCheckColor(0x00C000);
    D.S()->IconBar()->SetCheckBorder(0x800000);
    D.Items[2]->SetChecked(true);
    D.Draw();
    // The cell: the centred square of the icon bar in the item's rectangle (40..60 less a row).
    EXPECT_EQ(D.Image.At(3, 41), 0x800000);
    EXPECT_EQ(D.Image.At(4, 42), 0x00C000);
}

TEST(StyMenuDraw, DisabledSelectedTextColourFollowsTheSystemColours) {
    // On the fixed colour table the highlight and the button shadow differ: the disabled text
    // is drawn in the shadow colour, selected or not.
    EXPECT_NE(ColorToRGB(clHighlight), ColorToRGB(clBtnShadow));
    TDropDown D;
    D.Items[0]->SetEnabled(false);
    D.S()->SelectedItem()->SetColor(0xFFFFFF);
    D.S()->SelectedItem()->SetBorderColor(0xFFFFFF);
    D.Draw(0);
    bool Shadow = false;
    for (int X = 30; X < 100 && !Shadow; ++X)
        for (int Y = 2; Y < 18 && !Shadow; ++Y)
            Shadow = COLORREF(D.Image.At(X, Y)) == ColorToRGB(clBtnShadow);
    EXPECT_TRUE(Shadow);
}

// Captions with notes draw a second line under the first; anti-aliased stylers draw their texts
// through GDI+. Either way text shows in the rows it belongs to.
TEST(StyMenuDraw, NotesAndAntiAliasedTextShowWhereTheyBelong) {
    for (TAntiAlias Mode : {TAntiAlias::aaNone, TAntiAlias::aaAntiAlias}) {
        TStyPopupMenu Popup(nullptr);
        TMenuItem* Item = AddMenuItem(Popup, nullptr, "Open\\nNotes");
        TCustomStyMenuStyler* S = Popup.CurrentStyler();
        S->SetAntiAlias(Mode);
        S->Background()->SetColor(0xFFFFFF);
        S->Font()->SetColor(0x000000);
        S->NotesFont()->SetColor(0x0000FF);
        TWhiteBitmap Image(160, 44);
        DrawMenuItemIn(Item, Image.Canvas(), TRect(0, 0, 160, 44), TRect(0, 0, 160, 44), false, 0);
        auto Inked = [&](int Top, int Bottom) {
            for (int Y = Top; Y < Bottom; ++Y)
                for (int X = 32; X < 150; ++X)
                    if (Image.At(X, Y) != 0xFFFFFF) return true;
            return false;
        };
        const int CaptionLine = Image.Canvas()->TextHeight("gh");
        EXPECT_TRUE(Inked(0, CaptionLine)) << int(Mode);
        EXPECT_TRUE(Inked(CaptionLine, 44)) << int(Mode);
    }
}
