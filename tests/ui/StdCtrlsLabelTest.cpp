// Labels, images, shapes, splitters, and keys pressed in a hosted widget.
#include "platform/win/Input.h"
#include "ui/ExtCtrlsImage.h"
#include "ui/ExtCtrlsShapes.h"
#include "ui/ExtCtrlsSplitter.h"
#include "ui/Forms.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsPicture.h"
#include "ui/Panel.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsListBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>

#include <gtest/gtest.h>

#include <memory>

// Width is compared with the same label's width under a shorter caption, so the check holds for
// whatever font is in use. Nothing here turns automatic sizing on, so the test relies on a new
// label already having it.
TEST(TLabel, AutoSizePaintAndAccelerator) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Label = new TLabel(Form.get());
    Label->SetParent(Form.get());
    Label->SetCaption("&Name");
    const int Short = Label->Width();
    Label->SetCaption("&Name of the picture");
    EXPECT_GT(Label->Width(), Short);
    EXPECT_GT(Label->Height(), 5);

    auto* Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Label->SetFocusControl(Edit);
    Form->Show();
    // A result of 1 means the label took the character as its accelerator, 0 that it left it for
    // others. The ampersand in "&Name" marks N, so 'X' must give 0.
    EXPECT_EQ(Label->Perform(CM_DIALOGCHAR, 'N', 0), 1);
    EXPECT_EQ(Label->Perform(CM_DIALOGCHAR, 'X', 0), 0);
    // With the accelerator turned off the same 'N' must fail, although the caption still holds its
    // ampersand.
    Label->SetShowAccelChar(false);
    EXPECT_EQ(Label->Perform(CM_DIALOGCHAR, 'N', 0), 0);
    // The label only refers to the edit box, which the form owns. Freeing the box has to clear
    // that reference, or FocusControl would return a pointer to a dead object.
    Edit->Free();
    EXPECT_EQ(Label->FocusControl(), nullptr);

    // Opaque: filled with Color; transparent: the background stays.
    TBitmap Image(Label->Width(), Label->Height());
    // Blue is a colour the label is never given, so a blue pixel after painting proves that the
    // label left the background alone.
    Image.Canvas()->Brush()->SetColor(clBlue);
    Image.Canvas()->FillRect({0, 0, Label->Width(), Label->Height()});
    Label->SetTransparent(true);
    // WM_PAINT with a device context in WParam makes the control draw into the bitmap, so the
    // result can be read back pixel by pixel.
    Label->Perform(WM_PAINT, static_cast<WPARAM>(Image.Canvas()->Handle()), 0);
    EXPECT_EQ(Image.Canvas()->Pixels(Label->Width() - 1, 0), clBlue);
    Label->SetTransparent(false);
    Label->SetColor(clYellow);
    Label->Perform(WM_PAINT, static_cast<WPARAM>(Image.Canvas()->Handle()), 0);
    EXPECT_EQ(Image.Canvas()->Pixels(Label->Width() - 1, 0), clYellow);
}

TEST(TImage, DestRectForEachMode) {
    TImage Image(nullptr);
    Image.SetAutoSize(false);
    Image.SetBounds(0, 0, 100, 50);
    TBitmap Pic(40, 40);
    Pic.Canvas()->Brush()->SetColor(clRed);
    Pic.Canvas()->FillRect({0, 0, 40, 40});
    Image.Picture()->SetGraphic(&Pic);
    struct TCase {
        bool Stretch, Proportional, Center;
        TRect Expected;
    };
    // The control is 100 by 50 and the picture 40 by 40. Centred only: (100 - 40) / 2 = 30 and (50
    // - 40) / 2 = 5. Stretched in proportion: the smaller of 100 / 40 and 50 / 40 is 1.25, which
    // gives 50 by 50, and centring then moves it right by (100 - 50) / 2 = 25. Proportional alone
    // leaves the size as it is, since the picture already fits.
    const TCase Cases[] = {
        {false, false, false, {0, 0, 40, 40}}, {false, false, true, {30, 5, 70, 45}},
        {true, false, false, {0, 0, 100, 50}}, {true, true, false, {0, 0, 50, 50}},
        {true, true, true, {25, 0, 75, 50}},   {false, true, false, {0, 0, 40, 40}},
    };
    for (const TCase& C : Cases) {
        Image.SetStretch(C.Stretch);
        Image.SetProportional(C.Proportional);
        Image.SetCenter(C.Center);
        // The three flags printed after a failure name the case, such as 110 for stretched and
        // proportional but not centred.
        EXPECT_EQ(Image.DestRect(), C.Expected) << C.Stretch << C.Proportional << C.Center;
    }
    // Stretched proportionally and centred: {25, 0, 75, 50}.
    Image.SetStretch(true);
    Image.SetProportional(true);
    Image.SetCenter(true);
    TBitmap Out(100, 50);
    Out.Canvas()->Brush()->SetColor(clWhite);
    Out.Canvas()->FillRect({0, 0, 100, 50});
    Image.Perform(WM_PAINT, static_cast<WPARAM>(Out.Canvas()->Handle()), 0);
    // The picture covers x from 25 up to 75, so x = 50 lies in it and x = 10 in the strip to its
    // left, which must keep the white laid down before.
    EXPECT_EQ(Out.Canvas()->Pixels(50, 25), clRed);
    EXPECT_EQ(Out.Canvas()->Pixels(10, 25), clWhite);
    // Its canvas draws on the picture's bitmap.
    Image.Canvas()->SetPixels(0, 0, clLime);
    EXPECT_EQ(static_cast<TBitmap*>(Image.Picture()->Graphic())->Canvas()->Pixels(0, 0), clLime);
}

TEST(TShape, CircleFillsItsCentreNotItsCorners) {
    TShape Shape(nullptr);
    Shape.SetBounds(0, 0, 40, 20);
    Shape.SetShape(stCircle);
    Shape.Brush()->SetColor(clLime);
    TBitmap Out(40, 20);
    Out.Canvas()->Brush()->SetColor(clWhite);
    Out.Canvas()->FillRect({0, 0, 40, 20});
    Shape.Perform(WM_PAINT, static_cast<WPARAM>(Out.Canvas()->Handle()), 0);
    // The circle's diameter is limited by the height of 20, so around the centre it spans x from
    // about 10 to 30. An ellipse filling the whole control would cover (2, 10) as well, so that
    // pixel tells the two shapes apart.
    EXPECT_EQ(Out.Canvas()->Pixels(20, 10), clLime);
    EXPECT_EQ(Out.Canvas()->Pixels(2, 10), clWhite); // a circle: narrower than the control
}

TEST(TSplitter, DraggingResizesTheNeighbourWithinMinSize) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetClientWidth(400);
    Form->SetClientHeight(200);
    auto* Left = new TPanel(Form.get());
    Left->SetParent(Form.get());
    Left->SetWidth(100);
    Left->SetAlign(alLeft);
    auto* Split = new TSplitter(Form.get());
    Split->SetParent(Form.get());
    // A position to the right of the panel's edge at 100 makes the splitter line up after the
    // panel; alignment then pulls it back against that edge, as the first assertion checks.
    Split->SetLeft(150);
    Split->SetResizeStyle(rsUpdate);
    int Moved = 0;
    Split->OnMoved = [&](TObject*) { ++Moved; };
    ASSERT_EQ(Split->Left(), 100);
    ASSERT_EQ(Split->FindControl(), Left);
    // The mouse goes from x = 1 to x = 51, a move of 50, so the panel grows from 100 to 150. The
    // release repeats the last position and must not add another 50.
    Split->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
    Split->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(51, 10));
    Split->Perform(WM_LBUTTONUP, 0, MAKELPARAM(51, 10));
    EXPECT_EQ(Left->Width(), 150);
    EXPECT_EQ(Split->Left(), 150);
    EXPECT_GE(Moved, 1);
    Split->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
    // The move of -501 would take the panel from 150 to below zero, so the width has to stop at
    // MinSize. The negative x travels in a 16-bit half of LParam and must be read back as signed.
    Split->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-500, 10));
    Split->Perform(WM_LBUTTONUP, 0, MAKELPARAM(-500, 10));
    EXPECT_EQ(Left->Width(), Split->MinSize());
}

TEST(TQtControl, KeysInTheWidgetReachKeyEventsOnce) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Box = new TListBox(Form.get());
    Box->SetParent(Form.get());
    for (const char* S : {"a", "b", "c"})
        Box->Items()->Add(S);
    Box->SetItemIndex(0);
    int Downs = 0;
    bool Swallow = false;
    // Key is passed by reference: setting it to 0 tells the control that the key is used up.
    Box->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        ++Downs;
        if (Swallow) Key = 0;
    };
    // The events are sent to the inner Qt list, the widget that would have the keyboard focus, and
    // not to the control's outer widget.
    auto* List = Box->Widget()->findChild<QListWidget*>();
    ASSERT_NE(List, nullptr);
    auto Press = [&](int QtKey) {
        QKeyEvent E(QEvent::KeyPress, QtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(List, &E);
    };
    Press(Qt::Key_Down); // the list takes it
    EXPECT_EQ(Downs, 1);
    EXPECT_EQ(Box->ItemIndex(), 1);
    // An event the list ignores goes on to its parent widget, so the same key can be seen at two
    // places. The count must still rise by one, from 1 to 2.
    Press(Qt::Key_F5); // the list passes it on to the window
    EXPECT_EQ(Downs, 2);
    Swallow = true;
    Press(Qt::Key_Down); // taken by OnKeyDown: the list does not move
    EXPECT_EQ(Downs, 3);
    EXPECT_EQ(Box->ItemIndex(), 1);
}
