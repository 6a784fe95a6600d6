// The system printer over Qt Print Support, which is opened at the first question to it
// (PrintSystem.h): the installed printers, one print job at a time on a printer or into a PDF
// file, and the print and page set-up dialogs.
#pragma once

#include <memory>
#include <string>
#include <vector>

class IPrintDocument;
class QPainter;
class QRect;
class QWidget;

// What a job prints with.
struct TPrintSettings {
    int PrinterIndex = -1;        // into PrinterNames(); -1: the default printer
    bool Landscape = false;
    int Copies = 1;
    std::string Title;            // the document's name
    std::string OutputFileName;   // not empty: write a PDF file there instead of printing
    int Resolution = 0;           // dots per inch; 0: the printer's own (PdfResolution for a file)
};

// The printers of the system, by name (empty when there are none).
std::vector<std::string> PrinterNames();
// The index of the system's default printer in PrinterNames(), or -1.
int DefaultPrinterIndex();

// The resolution a PDF file is printed at unless the settings choose one.
inline constexpr int PdfResolution = 600;

// One document. Begin opens it; pages are painted through Painter(), in dots from the top-left
// corner of the printable area; NewPage starts the next page; End finishes the document and
// Abort drops it (a PDF file being written is removed) where the printer lets it.
class TPrintJob {
public:
    explicit TPrintJob(const TPrintSettings& Settings);
    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    // False when the printer or the file cannot be opened.
    bool Begin();
    bool Active() const { return FActive; }
    QPainter& Painter();
    // The job's dots per inch (the same in both directions); every size below is in these dots.
    int Resolution() const;
    // The printable area and the paper, in dots; the printable area's offset on the paper.
    int PageWidth() const;
    int PageHeight() const;
    int PaperWidth() const;
    int PaperHeight() const;
    int OffsetX() const;
    int OffsetY() const;
    // False when the printer refused a new page.
    bool NewPage();
    // False when the document could not be finished.
    bool End();
    // Drops the document: false when the printer could not take back what it was handed, the
    // pages begun (Pages()), which it prints; HandedOver() tells so afterwards.
    bool Abort();
    bool HandedOver() const { return FHandedOver; }
    // The pages begun since Begin.
    int Pages() const { return FPages; }

private:
    QRect PageRect() const;
    QRect PaperRect() const;

    // Null when the print module cannot be opened: the job then cannot begin.
    std::unique_ptr<IPrintDocument> FDocument;
    bool FActive = false;
    int FPages = 0;
    bool FHandedOver = false;
};

// The page sizes and resolution a printer gives before a job starts.
void PrinterPageSize(const TPrintSettings& Settings, int& Width, int& Height);
int PrinterResolution(const TPrintSettings& Settings);

// Where a print dialog opens: the window it belongs to (transient for it; null for none) and
// whether it is kept above the other windows.
struct TPrintDialogPlace {
    QWidget* Parent = nullptr;
    bool KeptAbove = false;
};

// Shows the system print dialog (or, with SetupOnly, the page set-up dialog) for Settings and
// takes the choice back into Settings, FromPage and ToPage. False when cancelled.
bool RunPrintDialog(TPrintSettings& Settings, bool SetupOnly, int& FromPage, int& ToPage,
                    const TPrintDialogPlace& Place);
