// The GDI+ object layer: the status rules, image formats, and what reaches the pixels.
#include "platform/gdiplus/GdipObjects.h"

#include "GdipTestSupport.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

namespace {

// The stream dies on return, while the tests measure and draw the image later. The image must
// therefore have read all it needs in its constructor.
std::unique_ptr<TGPImage> ImageOf(const std::string& Bytes) {
    TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    return std::make_unique<TGPImage>(&Stream);
}

// A zigzag whose lines share their end points, so Points - 1 lines give Points points: 4 gives
// (0,0), (1,5), (2,0), (3,5). Fewer than 2 leaves the path empty.
std::unique_ptr<TGPGraphicsPath> Polyline(int Points) {
    auto Path = std::make_unique<TGPGraphicsPath>();
    for (int I = 1; I < Points; ++I) Path->AddLine(I - 1.0f, float((I - 1) % 2 * 5), float(I), float(I % 2 * 5));
    return Path;
}

}  // namespace

TEST(GdipObjects, MissingArgumentsFailWithInvalidParameterAndStay) {
    TGdipSurface S(10, 10);
    TGPGraphics G(S.DC);
    EXPECT_EQ(G.LastStatus(), TStatus::Ok);
    TGPGraphicsPath Path;
    TGPPen Pen(ColorToARGB(0));
    TGPSolidBrush Brush(ColorToARGB(0));
    // Each row lacks one required object while the rest of the call is plain, so the missing
    // argument alone explains the status.
    struct TCase {
        const char* Name;
        std::function<TStatus()> Call;
    } Cases[] = {
        {"DrawPath without pen", [&] { return G.DrawPath(nullptr, &Path); }},
        {"DrawString without font", [&] { return G.DrawString(u"a", -1, nullptr, {}, nullptr, &Brush); }},
        {"DrawString without brush", [&] { return G.DrawString(u"a", -1, nullptr, {}, nullptr, nullptr); }},
        {"DrawImageRect without image", [&] { return G.DrawImageRect(nullptr, 0, 0, 5, 5); }},
    };
    for (const TCase& C : Cases) {
        TGPGraphics Fresh(S.DC);
        EXPECT_EQ(C.Call(), TStatus::InvalidParameter) << C.Name;
    }
    // A later success keeps the earlier failure in LastStatus.
    EXPECT_EQ(G.DrawPath(nullptr, &Path), TStatus::InvalidParameter);
    // The call reports its own success, but LastStatus goes on naming the first failure. Code that
    // checks only LastStatus at the end still learns that something went wrong.
    EXPECT_EQ(G.DrawRectangle(&Pen, 1, 1, 3, 3), TStatus::Ok);
    EXPECT_EQ(G.LastStatus(), TStatus::InvalidParameter);
}

TEST(GdipObjects, ConstructorsKeepTheirCreationStatus) {
    TGPFontFamily Missing(u"No Such Family Anywhere");
    EXPECT_EQ(Missing.LastStatus(), TStatus::FontFamilyNotFound);
    // The failed family object is passed on as it is. The font reports an invalid parameter of its
    // own, not the family's status, so the cause has to be read from the family.
    TGPFont Font(&Missing, 10, 0, UnitPixel);
    EXPECT_EQ(Font.LastStatus(), TStatus::InvalidParameter);
    TGPFontFamily Tahoma(u"Tahoma");  // a Windows name, mapped to an installed family
    EXPECT_EQ(Tahoma.LastStatus(), TStatus::Ok);
    // A device context of 0 gives OutOfMemory, not InvalidParameter.
    EXPECT_EQ(TGPGraphics(0).LastStatus(), TStatus::OutOfMemory);
}

TEST(GdipObjects, SurroundColorsFollowThePointCount) {
    auto Path = Polyline(4);
    TGPPathGradientBrush Brush(Path.get());
    ASSERT_EQ(Brush.GetPointCount(), 4);
    const uint32_t Colors[5] = {0xFF000000, 0xFFFFFFFF, 0xFF00FF00, 0xFF0000FF, 0xFFFF0000};
    // SetSurroundColors takes the count by reference. Fewer colours than the 4 points are
    // accepted, more are refused, and the count keeps its value in both cases.
    int32_t Count = 3;
    EXPECT_EQ(Brush.SetSurroundColors(Colors, Count), TStatus::Ok);
    EXPECT_EQ(Count, 3);
    Count = 5;
    EXPECT_EQ(Brush.SetSurroundColors(Colors, Count), TStatus::InvalidParameter);
    EXPECT_EQ(Count, 5);
    EXPECT_EQ(Brush.SetSurroundColors(nullptr, Count), TStatus::InvalidParameter);
    // SetCenterColor answers with the older failure.
    EXPECT_EQ(Brush.SetCenterColor(0xFF00FF00), TStatus::InvalidParameter);
}

TEST(GdipObjects, GetFormatNumbersTheRawFormats) {
    // The format comes from the bytes alone, since a stream has no file name. The ppm row shows
    // that ifUnknown is no failure: the picture loads and has a size, but its format has no number
    // in this list.
    struct TCase {
        const char* Name;
        std::string Bytes;
        int32_t Format;
    } Cases[] = {
        {"bmp", TinyPicture("bmp"), ifBMP},   {"jpeg", TinyPicture("jpeg"), ifJPEG},
        {"png", TinyPicture("png"), ifPNG},   {"gif", TinyGif(), ifGIF},
        {"tiff", TinyPicture("tiff"), ifTIFF}, {"ico", TinyPicture("ico"), ifIcon},
        {"ppm", TinyPicture("ppm"), ifUnknown},
    };
    for (const TCase& C : Cases) {
        auto Image = ImageOf(C.Bytes);
        EXPECT_EQ(Image->LastStatus(), TStatus::Ok) << C.Name;
        EXPECT_EQ(Image->GetFormat(), C.Format) << C.Name;
        EXPECT_GT(Image->GetWidth(), 0u) << C.Name;
    }
    auto Png = ImageOf(TinyPicture("png"));
    EXPECT_EQ(Png->GetWidth(), 2u);
    EXPECT_EQ(Png->GetHeight(), 3u);
}

TEST(GdipObjects, JunkGivesNoImageAndNoSize) {
    // Three ways to fail: no picture signature at all, a PNG signature with nothing behind it, and
    // a real PNG cut after 20 bytes. A PNG header has its width in bytes 16 to 19 and its height
    // after that, so the cut falls between the two.
    for (const std::string& Junk : {std::string("not a picture at all"), std::string("\x89PNG\r\n\x1a\n", 8),
                                    TinyPicture("png").substr(0, 20)}) {
        auto Image = ImageOf(Junk);
        EXPECT_NE(Image->LastStatus(), TStatus::Ok);
        EXPECT_EQ(Image->GetFormat(), ifUnknown);
        EXPECT_EQ(Image->GetWidth(), 0u);
    }
    // A null stream is a wrong argument, which is told apart from unreadable content.
    EXPECT_EQ(TGPImage(nullptr).LastStatus(), TStatus::InvalidParameter);
}

TEST(GdipObjects, FillsAndImagesReachThePixels) {
    TGdipSurface S(20, 20);
    {
        TGPGraphics G(S.DC);
        // The colour is red in the lowest byte, while the surface answers in RGB order, hence
        // 0xFF0000 below.
        TGPSolidBrush Red(ColorToARGB(0x0000FF));
        EXPECT_EQ(G.FillRectangleF(&Red, MakeFloatRect(0, 0, 10, 10)), TStatus::Ok);
        // The ramp runs from black at x = 10 to white at x = 20. Its ends are checked with wide
        // margins because no pixel has to hit an end colour exactly.
        TGPLinearGradientBrush Ramp(MakeFloatRect(10, 0, 10, 10), ColorToARGB(0), ColorToARGB(0xFFFFFF),
                                    LinearGradientModeHorizontal);
        G.FillRectangle(&Ramp, 10, 0, 10, 10);
        auto Image = ImageOf(TinyPicture("png"));
        EXPECT_EQ(G.DrawImageRect(Image.get(), 0, 10, 10, 10), TStatus::Ok);  // stretched 2×3 red
    }
    EXPECT_EQ(S.At(5, 5), 0xFF0000u);
    EXPECT_LT(qRed(S.At(10, 5)), 40);
    EXPECT_GT(qRed(S.At(19, 5)), 200);
    // The corner pixel of the stretched image: scaling 2 by 3 up to 10 by 10 must fill the target
    // to its edge without fading into the background.
    EXPECT_EQ(S.At(9, 19), 0xFF0000u);
    // No call draws in this quarter, so it must keep the surface's white.
    EXPECT_EQ(S.At(15, 15), 0xFFFFFFu);
}

TEST(GdipObjects, ClipLimitsDrawing) {
    TGdipSurface S(20, 20);
    {
        TGPGraphics G(S.DC);
        TGPGraphicsPath Circle;
        Circle.AddEllipse(0, 0, 20, 20);
        // The circle has radius 10 around (10, 10). The corner lies about 14 away, so the full
        // rectangle filled below must leave it white.
        TGPRegion Region(&Circle);
        G.SetClip(&Region);
        TGPSolidBrush Black(ColorToARGB(0));
        G.FillRectangle(&Black, 0, 0, 20, 20);
        G.ResetClip();
    }
    EXPECT_EQ(S.At(10, 10), 0u);
    EXPECT_EQ(S.At(0, 0), 0xFFFFFFu);
}

TEST(GdipObjects, StringsMeasureAndDraw) {
    TGdipSurface S(100, 30);
    TGPGraphics G(S.DC);
    TGPFontFamily Family(u"Tahoma");
    TGPFont Font(&Family, 12, 0, UnitPixel);
    TGPStringFormat Format(StringFormatFlagsNoWrap);
    // Hides the prefix mark, so the ampersand in the text drawn below is not shown as a character.
    Format.SetHotkeyPrefix(HotkeyPrefixHide);
    TGPFloatRect Bounds;
    int32_t Lines = 0;
    // A length of -1 means the text runs to its terminating zero. The count of fitted characters
    // isn't wanted here, so null is passed for it.
    EXPECT_EQ(G.MeasureString(u"Hello", -1, &Font, MakeFloatRect(0, 0, 100, 30), &Format, Bounds, nullptr, &Lines),
              TStatus::Ok);
    EXPECT_GT(Bounds.Width, 10);
    EXPECT_EQ(Lines, 1);
    TGPSolidBrush Black(ColorToARGB(0));
    EXPECT_EQ(G.DrawAnsiString("&Hello", -1, &Font, MakeFloatRect(0, 0, 100, 30), &Format, &Black), TStatus::Ok);
    int Dark = 0;
    // Exact glyph pixels depend on the installed font, so the test only counts clearly dark ones
    // on the white surface.
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 100; ++X) Dark += qRed(S.At(X, Y)) < 128;
    EXPECT_GT(Dark, 10);
}

// Pictures read from bytes are held to what the bytes could fill, as every picture Qt reads.
TEST(GdipObjects, ImagesFromBytesAreHeldToWhatTheBytesCouldFill) {
    for (const TBytesPicture& C : BytesPictures()) {
        SCOPED_TRACE(C.Name);
        const auto Image = ImageOf(C.Data);
        // A width of 0 in the table marks bytes that must be refused. Such an image reports an
        // unknown format and a size of 0 by 0.
        EXPECT_EQ(Image->LastStatus(), C.Width ? TStatus::Ok : TStatus::UnknownImageFormat);
        EXPECT_EQ(Image->GetWidth(), static_cast<uint32_t>(C.Width));
        EXPECT_EQ(Image->GetHeight(), static_cast<uint32_t>(C.Height));
    }
}
