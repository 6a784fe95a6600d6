#include "TestControls.h"

#include "platform/win/Gdi.h"
#include "platform/win/WindowSurface.h"
#include "ui/Application.h"
#include "ui/ControlCanvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

TEST(ControlCanvas, WindowedControlMeasuresAndDrawsOutsidePaint) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Box = new TTestBox(Form.get());
    Box->SetParent(Form.get());
    Box->SetBounds(10, 10, 100, 50);
    Form->Show();
    Box->Repaint();
    // Measuring, as a setter or AutoSize does.
    EXPECT_GT(Box->Canvas()->TextWidth("Measure"), 0);
    // An XOR outline from a mouse handler shows at once and goes again when drawn twice.
    const QRgb Before = SurfacePixel(Box, 20, 20);
    Box->Canvas()->Pen()->SetMode(pmXor);
    Box->Canvas()->Pen()->SetColor(clWhite);
    Box->Canvas()->Brush()->SetStyle(bsClear);
    Box->Canvas()->Rectangle(20, 20, 40, 40);
    EXPECT_EQ(SurfacePixel(Box, 20, 20), Before ^ 0xFFFFFFu);
    Box->Canvas()->Rectangle(20, 20, 40, 40);
    EXPECT_EQ(SurfacePixel(Box, 20, 20), Before);
    // The DC goes back once the event loop turns over.
    EXPECT_TRUE(Box->Canvas()->HandleAllocated());
    Application->ProcessMessages();
    EXPECT_FALSE(Box->Canvas()->HandleAllocated());
}

TEST(ControlCanvas, GraphicControlDrawsOnItsParentMovedAndClipped) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Panel = new TTestBox(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(0, 0, 200, 100);
    Panel->SetColor(clWhite);
    auto* Shape = new TTestShape(Form.get());
    Shape->SetParent(Panel);
    Shape->SetBounds(30, 20, 40, 30);
    Shape->SetColor(clWhite);
    Form->Show();
    Panel->Repaint();
    Shape->Canvas()->Brush()->SetColor(clRed);
    Shape->Canvas()->FillRect(Rect(-10, -10, 100, 100));
    EXPECT_EQ(SurfacePixel(Panel, 30, 20), 0xFF0000u);   // the control's own corner
    EXPECT_EQ(SurfacePixel(Panel, 69, 49), 0xFF0000u);
    EXPECT_EQ(SurfacePixel(Panel, 29, 20), 0xFFFFFFu);   // clipped to the control
    EXPECT_EQ(SurfacePixel(Panel, 70, 49), 0xFFFFFFu);
    // Painting takes the canvas over from the on-demand DC.
    const int Paints = Shape->Paints;
    Panel->Repaint();
    EXPECT_EQ(Shape->Paints, Paints + 1);
    EXPECT_EQ(SurfacePixel(Panel, 30, 20), 0xFFFFFFu);
    EXPECT_FALSE(Shape->Canvas()->HandleAllocated());
}

TEST(ControlCanvas, ControlWithoutAClientAreaStillMeasures) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Box = new TTestBox(Form.get());
    Box->SetParent(Form.get());
    Form->Show();
    ASSERT_EQ(Box->Width(), 0);
    EXPECT_GT(Box->Canvas()->TextWidth("AutoSize"), 0);
    Application->ProcessMessages();
    EXPECT_FALSE(Box->Canvas()->HandleAllocated());
}
