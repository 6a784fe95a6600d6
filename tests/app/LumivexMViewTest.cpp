#include "MainFormSupport.h"
#include "../support/KeyPress.h"

#include "imaging/PixErr.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixMagGlass.h"
#include "platform/pix/PixPanWindow.h"
#include "platform/win/Input.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/win/WindowScrollBars.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Menus.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The main form shown, Image1 holding a Width x Height picture at 100 %.
struct TViewFixture : TMainFormFixture {
    explicit TViewFixture(int32_t Width = 600, int32_t Height = 450) {
        Form->Show();
        TBitmapHandleRecord B;
        EXPECT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, TOP_LEFT,
                                   nullptr, 0),
                  PIX_SUCCESS);
        EXPECT_EQ(Image().SetBitmap(&B), PIX_SUCCESS);
        Pix_FreeBitmap(&B);
        Image().SetBounds(0, 0, 150, 150);
    }
    TPixImage& Image() { return *Form->Image1; }
    void KeyDown(WORD Key) { Image().OnKeyDown(&Image(), Key, TShiftState()); }
    void KeyPress(char Key) { Image().OnKeyPress(&Image(), Key); }
};

enum TZoomInput { KeypadPlus, KeypadMinus, TypedPlus, TypedMinus, MenuZoom };

struct TZoomCase {
    int32_t From;
    TZoomInput Input;
    int32_t Expected;
};

// A keypad key sends its key-down and then types its character.
const TZoomCase ZoomCases[] = {
    {100, KeypadPlus, 110}, {100, TypedPlus, 105}, {100, KeypadMinus, 90}, {100, TypedMinus, 95},
    {600, TypedPlus, 590},  {595, TypedPlus, 600}, {5, TypedMinus, 5},     {8, TypedMinus, 5},
    {600, MenuZoom, 610},   {610, TypedPlus, 590}, {100, MenuZoom, 110},
};

}  // namespace

TEST(LumivexMView, ZoomStepsFromTheKeysAndTheMenu) {
    TViewFixture T;
    for (const TZoomCase& C : ZoomCases) {
        T.Image().SetPaintZoomFactor(C.From);
        switch (C.Input) {
            case KeypadPlus: T.KeyDown(VK_ADD), T.KeyPress('+'); break;
            case KeypadMinus: T.KeyDown(VK_SUBTRACT), T.KeyPress('-'); break;
            case TypedPlus: T.KeyPress('+'); break;
            case TypedMinus: T.KeyPress('-'); break;
            case MenuZoom: T.Form->ZoomImage1->Click(); break;
        }
        EXPECT_EQ(T.Form->ZoomPercent, C.Expected) << C.From << " input " << C.Input;
        EXPECT_EQ(T.Image().PaintZoomFactor(), C.Expected) << C.From << " input " << C.Input;
        EXPECT_EQ(T.Image().PaintSizeMode(), smZoom);
    }
}

// Zooming goes on from the zoom shown, whatever the mode that set it (the fixture's picture is
// fitted at 25 %), never from an older zoom left behind.
TEST(LumivexMView, ZoomStepsStartFromTheZoomShown) {
    const struct {
        TMenuItem* TLumivex1::*Mode;
        TZoomInput Input;
        int32_t Expected;
    } Cases[] = {
        {&TLumivex1::FitImagetoWindow1, MenuZoom, 35},
        {&TLumivex1::FitImagetoWindow1, TypedPlus, 30},
        {&TLumivex1::Normal1, MenuZoom, 110},
        {&TLumivex1::Normal1, TypedMinus, 95},
    };
    TViewFixture T;
    for (const auto& C : Cases) {
        T.Image().SetPaintZoomFactor(250);
        T.Form->ZoomImage1->Click();
        ((*T.Form).*C.Mode)->Click();
        if (C.Input == MenuZoom) T.Form->ZoomImage1->Click();
        else T.KeyPress(C.Input == TypedPlus ? '+' : '-');
        EXPECT_EQ(T.Image().PaintZoomFactor(), C.Expected) << C.Input;
        EXPECT_EQ(T.Image().PaintSizeMode(), smZoom);
        // The View menu checks none of its modes for a zoomed picture.
        for (TMenuItem* Entry : {T.Form->FitImagetoWindow1, T.Form->Normal1, T.Form->Stretched1})
            EXPECT_FALSE(Entry->Checked()) << Entry->Caption() << " after input " << C.Input;
    }
}

TEST(LumivexMView, FitThenDoubleClicksToggleNormalAndStretched) {
    TViewFixture T;
    // The View menu checks the display mode shown, and only that one.
    const auto Checks = [&T] {
        return std::vector<bool>{T.Form->Normal1->Checked(), T.Form->Stretched1->Checked(),
                                 T.Form->FitImagetoWindow1->Checked()};
    };
    T.Form->FitImagetoWindow1->Click();
    EXPECT_EQ(T.Image().PaintSizeMode(), smFit);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true}));
    // The picture is shrunk to the 150-pixel control.
    EXPECT_EQ(T.Image().PaintZoomFactor(), 25);

    T.Image().OnDblClick(&T.Image());
    EXPECT_EQ(T.Image().PaintSizeMode(), smNormal);
    EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false}));

    T.Image().OnDblClick(&T.Image());
    EXPECT_EQ(T.Image().PaintSizeMode(), smStretch);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false}));

    T.Form->Stretched1->Click();
    EXPECT_EQ(T.Image().PaintSizeMode(), smNormal);
    EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false}));

    // The stretch button too.
    T.Form->FitImagetoWindow1->Click();
    T.Form->TStrechViewBtnClick(nullptr);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false}));
}

// The window takes the size that shows the zoomed picture whole in the picture's view, with no
// scroll bar, from a normal or a maximised window.
TEST(LumivexMView, SizingTheWindowAroundTheZoomedPicture) {
    const struct {
        int32_t Zoom;
        TWindowState State;
        int Width, Height;  // the zoomed picture: 1051.5 and 676.5 round up
    } Cases[] = {{150, wsNormal, 1052, 677}, {100, wsMaximized, 701, 451}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Zoom);
        TViewFixture T(701, 451);
        T.Form->FitImagetoWindow1->Click();
        T.Form->SetWindowState(C.State);
        T.Image().SetPaintZoomFactor(C.Zoom);
        T.Form->SizeWindowtoImage1->Click();
        EXPECT_EQ(T.Form->WindowState(), wsNormal);
        const TRect View = T.Image().DisplayClientRect();
        EXPECT_EQ(View.Width(), C.Width);
        EXPECT_EQ(View.Height(), C.Height);
        EXPECT_EQ(T.Image().HScrollMax(), 0);
        EXPECT_EQ(T.Image().VScrollMax(), 0);
        EXPECT_EQ(GetWindowLong(T.Image().Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
        EXPECT_EQ(T.Image().PaintSizeMode(), smZoom);
        EXPECT_TRUE(T.Image().AutoScroll());
        EXPECT_FALSE(T.Form->FitImagetoWindow1->Checked());
    }
    // Around a small picture the window keeps the size it cannot go below.
    TViewFixture T(600, 401);
    T.Image().SetPaintZoomFactor(25);
    T.Form->SizeWindowtoImage1->Click();
    EXPECT_EQ(T.Form->Width(), 711);
    EXPECT_EQ(T.Form->Height(), 561);
}

TEST(LumivexMView, MagnifyingGlassGoesOnAndOffFromTheMenuAndTheButton) {
    TViewFixture T;
    T.Form->MagnifyingGlass1->Click();
    EXPECT_TRUE(T.Image().MagGlassRunning());
    EXPECT_TRUE(T.Form->MagnifyingGlass1->Checked());
    T.Form->MagnifyBtn->Click();
    EXPECT_FALSE(T.Image().MagGlassRunning());
    EXPECT_FALSE(T.Form->MagnifyingGlass1->Checked());
    T.Form->MagnifyBtn->Click();
    EXPECT_TRUE(T.Image().MagGlassRunning());
    T.Form->MagnifyingGlass1->Click();
    EXPECT_FALSE(T.Image().MagGlassRunning());
}

// The glass is a window of the picture control's window. When that window is made again the
// glass follows it; when the glass went by itself, the next click stops it without an error and
// the one after starts it again, from the button and the menu alike.
TEST(LumivexMView, MagnifyingGlassSurvivesItsWindowGoingAndAnswersEveryClick) {
    const struct {
        const char* What;
        bool GlassFollows;
        void (*Lose)(TPixImage&);
    } Cases[] = {
        {"the control's window made again", true, [](TPixImage& Image) { Image.RecreateWnd(); }},
        {"the glass's window gone", false,
         [](TPixImage& Image) { DestroyWindow(Pix_MagGlassWindow(Image.Handle())); }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TViewFixture T;
        T.Form->MagnifyBtn->Click();
        ASSERT_TRUE(T.Image().MagGlassRunning());
        Case.Lose(T.Image());
        if (Case.GlassFollows) {
            ASSERT_TRUE(Pix_WindowHasMagGlass(T.Image().Handle()));
            T.Image().MagGlassMouseMove(40, 40);
            EXPECT_TRUE(IsWindowVisible(Pix_MagGlassWindow(T.Image().Handle())));
        }
        for (int Round = 0; Round < 2; ++Round) {
            EXPECT_NO_THROW(T.Form->MagnifyBtn->Click());
            EXPECT_FALSE(T.Image().MagGlassRunning());
            EXPECT_FALSE(T.Form->MagnifyingGlass1->Checked());
            EXPECT_FALSE(Pix_WindowHasMagGlass(T.Image().Handle()));
            EXPECT_NO_THROW(T.Form->MagnifyingGlass1->Click());
            EXPECT_TRUE(T.Image().MagGlassRunning());
            EXPECT_TRUE(T.Form->MagnifyingGlass1->Checked());
            EXPECT_TRUE(Pix_WindowHasMagGlass(T.Image().Handle()));
        }
    }
}

// Shown under the pointer, the glass takes the pointer from the picture: that leave keeps it.
// The pointer leaving the glass back onto the picture keeps it too; leaving the glass or the
// picture for elsewhere hides it.
TEST(LumivexMView, TheMagnifyingGlassStaysWhenItTakesThePointer) {
    TViewFixture T;
    TManualTime Time;
    T.Form->PageControl1->SetActivePage(T.Form->TabSheet1);
    T.Image().SetVisible(true);
    T.Form->MagnifyBtn->Click();
    T.Image().MagGlassMouseMove(60, 60);
    const HWND Glass = Pix_MagGlassWindow(T.Image().Handle());
    ASSERT_TRUE(IsWindowVisible(Glass));
    TRect Shown;
    GetWindowRect(Glass, Shown);
    Time.SetCursorPos(TPoint(Shown.Left + Shown.Width() / 2, Shown.Top + Shown.Height() / 2));
    T.Image().Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(Glass));
    TPoint OnPicture(140, 140);  // beside the glass, clear of the toolbar above the picture
    ClientToScreen(T.Image().Handle(), OnPicture);
    Time.SetCursorPos(OnPicture);
    SendMessage(Glass, CM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(Glass));
    const TPoint Elsewhere(Shown.Right + 300, Shown.Bottom + 300);
    Time.SetCursorPos(Elsewhere);
    SendMessage(Glass, CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(Glass));
    T.Image().MagGlassMouseMove(60, 60);
    ASSERT_TRUE(IsWindowVisible(Glass));
    T.Image().Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(Glass));
}

// The glass lies under the pointer, so a click there is a click on the picture: a right click on
// it ends the glass (its window goes, the check mark too), as one beside it does.
TEST(LumivexMView, ARightClickOnTheGlassEndsIt) {
    TViewFixture T;
    T.Form->PageControl1->SetActivePage(T.Form->TabSheet1);
    T.Image().SetVisible(true);
    T.Form->MagnifyBtn->Click();
    T.Image().MagGlassMouseMove(60, 60);
    const HWND Glass = Pix_MagGlassWindow(T.Image().Handle());
    ASSERT_TRUE(IsWindowVisible(Glass));
    QWidget* Shown = GetWindowWidget(Glass);
    ASSERT_TRUE(Shown);
    const QPointF Middle(Shown->width() / 2.0, Shown->height() / 2.0);
    for (const QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent Event(Type, Middle, Shown->mapToGlobal(Middle), Qt::RightButton,
                          Type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Shown, &Event);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(T.Image().MagGlassRunning());
    EXPECT_FALSE(T.Form->MagnifyingGlass1->Checked());
    EXPECT_FALSE(IsWindow(Glass));
}

TEST(LumivexMView, MagnifyingGlassWithoutAPictureFailsAndStaysUnchecked) {
    TMainFormFixture T;
    EXPECT_THROW(T.Form->MagnifyingGlass1->Click(), EPixImageError);
    EXPECT_FALSE(T.Form->MagnifyingGlass1->Checked());
}

TEST(LumivexMView, PanWindowFollowsTheScrollUntilItIsUnchecked) {
    TViewFixture T;
    T.Form->PanWindow1->Click();
    ASSERT_TRUE(T.Image().PanWinEnable());
    EXPECT_TRUE(T.Form->PanWindow1->Checked());
    const HWND Pan = T.Image().PanWindow();
    EXPECT_EQ(GetWindowText(Pan), "Pan Window");

    const auto LeftShare = [&] {
        const TRect Pic = Pix_PanWinPictureRect(Pan), V = Pix_PanWinVisibleRect(Pan);
        return static_cast<double>(V.Left - Pic.Left) / Pic.Width();
    };
    EXPECT_NEAR(LeftShare(), 0.0, 0.02);
    T.Image().Perform(WM_HSCROLL, SB_THUMBTRACK | (300 << 16));
    EXPECT_NEAR(LeftShare(), 0.5, 0.02);

    T.Form->PanWindow1->Click();
    EXPECT_FALSE(T.Image().PanWinEnable());
    EXPECT_FALSE(T.Form->PanWindow1->Checked());
}

// The pan window opens with the keyboard, so Escape closes it; its menu entry follows.
TEST(LumivexMView, EscapeClosesThePanWindowJustOpened) {
    TViewFixture T;
    T.Form->PanWindow1->Click();
    const HWND Pan = T.Image().PanWindow();
    ASSERT_EQ(GetFocus(), Pan);
    PressKeyInFocus(Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(IsWindow(Pan));
    EXPECT_FALSE(T.Form->PanWindow1->Checked());
}
