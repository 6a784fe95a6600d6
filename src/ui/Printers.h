// TPrinter: the system printer (platform/print) with a canvas. A document is BeginDoc, drawing
// on Canvas, NewPage between pages, EndDoc (or Abort). Coordinates are printer dots from the
// top-left corner of the printable area; GetDeviceCaps(Canvas()->Handle(), LOGPIXELSX/Y)
// gives the dots per inch. Setting FileName prints into that PDF file instead of a printer.
// One instance: Printer().
#pragma once

#include "platform/win/Gdi.h"
#include "rtl/Exceptions.h"
#include "ui/GraphicsCanvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QImage;
class QPainter;
class QPoint;
class TPrintJob;
struct TPrintSettings;
class TStringList;
class TStrings;

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

LUMIVEX_EXCEPTION(EPrinter, Exception);

// The canvas of a page. Graphics drawn through the device context land on the page's raster
// layer; TextOut and TextRect of this canvas print their text as text (so it stays sharp and
// can be searched in a PDF), above the raster layer.
class TPrinterCanvas : public TCanvas {
public:
    const char* ClassName() const override { return "TPrinterCanvas"; }
    void TextOut(int32_t X, int32_t Y, std::string_view Text);
    void TextRect(const TRect& Rect, int32_t X, int32_t Y, std::string_view Text);

private:
    friend class TPrinter;
    struct TTextItem {
        TRect Clip;      // empty: no clip
        TPoint Origin;   // top-left of the text cell
        std::string Text;
        LOGFONT Font;
        COLORREF Color = 0;
    };
    void AddText(const TRect& Clip, int32_t X, int32_t Y, std::string_view Text);
    std::vector<TTextItem> FTexts;
};

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;
    const char* ClassName() const override { return "TPrinter"; }

    // The printers' names.
    TStrings* Printers();
    // The printer in use; -1 selects the default printer.
    int PrinterIndex() const;
    void SetPrinterIndex(int Value);
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value);
    int Copies() const { return FCopies; }
    void SetCopies(int Value);
    // The document's name in the print queue.
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    // Not empty: the next document goes into this PDF file.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }

    // The dots per inch the pages are printed at: the printer's own unless set (0: its own; a
    // PDF file's is 600).
    int Resolution();
    void SetResolution(int Value) { FResolution = Value; }
    // The printable area, in dots.
    int PageWidth();
    int PageHeight();
    // The printable area's offset from the paper's corner, in dots.
    TPoint PhysicalOffset();
    // The page canvas (valid between BeginDoc and EndDoc).
    TPrinterCanvas* Canvas() { return FCanvas.get(); }
    bool Printing() const { return FPrinting; }
    bool Aborted() const { return FAborted; }
    int PageNumber() const { return FPageNumber; }

    // Raises EPrinter when printing already or when the printer cannot be opened.
    void BeginDoc();
    // Raises EPrinter when not printing.
    void NewPage();
    void EndDoc();
    // Drops the document.
    void Abort();

private:
    TPrintSettings Settings() const;
    void CheckPrinting(bool Value) const;
    void StartPage();
    void FlushPage();
    void EndPage();
    void ReleaseCanvas();

    int FPrinterIndex = -1;
    TPrinterOrientation FOrientation = poPortrait;
    int FCopies = 1;
    int FResolution = 0;
    std::string FTitle;
    std::string FFileName;
    bool FPrinting = false;
    bool FAborted = false;
    int FPageNumber = 0;
    std::unique_ptr<TStringList> FPrinters;
    std::unique_ptr<TPrinterCanvas> FCanvas;
    std::unique_ptr<TPrintJob> FJob;
    std::unique_ptr<QImage> FPage;
    HDC FPageDC = 0;
};

// What a page's layers put on a print job's painter (any thread may print its own job with them).
// The raster layer Raster, its top-left corner at At: the part drawn on (pixels not clear), as one
// image without an alpha channel where it is opaque.
void PrintRaster(QPainter& Painter, const QImage& Raster, const QPoint& At);
// Text in Font (a GDI font description at the job's resolution) and Color, its cell's top-left
// corner at Origin, each line one line height lower, within Clip unless it is empty.
void PrintText(QPainter& Painter, const LOGFONT& Font, COLORREF Color, const TPoint& Origin, std::string_view Text,
               const TRect& Clip = TRect());

// The application's printer (made on first use; it lives as long as the program).
TPrinter* Printer();
// Replaces the application's printer (null: the next Printer() makes a new one); returns the old
// one, which the caller frees.
TPrinter* SetPrinter(TPrinter* NewPrinter);
