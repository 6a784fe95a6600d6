#include "ImagingTestSupport.h"

#include "platform/pix/PixProcess.h"
#include "platform/pix/PixRegion.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowSurface.h"

#include <gtest/gtest.h>

namespace {

// The control with its floater's working objects in view.
class TProbeImage : public TPixImage {
public:
    using TPixImage::TPixImage;
    using TPixImage::FDragging;
    using TPixImage::FFloaterBackground;
    using TPixImage::FFloaterBackPicture;
    using TPixImage::FFloaterBitmapRgn;
    using TPixImage::FFloaterPicture;
    using TPixImage::FFloaterPixels;
    using TPixImage::FFloaterScreen;
    using TPixImage::FFloaterScreenRgn;
    using TPixImage::FHasFloaterBackground;
    using TPixImage::FHasFloaterPixels;
    using TPixImage::FLifted;
    using TPixImage::PaintFloater;
};

// A page of W x H (a copy kept as Original) on a control of 150 x 150 with the drag floater on.
struct TFloaterImage {
    explicit TFloaterImage(int32_t W = 40, int32_t H = 30, int32_t Zoom = 100) : Form(new TForm(nullptr)) {
        Form->SetBounds(0, 0, 400, 300);
        Image = new TProbeImage(Form.get());
        Image->SetName("Image1");
        Image->SetParent(Form.get());
        Image->SetBounds(0, 0, 150, 150);
        Form->Show();
        Original = TestPage(W, H, 0);
        Image->SetBitmap(&Original);
        if (Zoom != 100) Image->SetPaintZoomFactor(Zoom);
        Image->SetEnableFloater(true);
        Image->OnRgnChange = [this](TObject*) { ++RgnChanges; };
    }
    ~TFloaterImage() { Pix_FreeBitmap(&Original); }
    void SetRegion(HRGN R) {
        ASSERT_EQ(Image->SetRgnHandle(R, 0, 0, PIX_RGN_SET), PIX_SUCCESS);
        DeleteObject(R);
    }
    void Mouse(UINT Msg, int32_t X, int32_t Y) {
        Image->Perform(Msg, Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y)));
    }
    void Drag(TPoint From, TPoint To) {
        Mouse(WM_LBUTTONDOWN, From.X, From.Y);
        Mouse(WM_MOUSEMOVE, To.X, To.Y);
        Mouse(WM_LBUTTONUP, To.X, To.Y);
    }
    uint32_t Page(int32_t X, int32_t Y) { return PixelOf(*Image->Bitmap(), X, Y); }
    uint32_t Was(int32_t X, int32_t Y) { return PixelOf(Original, X, Y); }
    TRect RgnBounds() const {
        return TRect(Image->RgnLeft(), Image->RgnTop(), Image->RgnLeft() + Image->RgnWidth(),
                     Image->RgnTop() + Image->RgnHeight());
    }
    // Every page pixel is Expected(X, Y).
    template <typename F> void ExpectPage(F Expected, const char* What) {
        int Wrong = 0;
        for (int32_t Y = 0; Y < Original.Height; ++Y)
            for (int32_t X = 0; X < Original.Width; ++X)
                if (Page(X, Y) != Expected(X, Y) && ++Wrong <= 3) ADD_FAILURE() << What << " at " << X << "," << Y;
    }
    std::unique_ptr<TForm> Form;
    TProbeImage* Image;
    TBitmapHandleRecord Original;
    int RgnChanges = 0;
};

// 0x00BBGGRR as the window surface holds it (0x00RRGGBB).
QRgb Shown(uint32_t C) { return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF); }

}  // namespace

// Lift, move, drop, lift again and drop back: every step keeps the two pictures, the two
// outlines, the floater pixels and the saved background in step, and the round trip gives the
// page back as it was. The first drop leaves the lifted pixels in place as well.
TEST(PixMainFloater, LiftMoveDropAndFreeKeepTheWorkingObjectsInStep) {
    TFloaterImage F;
    F.SetRegion(CreateRectRgn(10, 8, 20, 14));
    EXPECT_TRUE(F.Image->FHasFloaterBackground);  // the region's change saved what lies under it
    UpdateWindow(F.Image->Handle());

    F.Mouse(WM_LBUTTONDOWN, 12, 10);
    ASSERT_TRUE(F.Image->FDragging);
    EXPECT_EQ(GetCapture(), F.Image->Handle());
    EXPECT_FALSE(F.Image->HasRgn());  // lifted off the page
    EXPECT_TRUE(F.Image->FFloaterPicture && F.Image->FFloaterBackPicture);
    EXPECT_TRUE(F.Image->FFloaterScreenRgn && F.Image->FFloaterBitmapRgn);
    EXPECT_TRUE(F.Image->FHasFloaterPixels && F.Image->FHasFloaterBackground);
    EXPECT_EQ(F.Image->FLifted, (TPixRect{10, 8, 10, 6}));
    EXPECT_EQ(F.Image->FFloaterScreen, (TPixRect{10, 8, 10, 6}));
    EXPECT_EQ(PixelOf(F.Image->FFloaterPixels, 0, 0), F.Was(10, 8));

    // On the window the floater follows the mouse; the page is not touched yet.
    F.Mouse(WM_MOUSEMOVE, 17, 13);
    EXPECT_EQ(F.Image->FFloaterScreen, (TPixRect{15, 11, 10, 6}));
    QImage* Surface = GetWindowSurface(F.Image->Handle());
    ASSERT_NE(Surface, nullptr);
    EXPECT_EQ(Surface->pixel(15, 11) & 0xFFFFFF, Shown(F.Was(10, 8)));
    EXPECT_EQ(Surface->pixel(24, 16) & 0xFFFFFF, Shown(F.Was(19, 13)));
    EXPECT_EQ(F.Page(15, 11), F.Was(15, 11));

    F.Mouse(WM_LBUTTONUP, 17, 13);
    EXPECT_FALSE(F.Image->FDragging);
    EXPECT_NE(GetCapture(), F.Image->Handle());
    EXPECT_EQ(F.RgnBounds(), TRect(15, 11, 25, 17));
    EXPECT_EQ(F.RgnChanges, 2);
    EXPECT_EQ(F.Image->FFloaterBackground.Width, 10);
    EXPECT_EQ(PixelOf(F.Image->FFloaterBackground, 0, 0), F.Was(15, 11));
    F.ExpectPage(
        [&](int32_t X, int32_t Y) {
            return X >= 15 && X < 25 && Y >= 11 && Y < 17 ? F.Was(X - 5, Y - 3) : F.Was(X, Y);
        },
        "after the first drop");

    // Back again: the saved background returns, the floater lands where it came from.
    F.Drag({16, 12}, {11, 9});
    EXPECT_EQ(F.RgnBounds(), TRect(10, 8, 20, 14));
    F.ExpectPage([&](int32_t X, int32_t Y) { return F.Was(X, Y); }, "after the way back");

    ASSERT_EQ(F.Image->FreeRgn(), PIX_SUCCESS);
    EXPECT_FALSE(F.Image->FFloaterPicture || F.Image->FFloaterBackPicture || F.Image->FFloaterScreenRgn ||
                 F.Image->FFloaterBitmapRgn);
    EXPECT_FALSE(F.Image->FHasFloaterPixels || F.Image->FHasFloaterBackground);
}

// Only the region's pixels move: with an elliptic region the corners of its bounds stay.
TEST(PixMainFloater, DropPastesInsideTheRegionOnly) {
    TFloaterImage F;
    F.SetRegion(CreateEllipticRgn(4, 4, 20, 20));
    F.Drag({12, 12}, {19, 13});
    EXPECT_EQ(F.RgnBounds(), TRect(11, 5, 27, 21));
    EXPECT_EQ(F.Page(19, 13), F.Was(12, 12));  // the centre moved
    EXPECT_EQ(F.Page(11, 5), F.Was(11, 5));    // a corner of the bounds is not the region's
    EXPECT_EQ(F.Page(4, 12), F.Was(4, 12));    // the first drop leaves the old place as it was
}

// Drags in client pixels become whole page pixels, rounded towards minus infinity; a drag back
// to the start leaves the page as it was.
TEST(PixMainFloater, DragDistanceInPagePixels) {
    struct TCase {
        int32_t Zoom, DX, Moved;
    };
    for (const TCase C : {TCase{100, 0, 0}, TCase{200, 3, 1}, TCase{200, -3, -2}, TCase{200, 4, 2}}) {
        TFloaterImage F(40, 30, C.Zoom);
        F.SetRegion(CreateRectRgn(10, 8, 20, 14));
        const int32_t Z = C.Zoom / 100;
        F.Drag({12 * Z, 10 * Z}, {12 * Z + C.DX, 10 * Z});
        EXPECT_EQ(F.RgnBounds(), TRect(10 + C.Moved, 8, 20 + C.Moved, 14)) << C.Zoom << " " << C.DX;
        if (C.Moved == 0) F.ExpectPage([&](int32_t X, int32_t Y) { return F.Was(X, Y); }, "drag to the start");
    }
}

// Dropped partly beyond the page: the saved background holds only the part on the page, the
// pixels that land on the page are the floater's.
TEST(PixMainFloater, DropPartlyOutsideThePage) {
    TFloaterImage F;
    F.SetRegion(CreateRectRgn(26, 20, 36, 26));
    F.Drag({30, 22}, {37, 26});
    EXPECT_EQ(F.Image->FFloaterBackground.Width, 7);
    EXPECT_EQ(F.Image->FFloaterBackground.Height, 6);
    EXPECT_EQ(F.RgnBounds(), TRect(33, 24, 40, 30));
    EXPECT_EQ(F.Page(33, 24), F.Was(26, 20));
    EXPECT_EQ(F.Page(39, 29), F.Was(32, 25));
}

// Mirroring with the drag floater changes only the region's pixels (its shape mirrored with
// them); without it the whole page is mirrored and the region stays where it was.
TEST(PixMainFloater, ReverseWithFloaterMirrorsOnlyTheRegion) {
    struct TCase {
        const char* Name;
        bool Floater;
        HRGN (*Shape)();
    };
    const TCase Cases[] = {
        {"rectangle", true, [] { return CreateRectRgn(10, 8, 20, 14); }},
        {"ellipse", true, [] { return CreateEllipticRgn(10, 8, 26, 24); }},
        {"no floater", false, [] { return CreateRectRgn(10, 8, 20, 14); }},
    };
    for (const TCase& C : Cases) {
        TFloaterImage F;
        F.Image->SetEnableFloater(C.Floater);
        const HRGN Shape = C.Shape();
        TRect B;
        GetRgnBox(Shape, &B);
        const HRGN Keep = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(Keep, Shape, 0, RGN_COPY);
        F.SetRegion(Shape);
        ASSERT_EQ(F.Image->Reverse(), PIX_SUCCESS) << C.Name;
        const auto Mirror = [&](int32_t X) { return B.Left + B.Right - 1 - X; };
        const auto InMirrored = [&](int32_t X, int32_t Y) { return C.Floater && PtInRegion(Keep, Mirror(X), Y); };
        EXPECT_EQ(F.RgnBounds(), B) << C.Name;
        int Wrong = 0;
        for (int32_t Y = 0; Y < 30; ++Y)
            for (int32_t X = 0; X < 40; ++X)
                if (F.Image->IsPtInRgn(X, Y) != (C.Floater ? InMirrored(X, Y) : PtInRegion(Keep, X, Y) != 0)) ++Wrong;
        EXPECT_EQ(Wrong, 0) << C.Name << ": the region's shape";
        F.ExpectPage(
            [&](int32_t X, int32_t Y) {
                if (!C.Floater) return F.Was(39 - X, Y);
                return InMirrored(X, Y) ? F.Was(Mirror(X), Y) : F.Was(X, Y);
            },
            C.Name);
        DeleteObject(Keep);
    }
}

// A transformed floater is centred on the old rectangle: 40 x 10 at (100, 100) turned a quarter
// is pasted at (115, 85), and the page outside both places keeps its pixels.
TEST(PixMainFloater, TransformedFloaterIsCentredOnTheOldPlace) {
    TFloaterImage F(200, 200);
    F.SetRegion(CreateRectRgn(100, 100, 140, 110));
    ASSERT_EQ(F.Image->Rotate(9000, ROTATE_RESIZE, clWhite), PIX_SUCCESS);
    EXPECT_EQ(F.RgnBounds(), TRect(115, 85, 125, 125));
    EXPECT_EQ(F.Image->BitmapWidth(), 200);
    EXPECT_EQ(F.Page(100, 100), F.Was(100, 100));  // the old place outside the new one
    EXPECT_EQ(F.Page(0, 0), F.Was(0, 0));
}

// The public floater: a bitmap with a region shown over the picture, hit-tested through its
// region, erased and moved on the window.
TEST(PixMainFloater, PublicFloaterShowsMovesAndHides) {
    TFloaterImage F;
    F.Image->SetEnableFloater(false);
    F.SetRegion(CreateRectRgn(2, 2, 8, 6));
    UpdateWindow(F.Image->Handle());
    TBitmapHandleRecord* Copy = F.Image->Floater();  // the region's bounds with AutoFloater on
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->Width, 6);
    // As the main window does it: the page itself, cut at its region's bounds.
    F.Image->SetFloater(F.Image->Bitmap());
    EXPECT_FALSE(F.Image->AutoFloater());
    EXPECT_EQ(F.Image->FloaterDstWidth(), 6);
    F.Image->SetFloaterVisible(true);
    F.Image->SetFloaterDstRect(50, 40, 6, 4);
    QImage* Surface = GetWindowSurface(F.Image->Handle());
    EXPECT_EQ(Surface->pixel(50, 40) & 0xFFFFFF, Shown(F.Was(2, 2)));
    EXPECT_TRUE(F.Image->IsPtInFloater(51, 41));
    EXPECT_FALSE(F.Image->IsPtInFloater(60, 41));
    // A repaint keeps it; hiding puts back what lay under it.
    F.Image->Invalidate();
    UpdateWindow(F.Image->Handle());
    EXPECT_EQ(Surface->pixel(55, 43) & 0xFFFFFF, Shown(F.Was(7, 5)));
    F.Image->SetFloaterVisible(false);
    EXPECT_EQ(Surface->pixel(50, 40) & 0xFFFFFF, Surface->pixel(70, 40) & 0xFFFFFF);
    EXPECT_FALSE(F.Image->IsPtInFloater(51, 41));
    // Back to the automatic floater: the public one goes.
    F.Image->SetAutoFloater(true);
    const HDC DC = GetDC(F.Image->Handle());
    EXPECT_EQ(F.Image->PaintFloater(DC), PIX_ERROR_INV_BITMAP);
    ReleaseDC(F.Image->Handle(), DC);
}

// Scrolling under a shown public floater: the floater stays at its place on the window, the
// picture moves under it, and no copy of it is left where the scrolled pixels took it; hidden
// afterwards, it gives back the scrolled picture.
TEST(PixMainFloater, PublicFloaterStaysInPlaceAcrossAScroll) {
    TFloaterImage F(300, 300);
    F.Image->SetEnableFloater(false);
    F.SetRegion(CreateRectRgn(2, 2, 12, 10));
    UpdateWindow(F.Image->Handle());
    F.Image->SetFloater(F.Image->Bitmap());
    F.Image->SetFloaterVisible(true);
    F.Image->SetFloaterDstRect(50, 40, 10, 8);
    UpdateWindow(F.Image->Handle());  // nothing waits to be painted: the scroll moves the pixels
    const int32_t DY = 5;             // not a multiple of the test picture's 16-pixel period
    F.Image->ScrollBy(0, DY);
    ASSERT_EQ(F.Image->VScrollPos(), DY);
    QImage* Surface = GetWindowSurface(F.Image->Handle());
    const TRect Floater(50, 40, 60, 48);
    int Wrong = 0;
    for (int32_t Y = 30; Y < 56; ++Y)
        for (int32_t X = 44; X < 66; ++X) {
            const uint32_t Expected = Floater.Contains(TPoint(X, Y)) ? F.Was(2 + X - 50, 2 + Y - 40) : F.Was(X, Y + DY);
            if ((Surface->pixel(X, Y) & 0xFFFFFF) != Shown(Expected) && ++Wrong <= 3)
                ADD_FAILURE() << "at " << X << "," << Y;
        }
    EXPECT_TRUE(F.Image->FloaterVisible());
    F.Image->SetFloaterVisible(false);
    EXPECT_EQ(Surface->pixel(50, 40) & 0xFFFFFF, Shown(F.Was(50, 40 + DY)));
    EXPECT_EQ(Surface->pixel(59, 47) & 0xFFFFFF, Shown(F.Was(59, 47 + DY)));
}

// EnableFloater cannot change while AutoFloater is off; the refusal only sets the last error.
TEST(PixMainFloater, EnableFloaterRefusedWithoutAutoFloater) {
    TFloaterImage F;
    F.Image->SetAutoFloater(false);
    EXPECT_FALSE(F.Image->EnableFloater());
    F.Image->SetEnableFloater(true);
    EXPECT_FALSE(F.Image->EnableFloater());
    EXPECT_EQ(F.Image->LastError(), PIX_FAILURE);
    F.Image->SetAutoFloater(true);
    F.Image->SetEnableMethodErrors(false);
    EXPECT_EQ(F.Image->Floater(), nullptr);  // no region to copy
    EXPECT_EQ(F.Image->LastError(), PIX_ERROR_INV_PARAMETER);
}

// On a page kept in another orientation the floater moves as it is shown: the region and the
// pixels go by the mouse's step in the shown picture.
TEST(PixMainFloater, DragOnATurnedPage) {
    for (int32_t P : {TOP_RIGHT, BOTTOM_RIGHT, LEFT_TOP, RIGHT_TOP, LEFT_BOTTOM}) {
        TFloaterImage F;
        TBitmapHandleRecord Turned;
        ASSERT_EQ(Pix_ChangeBitmapViewPerspective(&Turned, &F.Original, PIX_BITMAP_RECORD_SIZE, P), PIX_SUCCESS);
        F.Image->SetBitmap(&Turned);
        const auto Shown = [](const TBitmapHandleRecord& B, int32_t X, int32_t Y) {
            Pix_PointToBitmap(&B, TOP_LEFT, &X, &Y);
            return PixelOf(B, X, Y);
        };
        F.SetRegion(CreateRectRgn(6, 4, 12, 9));
        F.Drag({8, 6}, {13, 8});
        EXPECT_EQ(F.RgnBounds(), TRect(11, 6, 17, 11)) << P;
        EXPECT_EQ(Shown(*F.Image->Bitmap(), 11, 6), Shown(Turned, 6, 4)) << P;
        EXPECT_EQ(Shown(*F.Image->Bitmap(), 16, 10), Shown(Turned, 11, 8)) << P;
        EXPECT_EQ(Shown(*F.Image->Bitmap(), 17, 6), Shown(Turned, 17, 6)) << P;
        Pix_FreeBitmap(&Turned);
    }
}
