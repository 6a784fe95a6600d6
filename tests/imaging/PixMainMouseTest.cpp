#include "ImagingTestSupport.h"

#include "platform/pix/PixRegion.h"
#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "ui/DragDrop.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A page of 40 x 30 on a control of 150 x 150 (zoom and frame band as given), whose scroll
// messages are recorded.
struct TMouseImage : TImageOnForm {
    explicit TMouseImage(int32_t Zoom = 100, uint32_t Frame = 0, bool Centred = false) {
        TBitmapHandleRecord B = TestPage(40, 30, 0);
        Image->SetBitmap(&B);
        Pix_FreeBitmap(&B);
        Image->SetFrameThickness(Frame);
        Image->SetCenterImage(Centred);
        if (Zoom != 100) Image->SetPaintZoomFactor(Zoom);
        Old = SubclassWindow(Image->Handle(), [this](TMessage& M) {
            if (M.Msg == WM_VSCROLL || M.Msg == WM_HSCROLL) Scrolls.push_back({M.Msg, LOWORD(M.WParam)});
            Old(M);
        });
    }
    void Mouse(UINT Msg, TPoint P, WPARAM Keys = MK_LBUTTON) {
        Image->Perform(Msg, Keys, MAKELPARAM(static_cast<WORD>(P.X), static_cast<WORD>(P.Y)));
    }
    void Drag(std::initializer_list<TPoint> Path) {
        Mouse(WM_LBUTTONDOWN, *Path.begin());
        for (TPoint P : Path) Mouse(WM_MOUSEMOVE, P);
        Mouse(WM_LBUTTONUP, *(Path.end() - 1), 0);
    }
    TRect Bounds() const {
        return TRect(Image->RgnLeft(), Image->RgnTop(), Image->RgnLeft() + Image->RgnWidth(),
                     Image->RgnTop() + Image->RgnHeight());
    }
    TWndProc Old;
    std::vector<std::pair<UINT, WORD>> Scrolls;
};

}  // namespace

// Each region tool makes its region from the outline drawn with the mouse, in page coordinates
// whatever the zoom and the frame band.
TEST(PixMainMouse, RegionToolsMakeRegionsInPageCoordinates) {
    struct TCase {
        const char* Name;
        uint8_t Tool;
        int32_t Zoom;
        uint32_t Frame;
        TRect Expected;
    };
    const TCase Cases[] = {
        {"rectangle", 1, 100, 0, {10, 5, 20, 15}},
        {"rectangle zoomed with a frame", 1, 200, 4, {5, 2, 10, 7}},
        {"rounded rectangle", 2, 100, 0, {10, 5, 20, 15}},
        {"ellipse zoomed with a frame", 3, 200, 4, {5, 2, 10, 7}},
        {"freehand", 4, 100, 0, {10, 5, 20, 15}},
    };
    for (const TCase& C : Cases) {
        TMouseImage F(C.Zoom, C.Frame);
        F.Image->SetRgnTool(C.Tool);
        int Changes = 0;
        F.Image->OnRgnChange = [&](TObject*) { ++Changes; };
        // The expected rectangle as shown (zoomed, inside the frame band) on the client area.
        const int32_t Z = C.Zoom / 100, B = static_cast<int32_t>(C.Frame);
        const TPoint TopLeft{C.Expected.Left * Z + B, C.Expected.Top * Z + B};
        const TPoint BottomRight{C.Expected.Right * Z + B, C.Expected.Bottom * Z + B};
        if (C.Tool == 4)
            F.Drag({TopLeft, {BottomRight.X, TopLeft.Y}, BottomRight, {TopLeft.X, BottomRight.Y}, {TopLeft.X, BottomRight.Y}});
        else
            F.Drag({BottomRight, {70, 70}, TopLeft});  // drawn from the bottom right corner
        ASSERT_TRUE(F.Image->HasRgn()) << C.Name;
        EXPECT_EQ(Changes, 1) << C.Name;
        if (C.Tool == 1 || C.Tool == 4) { EXPECT_EQ(F.Bounds(), C.Expected) << C.Name; }
        else EXPECT_TRUE(F.Bounds().Width() <= C.Expected.Width() && F.Bounds().Left >= C.Expected.Left) << C.Name;
        // The freehand points are let go once the region is made.
        EXPECT_TRUE(F.Image->PolygonPoints().empty()) << C.Name;
    }
}

// A press outside the displayed picture does nothing: in the frame band, or beside a small
// centred picture; the right button draws nothing either.
TEST(PixMainMouse, PressOutsideThePictureKeepsTheRegion) {
    struct TCase {
        const char* Name;
        uint32_t Frame;
        bool Centred;
        TPoint At;
        UINT Button;
    };
    const TCase Cases[] = {
        {"frame band", 6, false, {3, 20}, WM_LBUTTONDOWN},
        {"beside a centred picture", 0, true, {10, 10}, WM_LBUTTONDOWN},
        {"below the picture", 0, false, {20, 100}, WM_LBUTTONDOWN},
        {"right button", 0, false, {20, 10}, WM_RBUTTONDOWN},
    };
    for (const TCase& C : Cases) {
        TMouseImage F(100, C.Frame, C.Centred);
        const HRGN R = CreateRectRgn(1, 1, 5, 5);
        F.Image->SetRgnHandle(R, 0, 0, PIX_RGN_SET);
        DeleteObject(R);
        F.Image->SetRgnTool(1);
        F.Mouse(C.Button, C.At, C.Button == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON);
        F.Mouse(WM_MOUSEMOVE, {C.At.X + 20, C.At.Y + 10}, C.Button == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON);
        F.Mouse(C.Button + 1, {C.At.X + 20, C.At.Y + 10}, 0);
        EXPECT_TRUE(F.Image->HasRgn()) << C.Name;
        EXPECT_EQ(F.Bounds(), TRect(1, 1, 5, 5)) << C.Name;
    }
}

// Dragging beyond the picture keeps the outline's corner on the picture's edge.
TEST(PixMainMouse, DragBeyondThePictureClamps) {
    for (uint32_t Frame : {0u, 5u}) {
        TMouseImage F(100, Frame);
        F.Image->SetRgnTool(1);
        const int32_t B = static_cast<int32_t>(Frame);
        F.Drag({{5 + B, 5 + B}, {300, 400}});
        EXPECT_EQ(F.Bounds(), TRect(5, 5, 40, 30)) << Frame;
        F.Drag({{30 + B, 20 + B}, {-50, -70}});
        EXPECT_EQ(F.Bounds(), TRect(0, 0, 30, 20)) << Frame;
    }
}

// A press with the floater off and no tool leaves the region alone; a new press with a tool
// first removes the previous region.
TEST(PixMainMouse, NewRegionReplacesTheOldOne) {
    TMouseImage F;
    F.Image->SetRgnTool(1);
    F.Drag({{2, 2}, {10, 10}});
    F.Image->SetRgnTool(0);
    F.Drag({{20, 20}, {30, 25}});
    EXPECT_EQ(F.Bounds(), TRect(2, 2, 10, 10));
    F.Image->SetRgnTool(3);
    F.Mouse(WM_LBUTTONDOWN, {20, 20});
    EXPECT_FALSE(F.Image->HasRgn());
    F.Mouse(WM_LBUTTONUP, {20, 20}, 0);
    EXPECT_FALSE(F.Image->HasRgn());  // an empty outline makes no region
}

// The keys scroll while EnableKeyboard is on and the control claims the arrows; OnKeyDown
// fires once while the control has the focus, either way.
TEST(PixMainMouse, KeysScrollAndFireOnKeyDown) {
    for (bool Enabled : {true, false}) {
        TMouseImage F;
        F.Image->SetEnableKeyboard(Enabled);
        F.Image->SetFocus();
        std::vector<WORD> Down, Up;
        F.Image->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { Down.push_back(Key); };
        F.Image->OnKeyUp = [&](TObject*, WORD& Key, TShiftState) { Up.push_back(Key); };
        for (UINT Key : {VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME}) {
            SendMessage(F.Image->Handle(), WM_KEYDOWN, Key, 0);
            SendMessage(F.Image->Handle(), WM_KEYUP, Key, 0);
        }
        std::vector<std::pair<UINT, WORD>> Expected;
        if (Enabled)
            Expected = {{WM_VSCROLL, SB_PAGEUP},   {WM_VSCROLL, SB_PAGEDOWN}, {WM_VSCROLL, SB_LINEUP},
                        {WM_VSCROLL, SB_LINEDOWN}, {WM_HSCROLL, SB_LINELEFT}, {WM_HSCROLL, SB_LINERIGHT}};
        EXPECT_EQ(F.Scrolls, Expected) << Enabled;
        EXPECT_EQ(Down.size(), 7u);
        EXPECT_EQ(Up.size(), 7u);
        EXPECT_EQ(SendMessage(F.Image->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, Enabled ? DLGC_WANTARROWS : 0);
    }
}

// The wheel pages up and down, sideways with Ctrl, and not at all while a button is held.
TEST(PixMainMouse, WheelPagesUnlessAButtonIsHeld) {
    struct TCase {
        WORD Keys;
        int16_t Delta;
        std::vector<std::pair<UINT, WORD>> Expected;
    };
    const TCase Cases[] = {
        {0, 120, {{WM_VSCROLL, SB_PAGEUP}}},
        {0, -120, {{WM_VSCROLL, SB_PAGEDOWN}}},
        {MK_CONTROL, 120, {{WM_HSCROLL, SB_PAGERIGHT}}},
        {MK_CONTROL, -120, {{WM_HSCROLL, SB_PAGELEFT}}},
        {MK_LBUTTON, 120, {}},
        {MK_MBUTTON, -120, {}},
    };
    for (const TCase& C : Cases) {
        TMouseImage F;
        SendMessage(F.Image->Handle(), WM_MOUSEWHEEL, static_cast<WPARAM>(MAKELPARAM(C.Keys, static_cast<WORD>(C.Delta))), 0);
        EXPECT_EQ(F.Scrolls, C.Expected) << C.Keys << " " << C.Delta;
    }
}

// A dropped file is loaded by its full path, however long; only the first of several is taken.
TEST(PixMainMouse, DroppedFileLoadsByItsFullPath) {
    TTempFolder Dir;
    std::string Folder = Dir.Path(std::string(120, 'd'));
    std::filesystem::create_directories(Folder);
    Folder += "/" + std::string(120, 'e');
    std::filesystem::create_directories(Folder);
    const std::string Long = Folder + "/picture with a long name.tif";
    ASSERT_GT(Long.size(), 257u);
    WriteTestTiff(Long, 1, 12, 7);
    const std::string Other = Dir.Path("other.tif");
    WriteTestTiff(Other, 1, 5, 5);

    TImageOnForm F;
    F.Image->SetDropFilesAllowed(true);
    std::vector<std::string> Named;
    F.Image->OnDropFile = [&](TObject*, const std::string& Name) { Named.push_back(Name); };
    QMimeData Data;
    Data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Long)), QUrl::fromLocalFile(QString::fromStdString(Other))});
    QWidget* W = GetWindowWidget(F.Image->Handle());
    const QPointF P(5, 5);
    QDragEnterEvent Enter(P.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &Enter);
    QDropEvent Drop(P, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &Drop);
    EXPECT_EQ(Named, std::vector<std::string>{Long});
    EXPECT_EQ(F.Image->LastError(), PIX_SUCCESS);
    EXPECT_EQ(F.Image->FileName(), Long);
    EXPECT_EQ(F.Image->BitmapWidth(), 12);
}

// The imaging dialogs' bitmap-changed message removes the region (the automatic floater);
// while an animation plays it is refused with -16.
TEST(PixMainMouse, BitmapChangedMessageRemovesTheRegion) {
    TMouseImage F;
    const HRGN R = CreateRectRgn(1, 1, 5, 5);
    F.Image->SetRgnHandle(R, 0, 0, PIX_RGN_SET);
    DeleteObject(R);
    SendMessage(F.Image->Handle(), WM_APP + 2000, 0, 0);
    EXPECT_FALSE(F.Image->HasRgn());
    EXPECT_EQ(F.Image->LastError(), PIX_SUCCESS);
}

// The outline follows the mouse on the window (drawn inverted) and is gone again when the
// button is released.
TEST(PixMainMouse, OutlineIsDrawnAndErased) {
    TMouseImage F;
    F.Image->SetRgnTool(1);
    F.PaintNow();
    const QRgb Before = F.Pixel(20, 10);
    F.Mouse(WM_LBUTTONDOWN, {10, 10});
    F.Mouse(WM_MOUSEMOVE, {30, 20});
    EXPECT_EQ(F.Pixel(20, 10), ~Before & 0xFFFFFF);  // on the top edge
    const QRgb Right = F.Pixel(29, 15);
    F.Mouse(WM_MOUSEMOVE, {35, 25});  // the old outline goes, the new one comes
    EXPECT_EQ(F.Pixel(29, 15), ~Right & 0xFFFFFF);
    EXPECT_EQ(F.Pixel(20, 10), ~Before & 0xFFFFFF);
    F.Mouse(WM_LBUTTONUP, {35, 25}, 0);
    EXPECT_EQ(F.Pixel(20, 10), Before);
    EXPECT_EQ(F.Bounds(), TRect(10, 10, 35, 25));
}

// A freehand trail longer than the first buffer grows it in steps of 50 points.
TEST(PixMainMouse, LongFreehandTrail) {
    TMouseImage F;
    F.Image->SetRgnTool(4);
    F.Mouse(WM_LBUTTONDOWN, {5, 5});
    for (int32_t I = 0; I < 120; ++I) F.Mouse(WM_MOUSEMOVE, {5 + I % 30, 5 + (I / 30) * 5});
    EXPECT_EQ(F.Image->PolygonPoints().size(), 150u);
    F.Mouse(WM_LBUTTONUP, {5, 25}, 0);
    EXPECT_TRUE(F.Image->HasRgn());
    EXPECT_TRUE(F.Image->PolygonPoints().empty());
}

// A tool chosen in the middle of a drag raises nothing and waits for the next press: the drag
// ends with the region of the tool it started with.
TEST(PixMainMouse, ToolChosenDuringADragWaitsForTheNextPress) {
    const struct {
        uint8_t Start, Chosen;
    } Cases[] = {{1, 4}, {3, 4}, {4, 1}, {4, 0}};
    const TPoint Path[] = {{5, 5}, {25, 8}, {28, 22}, {8, 20}};
    const auto Draw = [&](TMouseImage& F, uint8_t Start, uint8_t Chosen) {
        F.Image->SetRgnTool(Start);
        F.Mouse(WM_LBUTTONDOWN, Path[0]);
        for (size_t I = 1; I < std::size(Path); ++I) {
            if (I == 2) F.Image->SetRgnTool(Chosen);
            F.Mouse(WM_MOUSEMOVE, Path[I]);
        }
        F.Mouse(WM_LBUTTONUP, Path[std::size(Path) - 1], 0);
    };
    for (const auto& C : Cases) {
        TMouseImage Reference;
        Draw(Reference, C.Start, C.Start);
        ASSERT_TRUE(Reference.Image->HasRgn()) << int(C.Start);
        TMouseImage F;
        EXPECT_NO_THROW(Draw(F, C.Start, C.Chosen)) << int(C.Start) << " to " << int(C.Chosen);
        EXPECT_TRUE(F.Image->HasRgn()) << int(C.Start) << " to " << int(C.Chosen);
        EXPECT_EQ(F.Bounds(), Reference.Bounds()) << int(C.Start) << " to " << int(C.Chosen);
        EXPECT_EQ(F.Image->RgnTool(), C.Chosen);
    }
}

// While an animation plays the bitmap-changed message is refused with -16 and the mouse tools
// draw nothing.
TEST(PixMainMouse, NothingWhileAnAnimationPlays) {
    TTempFolder T;
    const std::string File = T.Path("two.gif");
    WriteTestGif(File, 2, 40, 30);
    TImageOnForm F;
    F.Image->SetAutoAnimate(true);
    ASSERT_EQ(F.Image->Load(File, 0, 1, -1), PIX_SUCCESS);
    F.Image->SetRgnTool(1);
    F.Image->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    F.Image->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 20));
    F.Image->Perform(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_FALSE(F.Image->HasRgn());
    SendMessage(F.Image->Handle(), WM_APP + 2000, 0, 0);
    EXPECT_EQ(F.Image->LastError(), PIX_ERROR_FEATURE_NOT_SUPPORTED);
}
