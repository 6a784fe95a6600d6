// What the user sees at the first start, with no settings files: every text of the main window
// (menu bar, toolbar captions, page tabs, status bar panels) and of each drop-down menu stands
// out from its background by the contrast that legible text needs.
#include "ProgramStartSupport.h"

#include "../support/TextContrast.h"
#include "platform/win/Menu.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyMenus.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarStylers.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/Menus.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window's rectangle in the painted top-level window.
QRect AreaIn(QWidget* Top, HWND Wnd) {
    // mapTo needs W to be Top itself or one of its descendants; the position it gives then serves
    // as a pixel position in a grab of Top.
    QWidget* W = GetWindowWidget(Wnd);
    return QRect(W->mapTo(Top, QPoint(0, 0)), W->size());
}

// QRect takes a size, not a far corner: Left 10 and Right 30 give a width of 20, and QRect's
// right() is then 29, the last column inside.
QRect ToQRect(const TRect& R) {
    return QRect(R.Left, R.Top, R.Width(), R.Height());
}

// A screen rectangle in Wnd's client coordinates.
QRect ScreenToClientRect(HWND Wnd, const TRect& R) {
    TPoint Corners[2] = {R.TopLeft(), R.BottomRight()};
    // Window 0 stands for the screen, so both corners move from screen to client coordinates in
    // one call.
    MapWindowPoints(0, Wnd, Corners, 2);
    return ToQRect(TRect(Corners[0], Corners[1]));
}

// "#32768" is the system's class name for menu windows. With no menu showing the result is 0,
// which callers must check.
HWND ShownDropDown() {
    for (HWND W : GetTopLevelWindows())
        if (GetClassName(W) == "#32768" && IsWindowVisible(W)) return W;
    return 0;
}

// Starts the program for each test and grabs its main window once, in SetUp. Areas are measured in
// Top's coordinates, so they index Shot directly; a test that changes the window afterwards must
// grab again.
class FirstStartColours : public ProgramStart {
protected:
    void SetUp() override {
        ProgramStart::SetUp();
        Start();
        // Lets the events still queued from the start run, so that the grab shows the window laid
        // out.
        QApplication::processEvents();
        Top = GetWindowWidget(Lumivex1->Handle());
        Shot = Top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A failure here does not end the test, so one run reports every illegible text by its name.
    void ExpectLegible(const QImage& Image, const QRect& Area, const std::string& What) const {
        EXPECT_GE(TextContrast(Image, Area), LegibleContrast) << What;
    }

    QWidget* Top = nullptr;
    QImage Shot;
};

TEST_F(FirstStartColours, MenuBarItemsAndToolbarCaptionsAreLegible) {
    const HWND Form = Lumivex1->Handle();
    const HMENU Menu = GetMenu(Form);
    ASSERT_GT(GetMenuItemCount(Menu), 0);
    for (int I = 0; I < GetMenuItemCount(Menu); ++I) {
        TRect R;
        ASSERT_TRUE(GetMenuItemRect(Form, Menu, UINT(I), R));
        const QRect Item = ScreenToClientRect(Form, R).translated(AreaIn(Top, Form).topLeft());
        ExpectLegible(Shot, Item.adjusted(2, 2, -2, -2), "menu bar item " + std::to_string(I));
    }
    // Counted so that the test fails, rather than passes unmeasured, when no button qualifies.
    int Captions = 0;
    for (int I = 0; I < Lumivex1->StyToolBar1->ControlCount(); ++I) {
        auto* Button = dynamic_cast<TStyToolBarButton*>(Lumivex1->StyToolBar1->Controls(I));
        if (!Button || !Button->Visible() || Button->Caption().empty()) continue;
        ++Captions;
        // The caption stands right of the 16-pixel glyph.
        const QRect Strip = AreaIn(Top, Lumivex1->StyToolBar1->Handle());
        // With Left 40 and Width 80 the area starts at 62 and is 56 wide, ending 2 pixels inside
        // the button's right edge at 120.
        const QRect Caption(Strip.left() + Button->Left() + 22, Strip.top() + Button->Top() + 2, Button->Width() - 24,
                            Button->Height() - 4);
        ExpectLegible(Shot, Caption, Button->Caption());
    }
    EXPECT_GT(Captions, 0);
    // The dock beyond the toolbar, where its gradient ends, under the toolbar text colour.
    const COLORREF Text = ColorToRGB(Lumivex1->StyToolBarOfficeStyler1->Font()->Color());
    // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are
    // repacked one by one.
    const QRgb TextRgb = qRgb(GetRValue(Text), GetGValue(Text), GetBValue(Text));
    const QRect Dock = AreaIn(Top, Lumivex1->StyDockPanel1->Handle());
    const QRect Bar = AreaIn(Top, Lumivex1->StyToolBar1->Handle());
    for (int X = Bar.right() + 2; X < Dock.right() - 1; ++X)
        EXPECT_GE(ContrastRatio(TextRgb, Shot.pixel(X, Dock.center().y())), LegibleContrast) << "dock at " << X;
}

TEST_F(FirstStartColours, PageTabsAndStatusPanelsAreLegible) {
    TStyPageControl* Pages = Lumivex1->PageControl1;
    const QRect Strip = AreaIn(Top, Pages->Handle());
    for (int I = 0; I < Pages->TabCount(); ++I) {
        // Clipped to the control, since a tab reaching past its edge would be measured on pixels
        // that are not its own.
        const QRect Tab = ToQRect(Pages->TabRect(I)).translated(Strip.topLeft()).intersected(Strip);
        // The insets take 6 pixels of width, so the narrowest tab measured, 9 wide, keeps 3. A tab
        // clipped away entirely has width 0 and is skipped.
        if (Tab.width() > 8) ExpectLegible(Shot, Tab.adjusted(3, 2, -3, -1), Pages->Tab(I));
    }
    TStatusBar* Status = Lumivex1->StatusBar1;
    for (int I = 0; I < Status->Panels()->Count(); ++I)
        if (Status->Panels()->Items(I)->Width() > 0) Status->Panels()->Items(I)->SetText("Ready");
    QApplication::processEvents();
    // Shot predates the panel texts set above, so the window is grabbed anew.
    const QImage Image = Top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect Bar = AreaIn(Top, Status->Handle());
    for (int I = 0; I < Status->Panels()->Count(); ++I) {
        const QRect Panel = ToQRect(Status->PanelRect(I)).translated(Bar.topLeft());
        if (Panel.width() > 8) ExpectLegible(Image, Panel.adjusted(3, 3, -3, -3), "status panel " + std::to_string(I));
    }
}

// Each top-level menu dropped down as the menu bar drops it, its enabled items' text areas
// (right of the icon bar, left of the strip the drop-down cuts off) measured.
TEST_F(FirstStartColours, EveryDropDownMenuItemIsLegible) {
    TMenuItem* Items = Lumivex1->StyMainMenu1->Items();
    const HMENU Bar = GetMenu(Lumivex1->Handle());
    const int IconBar = Lumivex1->StyMenuStyler1->IconBar()->Size();
    int Measured = 0;
    for (int I = 0; I < GetMenuItemCount(Bar); ++I) {
        const HMENU Sub = GetSubMenu(Bar, I);
        if (!Sub) continue;
        TMenuItem* Parent = nullptr;
        // Hidden items have no place on the bar, so only visible ones advance Shown. With the
        // second of three items hidden, bar position 1 finds the third.
        for (int K = 0, Shown = 0; K < Items->Count(); ++K)
            if (Items->Items(K)->Visible() && Shown++ == I) Parent = Items->Items(K);
        ASSERT_NE(Parent, nullptr);
        std::vector<TMenuItem*> Entries;
        // Visible entries only, so that an index in Entries is also the item's position in Sub.
        for (int K = 0; K < Parent->Count(); ++K)
            if (Parent->Items(K)->Visible()) Entries.push_back(Parent->Items(K));
        QImage Shown;
        std::vector<QRect> Rects;
        // Queued before TrackPopupMenu, which returns only once the menu has closed: the timer
        // fires inside the menu's own loop, while the locals it captures by reference are still
        // alive.
        QTimer::singleShot(0, [&] {
            const HWND Drop = ShownDropDown();
            if (Drop) {
                for (size_t K = 0; K < Entries.size(); ++K) {
                    TRect R;
                    // A failed lookup still adds an empty rectangle, keeping Rects in step with
                    // Entries.
                    Rects.push_back(GetMenuItemRect(0, Sub, UINT(K), R) ? ScreenToClientRect(Drop, R) : QRect());
                }
                // Copied before EndMenu, because the picture is measured after the drop-down has
                // gone.
                Shown = GetWindowSurface(Drop)->copy().convertToFormat(QImage::Format_RGB32);
            }
            // Called even when no drop-down was found, or the menu loop would keep the test
            // waiting.
            EndMenu();
        });
        TrackPopupMenu(Sub, 0, 100, 100, Lumivex1->Handle());
        // Still null when the timer found no drop-down.
        ASSERT_FALSE(Shown.isNull()) << Parent->Caption();
        ASSERT_EQ(Rects.size(), Entries.size());
        for (size_t K = 0; K < Entries.size(); ++K) {
            if (Entries[K]->IsLine() || !Entries[K]->Enabled() || Entries[K]->Caption().empty()) continue;
            // With an icon bar of 24, an entry 200 wide is measured from 26 to 181.
            const QRect Text = Rects[K].adjusted(IconBar + 2, 1, -(17 + 2), -1);
            ExpectLegible(Shown, Text, Parent->Caption() + " / " + Entries[K]->Caption());
            ++Measured;
        }
    }
    // Guards against a pass in which nearly every entry was skipped.
    EXPECT_GT(Measured, 20);
}

}  // namespace
