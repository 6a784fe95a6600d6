#include "platform/win/Gdi.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsObjects.h"
#include "ui/Printers.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs a poppler tool and returns what it printed.
std::string RunTool(const QString& Program, const QStringList& Args) {
    QProcess P;
    P.start(Program, Args);
    EXPECT_TRUE(P.waitForFinished(60000)) << Program.toStdString();
    return P.readAllStandardOutput().toStdString();
}

} // namespace

TEST(Printer, TwoPagesIntoAPdf) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string File = Dir.filePath("report.pdf").toStdString();
    TPrinter P;
    P.SetFileName(File);
    P.SetTitle("Photo Album Report");
    EXPECT_GT(P.PageWidth(), 0);
    EXPECT_GT(P.PageHeight(), P.PageWidth()); // portrait
    P.BeginDoc();
    EXPECT_TRUE(P.Printing());
    EXPECT_EQ(P.PageNumber(), 1);
    const HDC DC = P.Canvas()->Handle();
    const int Dpi = GetDeviceCaps(DC, LOGPIXELSX);
    EXPECT_EQ(Dpi, 600);  // a PDF file's resolution
    EXPECT_EQ(Dpi, P.Resolution());
    EXPECT_EQ(Dpi, GetDeviceCaps(DC, LOGPIXELSY));
    EXPECT_EQ(GetDeviceCaps(DC, HORZRES), P.PageWidth());
    EXPECT_EQ(GetDeviceCaps(DC, VERTRES), P.PageHeight());
    EXPECT_EQ(P.PhysicalOffset(), TPoint(0, 0)); // a PDF page is printable to its edges
    EXPECT_EQ(GetDeviceCaps(DC, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(DC, PHYSICALOFFSETX), P.PhysicalOffset().X);
    EXPECT_EQ(GetDeviceCaps(DC, PHYSICALOFFSETY), P.PhysicalOffset().Y);
    EXPECT_EQ(GetDeviceCaps(DC, PHYSICALWIDTH), P.PageWidth());  // no margins: paper = page
    EXPECT_EQ(GetDeviceCaps(DC, PHYSICALHEIGHT), P.PageHeight());
    // A red square an inch from the corner, and a line of text under it.
    P.Canvas()->Brush()->SetColor(clRed);
    P.Canvas()->FillRect(TRect(Dpi, Dpi, 2 * Dpi, 2 * Dpi));
    P.Canvas()->Brush()->SetColor(clWhite);
    P.Canvas()->Font()->SetName("Arial");
    P.Canvas()->Font()->SetSize(14);
    P.Canvas()->TextOut(Dpi, 3 * Dpi, "Lumivex album Summer");
    EXPECT_GT(P.Canvas()->PenPos().X, Dpi);
    P.NewPage();
    EXPECT_EQ(P.PageNumber(), 2);
    P.Canvas()->TextOut(Dpi, Dpi, "Second page entry");
    P.EndDoc();
    EXPECT_FALSE(P.Printing());
    ASSERT_TRUE(std::filesystem::exists(File));

    const std::string Info = RunTool("pdfinfo", {QString::fromStdString(File)});
    EXPECT_NE(QString::fromStdString(Info).simplified().indexOf("Pages: 2"), -1) << Info;
    EXPECT_NE(Info.find("Photo Album Report"), std::string::npos) << Info;
    const std::string Text = RunTool("pdftotext", {QString::fromStdString(File), "-"});
    EXPECT_NE(Text.find("Lumivex album Summer"), std::string::npos) << Text;
    EXPECT_NE(Text.find("Second page entry"), std::string::npos) << Text;

    // The raster layer: the square where it was drawn, white paper around it (looked at with
    // 100 pixels an inch).
    const QString Png = Dir.filePath("page");
    RunTool("pdftoppm", {"-png", "-r", "100", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(File), Png});
    const QImage Page(Png + ".png");
    ASSERT_FALSE(Page.isNull());
    const QColor Inside = Page.pixelColor(150, 150);
    const QColor Outside = Page.pixelColor(50, 50);
    EXPECT_GT(Inside.red(), 240);
    EXPECT_LT(Inside.green(), 16);
    EXPECT_LT(Inside.blue(), 16);
    EXPECT_GT(Outside.red(), 240);
    EXPECT_GT(Outside.green(), 240);
    EXPECT_GT(Outside.blue(), 240);
}

TEST(Printer, AbortDropsTheDocumentAndStateIsChecked) {
    QTemporaryDir Dir;
    const std::string File = Dir.filePath("aborted.pdf").toStdString();
    TPrinter P;
    P.SetFileName(File);
    EXPECT_THROW(P.NewPage(), EPrinter);
    EXPECT_THROW(P.EndDoc(), EPrinter);
    P.BeginDoc();
    EXPECT_THROW(P.BeginDoc(), EPrinter);
    EXPECT_THROW(P.SetOrientation(poLandscape), EPrinter);
    P.Canvas()->TextOut(10, 10, "never printed");
    P.Abort();
    EXPECT_TRUE(P.Aborted());
    EXPECT_FALSE(P.Printing());
    EXPECT_FALSE(std::filesystem::exists(File));
    // Landscape pages are wider than high.
    P.SetOrientation(poLandscape);
    EXPECT_GT(P.PageWidth(), P.PageHeight());
    EXPECT_THROW(P.SetPrinterIndex(1000), EPrinter);
}

TEST(Printer, ResolutionIsASettingAndFontsKeepTheirPointSize) {
    QTemporaryDir Dir;
    TPrinter P;
    P.SetFileName(Dir.filePath("dpi.pdf").toStdString());
    EXPECT_EQ(P.Resolution(), 600);
    const int Wide = P.PageWidth();
    P.SetResolution(300);
    EXPECT_EQ(P.Resolution(), 300);
    EXPECT_NEAR(P.PageWidth() * 2, Wide, 2);

    TFont ScreenFont;
    ScreenFont.SetName("Arial");
    ScreenFont.SetSize(12);
    EXPECT_EQ(ScreenFont.Height(), -16);
    P.BeginDoc();
    EXPECT_EQ(GetDeviceCaps(P.Canvas()->Handle(), LOGPIXELSY), 300);
    TFont* Font = P.Canvas()->Font();
    EXPECT_EQ(Font->PixelsPerInch(), 300);
    Font->Assign(&ScreenFont);
    EXPECT_EQ(Font->Size(), 12);
    EXPECT_EQ(Font->Height(), -50);
    // Text measures at the page's resolution: an inch of 72-point text is about an inch of dots.
    Font->SetSize(72);
    EXPECT_NEAR(P.Canvas()->TextHeight("Mg"), 300 * 1.15, 60);
    P.Abort();
}

// Only what the raster layer drew reaches the page, as an image of its own size without an alpha
// channel where it is opaque: a box printed alone is one image of the box's size.
TEST(Printer, TheDrawnPartAloneIsOneOpaqueImage) {
    QTemporaryDir Dir;
    const std::string File = Dir.filePath("box.pdf").toStdString();
    TPrinter P;
    P.SetFileName(File);
    P.SetResolution(300);
    P.BeginDoc();
    P.Canvas()->Brush()->SetColor(clBlue);
    P.Canvas()->FillRect(TRect(300, 450, 300 + 211, 450 + 97));
    // Text on a clear background is text only (a filled one fills its cell on the raster layer).
    P.Canvas()->Brush()->SetStyle(bsClear);
    P.Canvas()->TextOut(300, 100, "Caption");
    P.EndDoc();
    const QStringList Lines =
        QString::fromStdString(RunTool("pdfimages", {"-list", QString::fromStdString(File)})).split('\n');
    QStringList Images;
    for (int I = 2; I < Lines.size(); ++I)
        if (!Lines[I].trimmed().isEmpty()) Images.push_back(Lines[I].simplified());
    ASSERT_EQ(Images.size(), 1) << Images.join("\n").toStdString();
    const QStringList F = Images[0].split(' ');
    EXPECT_EQ(F[2], "image");
    EXPECT_EQ(F[3], "211");
    EXPECT_EQ(F[4], "97");
    // In its place: an inch from the left, an inch and a half down (looked at with 100 pixels an inch).
    const QString Png = Dir.filePath("box");
    RunTool("pdftoppm", {"-png", "-r", "100", "-singlefile", QString::fromStdString(File), Png});
    const QImage Page(Png + ".png");
    ASSERT_FALSE(Page.isNull());
    EXPECT_LT(Page.pixelColor(135, 165).red(), 16);
    EXPECT_GT(Page.pixelColor(135, 165).blue(), 240);
    EXPECT_GT(Page.pixelColor(95, 145).red(), 240);
}
