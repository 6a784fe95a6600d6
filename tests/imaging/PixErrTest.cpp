#include "ImagingTestSupport.h"

#include <gtest/gtest.h>

TEST(PixErr, TextTableSpotChecks) {
    const struct { int32_t Code; const char* Text; } Cases[] = {
        {1, "Function successful."},
        {-1, "Not enough memory available."},
        {-3, "Not enough memory available."},
        {-2, "Invalid bitmap handle."},
        {6, "Function successful. Ignore this marker and all remaining markers "},
        {-20, "Undefined Error: -20"},
        {8, "Undefined Error: 8"},
        {105, "Undefined Error: 105"},
        {-1361, "Undefined Error: -1361"},
    };
    for (const auto& C : Cases) EXPECT_EQ(PixErrorText(C.Code), C.Text) << C.Code;
}

TEST(PixErr, ReportErrorRaisesWithTheComposedMessage) {
    TPixImage Image(nullptr);
    Image.SetName("Image1");
    EXPECT_EQ(Image.ReportError("Load", 1, true), 1);
    EXPECT_EQ(Image.LastError(), 1);
    try {
        Image.ReportError("Bitmap", -2, true);
        FAIL() << "no exception";
    } catch (const EPixImageError& E) {
        EXPECT_EQ(E.Message(), "Image1 \nError code: -2\nBitmap: Invalid bitmap handle. ");
    }
    EXPECT_EQ(Image.LastError(), -2);
    EXPECT_EQ(Image.ErrorText(), "Invalid bitmap handle.");
    // Raise off, or EnableMethodErrors off: the code is stored and returned silently.
    EXPECT_EQ(Image.ReportError("Bitmap", -9, false), -9);
    Image.SetEnableMethodErrors(false);
    EXPECT_EQ(Image.ReportError("Bitmap", -9, true), -9);
    EXPECT_EQ(Image.LastError(), -9);
    // RaiseError and InvalidValue raise whatever EnableMethodErrors says.
    EXPECT_THROW(Image.RaiseError("Animation", -16), EPixImageError);
    EXPECT_EQ(Image.LastError(), -16);
    try {
        Image.SetPDFDisplayDepth(16);
        FAIL() << "no exception";
    } catch (const EPixImageError& E) {
        EXPECT_EQ(E.Message(), "Image1 \n PDFDisplayDepth: Invalid value passed.");
    }
    EXPECT_EQ(Image.PDFDisplayDepth(), 24);
    EXPECT_EQ(Image.LastError(), -13);
    EXPECT_EQ(PixErrorMessage(PixColorErrorFormat, "Dlg", 99, "Color"), "Dlg \nErrorcode: 99\nColor: Undefined Error: 99 ");
}
