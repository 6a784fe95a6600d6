// Dragging the selected area with the mouse on the main window's picture, the right button's
// return to the committed picture, red eye and filling the area.
#include "PictureEditSupport.h"

#include "app/LumivexMParts.h"
#include "imaging/PixErr.h"
#include "platform/win/Cursors.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowSurface.h"
#include "rtl/FileUtils.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Menus.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Named, so that its names stay apart from the other tests built in the same unit.
namespace LumivexMAreaDragTest {
namespace {

// The area used throughout: the ellipse inside (40,30)-(120,90), and a point inside it.
constexpr int32_t AL = 40, AT = 30, AR = 120, AB = 90, InX = 80, InY = 60;

// The picture with an undo series in a Temp folder of its own: step 1 is the picture as
// "opened". Colour dialogs answer with Answer (none: cancelled), their titles recorded; other
// boxes are recorded.
struct TDragFixture : TPictureEditFixture {
    explicit TDragFixture(int32_t Width = 200, int32_t Height = 150) : TPictureEditFixture(Width, Height) {
        Form->TempFolder = Dir.path().toStdString() + "/";
        Form->UndoBaseName = "pic.png";
        Form->UndoCount = 0;
        Form->SaveOpenedImage("");
        Form->PictureModified = false;
        SetMessageBoxHook([this](const TMessageBoxRequest& R) {
            if (R.Kind != TMessageBoxRequest::ColorDialogCall) {
                Boxes.push_back(R.Text);
                return IDOK;
            }
            ++ColorDialogs;
            Titles.push_back(R.Dialog->Title);
            if (Answer == clNone) return IDCANCEL;
            R.Dialog->Color = Answer;
            return IDOK;
        });
    }
    ~TDragFixture() { SetMessageBoxHook(nullptr); }

    // Image1's client point over the middle of bitmap pixel (X, Y).
    TPoint At(int32_t X, int32_t Y) {
        TPixImage& I = Image();
        const TPixRect& D = I.Dst();
        const int32_t FW = I.FrameWidth();
        return TPoint(D.Left + FW + (2 * X + 1) * D.Width / (2 * I.BitmapWidth()),
                      D.Top + FW + (2 * Y + 1) * D.Height / (2 * I.BitmapHeight()));
    }
    void Mouse(UINT Msg, TPoint P, WPARAM Keys) {
        Image().Perform(Msg, Keys, MAKELPARAM(static_cast<WORD>(P.X), static_cast<WORD>(P.Y)));
    }
    // A left drag from bitmap pixel From by (DX, DY) screen pixels, in a few steps.
    void Drag(TPoint From, int32_t DX, int32_t DY) {
        const TPoint P = At(From.X, From.Y);
        Mouse(WM_LBUTTONDOWN, P, MK_LBUTTON);
        for (int Step = 1; Step <= 3; ++Step)
            Mouse(WM_MOUSEMOVE, TPoint(P.X + DX * Step / 3, P.Y + DY * Step / 3), MK_LBUTTON);
        Mouse(WM_LBUTTONUP, TPoint(P.X + DX, P.Y + DY), 0);
    }
    void RightClick(TPoint Bitmap) {
        Mouse(WM_RBUTTONDOWN, At(Bitmap.X, Bitmap.Y), MK_RBUTTON);
        Mouse(WM_RBUTTONUP, At(Bitmap.X, Bitmap.Y), 0);
    }
    // Every page pixel is Expected(X, Y); the first few differences are reported.
    template <typename F> void ExpectPicture(TPixImage& Page, F Expected, const std::string& What) {
        int Wrong = 0;
        for (int32_t Y = 0; Y < Page.BitmapHeight(); ++Y)
            for (int32_t X = 0; X < Page.BitmapWidth(); ++X)
                if (Pixel(Page, X, Y) != Expected(X, Y) && ++Wrong <= 3)
                    ADD_FAILURE() << What << ": pixel " << X << "," << Y;
    }
    template <typename F> void ExpectPicture(F Expected, const std::string& What) {
        ExpectPicture(Image(), Expected, What);
    }
    // The step file Step loaded into a hidden control of its own.
    std::unique_ptr<TPixImage> StepPicture(int32_t Step) {
        auto P = std::make_unique<TPixImage>(nullptr);
        P->SetVisible(false);
        P->SetParent(Form.get());
        EXPECT_EQ(P->Load(Form->TempFolder + "pic@" + std::to_string(Step) + ".png", 0, 1, 1), 1);
        return P;
    }
    // Inside the ellipse AL, AT, AR, AB moved by (DX, DY).
    static bool InArea(int32_t X, int32_t Y, int32_t DX = 0, int32_t DY = 0) {
        const double CX = (AL + AR) / 2.0 + DX, CY = (AT + AB) / 2.0 + DY;
        const double RX = (AR - AL) / 2.0, RY = (AB - AT) / 2.0;
        const double U = (X + 0.5 - CX) / RX, V = (Y + 0.5 - CY) / RY;
        return U * U + V * V <= 1.0;
    }
    // Well inside, or well outside, the moved ellipse (pixels on its edge are left alone).
    static bool Sure(int32_t X, int32_t Y, int32_t DX, int32_t DY) {
        const double CX = (AL + AR) / 2.0 + DX, CY = (AT + AB) / 2.0 + DY;
        const double U = (X + 0.5 - CX) / ((AR - AL) / 2.0), V = (Y + 0.5 - CY) / ((AB - AT) / 2.0);
        const double R = U * U + V * V;
        return R < 0.85 || R > 1.15;
    }

    QTemporaryDir Dir;
    TColor Answer = clNone;
    int ColorDialogs = 0;
    std::vector<std::string> Titles; // of the colour dialogs shown
    std::vector<std::string> Boxes;
};

// The picture after the area moved by (DX, DY) bitmap pixels: the area's pixels at the new
// place (inside the ellipse only), the rest as it was; edge pixels are not judged.
auto MovedBy(int32_t DX, int32_t DY, TDragFixture& T) {
    return [DX, DY, &T](int32_t X, int32_t Y) {
        if (!TDragFixture::Sure(X, Y, DX, DY)) return T.Pixel(X, Y);
        if (TDragFixture::InArea(X, Y, DX, DY)) return TPictureEditFixture::Pattern(X - DX, Y - DY);
        return TPictureEditFixture::Pattern(X, Y);
    };
}

// 0x00BBGGRR as a window surface holds it (0x00RRGGBB).
uint32_t Shown(Pix_COLORREF C) {
    return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

} // namespace

// Dragging the area 50 picture pixels right and 20 down, at zoom 100 and 200 and with the picture
// centred: the pixels appear at the new place inside the ellipse only, the starting place keeps
// its pixels, the selection moves along, and one undo step holds exactly the result.
TEST(LumivexMAreaDrag, DragMovesTheAreaAtEveryZoomAndCentring) {
    const struct {
        const char* Name;
        int32_t Zoom;
        bool Centre;
    } Cases[] = {{"centred", 100, true}, {"zoom 100", 100, false}, {"zoom 200", 200, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDragFixture T;
        T.Image().SetCenterImage(C.Centre);
        T.Image().SetPaintZoomFactor(C.Zoom);
        if (C.Centre) {
            ASSERT_GT(T.Image().Dst().Left, 0) << "the picture is not centred";
        }
        T.SelectEllipse(AL, AT, AR, AB);
        // Pressed near the ellipse's right end, so that a press mapped without the display
        // rectangle's place misses the area.
        T.Drag({AR - 4, InY}, 50 * C.Zoom / 100, 20 * C.Zoom / 100);
        T.ExpectPicture(MovedBy(50, 20, T), "after the drag");
        EXPECT_EQ(T.Pixel(InX + 50, InY + 20), TPictureEditFixture::Pattern(InX, InY));
        EXPECT_EQ(T.Pixel(InX - 20, InY), TPictureEditFixture::Pattern(InX - 20, InY)); // the old place
        // Corner of the new bounding rectangle, outside the ellipse: not pasted.
        EXPECT_EQ(T.Pixel(AL + 52, AT + 22), TPictureEditFixture::Pattern(AL + 52, AT + 22));
        if (!T.Image().HasRgn()) {
            ADD_FAILURE() << "the selection went";
            continue;
        }
        EXPECT_EQ(T.Image().RgnLeft(), AL + 50);
        EXPECT_EQ(T.Image().RgnTop(), AT + 20);
        EXPECT_TRUE(T.Form->PictureModified);
        EXPECT_EQ(T.Form->UndoCount, 2);
        auto Step = T.StepPicture(2);
        T.ExpectPicture(
            *Step, [&](int32_t X, int32_t Y) { return T.Pixel(X, Y); }, "the undo step");
        // One undo takes back exactly the drag.
        T.Form->UndoImageEdit1Click(nullptr);
        T.ExpectPicture([](int32_t X, int32_t Y) { return TPictureEditFixture::Pattern(X, Y); },
                        "after undo");
        EXPECT_TRUE(T.Boxes.empty());
    }
}

// A second drag lifts the area from the page as it was before the first paste: the first copy
// goes, the second lands, the starting place keeps its pixels.
TEST(LumivexMAreaDrag, SecondDragReplacesTheFirstDrop) {
    TDragFixture T;
    T.SelectEllipse(AL, AT, AR, AB);
    T.Drag({InX, InY}, 50, 0);
    T.Drag({InX + 50, InY}, -80, 50);
    T.ExpectPicture(MovedBy(-30, 50, T), "after the second drag");
    EXPECT_EQ(T.Pixel(InX + 50, InY), TPictureEditFixture::Pattern(InX + 50, InY));
    EXPECT_EQ(T.Form->UndoCount, 3);
    T.Form->UndoImageEdit1Click(nullptr);
    T.ExpectPicture(MovedBy(50, 0, T), "one undo back");
}

// The right button returns to the committed picture: after a drop and after a fill of the area
// that is the picture with the change, never one from before it.
TEST(LumivexMAreaDrag, RightButtonKeepsTheCommittedPicture) {
    {
        TDragFixture T;
        T.SelectEllipse(AL, AT, AR, AB);
        T.Drag({InX, InY}, 50, 0);
        T.RightClick({InX + 50, InY});
        T.ExpectPicture(MovedBy(50, 0, T), "right button after a drop");
        EXPECT_TRUE(T.Image().HasRgn());
        EXPECT_FALSE(T.Form->Image3->ImageAllocated());
    }
    {
        TDragFixture T;
        T.SelectEllipse(AL, AT, AR, AB);
        T.Answer = clRed;
        T.Form->FillAreawithSelectedColor1Click(nullptr);
        T.RightClick({InX, InY});
        EXPECT_EQ(T.Pixel(InX, InY), RGB(255, 0, 0));
        EXPECT_EQ(T.Pixel(5, 5), TPictureEditFixture::Pattern(5, 5));
    }
}

// The right button also puts back what a press inside the area took off the page before the
// release: the page returns to the committed picture, the copy the press took back included.
TEST(LumivexMAreaDrag, RightButtonDuringADragPutsBackTheCommittedPicture) {
    TDragFixture T;
    T.SelectEllipse(AL, AT, AR, AB);
    T.Drag({InX, InY}, 50, 0);
    T.Mouse(WM_LBUTTONDOWN, T.At(InX + 50, InY), MK_LBUTTON); // takes the first paste back
    EXPECT_EQ(T.Pixel(InX + 50, InY), TPictureEditFixture::Pattern(InX + 50, InY));
    T.Mouse(WM_RBUTTONUP, T.At(InX + 50, InY), 0);
    T.ExpectPicture(MovedBy(50, 0, T), "the committed picture");
}

// A press outside the area sets it down where it is and removes the selection.
TEST(LumivexMAreaDrag, PressOutsideSetsTheAreaDown) {
    TDragFixture T;
    T.SelectEllipse(AL, AT, AR, AB);
    T.Drag({InX, InY}, 50, 0);
    T.Mouse(WM_LBUTTONDOWN, T.At(5, 140), MK_LBUTTON);
    T.Mouse(WM_LBUTTONUP, T.At(5, 140), 0);
    EXPECT_FALSE(T.Image().HasRgn());
    EXPECT_EQ(T.Image().Floater(), nullptr);
    EXPECT_FALSE(T.Form->Image3->ImageAllocated());
    T.ExpectPicture(MovedBy(50, 0, T), "set down");
    EXPECT_EQ(T.Form->UndoCount, 2);
    // A later drag of a new area leaves the earlier one where it was set down.
    T.SelectEllipse(AL, AT, AR, AB);
    T.Drag({InX, InY}, 0, 50);
    EXPECT_EQ(T.Pixel(InX + 50, InY), TPictureEditFixture::Pattern(InX, InY));
    EXPECT_EQ(T.Pixel(InX, InY + 50), TPictureEditFixture::Pattern(InX, InY));
}

TEST(LumivexMAreaDrag, HandCursorOverTheArea) {
    TDragFixture T;
    T.SelectEllipse(AL, AT, AR, AB);
    T.Mouse(WM_MOUSEMOVE, T.At(InX, InY), 0);
    EXPECT_EQ(T.Image().Cursor(), crHandPoint);
    T.Mouse(WM_MOUSEMOVE, T.At(AL + 1, AT + 1), 0); // inside the bounds, outside the ellipse
    EXPECT_EQ(T.Image().Cursor(), crDefault);
}

// Scrolling with the keys while the area is dragged, and between drags with the shape still
// chosen, keeps the area and its shape: the floater goes over the area wherever the picture was
// scrolled, so a press on the area lifts it (rather than starting a new region), and the area
// lands where the floater is over the scrolled picture, pasted inside the ellipse only.
TEST(LumivexMAreaDrag, ScrollingKeepsTheArea) {
    TDragFixture T(1200, 900);
    ASSERT_GT(T.Image().VScrollMax(), 0);
    T.Form->SelectCircularArea1->Click();
    T.SelectEllipse(AL, AT, AR, AB);
    const auto ScrollDown = [&T] {
        const int32_t Top = T.Image().Dst().Top;
        for (int I = 0; I < 5; ++I)
            T.Image().Perform(WM_KEYDOWN, VK_DOWN, 0);
        return Top - T.Image().Dst().Top;
    };
    const TPoint P = T.At(InX, InY);
    T.Mouse(WM_LBUTTONDOWN, P, MK_LBUTTON);
    T.Mouse(WM_MOUSEMOVE, TPoint(P.X + 30, P.Y), MK_LBUTTON);
    const int32_t Scrolled = ScrollDown();
    ASSERT_GT(Scrolled, 0);
    T.Mouse(WM_MOUSEMOVE, TPoint(P.X + 50, P.Y), MK_LBUTTON);
    // On the window the floater keeps the ellipse's shape: its middle shows the area, a corner of
    // its rectangle the picture under it.
    const QImage* Surface = GetWindowSurface(T.Image().Handle());
    ASSERT_NE(Surface, nullptr);
    const TPixImage& I = T.Image();
    const int32_t FX = I.FloaterDstLeft() + I.FrameWidth(), FY = I.FloaterDstTop() + I.FrameWidth();
    EXPECT_EQ(Surface->pixel(P.X + 50, P.Y) & 0xFFFFFF, Shown(TPictureEditFixture::Pattern(InX, InY)));
    EXPECT_EQ(Surface->pixel(FX + 2, FY + 2) & 0xFFFFFF,
              Shown(TPictureEditFixture::Pattern(FX + 2 - I.Dst().Left - I.FrameWidth(),
                                                 FY + 2 - I.Dst().Top - I.FrameWidth())));
    T.Mouse(WM_LBUTTONUP, TPoint(P.X + 50, P.Y), 0);
    ASSERT_TRUE(T.Image().HasRgn());
    EXPECT_EQ(T.Image().RgnLeft(), AL + 50);
    EXPECT_EQ(T.Image().RgnTop(), AT + Scrolled);
    EXPECT_EQ(T.Form->UndoCount, 2);
    // Scrolled again, further than the area is wide, it is dragged once more.
    const int32_t Left = T.Image().Dst().Left;
    for (int I = 0; I < 100; ++I) T.Image().Perform(WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_GT(Left - T.Image().Dst().Left, AR - AL);
    T.Drag({InX + 50, InY + Scrolled}, 0, 40);
    ASSERT_TRUE(T.Image().HasRgn());
    EXPECT_EQ(T.Image().RgnLeft(), AL + 50);
    EXPECT_EQ(T.Image().RgnTop(), AT + Scrolled + 40);
    for (int32_t Y = 0; Y < 200; ++Y)
        for (int32_t X = 0; X < 200; ++X)
            if (TDragFixture::Sure(X, Y, 50, Scrolled + 40)) {
                ASSERT_EQ(T.Pixel(X, Y), MovedBy(50, Scrolled + 40, T)(X, Y)) << X << "," << Y;
            }
    EXPECT_EQ(T.Form->UndoCount, 3);
}

// "Remove Red Eye": says to draw an ellipse; the ellipse drawn next is filled with the chosen colour and the area is
// cancelled, as one committed change; with the colour dialog cancelled nothing changes.
TEST(LumivexMAreaDrag, RedEyeFillsTheEllipseDrawnNext) {
    for (const bool Cancel : {false, true}) {
        SCOPED_TRACE(Cancel ? "cancelled" : "chosen");
        TDragFixture T;
        T.Answer = Cancel ? clNone : clRed;
        MenuItem(T.Form.get(), "RemoveRedEye1")->Click();
        EXPECT_EQ(T.Image().RgnTool(), 3);
        EXPECT_EQ(T.ColorDialogs, 0);
        // With no area yet the user is told what to do first.
        ASSERT_EQ(T.Boxes.size(), 1u);
        EXPECT_NE(T.Boxes[0].find("circle around the red eye"), std::string::npos) << T.Boxes[0];
        const TPoint A = T.At(AL, AT), B = T.At(AR, AB);
        T.Mouse(WM_LBUTTONDOWN, A, MK_LBUTTON);
        T.Mouse(WM_MOUSEMOVE, TPoint((A.X + B.X) / 2, (A.Y + B.Y) / 2), MK_LBUTTON);
        T.Mouse(WM_MOUSEMOVE, B, MK_LBUTTON);
        T.Mouse(WM_LBUTTONUP, B, 0);
        EXPECT_EQ(T.ColorDialogs, 1);
        EXPECT_EQ(T.Pixel(InX, InY), Cancel ? TPictureEditFixture::Pattern(InX, InY) : RGB(255, 0, 0));
        EXPECT_EQ(T.Pixel(AL + 2, AT + 2), TPictureEditFixture::Pattern(AL + 2, AT + 2));
        EXPECT_EQ(T.Pixel(5, 5), TPictureEditFixture::Pattern(5, 5));
        EXPECT_FALSE(T.Image().HasRgn());
        EXPECT_EQ(T.Image().RgnTool(), 0);
        EXPECT_FALSE(T.Form->RedEyePending);
        EXPECT_EQ(T.Form->PictureModified, !Cancel);
        EXPECT_EQ(T.Form->UndoCount, Cancel ? 1 : 2);
        // The next release is an ordinary one.
        T.Mouse(WM_LBUTTONDOWN, T.At(5, 5), MK_LBUTTON);
        T.Mouse(WM_LBUTTONUP, T.At(5, 5), 0);
        EXPECT_EQ(T.ColorDialogs, 1);
    }
}

// A click in red-eye mode that draws no ellipse fills nothing and ends the mode: a drag later is
// an ordinary area selection again.
TEST(LumivexMAreaDrag, RedEyeClickWithoutAnEllipseFillsNothingAndEndsTheMode) {
    TDragFixture T;
    T.Answer = clRed;
    T.Form->RemoveRedEye1Click(nullptr);
    T.Mouse(WM_LBUTTONDOWN, T.At(InX, InY), MK_LBUTTON);
    T.Mouse(WM_LBUTTONUP, T.At(InX, InY), 0);
    EXPECT_EQ(T.ColorDialogs, 0);
    EXPECT_EQ(T.Pixel(InX, InY), TPictureEditFixture::Pattern(InX, InY));
    EXPECT_FALSE(T.Form->RedEyePending);
    EXPECT_EQ(T.Image().RgnTool(), 0);
    EXPECT_FALSE(T.Form->SelectCircularArea1->Checked());
}

// Red-eye mode ends with any other command (menu or toolbar button) and with another picture;
// the drag after it asks for no colour. Its colour dialog says what the colour is for.
TEST(LumivexMAreaDrag, RedEyeEndsWithAnotherCommandOrPicture) {
    const struct {
        const char* Name;
        std::function<void(TDragFixture&)> Other;
    } Cases[] = {
        {"menu command", [](TDragFixture& T) { MenuItem(T.Form.get(), "StretchIntensity1")->Click(); }},
        {"toolbar button", [](TDragFixture& T) { T.Form->TInvertBtn->Click(); }},
        {"another picture",
         [](TDragFixture& T) {
             const std::string Other = T.Dir.filePath("other.bmp").toStdString();
             QImage(60, 40, QImage::Format_RGB32).save(QString::fromStdString(Other), "BMP");
             T.Form->FillExtTables();
             T.Form->OpenFile(Other);
         }},
        {"none", nullptr},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDragFixture T;
        T.Answer = clRed;
        std::string Title;
        SetMessageBoxHook([&](const TMessageBoxRequest& R) {
            if (R.Kind != TMessageBoxRequest::ColorDialogCall) return IDOK;
            ++T.ColorDialogs;
            Title = R.Dialog->Title;
            R.Dialog->Color = clRed;
            return IDOK;
        });
        MenuItem(T.Form.get(), "RemoveRedEye1")->Click();
        ASSERT_TRUE(T.Form->RedEyePending);
        if (C.Other) C.Other(T);
        EXPECT_EQ(T.Form->RedEyePending, !C.Other);
        T.Form->SelectCircularArea1Click(nullptr);
        const TPoint A = T.At(10, 10), B = T.At(40, 30);
        T.Mouse(WM_LBUTTONDOWN, A, MK_LBUTTON);
        T.Mouse(WM_MOUSEMOVE, B, MK_LBUTTON);
        T.Mouse(WM_LBUTTONUP, B, 0);
        EXPECT_EQ(T.ColorDialogs, C.Other ? 0 : 1);
        if (!C.Other) {
            EXPECT_EQ(Title, "Colour to Paint over the Red Eye");
        }
        EXPECT_FALSE(T.Form->RedEyePending);
    }
}

// The window's one colour dialog says the command that shows it: Draw > Color after Red Eye (and
// after Fill) is titled as Draw > Color, not as the command before it.
TEST(LumivexMAreaDrag, EachColourDialogIsTitledByItsCommand) {
    TDragFixture T;
    T.Answer = clRed;
    MenuItem(T.Form.get(), "RemoveRedEye1")->Click();
    T.Mouse(WM_LBUTTONDOWN, T.At(AL, AT), MK_LBUTTON);
    T.Mouse(WM_MOUSEMOVE, T.At(AR, AB), MK_LBUTTON);
    T.Mouse(WM_LBUTTONUP, T.At(AR, AB), 0);
    MenuItem(T.Form.get(), "SetObjecttoDrawColor1")->Click();
    MenuItem(T.Form.get(), "FillAreawithSelectedColor1")->Click();
    MenuItem(T.Form.get(), "SetObjecttoDrawColor1")->Click();
    EXPECT_EQ(T.Titles, (std::vector<std::string>{"Colour to Paint over the Red Eye", "Set Object to Draw Color",
                                                  "Colour to Fill the Picture with", "Set Object to Draw Color"}));
}

// Fill: the area alone, or without an area the whole picture; cancelled, nothing at all.
TEST(LumivexMAreaDrag, FillWithAndWithoutAnArea) {
    const struct {
        const char* Name;
        bool Area;
        TColor Answer;
    } Cases[] = {{"area", true, clBlue}, {"whole picture", false, clBlue}, {"cancelled", true, clNone}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDragFixture T;
        if (C.Area) T.SelectEllipse(AL, AT, AR, AB);
        T.Answer = C.Answer;
        MenuItem(T.Form.get(), "FillAreawithSelectedColor1")->Click();
        const bool Filled = C.Answer != clNone;
        T.ExpectPicture(
            [&](int32_t X, int32_t Y) {
                if (C.Area && !TDragFixture::Sure(X, Y, 0, 0)) return T.Pixel(X, Y);
                const bool Inside = !C.Area || TDragFixture::InArea(X, Y);
                return Filled && Inside ? RGB(0, 0, 255) : TPictureEditFixture::Pattern(X, Y);
            },
            "after the fill");
        EXPECT_EQ(T.Form->PictureModified, Filled);
        EXPECT_EQ(T.Form->UndoCount, Filled ? 2 : 1);
        EXPECT_EQ(T.Image().HasRgn(), C.Area);
        EXPECT_TRUE(T.Image().AutoRepaint());
    }
}

// An edit that fails halfway leaves the picture as it was, repaints again and tells why.
TEST(LumivexMAreaDrag, AFailedEditPutsThePictureBack) {
    TDragFixture T;
    T.SelectEllipse(AL, AT, AR, AB);
    const bool Done = T.Form->RunOnPicture([&] {
        T.Image().SetAutoRepaint(false);
        T.Image().Invert();
        T.Image().RaiseError("Fill", PIX_ERROR_NO_MEMORY);
    });
    EXPECT_FALSE(Done);
    T.ExpectPicture([](int32_t X, int32_t Y) { return TPictureEditFixture::Pattern(X, Y); },
                    "after the failure");
    EXPECT_TRUE(T.Image().AutoRepaint());
    EXPECT_TRUE(T.Image().HasRgn());
    ASSERT_EQ(T.Boxes.size(), 1u);
    EXPECT_EQ(T.Boxes[0].rfind("An error occured in application, \n", 0), 0u) << T.Boxes[0];
    EXPECT_NE(T.Boxes[0].find(PixErrorText(PIX_ERROR_NO_MEMORY)), std::string::npos) << T.Boxes[0];
}

// Without a picture the mouse, fill and red eye do nothing.
TEST(LumivexMAreaDrag, NothingHappensWithoutAPicture) {
    TDragFixture T;
    T.Image().SetBitmap(nullptr);
    T.Answer = clRed;
    T.Mouse(WM_LBUTTONDOWN, TPoint(20, 20), MK_LBUTTON);
    T.Mouse(WM_MOUSEMOVE, TPoint(40, 20), MK_LBUTTON);
    T.Mouse(WM_LBUTTONUP, TPoint(40, 20), 0);
    T.Mouse(WM_RBUTTONDOWN, TPoint(20, 20), MK_RBUTTON);
    T.Mouse(WM_RBUTTONUP, TPoint(20, 20), 0);
    T.Form->FillAreawithSelectedColor1Click(nullptr);
    T.Form->RemoveRedEye1Click(nullptr);
    EXPECT_EQ(T.ColorDialogs, 0);
    EXPECT_FALSE(T.Form->RedEyePending);
    EXPECT_FALSE(T.Form->PictureModified);
}

// In drawing mode the left button draws instead of dragging the area; a right release leaves
// drawing mode ("Disable Draw" checked) and returns to the committed picture, which holds the
// drawing.
TEST(LumivexMAreaDrag, DrawingModeTakesTheLeftButtonAndRightReleaseEndsIt) {
    TDragFixture T;
    T.SelectEllipse(AL, AT, AR, AB);
    TMenuItem* DisableDraw = MenuItem(T.Form.get(), "DisableDraw1");
    T.Form->TDrawBtn2Click(nullptr);
    ASSERT_TRUE(T.Form->DrawingEnabled);
    T.Drag({InX, InY}, 50, 0);
    EXPECT_FALSE(T.Form->AreaDragging);
    EXPECT_EQ(T.Image().RgnLeft(), AL);
    std::vector<Pix_COLORREF> Committed;
    for (int32_t X = 0; X < T.Image().BitmapWidth(); ++X) Committed.push_back(T.Pixel(X, InY));
    T.Image().Invert();  // an uncommitted change
    T.RightClick({InX, InY});
    EXPECT_FALSE(T.Form->DrawingEnabled);
    EXPECT_TRUE(DisableDraw->Checked());
    for (int32_t X = 0; X < T.Image().BitmapWidth(); ++X) ASSERT_EQ(T.Pixel(X, InY), Committed[X]) << X;
}

// Undo with a selected area cancels the area first: no selection, no shape, no paste pending.
TEST(LumivexMAreaDrag, UndoCancelsTheArea) {
    TDragFixture T;
    T.Form->SelectCircularArea1->Click();
    T.SelectEllipse(AL, AT, AR, AB);
    T.Drag({InX, InY}, 50, 0);
    ASSERT_TRUE(T.Form->Image3->ImageAllocated());
    T.Form->UndoImageEdit1Click(nullptr);
    EXPECT_FALSE(T.Image().HasRgn());
    EXPECT_EQ(T.Image().RgnTool(), 0);
    EXPECT_FALSE(T.Form->SelectCircularArea1->Checked());
    EXPECT_FALSE(T.Form->Image3->ImageAllocated());
    T.ExpectPicture([](int32_t X, int32_t Y) { return TPictureEditFixture::Pattern(X, Y); }, "after undo");
}

// The right button stops a running magnifying glass when no area is selected.
TEST(LumivexMAreaDrag, RightButtonStopsTheMagnifyingGlass) {
    TDragFixture T;
    T.Form->MagnifyingGlass1->Click();
    ASSERT_TRUE(T.Image().MagGlassRunning());
    T.RightClick({InX, InY});
    EXPECT_FALSE(T.Image().MagGlassRunning());
    EXPECT_FALSE(T.Form->MagnifyingGlass1->Checked());
}

}  // namespace LumivexMAreaDragTest
