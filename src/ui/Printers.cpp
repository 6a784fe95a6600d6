/*
 * Runs a print document page by page on a TPrintJob. BeginDoc opens the job and StartPage points
 * the canvas at a clear page image; drawing through the device context lands in that image, while
 * text from the canvas's own TextOut and TextRect is queued in FTexts. EndPage puts the image and
 * then the queued text on the job's painter and releases both, and NewPage and EndDoc go through
 * it. Abort releases them without printing. FPrinting is true while a job is open, and
 * CheckPrinting uses it to refuse calls made in the wrong state.
 */
#include "ui/Printers.h"

#include "platform/print/PrintJob.h"
#include "rtl/StringList.h"
#include "ui/GraphicsObjects.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace PrintersImpl {

// The Qt font standing for a GDI font description, at the job's resolution.
QFont QtFontOf(const LOGFONT& LF) {
    QFont F(QString::fromStdString(MapFaceName(LF.lfFaceName)));
    // Weight 0 means "don't care" in GDI and becomes normal.
    F.setWeight(static_cast<QFont::Weight>(std::clamp(LF.lfWeight == 0 ? FW_NORMAL : LF.lfWeight, 100, 900)));
    F.setItalic(LF.lfItalic != 0);
    F.setUnderline(LF.lfUnderline != 0);
    F.setStrikeOut(LF.lfStrikeOut != 0);
    int Em = 12;
    // A negative height is the em size itself: -40 gives 40 pixels. Height 0 keeps the default of
    // 12.
    if (LF.lfHeight < 0) {
        Em = -LF.lfHeight;
    } else if (LF.lfHeight > 0) {
        // A cell height: the em size whose ascent plus descent gives it.
        F.setPixelSize(100);
        const QFontMetricsF M(F);
        // Measured at 100 pixels to get the ratio of cell to em: if ascent plus descent is 120,
        // the ratio is 1.2 and a cell height of 60 gives an em of 50.
        const double Ratio = (M.ascent() + M.descent()) / 100.0;
        Em = static_cast<int>(std::lround(LF.lfHeight / (Ratio > 0 ? Ratio : 1.0)));
    }
    F.setPixelSize(std::max(1, Em));
    return F;
}

// The bounds of what the raster layer drew: its pixels that are not clear (empty when none).
QRect DrawnBounds(const QImage& Page) {
    const int W = Page.width(), H = Page.height();
    auto Row = [&Page](int Y) { return reinterpret_cast<const uint32_t*>(Page.constScanLine(Y)); };
    auto Clear = [&](int Y) {
        const uint32_t* R = Row(Y);
        // Comparing the whole pixel with 0 works because a transparent pixel in the premultiplied
        // format has no colour bits left.
        return std::all_of(R, R + W, [](uint32_t Pixel) { return Pixel == 0; });
    };
    int Top = 0, Bottom = H - 1;
    while (Top < H && Clear(Top)) ++Top;
    if (Top == H) return {};
    while (Bottom > Top && Clear(Bottom)) --Bottom;
    // The bounds start inverted and only widen, so each row is searched just outside the columns
    // already found: after a row drawn from 10 to 20, the next one is searched in 0 to 9 and from
    // the right edge down to 21.
    int Left = W, Right = -1;
    for (int Y = Top; Y <= Bottom; ++Y) {
        const uint32_t* R = Row(Y);
        for (int X = 0; X < Left; ++X)
            if (R[X] != 0) { Left = X; break; }
        for (int X = W - 1; X > Right; --X)
            if (R[X] != 0) { Right = X; break; }
    }
    // A QRect made from two points includes both: columns 10 to 20 are 11 wide.
    return QRect(QPoint(Left, Top), QPoint(Right, Bottom));
}

// Image, when all its pixels are opaque, as an image without an alpha channel (the same bits).
void DropOpaqueAlpha(QImage& Image) {
    for (int Y = 0; Y < Image.height(); ++Y) {
        const uint32_t* R = reinterpret_cast<const uint32_t*>(Image.constScanLine(Y));
        // One pixel that is not fully opaque leaves the image as it is.
        if (!std::all_of(R, R + Image.width(), [](uint32_t Pixel) { return (Pixel >> 24) == 0xFF; })) return;
    }
    // At full alpha, premultiplied and plain colours are the same, so relabelling the format is
    // enough and no pixel is converted.
    Image.reinterpretAsFormat(QImage::Format_RGB32);
}

}  // namespace PrintersImpl

// ---- TPrinterCanvas ----

void TPrinterCanvas::AddText(const TRect& Clip, int32_t X, int32_t Y, std::string_view Text) {
    TTextItem Item;
    Item.Clip = Clip;
    Item.Origin = {X, Y};
    Item.Text = std::string(Text);
    // Font and colour are copied now because the text is printed only when the page ends; later
    // changes to the canvas font must not reach it.
    GetObject(Font()->Handle(), sizeof(LOGFONT), &Item.Font);
    Item.Color = ColorToRGB(Font()->Color());
    FTexts.push_back(std::move(Item));
}

void TPrinterCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text) {
    const TSize Size = TextExtent(Text);
    // The background goes into the raster layer and therefore lies below the queued text.
    if (Brush()->Style() == bsSolid) FillRect(TRect(X, Y, X + Size.cx, Y + Size.cy));
    AddText(TRect(), X, Y, Text);
    MoveTo(X + Size.cx, Y);
}

void TPrinterCanvas::TextRect(const TRect& Rect, int32_t X, int32_t Y, std::string_view Text) {
    if (Brush()->Style() != bsClear) FillRect(Rect);
    // An empty Clip stands for "no clip" in the queue, so text for an empty rectangle has to be
    // dropped here or it would print in full.
    if (!Rect.IsEmpty()) AddText(Rect, X, Y, Text);
}

// ---- TPrinter ----

TPrinter::TPrinter() : FPrinters(std::make_unique<TStringList>()), FCanvas(std::make_unique<TPrinterCanvas>()) {}

TPrinter::~TPrinter() {
    // An unfinished document is dropped, not printed.
    if (FPrinting) Abort();
}

// The list is refilled on each call and stays owned by the printer, so its contents hold only
// until the next call.
TStrings* TPrinter::Printers() {
    FPrinters->Clear();
    for (const std::string& Name : PrinterNames()) FPrinters->Add(Name);
    return FPrinters.get();
}

int TPrinter::PrinterIndex() const { return FPrinterIndex >= 0 ? FPrinterIndex : DefaultPrinterIndex(); }

void TPrinter::SetPrinterIndex(int Value) {
    CheckPrinting(false);
    // With three printers the accepted values are -1 to 2.
    if (Value != -1 && (Value < 0 || Value >= static_cast<int>(PrinterNames().size())))
        throw EPrinter("Printer selected is not valid");
    FPrinterIndex = Value;
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
    CheckPrinting(false);
    FOrientation = Value;
}

void TPrinter::SetCopies(int Value) {
    CheckPrinting(false);
    FCopies = std::max(1, Value);
}

// Value is the state the caller needs: true for calls that belong inside a document, false for
// those that must come before it.
void TPrinter::CheckPrinting(bool Value) const {
    if (FPrinting != Value) throw EPrinter(Value ? "Printer is not currently printing" : "Printing in progress");
}

TPrintSettings TPrinter::Settings() const {
    TPrintSettings S;
    S.PrinterIndex = FPrinterIndex;
    S.Landscape = FOrientation == poLandscape;
    S.Copies = FCopies;
    S.Title = FTitle;
    S.OutputFileName = FFileName;
    S.Resolution = FResolution;
    return S;
}

int TPrinter::Resolution() {
    // While a job is open its own figures count, since the resolution and file name can be set
    // during printing without affecting the current document.
    if (FJob) return FJob->Resolution();
    return PrinterResolution(Settings());
}

int TPrinter::PageWidth() {
    if (FJob) return FJob->PageWidth();
    int W = 0, H = 0;
    PrinterPageSize(Settings(), W, H);
    return W;
}

int TPrinter::PageHeight() {
    if (FJob) return FJob->PageHeight();
    int W = 0, H = 0;
    PrinterPageSize(Settings(), W, H);
    return H;
}

TPoint TPrinter::PhysicalOffset() {
    if (FJob) return {FJob->OffsetX(), FJob->OffsetY()};
    // A temporary job that is never begun supplies the offsets for the current settings.
    TPrintJob Job(Settings());
    return {Job.OffsetX(), Job.OffsetY()};
}

void TPrinter::BeginDoc() {
    CheckPrinting(false);
    auto Job = std::make_unique<TPrintJob>(
        Settings());
    // Begin is tried on a local job, so a failure leaves the printer's state untouched and
    // BeginDoc can be called again.
    if (!Job->Begin()) throw EPrinter("Cannot start printing");
    FJob = std::move(Job);
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
    StartPage();
}

void TPrinter::StartPage() {
    // The sizes are at least 1 because Qt makes a null image from a zero size.
    FPage = std::make_unique<QImage>(std::max(1, FJob->PageWidth()), std::max(1, FJob->PageHeight()),
                                     QImage::Format_ARGB32_Premultiplied);
    FPage->fill(Qt::transparent);
    TPrinterCaps Caps;
    Caps.DpiX = Caps.DpiY = FJob->Resolution();
    Caps.PageWidth = FPage->width();
    Caps.PageHeight = FPage->height();
    Caps.PaperWidth = FJob->PaperWidth();
    Caps.PaperHeight = FJob->PaperHeight();
    Caps.OffsetX = FJob->OffsetX();
    Caps.OffsetY = FJob->OffsetY();
    FPageDC = CreatePrinterImageDC(FPage.get(), Caps);
    FCanvas->SetHandle(FPageDC);
    // The canvas font keeps its size in points at the page's resolution.
    TFont* Font = FCanvas->Font();
    if (Font->PixelsPerInch() != Caps.DpiY) {
        // The point size is read before the resolution changes and set again after it, which
        // recomputes the height: 10 points are about 83 dots at 600 dpi.
        const int32_t Size = Font->Size();
        Font->SetPixelsPerInch(Caps.DpiY);
        Font->SetSize(Size);
    }
}

void PrintRaster(QPainter& Painter, const QImage& Raster, const QPoint& At) {
    // Only the drawn part goes to the printer, without an alpha channel where it covers the paper:
    // a picture printed alone stays one image of its own size.
    const QRect Drawn = PrintersImpl::DrawnBounds(Raster);
    if (Drawn.isEmpty()) return;
    QImage Part = Drawn == Raster.rect() ? Raster : Raster.copy(Drawn);
    PrintersImpl::DropOpaqueAlpha(Part);
    // Adding the corner of the drawn part puts the cropped image back where it was on the page.
    Painter.drawImage(At + Drawn.topLeft(), Part);
}

void PrintText(QPainter& Painter, const LOGFONT& Font, COLORREF Color, const TPoint& Origin, std::string_view Text,
               const TRect& Clip) {
    // Save and restore keep this item's clip, font and pen from reaching whatever the painter
    // draws next.
    Painter.save();
    if (!Clip.IsEmpty()) Painter.setClipRect(QRect(Clip.Left, Clip.Top, Clip.Width(), Clip.Height()));
    Painter.setFont(PrintersImpl::QtFontOf(Font));
    Painter.setPen(QColor(GetRValue(Color), GetGValue(Color), GetBValue(Color)));
    // Text is placed by the top-left of its cell; each line goes one line height lower.
    const QFontMetricsF M = Painter.fontMetrics();
    const QStringList Lines = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())).split('\n');
    // Qt places text by its baseline, hence the ascent: origin 100, ascent 40 and line height 50
    // give baselines at 140 and 190.
    double Y = Origin.Y + M.ascent();
    for (QString Line : Lines) {
        if (Line.endsWith('\r')) Line.chop(1);
        Painter.drawText(QPointF(Origin.X, Y), Line);
        Y += M.height();
    }
    Painter.restore();
}

void TPrinter::FlushPage() {
    QPainter& P = FJob->Painter();
    // The raster goes first, so queued text ends up above all graphics of the page, even those
    // drawn after it.
    PrintRaster(P, *FPage, QPoint(0, 0));
    for (const TPrinterCanvas::TTextItem& T : FCanvas->FTexts) PrintText(P, T.Font, T.Color, T.Origin, T.Text, T.Clip);
    FCanvas->FTexts.clear();
}

void TPrinter::ReleaseCanvas() {
    // The order matters: the canvas lets go of the context before it is deleted, and the context
    // goes before the image it draws into. A second call finds nothing left to free, which Abort
    // relies on after a failed NewPage.
    FCanvas->SetHandle(0);
    FCanvas->FTexts.clear();
    if (FPageDC) DeleteDC(FPageDC);
    FPageDC = 0;
    FPage.reset();
}

void TPrinter::EndPage() {
    FlushPage();
    ReleaseCanvas();
}

void TPrinter::NewPage() {
    CheckPrinting(true);
    // The page must be flushed while the job's painter is still on it, so this comes before the
    // job moves on.
    EndPage();
    if (!FJob->NewPage()) {
        Abort();
        throw EPrinter("Cannot start a new page");
    }
    ++FPageNumber;
    StartPage();
}

void TPrinter::EndDoc() {
    CheckPrinting(true);
    EndPage();
    // The result is kept until the state is cleared, so that after a failure the printer is ready
    // for another BeginDoc.
    const bool Ok = FJob->End();
    FJob.reset();
    FPrinting = false;
    if (!Ok) throw EPrinter("Printing failed");
}

void TPrinter::Abort() {
    CheckPrinting(true);
    ReleaseCanvas();
    FJob->Abort();
    FJob.reset();
    FPrinting = false;
    FAborted = true;
}

namespace PrintersImpl {

// Returns a reference to the static pointer, so that Printer can fill it and SetPrinter can
// replace it.
TPrinter*& Instance() {
    static TPrinter* P = nullptr;
    return P;
}

}  // namespace PrintersImpl

TPrinter* Printer() {
    TPrinter*& P = PrintersImpl::Instance();
    if (!P) P = new TPrinter();
    return P;
}

TPrinter* SetPrinter(TPrinter* NewPrinter) {
    TPrinter* Old = PrintersImpl::Instance();
    PrintersImpl::Instance() = NewPrinter;
    return Old;
}
