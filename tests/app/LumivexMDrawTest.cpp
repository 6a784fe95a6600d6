#include "GlyphSupport.h"
#include "ModalRun.h"
#include "PictureEditSupport.h"

#include "app/AddShape.h"
#include "app/AddText.h"
#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "app/NewValue.h"
#include "platform/pix/PixDraw.h"
#include "platform/pix/PixMagGlass.h"
#include "platform/pix/PixProcess.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Application.h"
#include "ui/ComCtrlsRange.h"
#include "ui/CommonDialogs.h"
#include "ui/GraphicsBitmap.h"
#include "ui/Menus.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsButtons.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

constexpr Pix_COLORREF Red = RGB(255, 0, 0);

// The picture to edit with the drawing dialogs made (the program makes them at start), undo
// steps kept in a Temp folder of its own and message boxes answered OK and recorded.
struct TDrawFixture : TPictureEditFixture {
    TDrawFixture() {
        QDir().mkpath(Dir.filePath("Temp"));
        Form->TempFolder = Dir.filePath("Temp").toStdString() + "/";
        Form->UndoBaseName = "Pic.bmp";
        Form->PageControl1->SetActivePage(Form->TabSheet1);
        // The drawing settings as the program starts with them.
        TGlobals& G = Globals();
        G.DrawText.clear();
        G.TextRect = false;
        G.TextFontSize = 0;
        const TGlobals Fresh;
        G.TextColor = Fresh.TextColor;
        G.TextRectColor = Fresh.TextRectColor;
        G.TextShadowColor = Fresh.TextShadowColor;
        G.TextHiliteColor = Fresh.TextHiliteColor;
        G.TextStyleIndex = 0;
        G.ShapeCode = 8012;
        G.ShapeWidth = G.ShapeHeight = 30;
        G.ShapeIndex = 0;
        G.ShapeColor = 0xFFFFFF;
        G.ShapeBorderColor = 0;
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return IDOK;
        });
    }
    ~TDrawFixture() { SetMessageBoxHook(nullptr); }

    // Press, moves and release of the left button in drawing mode, in Image1's client coordinates.
    void Press(int X, int Y) { Form->Draw_MouseDown(&Image(), mbLeft, TShiftState(), X, Y); }
    void Move(int X, int Y) { Form->Draw_MouseMove(&Image(), mbLeft, TShiftState(), X, Y); }
    void Release(int X, int Y) { Form->Draw_MouseUp(&Image(), mbLeft, TShiftState(), X, Y); }
    // What the screen shows at a client point.
    Pix_COLORREF Screen(int X, int Y) {
        const QRgb C = GetWindowSurface(Image().Handle())->pixel(X, Y);
        return RGB(qRed(C), qGreen(C), qBlue(C));
    }
    // Image1 painted from its page now, all of it.
    void PaintNow() {
        Image().Invalidate();
        Image().Update();
    }
    // The client point shown over the page point (BX, BY).
    int ClientX(int BX) {
        const TPixRect &S = Image().Src(), &D = Image().Dst();
        return (BX - S.Left) * D.Width / S.Width + D.Left + Image().FrameWidth();
    }
    int ClientY(int BY) {
        const TPixRect &S = Image().Src(), &D = Image().Dst();
        return (BY - S.Top) * D.Height / S.Height + D.Top + Image().FrameWidth();
    }
    bool PageUnchanged(int X, int Y) { return Pixel(X, Y) == Pattern(X, Y); }

    QTemporaryDir Dir;
    std::vector<TMessageBoxRequest> Boxes;
    std::unique_ptr<TNewValue1> PenDialog{NewValue1 = new TNewValue1(nullptr)};
    std::unique_ptr<TAddText1> TextDialog{AddText1 = new TAddText1(nullptr)};
    std::unique_ptr<TAddShape1> ShapeDialog{AddShape1 = new TAddShape1(nullptr)};
};

// Whether the glyph of the draw button is the one of File.
}  // namespace

TEST(LumivexMDraw, ModeSwitchesFollowTheButtonAndTheMenu) {
    TDrawFixture T;
    TLumivex1& F = *T.Form;
    enum TAction { Button, Enable, Disable, Line, Ellipse, Rectangle };
    const struct {
        bool StartOn;
        const char* StartKind;
        TAction Action;
        bool On;
        const char* Kind;
        int32_t Object;
    } Cases[] = {
        {false, "Object", Button, true, "Object", 1},   {true, "Object", Button, false, "Object", 1},
        {false, "Object", Enable, true, "Object", 1},   {true, "Object", Enable, false, "Object", 1},
        // Only "Disable Draw" takes text and shape placing back to drawing objects.
        {true, "Text", Button, false, "Text", 1},       {true, "Shape", Disable, false, "Object", 1},
        {false, "Shape", Disable, false, "Object", 1},
        // Choosing the object leaves the mode as it is.
        {false, "Text", Ellipse, false, "Object", 0},   {true, "Shape", Rectangle, true, "Object", 2},
        {true, "Object", Line, true, "Object", 1},
    };
    for (const auto& C : Cases) {
        F.DrawObject = 1;
        F.DisableDraw1->Click();
        if (C.StartOn) F.EnableDraw1->Click();
        ASSERT_EQ(F.DrawingEnabled, C.StartOn);
        F.DrawKind = C.StartKind;
        switch (C.Action) {
            case Button: F.TDrawBtn->Click(); break;
            case Enable: F.EnableDraw1->Click(); break;
            case Disable: F.DisableDraw1->Click(); break;
            case Line: MenuItem(&F, "SetObjecttoLine1")->Click(); break;
            case Ellipse: MenuItem(&F, "SetObjecttoEllipse1")->Click(); break;
            case Rectangle: MenuItem(&F, "SetObjecttoRectangle1")->Click(); break;
        }
        const std::string Where = std::string(C.StartKind) + " action " + std::to_string(C.Action);
        EXPECT_EQ(F.DrawingEnabled, C.On) << Where;
        EXPECT_EQ(F.EnableDraw1->Checked(), C.On) << Where;
        EXPECT_EQ(F.DisableDraw1->Checked(), !C.On) << Where;
        EXPECT_TRUE(GlyphIs(F.TDrawBtn->Glyph(), C.On ? "BulbOn.Bmp" : "BulbOff.Bmp")) << Where;
        EXPECT_EQ(F.DrawKind, C.Kind) << Where;
        EXPECT_EQ(F.DrawObject, C.Object) << Where;
    }
    // A switch while another runs does nothing.
    F.Busy = true;
    F.TDrawBtn->Click();
    F.EnableDraw1->Click();
    EXPECT_TRUE(F.DrawingEnabled);
    EXPECT_TRUE(F.EnableDraw1->Checked());
}

// Turning to a drawing tool (the draw button, Enable Draw, Add Text, Add Shape) ends the
// magnifying glass: its window goes and its check mark with it.
TEST(LumivexMDraw, TurningToADrawingToolEndsTheMagnifyingGlass) {
    for (const char* Tool : {"TDrawBtn", "EnableDraw1", "TAddText", "TAddShape1"}) {
        SCOPED_TRACE(Tool);
        TDrawFixture T;
        TLumivex1& F = *T.Form;
        F.Image1->SetVisible(true);
        F.MagnifyBtn->Click();
        ASSERT_TRUE(F.Image1->MagGlassRunning());
        F.Image1->MagGlassMouseMove(40, 40);
        const HWND Glass = Pix_MagGlassWindow(F.Image1->Handle());
        ASSERT_TRUE(IsWindowVisible(Glass));
        const std::string Name = Tool;
        if (Name == "TAddText" || Name == "TAddShape1")
            WhileModal(
                [&] {
                    T.TextDialog->Text1->SetText("Hi");
                    (Name == "TAddText" ? T.TextDialog->OKBtn : T.ShapeDialog->OKBtn)->Click();
                },
                [&] { (Name == "TAddText" ? F.TAddText : F.TAddShape1)->Click(); });
        else if (Name == "TDrawBtn")
            F.TDrawBtn->Click();
        else
            F.EnableDraw1->Click();
        EXPECT_TRUE(F.DrawingEnabled);
        EXPECT_FALSE(F.Image1->MagGlassRunning());
        EXPECT_FALSE(F.MagnifyingGlass1->Checked());
        EXPECT_FALSE(IsWindow(Glass));
    }
}

TEST(LumivexMDraw, ColourAndThicknessDialogsSetThePenOnlyOnOk) {
    TDrawFixture T;
    TLumivex1& F = *T.Form;
    SetMessageBoxHook([](const TMessageBoxRequest& Request) {
        if (Request.Kind != TMessageBoxRequest::ColorDialogCall) return IDCANCEL;
        const bool Ok = Request.Dialog->Color == 0x123456;
        Request.Dialog->Color = 0x00FF00;
        return Ok ? IDOK : IDCANCEL;
    });
    F.DrawColor = 0x123456;
    MenuItem(&F, "SetObjecttoDrawColor1")->Click();
    EXPECT_EQ(F.DrawColor, 0x00FF00);
    // Preset to the colour in force (no longer 0x123456): the hook cancels.
    MenuItem(&F, "SetObjecttoDrawColor1")->Click();
    EXPECT_EQ(F.DrawColor, 0x00FF00);

    F.PenWidth = 4;
    for (const bool Ok : {false, true}) {
        WhileModal(
            [&] {
                EXPECT_EQ(T.PenDialog->TrackBar1->Position(), 4);
                T.PenDialog->TrackBar1->SetPosition(99);
                (Ok ? T.PenDialog->OKBtn : T.PenDialog->CancelBtn)->Click();
            },
            [&] { MenuItem(&F, "SetObjecttoDrawThickness1")->Click(); });
        EXPECT_EQ(F.PenWidth, Ok ? 15 : 4);
        F.PenWidth = 4;
    }
    // Every showing starts in the width, also after a button had the focus: Enter takes it.
    WhileModal(
        [&] {
            T.PenDialog->CancelBtn->SetFocus();
            T.PenDialog->CancelBtn->Click();
        },
        [&] { MenuItem(&F, "SetObjecttoDrawThickness1")->Click(); });
    F.PenWidth = 6;
    WhileModal(
        [&] {
            EXPECT_EQ(GetFocus(), T.PenDialog->TrackBar1->Handle());
            T.PenDialog->TrackBar1->SetPosition(9);
            QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QCoreApplication::sendEvent(T.PenDialog->TrackBar1->Widget(), &Enter);
        },
        [&] { MenuItem(&F, "SetObjecttoDrawThickness1")->Click(); });
    EXPECT_EQ(F.PenWidth, 9);
}

// The band of a drag is shown over the picture and goes without a trace: a repaint in the middle
// of the drag, the next move and the release leave the picture's own pixels on the screen.
TEST(LumivexMDraw, RubberBandLeavesNoTrailAfterARepaint) {
    TDrawFixture T;
    T.Form->EnableDraw1->Click();
    T.Form->DrawObject = 2;
    T.PaintNow();
    const auto OnBand = [&T](int X, int Y) {
        const Pix_COLORREF C = T.Screen(X, Y);
        return C == RGB(255, 255, 255) || C == 0;
    };
    T.Press(20, 20);
    T.Move(100, 80);
    // The band's right edge, and it stays over a repaint.
    EXPECT_TRUE(OnBand(99, 60));
    T.PaintNow();
    EXPECT_TRUE(OnBand(99, 60));
    EXPECT_TRUE(T.PageUnchanged(99, 60));
    T.Move(60, 50);
    for (int Y = 51; Y < 80; Y += 3) EXPECT_EQ(T.Screen(99, Y), T.Pattern(99, Y)) << Y;
    EXPECT_TRUE(OnBand(59, 40));
    T.Release(60, 50);
    T.PaintNow();
    for (int Y = 51; Y < 80; Y += 3) EXPECT_EQ(T.Screen(99, Y), T.Pattern(99, Y)) << Y;
    // The rectangle is in the picture, in black, and the screen shows it.
    EXPECT_EQ(T.Pixel(59, 40), 0u);
    EXPECT_EQ(T.Screen(59, 40), 0u);
    EXPECT_TRUE(T.PageUnchanged(60, 40));
    EXPECT_TRUE(T.PageUnchanged(99, 60));
    EXPECT_TRUE(T.Image().AutoRepaint());

    // Drawing mode switched off in the middle of a drag takes the band away and draws nothing.
    T.Press(20, 20);
    T.Move(100, 80);
    T.Form->DisableDraw1->Click();
    EXPECT_TRUE(T.Image().AutoRepaint());
    T.PaintNow();
    EXPECT_EQ(T.Screen(99, 60), T.Pattern(99, 60));
    T.Release(100, 80);
    EXPECT_TRUE(T.PageUnchanged(99, 60));
    EXPECT_EQ(T.Form->UndoCount, 1);
}

// A line from a press to a release lands on the picture pixels under them, at any zoom, with the
// picture centred and scrolled.
TEST(LumivexMDraw, LinesLandUnderTheMouseAtAnyZoom) {
    const struct {
        int32_t Zoom;
        bool Centred;
        int32_t ScrollX, ScrollY;
    } Cases[] = {{100, false, 0, 0}, {200, false, 0, 0}, {100, true, 0, 0}, {200, true, 0, 0}, {300, false, 50, 40}};
    for (const auto& C : Cases) {
        TDrawFixture T;
        T.Form->EnableDraw1->Click();
        T.Form->DrawColor = 0xFF;
        T.Form->PenWidth = 1;
        T.Image().SetCenterImage(C.Centred);
        T.Image().SetPaintZoomFactor(C.Zoom);
        T.PaintNow();
        T.Image().ScrollBy(C.ScrollX, C.ScrollY);
        T.PaintNow();
        T.Press(T.ClientX(30), T.ClientY(40));
        T.Move(T.ClientX(80), T.ClientY(70));
        T.Release(T.ClientX(130), T.ClientY(40));
        const std::string Where =
            std::to_string(C.Zoom) + (C.Centred ? " centred" : "") + " scrolled " + std::to_string(C.ScrollX);
        for (const int X : {31, 80, 128}) EXPECT_EQ(T.Pixel(X, 40), Red) << Where << " x " << X;
        EXPECT_TRUE(T.PageUnchanged(80, 42)) << Where;
        EXPECT_TRUE(T.PageUnchanged(80, 38)) << Where;
        EXPECT_TRUE(T.PageUnchanged(140, 40)) << Where;
        EXPECT_EQ(T.Form->UndoCount, 1) << Where;
        EXPECT_TRUE(T.Form->PictureModified) << Where;
    }
}


// OK in the text dialog hands its choices over; the next click places the text centred in a box
// whose top-left corner is the release point, with one undo step and the modified mark.
TEST(LumivexMDraw, TextIsPlacedInItsBoxAtTheRelease) {
    TDrawFixture T;
    TLumivex1& F = *T.Form;
    WhileModal(
        [&] {
            T.TextDialog->Text1->SetText("Hi");
            T.TextDialog->ListBox1->SetItemIndex(6);  // Normal
            T.TextDialog->TextColor = 0xFF;
            T.TextDialog->FontSize = 20;
            T.TextDialog->CHKRECTANGLE->SetChecked(true);
            T.TextDialog->RectColor = 0xFF0000;
            T.TextDialog->OKBtn->Click();
        },
        [&] { F.TAddText->Click(); });
    EXPECT_EQ(F.DrawKind, "Text");
    EXPECT_TRUE(F.DrawingEnabled);
    EXPECT_EQ(Globals().DrawText, "Hi");
    EXPECT_EQ(F.TextStyleCode, etsNormal);
    EXPECT_TRUE(Globals().TextRect);
    T.Press(40, 50);
    T.Release(40, 50);
    const int32_t W = T.Image().TextWidth(), H = T.Image().TextHeight();
    EXPECT_EQ(T.Image().TextLeft(), 40);
    EXPECT_EQ(T.Image().TextTop(), 50);
    EXPECT_GT(W, 10);
    EXPECT_GT(H, 20);
    // Red letters inside the box, around its middle; the blue frame from 12 pixels above it.
    int Red = 0;
    for (int Y = 50; Y < 50 + H; ++Y)
        for (int X = 40; X < 40 + W; ++X) Red += T.Pixel(X, Y) == RGB(255, 0, 0);
    EXPECT_GT(Red, 5);
    EXPECT_EQ(T.Pixel(40 + W / 2, 38), RGB(0, 0, 255));
    EXPECT_TRUE(T.PageUnchanged(40 + W / 2, 36));
    EXPECT_TRUE(T.PageUnchanged(30, 60));
    EXPECT_EQ(F.UndoCount, 1);
    EXPECT_TRUE(F.PictureModified);
    // The text is placed once: the mode is off and the next click places nothing.
    EXPECT_FALSE(F.DrawingEnabled);
    T.Press(100, 100);
    T.Release(100, 100);
    EXPECT_EQ(F.UndoCount, 1);
    EXPECT_TRUE(T.PageUnchanged(100 + W / 2, 100 + H / 2));
}

// The text dialog as the program starts: its styles by name, and the first style, black letters
// over their shadow, drawn in two colours that tell them apart.
TEST(LumivexMDraw, TheDefaultTextStyleIsLegibleAndTheStylesAreNamed) {
    TDrawFixture T;
    TLumivex1& F = *T.Form;
    // A white page, so that the letters and their shadow show against it.
    TBitmapHandleRecord White;
    ASSERT_EQ(Pix_CreateBitmap(&White, PIX_BITMAP_RECORD_SIZE, 1, 200, 150, 24, ORDER_BGR, nullptr, TOP_LEFT, nullptr,
                               0),
              PIX_SUCCESS);
    Pix_FillBitmap(&White, RGB(255, 255, 255));
    ASSERT_EQ(T.Image().SetBitmap(&White), PIX_SUCCESS);
    Pix_FreeBitmap(&White);
    std::vector<std::string> Styles;
    WhileModal(
        [&] {
            for (int I = 0; I < T.TextDialog->ListBox1->Items()->Count(); ++I)
                Styles.push_back((*T.TextDialog->ListBox1->Items())[I]);
            EXPECT_EQ(T.TextDialog->ListBox1->ItemIndex(), 0);
            T.TextDialog->Text1->SetText("HH");
            T.TextDialog->FontSize = 28;
            T.TextDialog->OKBtn->Click();
        },
        [&] { F.TAddText->Click(); });
    ASSERT_EQ(Styles.size(), 12u);
    EXPECT_EQ(Styles[0], "Block Shadow");
    EXPECT_EQ(Styles[6], "Normal");
    for (const std::string& Style : Styles) EXPECT_EQ(Style.find('_'), std::string::npos) << Style;
    T.Press(20, 20);
    T.Release(20, 20);
    // Black letters, and a shadow of a colour of its own, not black as well.
    int Black = 0, Shadow = 0;
    for (int Y = 0; Y < 150; ++Y)
        for (int X = 0; X < 200; ++X) {
            Black += T.Pixel(X, Y) == RGB(0, 0, 0);
            Shadow += T.Pixel(X, Y) == static_cast<Pix_COLORREF>(Globals().TextShadowColor);
        }
    EXPECT_GT(Black, 100);
    EXPECT_GT(Shadow, 100);
    EXPECT_NE(Globals().TextShadowColor, Globals().TextColor);
}

// A shape goes with its top-left corner at the release, in the size and colour of the dialog.
TEST(LumivexMDraw, ShapeIsPlacedAtTheReleaseInTheDialogsSize) {
    TDrawFixture T;
    TLumivex1& F = *T.Form;
    WhileModal(
        [&] {
            T.ShapeDialog->ListBox1->SetItemIndex(0);  // Rectangle
            T.ShapeDialog->ListBox1Click(nullptr);
            T.ShapeDialog->Text1->SetText("20");
            T.ShapeDialog->Text2->SetText(" 40 ");
            T.ShapeDialog->ShapeColor = 0xFF00;
            T.ShapeDialog->OKBtn->Click();
        },
        [&] { F.TAddShape1->Click(); });
    EXPECT_EQ(F.DrawKind, "Shape");
    EXPECT_EQ(Globals().ShapeCode, 2000);
    EXPECT_EQ(Globals().ShapeWidth, 40);
    EXPECT_EQ(Globals().ShapeHeight, 20);
    T.Press(30, 60);
    T.Release(30, 60);
    EXPECT_EQ(T.Pixel(50, 70), RGB(0, 255, 0));
    EXPECT_EQ(T.Pixel(67, 77), RGB(0, 255, 0));
    EXPECT_TRUE(T.PageUnchanged(72, 70));
    EXPECT_TRUE(T.PageUnchanged(50, 82));
    EXPECT_TRUE(T.PageUnchanged(28, 70));
    EXPECT_EQ(F.UndoCount, 1);
    EXPECT_TRUE(F.PictureModified);
}

// Leaving the text or shape dialog without OK changes nothing: its settings stay, the mode goes
// off and a click on the picture draws nothing.
TEST(LumivexMDraw, CancelInTheTextAndShapeDialogsChangesNothing) {
    enum TLeave { CancelButton, CloseBox };
    for (const bool Text : {true, false}) {
        for (const TLeave Leave : {CancelButton, CloseBox}) {
            TDrawFixture T;
            TLumivex1& F = *T.Form;
            Globals().DrawText = "Kept";
            Globals().TextRect = false;
            Globals().ShapeIndex = 2;
            TForm* Dialog = Text ? static_cast<TForm*>(T.TextDialog.get()) : T.ShapeDialog.get();
            TButton* Cancel = Text ? T.TextDialog->CancelBtn : T.ShapeDialog->CancelBtn;
            WhileModal(
                [&] {
                    T.TextDialog->Text1->SetText("Changed");
                    T.TextDialog->CHKRECTANGLE->SetChecked(true);
                    T.ShapeDialog->ListBox1->SetItemIndex(5);
                    T.ShapeDialog->Text1->SetText("80");
                    T.ShapeDialog->Text1Exit(nullptr);
                    if (Leave == CancelButton) Cancel->Click();
                    else Dialog->Close();
                },
                [&] { (Text ? F.TAddText : F.TAddShape1)->Click(); });
            const std::string Where = std::string(Text ? "text " : "shape ") + std::to_string(Leave);
            EXPECT_FALSE(F.DrawingEnabled) << Where;
            EXPECT_EQ(F.DrawKind, "Object") << Where;
            EXPECT_EQ(Globals().DrawText, "Kept") << Where;
            EXPECT_FALSE(Globals().TextRect) << Where;
            EXPECT_EQ(Globals().ShapeHeight, 30) << Where;
            EXPECT_EQ(Globals().ShapeIndex, 2) << Where;
            T.Press(40, 40);
            T.Release(40, 40);
            EXPECT_TRUE(T.PageUnchanged(40, 40)) << Where;
            EXPECT_EQ(F.UndoCount, 0) << Where;
            EXPECT_FALSE(F.PictureModified) << Where;
        }
    }
}

// Sizes typed in the shape dialog are whole numbers of pixels that a picture can hold.
TEST(LumivexMDraw, ShapeSizesOutOfRangeAreRefused) {
    const struct {
        const char* Text;
        bool Taken;
    } Cases[] = {{"0", false},   {"-1", false}, {"abc", false},   {"100000", false}, {"", false},
                 {"12x", false}, {"1", true},   {" 250 ", true}, {"16384", true},    {"16385", false}};
    for (const auto& C : Cases) {
        int32_t Value = 7;
        EXPECT_EQ(ReadShapeSize(C.Text, Value), C.Taken) << C.Text;
        if (!C.Taken) {
            EXPECT_EQ(Value, 7) << C.Text;
        }
    }
    // In the dialog: a box left with a refused size shows the size in force again, and OK with
    // one says why and stays open.
    for (const char* Refused : {"0", "-1", "abc", "100000"}) {
        TDrawFixture T;
        bool StillOpen = false;
        WhileModal(
            [&] {
                T.ShapeDialog->Text2->SetText(Refused);
                T.ShapeDialog->Text2Exit(nullptr);
                EXPECT_EQ(T.ShapeDialog->Text2->Text(), "30") << Refused;
                T.ShapeDialog->Text1->SetText(Refused);
                T.ShapeDialog->OKBtn->Click();
                StillOpen = T.ShapeDialog->ModalResult() == mrNone;
                T.ShapeDialog->CancelBtn->Click();
            },
            [&] { T.Form->TAddShape1->Click(); });
        EXPECT_TRUE(StillOpen) << Refused;
        ASSERT_EQ(T.Boxes.size(), 1u) << Refused;
        EXPECT_NE(T.Boxes[0].Text.find("height"), std::string::npos) << Refused;
        EXPECT_EQ(Globals().ShapeHeight, 30) << Refused;
        EXPECT_EQ(Globals().ShapeWidth, 30) << Refused;
    }
}

TEST(LumivexMDraw, ShapeTableHasItsClassesAndCountRows) {
    const std::vector<TShapeRow> Rows = BuildShapeTable();
    ASSERT_EQ(Rows.size(), 91u);
    const struct {
        size_t Row;
        const char* Name;
        int32_t Code;
    } Cases[] = {{0, "Rectangle", 2000},
                 {2, "Number of shapes in this class.", 2001},
                 {3, "Square", 1000},
                 {16, "Circle", 7000},
                 {28, "Circle 270\u00B0 right-bottom", 7012},
                 {29, "Number of shapes in this class.", 7012},
                 {30, "Ellipse", 8000},
                 {90, "Number of shapes in this class.", 11014},
                 {89, "Arrow4 left and top and right and bottom", 11014}};
    for (const auto& C : Cases) {
        EXPECT_EQ(Rows[C.Row].Name, C.Name) << C.Row;
        EXPECT_EQ(Rows[C.Row].Code, C.Code) << C.Row;
    }
    for (const TShapeRow& Row : Rows) EXPECT_TRUE(Pix_EfxIsValidShape(Row.Code)) << Row.Name;
}

// A drawing that fails on its way leaves the picture, its modified mark and the undo steps as
// they were, says why and switches repainting back on: a text box too wide for the engine fails
// after its frame was drawn.
TEST(LumivexMDraw, AFailedDrawingLeavesThePictureAsItWas) {
    TDrawFixture T;
    TLumivex1& F = *T.Form;
    TGlobals& G = Globals();
    G.DrawText = std::string(30000, 'W');
    G.TextRect = true;
    G.TextRectColor = 0xFF0000;
    G.TextFontSize = 12;
    F.DrawKind = "Text";
    F.TextFontName = "DejaVu Sans";
    F.DrawingEnabled = true;
    for (const bool MethodErrors : {true, false}) {
        T.Image().SetEnableMethodErrors(MethodErrors);
        T.Boxes.clear();
        T.Press(20, 40);
        T.Release(20, 40);
        // The engine's own words, whether the control raised them or the command did.
        ASSERT_EQ(T.Boxes.size(), 1u) << MethodErrors;
        EXPECT_NE(T.Boxes[0].Text.find("Invalid parameter passed."), std::string::npos) << T.Boxes[0].Text;
        EXPECT_TRUE(T.PageUnchanged(20, 35)) << MethodErrors;
        EXPECT_TRUE(T.PageUnchanged(60, 28)) << MethodErrors;
        EXPECT_FALSE(F.PictureModified);
        EXPECT_EQ(F.UndoCount, 0);
        EXPECT_TRUE(T.Image().AutoRepaint());
        EXPECT_FALSE(F.DrawPressed);
    }
}

// Without a picture a press and release in drawing mode do nothing.
TEST(LumivexMDraw, WithoutAPictureNothingIsDrawn) {
    TDrawFixture T;
    TLumivex1& F = *T.Form;
    T.Image().SetBitmap(nullptr);
    F.EnableDraw1->Click();
    T.Press(5, 5);
    T.Move(20, 20);
    T.Release(30, 30);
    EXPECT_FALSE(F.PictureModified);
    EXPECT_EQ(F.UndoCount, 0);
    EXPECT_EQ(F.StatusBar1->Panels()->Items(3)->Text(), "Mouse X = 20, Mouse Y = 20");
}

// The text dialog's font and colour choices reach the main window only with OK, and the main
// window's Copy, Cut and Paste are off while the dialog is active.
TEST(LumivexMDraw, TextDialogHandsOverItsFontAndColoursOnOk) {
    TDrawFixture T;
    TLumivex1& F = *T.Form;
    SetMessageBoxHook([](const TMessageBoxRequest& Request) {
        if (Request.Kind == TMessageBoxRequest::FontDialogCall) {
            Request.Dialog->FontName = "DejaVu Serif";
            Request.Dialog->FontSize = 30;
            Request.Dialog->FontColor = 0x0000FF;
        } else if (Request.Kind == TMessageBoxRequest::ColorDialogCall) {
            Request.Dialog->Color = 0x00FF00;
        }
        return IDOK;
    });
    for (const bool Ok : {false, true}) {
        WhileModal(
            [&] {
                T.TextDialog->FormActivate(nullptr);
                for (const char* Entry : {"Copy1", "Cut1", "Paste1"}) EXPECT_FALSE(MenuItem(&F, Entry)->Enabled());
                T.TextDialog->FontBtn->Click();
                T.TextDialog->TexShwClrBtn->Click();
                EXPECT_EQ(T.TextDialog->Text1->Font()->Name(), "DejaVu Serif");
                EXPECT_EQ(T.TextDialog->Label3->Font()->Color(), 0x00FF00);
                EXPECT_EQ(T.TextDialog->Label2->Font()->Color(), 0x0000FF);
                (Ok ? T.TextDialog->OKBtn : T.TextDialog->CancelBtn)->Click();
                T.TextDialog->FormDeactivate(nullptr);
            },
            [&] { MenuItem(&F, "AddTexttoPicture1")->Click(); });
        for (const char* Entry : {"Copy1", "Cut1", "Paste1"}) EXPECT_TRUE(MenuItem(&F, Entry)->Enabled());
        EXPECT_EQ(F.TextFontName, Ok ? "DejaVu Serif" : "") << Ok;
        EXPECT_EQ(Globals().TextFontSize, Ok ? 30 : 0) << Ok;
        EXPECT_EQ(Globals().TextColor, Ok ? 0x0000FF : 0) << Ok;
        EXPECT_EQ(Globals().TextShadowColor, Ok ? 0x00FF00 : TGlobals().TextShadowColor) << Ok;
        EXPECT_EQ(F.DrawingEnabled, Ok) << Ok;
    }
}

// Lines take the pen's width and colour; the next press draws again.
TEST(LumivexMDraw, LinesTakeThePenWidthAndColour) {
    TDrawFixture T;
    TLumivex1& F = *T.Form;
    F.EnableDraw1->Click();
    F.DrawColor = 0xFF;
    F.PenWidth = 5;
    T.Press(20, 60);
    T.Release(120, 60);
    for (const int Y : {58, 60, 62}) EXPECT_EQ(T.Pixel(70, Y), Red) << Y;
    EXPECT_TRUE(T.PageUnchanged(70, 65));
    F.PenWidth = 1;
    T.Press(20, 100);
    T.Release(120, 100);
    EXPECT_EQ(T.Pixel(70, 100), Red);
    EXPECT_TRUE(T.PageUnchanged(70, 102));
    EXPECT_EQ(F.UndoCount, 2);
}

// The band options check one style each and the main window takes the chosen styles on OK.
TEST(LumivexMDraw, ShapeBandOptionsChooseTheBandStyles) {
    TDrawFixture T;
    TAddShape1& D = *T.ShapeDialog;
    WhileModal(
        [&] {
            EXPECT_TRUE(D.RDINNER1->Checked());
            EXPECT_TRUE(D.RDOUTER1->Checked());
            D.RDINNER3->SetChecked(true);
            D.RDOUTER2->SetChecked(true);
            EXPECT_EQ(D.InnerStyle, 1);
            EXPECT_EQ(D.OuterStyle, 2);
            EXPECT_FALSE(D.RDINNER1->Checked());
            EXPECT_EQ(D.Image1->ShapeInnerBandStyle(), sibInset);
            EXPECT_EQ(D.Image1->ShapeOuterBandStyle(), sobRaised);
            D.OKBtn->Click();
        },
        [&] { T.Form->TAddShape1->Click(); });
    EXPECT_EQ(T.Form->ShapeInnerStyle, 1);
    EXPECT_EQ(T.Form->ShapeOuterStyle, 2);
}
