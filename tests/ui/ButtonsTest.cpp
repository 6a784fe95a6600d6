// The speed button: its glyph drawn with the bottom-left colour transparent, the disabled glyph,
// the pushed face while the button is held, and a click only on a release over it.
#include "TestControls.h"

#include "ui/Buttons.h"
#include "ui/GraphicsBitmap.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SpeedButton, DrawsItsGlyphsAndClicksOnReleaseOverIt) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 100, 80);
    auto* Button = Add<TSpeedButton>(Form.get(), Bounds(10, 10, 10, 10));
    // Two 2 x 2 glyphs: red (bottom-left magenta, transparent) and green.
    TBitmap Glyph(4, 2);
    for (int X = 0; X < 4; ++X)
        for (int Y = 0; Y < 2; ++Y) Glyph.Canvas()->SetPixels(X, Y, X < 2 ? clRed : clLime);
    Glyph.Canvas()->SetPixels(0, 1, clFuchsia);
    Button->SetGlyph(&Glyph);
    Button->SetNumGlyphs(2);
    int Clicks = 0;
    Button->OnClick = [&](TObject*) { ++Clicks; };
    Form->Show();
    auto At = [&](int X, int Y) {
        UpdateWindow(Form->Handle());
        return SurfacePixel(Form.get(), 10 + X, 10 + Y);
    };
    const QRgb Face = 0xD4D0C8;
    EXPECT_EQ(At(4, 4), 0xFF0000u);
    EXPECT_EQ(At(4, 5), Face);  // transparent
    EXPECT_EQ(At(5, 5), 0xFF0000u);
    // Held down: the glyph moves one pixel right and down; released outside: no click.
    SendMessage(Form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
    EXPECT_TRUE(Button->Pushed());
    EXPECT_EQ(At(6, 6), 0xFF0000u);
    SendMessage(Form->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 50));
    EXPECT_FALSE(Button->Pushed());
    SendMessage(Form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    EXPECT_EQ(Clicks, 0);
    SendMessage(Form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
    SendMessage(Form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(Button->Pushed());
    // Disabled: the second glyph.
    Button->SetEnabled(false);
    EXPECT_EQ(At(4, 4), 0x00FF00u);
}
