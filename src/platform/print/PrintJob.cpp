#include "platform/print/PrintJob.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace PrintJobImpl {

// A printer configured from Settings: the chosen printer (or a PDF file), orientation, copies,
// document name, and the job resolution.
std::unique_ptr<QPrinter> MakePrinter(const TPrintSettings& Settings) {
    auto P = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!Settings.OutputFileName.empty()) {
        P->setOutputFormat(QPrinter::PdfFormat);
        P->setOutputFileName(QString::fromStdString(Settings.OutputFileName));
        // A file has no unprintable edge: the page coordinates start at the paper's corner.
        P->setPageMargins(QMarginsF(0, 0, 0, 0));
    } else {
        const std::vector<std::string> Names = PrinterNames();
        if (Settings.PrinterIndex >= 0 && Settings.PrinterIndex < static_cast<int>(Names.size()))
            P->setPrinterName(QString::fromStdString(Names[static_cast<size_t>(Settings.PrinterIndex)]));
    }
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
    if (P.outputFormat() == QPrinter::NativeFormat) {
        const std::vector<std::string> Names = PrinterNames();
        for (size_t I = 0; I < Names.size(); ++I)
            if (Names[I] == P.printerName().toStdString()) Settings.PrinterIndex = static_cast<int>(I);
    }
}

}  // namespace PrintJobImpl

std::vector<std::string> PrinterNames() {
    std::vector<std::string> Names;
    for (const QString& N : QPrinterInfo::availablePrinterNames()) Names.push_back(N.toStdString());
    return Names;
}

int DefaultPrinterIndex() {
    const QString Default = QPrinterInfo::defaultPrinterName();
    const std::vector<std::string> Names = PrinterNames();
    for (size_t I = 0; I < Names.size(); ++I)
        if (QString::fromStdString(Names[I]) == Default) return static_cast<int>(I);
    return -1;
}

TPrintJob::TPrintJob(const TPrintSettings& Settings)
    : FPrinter(PrintJobImpl::MakePrinter(Settings)), FOutputFileName(Settings.OutputFileName) {}

TPrintJob::~TPrintJob() {
    if (FActive) Abort();
}

bool TPrintJob::Begin() {
    if (FActive) return true;
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(FPrinter.get())) {
        FPainter.reset();
        return false;
    }
    FActive = true;
    return true;
}

QPainter& TPrintJob::Painter() { return *FPainter; }

int TPrintJob::Resolution() const { return FPrinter->resolution(); }

int TPrintJob::PageWidth() const { return FPrinter->pageLayout().paintRectPixels(Resolution()).width(); }

int TPrintJob::PageHeight() const { return FPrinter->pageLayout().paintRectPixels(Resolution()).height(); }

int TPrintJob::PaperWidth() const { return FPrinter->pageLayout().fullRectPixels(Resolution()).width(); }

int TPrintJob::PaperHeight() const { return FPrinter->pageLayout().fullRectPixels(Resolution()).height(); }

int TPrintJob::OffsetX() const { return FPrinter->pageLayout().paintRectPixels(Resolution()).left(); }

int TPrintJob::OffsetY() const { return FPrinter->pageLayout().paintRectPixels(Resolution()).top(); }

bool TPrintJob::NewPage() { return FActive && FPrinter->newPage(); }

bool TPrintJob::End() {
    if (!FActive) return false;
    FActive = false;
    return FPainter->end();
}

void TPrintJob::Abort() {
    if (!FActive) return;
    FActive = false;
    FPrinter->abort();
    FPainter->end();
    // A half-written PDF is not a document.
    if (!FOutputFileName.empty()) QFile::remove(QString::fromStdString(FOutputFileName));
}

void PrinterPageSize(const TPrintSettings& Settings, int& Width, int& Height) {
    const std::unique_ptr<QPrinter> P = PrintJobImpl::MakePrinter(Settings);
    const QRect R = P->pageLayout().paintRectPixels(P->resolution());
    Width = R.width();
    Height = R.height();
}

int PrinterResolution(const TPrintSettings& Settings) { return PrintJobImpl::MakePrinter(Settings)->resolution(); }

bool RunPrintDialog(TPrintSettings& Settings, bool SetupOnly, int& FromPage, int& ToPage) {
    const std::unique_ptr<QPrinter> P = PrintJobImpl::MakePrinter(Settings);
    if (SetupOnly) {
        QPageSetupDialog Dialog(P.get());
        if (Dialog.exec() != QDialog::Accepted) return false;
    } else {
        QPrintDialog Dialog(P.get());
        if (FromPage > 0 && ToPage >= FromPage) {
            Dialog.setOption(QAbstractPrintDialog::PrintPageRange);
            P->setFromTo(FromPage, ToPage);
        }
        if (Dialog.exec() != QDialog::Accepted) return false;
        FromPage = P->fromPage();
        ToPage = P->toPage();
    }
    PrintJobImpl::ReadBack(*P, Settings);
    return true;
}
