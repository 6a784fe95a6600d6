// The push button on a real form: the faces it draws for the default, focused and pressed
// states, Default / Cancel / ModalResult, double clicks and repeated clicks.
#include "buttons/KitButton.h"

#include "platform/win/Input.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "ui/Forms.h"
#include "ui/GraphicsBitmap.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Puts real push buttons on a form and checks them by their painted pixels, their draw state and a
// log of clicks. Add wires each button to append its caption to Log, so both the number and the
// order of clicks can be compared. Input comes as messages performed on a button or as key events
// sent to whatever has the focus, so a test shows the form and sets the focus before it types.
struct PushButtonFixture : ::testing::Test {
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    std::vector<std::string> Log;
    TKitButton* Add(const std::string& Caption, int Left) {
        auto* B = new TKitButton(Form.get());
        B->SetParent(Form.get());
        B->SetBounds(Left, 10, 75, 25);
        B->SetCaption(Caption);
        B->OnClick = [this, Caption](TObject*) { Log.push_back(Caption); };
        return B;
    }
    // Repaints first, so the pixel and DrawState reflect the button's present state; some tests
    // call it for that alone and drop the colour. The mask removes alpha, so results compare with
    // plain 0xRRGGBB values.
    QRgb Pixel(TKitButton* B, int X, int Y) {
        B->Repaint();
        QImage* Surface = GetWindowSurface(B->Handle());
        return Surface->pixel(X, Y) & 0xFFFFFF;
    }
    void Key(int QtKey, const QString& Text) {
        // Looked up once, so the release goes to the same widget as the press even if the press
        // moves the focus.
        QWidget* W = GetWindowWidget(GetFocus());
        QKeyEvent Press(QEvent::KeyPress, QtKey, Qt::NoModifier, Text);
        QCoreApplication::sendEvent(W, &Press);
        QKeyEvent Release(QEvent::KeyRelease, QtKey, Qt::NoModifier, Text);
        QCoreApplication::sendEvent(W, &Release);
    }
};

TEST_F(PushButtonFixture, DefaultButtonHasTheBlackFrameAndPressingMovesTheContent) {
    auto* Ok = Add("OK", 10);
    auto* Other = Add("Other", 100);
    Ok->ButtonLayout()->SetSpacing(14);
    TBitmap Glyph(16, 16);
    Glyph.Canvas()->Brush()->SetColor(clRed);
    Glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
    Glyph.Canvas()->SetPixels(0, 15, clWhite);
    Ok->SetGlyph(&Glyph);
    Ok->SetDefault(true);
    Form->Show();
    Other->SetFocus();
    Ok->SetFocus();
    EXPECT_TRUE(Ok->ActiveDefault());
    EXPECT_EQ(Pixel(Ok, 0, 12), 0x000000u);     // black outer frame
    EXPECT_EQ(Pixel(Ok, 1, 12), 0xFFFFFFu);     // then the raised edge
    EXPECT_NE(Pixel(Other, 0, 12), 0x000000u);  // not active: the plain raised edge
    // Find the glyph's left column, then press: it moves one pixel right.
    int GlyphLeft = -1;
    for (int X = 0; X < 75 && GlyphLeft < 0; ++X)
        if (Pixel(Ok, X, 12) == 0xFF0000u) GlyphLeft = X;
    // Catches both a glyph that was not found (-1) and a match in column 0, where the frame
    // belongs.
    ASSERT_GT(GlyphLeft, 0);
    Ok->Perform(BM_SETSTATE, 1);
    // The glyph's old left column now shows the button face and the next one is red, which proves
    // a shift of exactly one pixel.
    EXPECT_EQ(Pixel(Ok, GlyphLeft, 12), 0xD4D0C8u);
    EXPECT_EQ(Ok->DrawState(), KitStatePressed);
    EXPECT_EQ(Pixel(Ok, GlyphLeft + 1, 12), 0xFF0000u);
    EXPECT_EQ(Pixel(Ok, 1, 1), 0x808080u);  // the grey inner rectangle of a pressed face
    Ok->Perform(BM_SETSTATE, 0);
}

TEST_F(PushButtonFixture, DrawStateFollowsEnabledPressedAndTheMouse) {
    auto* B = Add("Go", 10);
    Form->Show();
    Pixel(B, 5, 5);
    EXPECT_EQ(B->DrawState(), KitStateNormal);
    // Sent by hand, so the hot state does not depend on where the real pointer is.
    B->Perform(CM_MOUSEENTER);
    Pixel(B, 5, 5);
    EXPECT_EQ(B->DrawState(), KitStateHot);
    B->Perform(CM_MOUSELEAVE);
    EXPECT_FALSE(B->MouseOver());
    B->SetEnabled(false);
    Pixel(B, 5, 5);
    EXPECT_EQ(B->DrawState(), KitStateDisabled);
}

TEST_F(PushButtonFixture, DefaultCancelAndModalResult) {
    auto* Ok = Add("&OK", 10);
    auto* Cancel = Add("&Cancel", 100);
    Ok->SetDefault(true);
    Ok->SetModalResult(mrOk);
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
    Form->Show();
    Ok->SetFocus();
    Key(Qt::Key_Return, "\r");
    EXPECT_EQ(Form->ModalResult(), mrOk);
    // The focus is still on the OK button, so Escape reaches the other one through its Cancel
    // property.
    Key(Qt::Key_Escape, "\x1b");
    EXPECT_EQ(Form->ModalResult(), mrCancel);
    EXPECT_EQ(Log, (std::vector<std::string>{"&OK", "&Cancel"}));
}

TEST_F(PushButtonFixture, DoubleClickIsASecondPress) {
    auto* B = Add("Go", 10);
    Form->Show();
    const LPARAM At = MAKELPARAM(5, 5);
    B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At);
    B->Perform(WM_LBUTTONUP, 0, At);
    // The second press of a double click arrives as this message in place of WM_LBUTTONDOWN; if it
    // were not taken as a press, the second release would click nothing.
    B->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, At);
    B->Perform(WM_LBUTTONUP, 0, At);
    EXPECT_EQ(Log.size(), 2u);
}

TEST_F(PushButtonFixture, RepeatedClicksWhileHeldOverTheButton) {
    // Time moves only through Advance, so the repeat delays can be checked to the millisecond
    // without waiting.
    TManualTime Time;
    auto* B = Add("Go", 10);
    B->SetRepeatedClick(true);
    Form->Show();
    const LPARAM At = MAKELPARAM(5, 5);
    B->Perform(CM_MOUSEENTER);
    B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At);
    Time.Advance(499);
    EXPECT_EQ(Log.size(), 0u);
    Time.Advance(1);
    EXPECT_EQ(Log.size(), 1u);  // 500
    Time.Advance(100);
    EXPECT_EQ(Log.size(), 2u);  // 600
    Time.Advance(100);
    EXPECT_EQ(Log.size(), 3u);  // 700
    // At 750 the next repeat, due at 800, has not come yet, so the fourth click can only be from
    // the release.
    Time.Advance(50);
    B->Perform(WM_LBUTTONUP, 0, At);
    EXPECT_EQ(Log.size(), 4u);  // the platform's click on release
    // Long enough for ten more repeats, so an unchanged count shows that the release ended them.
    Time.Advance(1000);
    EXPECT_EQ(Log.size(), 4u);
}

}  // namespace
