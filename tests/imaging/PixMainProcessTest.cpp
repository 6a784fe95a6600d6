/*
 * Runs commands on a TPixImage and checks what is left behind: the returned code, LastError, the
 * raised exception and the count of field marks. A subclass of the control counts the marks and
 * gives a view of the floater background, which the control otherwise keeps to itself. The tests
 * first load a page through ShowPage, then run a command or change the palette or region. With
 * method errors enabled a failing command raises EPixImageError; with them disabled the same code
 * comes back as the return value, so the tests switch between the two modes.
 */
#include "ImagingTestSupport.h"

#include "platform/pix/PixBands.h"
#include "platform/pix/PixColor.h"
#include "platform/pix/PixRegion.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// The control with its database-field marks counted and its floater background in view.
class TProcessImage : public TPixImage {
public:
    using TPixImage::TPixImage;
    // Goes up once per MarkFieldModified call. Set back to 0 after the set-up, so marks made by
    // loading the page or by an earlier command are not counted.
    int Marks = 0;
    // Null until the control has flagged a background as present, so a test can tell "none" from a
    // record with old contents. The pointer goes into the control and ends with it.
    const TBitmapHandleRecord* FloaterBackground() const { return FHasFloaterBackground ? &FFloaterBackground : nullptr; }

protected:
    void MarkFieldModified() override { ++Marks; }
};

// The local page is freed here, so a test reaches the picture afterwards only through I.Bitmap().
void ShowPage(TPixImage& I, int32_t Width, int32_t Height) {
    TBitmapHandleRecord B = TestPage(Width, Height);
    ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
}

}  // namespace

// The mark follows the command that just ran, whatever the one before it returned.
TEST(PixMainProcess, EndProcessingMarksTheFieldFromThisCommandsCode) {
    // The second and third rows are the telling ones: taking the mark from the earlier command's
    // code would give 0 and 1 there instead of 1 and 0.
    const struct { int32_t Before, Now; int Marks; } Cases[] = {
        {PIX_SUCCESS, PIX_SUCCESS, 1},
        {PIX_ERROR_INV_PARAMETER, PIX_SUCCESS, 1},
        {PIX_SUCCESS, PIX_ERROR_INV_PARAMETER, 0},
        {PIX_ERROR_INV_PARAMETER, PIX_ERROR_INV_PARAMETER, 0},
    };
    for (const auto& C : Cases) {
        TProcessImage I(nullptr);
        // A failing code has to come back as a return value here; as an exception it would end the
        // test.
        I.SetEnableMethodErrors(false);
        ShowPage(I, 4, 3);
        I.ProcessCommand("Before", 0, [&](TBitmapHandleRecord*) { return C.Before; });
        I.Marks = 0;
        EXPECT_EQ(I.ProcessCommand("Now", 0, [&](TBitmapHandleRecord*) { return C.Now; }), C.Now);
        EXPECT_EQ(I.Marks, C.Marks) << C.Before << " then " << C.Now;
    }
    // The same rule with a built-in command: Size refuses 0 x 0, so the field stays unmarked.
    TProcessImage I(nullptr);
    I.SetEnableMethodErrors(false);
    ShowPage(I, 4, 3);
    I.Marks = 0;
    EXPECT_NE(I.Size(0, 0, 0), PIX_SUCCESS);
    EXPECT_EQ(I.Marks, 0);
}

// A command whose row bands run out of memory gives the engine's memory error, and the control
// is ready for the next command.
TEST(PixMainProcess, ABandOutOfMemoryIsTheEnginesMemoryError) {
    TProcessImage I(nullptr);
    ShowPage(I, 64, 64);
    // The throw leaves the band function before PIX_SUCCESS can be returned, so the memory error
    // expected below must come from the exception being turned into a code.
    const auto OutOfMemory = [](TBitmapHandleRecord* T) {
        PixRunBands(T->Height, 1, [](int32_t, int32_t) { throw std::bad_alloc(); });
        return PIX_SUCCESS;
    };
    EXPECT_THROW(I.ProcessCommand("Invert", 0, OutOfMemory), EPixImageError);
    EXPECT_EQ(I.LastError(), PIX_ERROR_NO_MEMORY);
    I.SetEnableMethodErrors(false);
    EXPECT_EQ(I.ProcessCommand("Invert", 0, OutOfMemory), PIX_ERROR_NO_MEMORY);
    // A success here shows that the two failures left nothing behind that blocks a later command.
    EXPECT_EQ(I.ProcessCommand("Again", 0, [](TBitmapHandleRecord*) { return PIX_SUCCESS; }), PIX_SUCCESS);
}

TEST(PixMainProcess, ColorResTakesTheUserPalette) {
    TProcessImage I(nullptr);
    I.SetName("Image1");
    ShowPage(I, 8, 6);
    I.SetUserPalette(0, clRed);
    I.SetUserPalette(1, clBlue);
    EXPECT_EQ(I.LastError(), PIX_SUCCESS);
    EXPECT_EQ(I.UserPalette()[1].rgbBlue, 255);
    // Caught by hand, not with EXPECT_THROW, because the text is compared as well. The valid
    // indices end at 255.
    try {
        I.SetUserPalette(256, clRed);
        ADD_FAILURE() << "index 256 accepted";
    } catch (const ERangeError& E) {
        EXPECT_EQ(E.Message(), "Image1 \nUserPalette[]: Index out of range.");
    }
    EXPECT_EQ(I.LastError(), PIX_FAILURE);
    EXPECT_THROW(I.SetUserPalette(-1, clRed), ERangeError);

    // The floater's background (the region's bounds) is converted with the page.
    RGNXFORM XForm;
    // Right and bottom are exclusive: 6 - 2 = 4 wide and 4 - 1 = 3 high. The background's pixel
    // (0, 0) is therefore the page's pixel (2, 1).
    const TRect Area(2, 1, 6, 4);
    ASSERT_EQ(Pix_SetBitmapRgnRect(I.Bitmap(), &XForm, &Area, PIX_RGN_SET), PIX_SUCCESS);
    ASSERT_EQ(I.CopyFloaterBackground(), PIX_SUCCESS);
    ASSERT_NE(I.FloaterBackground(), nullptr);
    EXPECT_EQ(I.FloaterBackground()->Width, 4);
    EXPECT_EQ(I.FloaterBackground()->Height, 3);
    EXPECT_EQ(PixelOf(*I.FloaterBackground(), 0, 0), TestColor(0, 2, 1));

    // Two colours are asked for and dithering is off, so the pixels of both bitmaps may only be
    // the red and the blue set as entries 0 and 1.
    ASSERT_EQ(I.ColorRes(8, CRF_USERPALETTE, CRF_NODITHERING, 2), PIX_SUCCESS);
    for (const TBitmapHandleRecord* B : {static_cast<const TBitmapHandleRecord*>(I.Bitmap()), I.FloaterBackground()}) {
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(B->BitsPerPixel, 8);
        for (int32_t Y = 0; Y < B->Height; ++Y)
            for (int32_t X = 0; X < B->Width; ++X) {
                const uint32_t C = PixelOf(*B, X, Y);
                EXPECT_TRUE(C == 0x0000FF || C == 0xFF0000) << std::hex << C;
            }
    }
}

TEST(PixMainProcess, RgnXFormIdentityTakesThePagesPerspective) {
    TProcessImage I(nullptr);
    ShowPage(I, 4, 3);
    // Written straight into the record, without turning pixels: the identity transform has to read
    // the perspective from the page while its scale stays 1/1 and its offsets 0.
    I.Bitmap()->ViewPerspective = RIGHT_TOP;
    I.RgnXFormIdentity();
    const RGNXFORM& X = I.RgnXForm();
    EXPECT_EQ(X.uViewPerspective, RIGHT_TOP);
    EXPECT_EQ(X.nXScalarNum, 1);
    EXPECT_EQ(X.nXScalarDen, 1);
    EXPECT_EQ(X.nYScalarNum, 1);
    EXPECT_EQ(X.nYScalarDen, 1);
    EXPECT_EQ(X.nXOffset, 0);
    EXPECT_EQ(X.nYOffset, 0);
}

TEST(PixMainProcess, FloaterBackgroundWithoutRegionFails) {
    TProcessImage I(nullptr);
    I.SetName("Image1");
    ShowPage(I, 4, 3);
    // The same failure is taken both ways: first as a code, with no background recorded, then as
    // an exception whose text must contain the given prefix.
    I.SetEnableMethodErrors(false);
    EXPECT_NE(I.CopyFloaterBackground(), PIX_SUCCESS);
    EXPECT_EQ(I.FloaterBackground(), nullptr);
    I.SetEnableMethodErrors(true);
    try {
        I.CopyFloaterBackground();
        ADD_FAILURE() << "no error raised";
    } catch (const EPixImageError& E) {
        EXPECT_NE(E.Message().find("Error Allocating Floater Bitmaps: "), std::string::npos) << E.Message();
    }
}
