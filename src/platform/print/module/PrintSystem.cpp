// The print module's print system: the system's printers and PDF files over Qt Print Support.
#include "platform/print/PrintSystem.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>

namespace PrintSystemImpl {

std::vector<std::string> Printers() {
    std::vector<std::string> Names;
    for (const QString& N : QPrinterInfo::availablePrinterNames())
        Names.push_back(N.toStdString());
    return Names;
}

// A printer configured from Settings: the chosen printer (or a PDF file), orientation, copies,
// document name, and the job resolution.
std::unique_ptr<QPrinter> MakePrinter(const TPrintSettings& Settings) {
    auto P = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!Settings.OutputFileName.empty()) {
        // With the PDF format the output goes to the file, and PrinterIndex is not looked at.
        P->setOutputFormat(QPrinter::PdfFormat);
        P->setOutputFileName(QString::fromStdString(Settings.OutputFileName));
        // A file has no unprintable edge: the page coordinates start at the paper's corner.
        P->setPageMargins(QMarginsF(0, 0, 0, 0));
    } else {
        const std::vector<std::string> Names = Printers();
        // An index outside the list leaves the QPrinter on the system's default printer: with
        // three names 0 to 2 choose one, while -1 and 3 do not.
        if (Settings.PrinterIndex >= 0 && Settings.PrinterIndex < static_cast<int>(Names.size()))
            P->setPrinterName(QString::fromStdString(Names[static_cast<size_t>(Settings.PrinterIndex)]));
    }
    // A resolution in the settings wins for printer and file alike. With 0 a file gets
    // PdfResolution, 600, and a printer keeps its own.
    if (Settings.Resolution > 0)
        P->setResolution(Settings.Resolution);
    else if (!Settings.OutputFileName.empty())
        P->setResolution(PdfResolution);
    P->setPageOrientation(Settings.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    P->setCopyCount(std::max(1, Settings.Copies));
    P->setDocName(QString::fromStdString(Settings.Title));
    return P;
}

// Takes a printer's settings back (after a dialog).
void ReadBack(const QPrinter& P, TPrintSettings& Settings) {
    Settings.Landscape = P.pageLayout().orientation() == QPageLayout::Landscape;
    Settings.Copies = P.copyCount();
    // A PDF file has no entry in the printer list, so the index stays as it was; it also stays
    // when the printer's name is not found.
    if (P.outputFormat() == QPrinter::NativeFormat) {
        const std::vector<std::string> Names = Printers();
        for (size_t I = 0; I < Names.size(); ++I)
            if (Names[I] == P.printerName().toStdString()) Settings.PrinterIndex = static_cast<int>(I);
    }
}

// Ties a printer to the painter that draws on it. The painter exists only from a successful Begin
// on, so Painter, End and Abort must not be called before that.
class TPrintDocument : public IPrintDocument {
public:
    explicit TPrintDocument(const TPrintSettings& Settings)
        : FPrinter(MakePrinter(Settings)), FOutputFileName(Settings.OutputFileName) {}

    bool Begin() override {
        FPainter = std::make_unique<QPainter>();
        // Beginning to paint is what opens the printer or the file and starts the first page.
        if (FPainter->begin(FPrinter.get())) return true;
        FPainter.reset();
        return false;
    }
    QPainter& Painter() override { return *FPainter; }
    int Resolution() const override { return FPrinter->resolution(); }
    QRect PageRect() const override { return FPrinter->pageLayout().paintRectPixels(Resolution()); }
    // The sizes follow the job's resolution: paper of 8.5 by 11 inches at 600 dots per inch is
    // 5100 by 6600 dots.
    QRect PaperRect() const override { return FPrinter->pageLayout().fullRectPixels(Resolution()); }
    bool NewPage() override { return FPrinter->newPage(); }
    bool End() override { return FPainter->end(); }
    bool Abort() override {
        // A printer that cannot abort (the system's print queue among them) is handed the pages
        // begun when the painter ends.
        const bool Dropped = FPrinter->abort();
        FPainter->end();
        // For a file the printer's answer does not count, since the file itself is removed. That
        // has to wait until the painter has ended, as ending it completes the output.
        if (FOutputFileName.empty()) return Dropped;
        // A half-written PDF is not a document.
        QFile::remove(QString::fromStdString(FOutputFileName));
        return true;
    }

private:
    // Declared before the painter and so destroyed after it: a painter must not outlive the device
    // it paints on.
    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<QPainter> FPainter;
    std::string FOutputFileName;
};

class TPrintSystem : public IPrintSystem {
public:
    std::vector<std::string> PrinterNames() const override { return Printers(); }

    int DefaultPrinterIndex() const override {
        const QString Default = QPrinterInfo::defaultPrinterName();
        const std::vector<std::string> Names = Printers();
        for (size_t I = 0; I < Names.size(); ++I)
            if (QString::fromStdString(Names[I]) == Default) return static_cast<int>(I);
        // Reached when the system names no default printer or one that is not in the list.
        return -1;
    }

    IPrintDocument* NewDocument(const TPrintSettings& Settings) const override {
        // The caller owns the document; TPrintJob keeps it in a unique_ptr.
        return new TPrintDocument(Settings);
    }

    bool RunPrintDialog(TPrintSettings& Settings, bool SetupOnly, int& FromPage, int& ToPage,
                        const TPrintDialogPlace& Place) const override {
        // Made before the dialogs, which only point to it, so it outlives them.
        const std::unique_ptr<QPrinter> P = MakePrinter(Settings);
        if (SetupOnly) {
            QPageSetupDialog Dialog(P.get(), Place.Parent);
            if (Place.KeptAbove) Dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
            // Leaving here, before ReadBack, keeps Settings and the page range untouched on a
            // cancel.
            if (Dialog.exec() != QDialog::Accepted) return false;
        } else {
            QPrintDialog Dialog(P.get(), Place.Parent);
            if (Place.KeptAbove) Dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
            // Only a proper range is offered: 2 to 5 is, while 0 to 0 or 5 to 2 leaves the dialog
            // without one.
            if (FromPage > 0 && ToPage >= FromPage) {
                Dialog.setOption(QAbstractPrintDialog::PrintPageRange);
                P->setFromTo(FromPage, ToPage);
            }
            if (Dialog.exec() != QDialog::Accepted) return false;
            // Both come back as 0 when no range was chosen, which stands for the whole document.
            FromPage = P->fromPage();
            ToPage = P->toPage();
        }
        // Only orientation, copies and the printer's index are taken back; title, file name and
        // resolution keep their values.
        ReadBack(*P, Settings);
        return true;
    }
};

} // namespace PrintSystemImpl

// C linkage keeps the name unmangled, so that it can be looked up as PrintSystemName. The object
// is a static of the module, and callers must not delete it.
extern "C" __attribute__((visibility("default"))) const IPrintSystem* PrintSystem() {
    static const PrintSystemImpl::TPrintSystem System;
    return &System;
}
