/*
 * Turns a previewed picture and its fonts into a page of plain data, and paints such a page into a
 * print job. PrintedLook and CopyPicture read the window's controls, so they run before printing
 * starts; PrintPicturePage then works from the page, the job, the stop flag and the rendering
 * callback. The picture goes down first, then the title and the description, so text lies over it
 * where they overlap. A failure or a stop leaves the drawing as an exception, which PrintDocument
 * turns into the returned words.
 */
#include "app/PrintImgJob.h"

#include "app/PrintImgPage.h"
#include "app/PrintJobThread.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixPaint.h"
#include "platform/pix/PixView.h"
#include "platform/print/PrintJob.h"
#include "rtl/Math.h"
#include "ui/GraphicsColors.h"
#include "ui/GraphicsObjects.h"
#include "ui/Printers.h"

#include <QImage>
#include <QPainter>

#include <string_view>

namespace PrintImgJobImpl {

// Text measured as the printer's canvas measures it: GDI's extents in the look's font.
class TTextMeasure {
public:
    // SelectObject needs both handles, so FDC and FFont must stay declared before FOld.
    explicit TTextMeasure(const LOGFONT& Font)
        : FDC(CreateCompatibleDC(0)), FFont(CreateFontIndirect(Font)), FOld(SelectObject(FDC, FFont)) {}
    ~TTextMeasure() {
        // GDI does not free a font still selected into a device context, so the old one goes back
        // first.
        SelectObject(FDC, FOld);
        DeleteObject(FFont);
        DeleteDC(FDC);
    }
    TTextMeasure(const TTextMeasure&) = delete;
    TTextMeasure& operator=(const TTextMeasure&) = delete;
    TSize Extent(std::string_view Text) const {
        TSize Size{};
        GetTextExtentPoint32(FDC, Text, &Size);
        return Size;
    }

private:
    HDC FDC;
    HFONT FFont;
    HGDIOBJ FOld;
};

// Text centred across the page model's width at Top.
void CentredText(QPainter& Painter, const TPicturePage& Page, const TPrintedLook& Look, const TTextMeasure& Measure,
                 int Top, const std::string& Text) {
    // At 300 dots per inch the page is 2400 dots wide, so a 600-dot text starts at 900; one wider
    // than the page gets a negative Left.
    const double Left = (PageModelWidth * static_cast<float>(Page.Dpi) - Measure.Extent(Text).cx) / 2.0;
    PrintText(Painter, Look.Font, Look.Color, TPoint(static_cast<int32_t>(Round(Left)), Top), Text);
}

// The picture painted at its box (within the printable area Page) as one raster.
void PrintPicture(QPainter& Painter, const TPicturePage& Page, const QRect& Printable) {
    const TRect& Box = Page.Box;
    const QRect Area = QRect(Box.Left, Box.Top, Box.Width(), Box.Height()).intersected(Printable);
    if (!Page.Bitmap || Area.isEmpty()) return;
    QImage Raster(Area.size(), QImage::Format_ARGB32_Premultiplied);
    Raster.fill(Qt::transparent);
    // The raster covers just the printable part of Box; the shifted origin lets Box stay in page
    // dots, with Area's corner on raster pixel 0,0.
    const HDC DC = CreateImageDC(&Raster, TPoint(-Area.left(), -Area.top()));
    const int32_t Code =
        Pix_PaintDCInMode(DC, Page.Bitmap.get(), &Page.Src, &Page.SrcClip, &Box, &Box, PIX_SRCCOPY, Page.DisplayMode);
    DeleteDC(DC);
    if (Code != PIX_SUCCESS) throw EPrinter("the picture cannot be painted");
    PrintRaster(Painter, Raster, Area.topLeft());
}

void PrintPage(const TPicturePage& Page, TPrintJob& Job, const std::atomic<bool>& Stop,
               const TPrintRendering& Rendering) {
    auto CheckStop = [&Stop] {
        if (Stop.load()) throw EPrintStopped();
    };
    CheckStop();
    if (Rendering) Rendering(Stop);
    QPainter& Painter = Job.Painter();
    PrintPicture(Painter, Page, QRect(0, 0, Job.PageWidth(), Job.PageHeight()));
    // A stop that came during painting takes effect here, before any text; PrintPage does not poll
    // again.
    CheckStop();

    if (!Page.Title.empty()) CentredText(Painter, Page, Page.TitleLook, TTextMeasure(Page.TitleLook.Font), Page.Dpi, Page.Title);

    // The description wraps where the preview's label does, scaled to the page.
    const TTextMeasure Measure(Page.DescriptionLook.Font);
    const std::vector<std::string> Lines = WrapLines(Page.Paragraphs, Page.DescriptionWidth,
                                                     [&Measure](std::string_view Text) { return Measure.Extent(Text).cx; });
    const int LineHeight = Measure.Extent("Mg").cy;
    int Y = Page.DescriptionTop;
    for (const std::string& Line : Lines) {
        // An empty line draws nothing but still moves Y, which keeps the gap between paragraphs.
        if (!Line.empty()) CentredText(Painter, Page, Page.DescriptionLook, Measure, Y, Line);
        Y += LineHeight;
    }
}

}  // namespace PrintImgJobImpl

TPrintedLook PrintedLook(const TFont* Look, int32_t Size, int Dpi) {
    TFont Font;
    // Set ahead of the size, so that points become dots at the printer's resolution: 12 points at
    // 300 are 50 dots.
    Font.SetPixelsPerInch(Dpi);
    Font.SetName(Look->Name());
    Font.SetStyle(Look->Style());
    Font.SetColor(Look->Color());
    Font.SetSize(Size);
    TPrintedLook Printed;
    GetObject(Font.Handle(), sizeof(LOGFONT), &Printed.Font);
    Printed.Color = ColorToRGB(Font.Color());
    return Printed;
}

void CopyPicture(TPixImage* Image, TPicturePage& Page) {
    const TBitmapHandleRecord* Source = Image->Bitmap();
    if (!Source) return;
    auto Copy = PixSharedCopy(*Source);
    if (!Copy) throw EPrinter("the picture cannot be copied for printing");
    // The preview's paint adjustments go onto the copy, leaving the window's own bitmap as it is.
    Pix_SetPaintContrast(Copy.get(), Image->PaintContrast());
    Pix_SetPaintIntensity(Copy.get(), Image->PaintIntensity());
    Pix_SetPaintGamma(Copy.get(), Image->PaintGamma());
    Page.Src = Image->Src().ToRect();
    Pix_RectToBitmap(Copy.get(), TOP_LEFT, &Page.Src);
    Page.SrcClip = Image->SrcClip().ToRect();
    Page.DisplayMode =
        TPixImage::PaintFlags(Image->PaintPalette(), Image->PaintDither(), Image->PaintScaling(), Image->BitonalScaling());
    Page.Bitmap = std::move(Copy);
}

std::string PrintPicturePage(const TPicturePage& Page, TPrintJob& Job, const std::atomic<bool>& Stop,
                             const TPrintRendering& Rendering) {
    return PrintDocument(Job, "page", [&] { PrintImgJobImpl::PrintPage(Page, Job, Stop, Rendering); });
}
