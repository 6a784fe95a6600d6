/*
 * Passes printing calls on to a print system found in a separately opened module, and gives plain
 * answers when there is none: no printers, index -1, zero sizes, a cancelled dialog. A TPrintJob
 * owns one document of that system. Begin sets FActive and End or Abort clears it; NewPage, End,
 * Abort and the destructor go by that flag.
 */
#include "platform/print/PrintJob.h"

#include "platform/print/PrintSystem.h"
#include "rtl/LateLibrary.h"

namespace PrintJobImpl {

// The print module's print system, looked for once; null when the module cannot be opened.
const IPrintSystem* System() {
    static const IPrintSystem* Loaded =
        LateLibrary::ModuleObject<TPrintSystemFactory>(PrintModuleName, PrintSystemName);
    return Loaded;
}

} // namespace PrintJobImpl

// Without the print module the system has no printers and no job begins.
std::vector<std::string> PrinterNames() {
    return PrintJobImpl::System() ? PrintJobImpl::System()->PrinterNames() : std::vector<std::string>();
}

int DefaultPrinterIndex() {
    return PrintJobImpl::System() ? PrintJobImpl::System()->DefaultPrinterIndex() : -1;
}

TPrintJob::TPrintJob(const TPrintSettings& Settings)
    : FDocument(PrintJobImpl::System() ? PrintJobImpl::System()->NewDocument(Settings) : nullptr) {}

TPrintJob::~TPrintJob() {
    // A job left without End is dropped, not printed.
    if (FActive) Abort();
}

bool TPrintJob::Begin() {
    // The document is begun only if it is not already open; with no document the job stays
    // inactive.
    if (!FActive) FActive = FDocument && FDocument->Begin();
    if (FActive) FPages = 1;
    return FActive;
}

QPainter& TPrintJob::Painter() {
    // Valid only after a successful Begin, as the document makes its painter there.
    return FDocument->Painter();
}

int TPrintJob::Resolution() const {
    return FDocument ? FDocument->Resolution() : 0;
}

QRect TPrintJob::PageRect() const {
    return FDocument ? FDocument->PageRect() : QRect();
}

QRect TPrintJob::PaperRect() const {
    return FDocument ? FDocument->PaperRect() : QRect();
}

int TPrintJob::PageWidth() const {
    return PageRect().width();
}

int TPrintJob::PageHeight() const {
    return PageRect().height();
}

int TPrintJob::PaperWidth() const {
    return PaperRect().width();
}

int TPrintJob::PaperHeight() const {
    return PaperRect().height();
}

int TPrintJob::OffsetX() const {
    return PageRect().left();
}

int TPrintJob::OffsetY() const {
    return PageRect().top();
}

bool TPrintJob::NewPage() {
    if (!FActive || !FDocument->NewPage()) return false;
    ++FPages;
    return true;
}

bool TPrintJob::End() {
    if (!FActive) return false;
    // Cleared before the call, so that a failed End is not followed by an Abort from the
    // destructor.
    FActive = false;
    return FDocument->End();
}

bool TPrintJob::Abort() {
    if (!FActive) return true;
    FActive = false;
    // The document answers true when nothing reaches the paper, hence the negation.
    FHandedOver = !FDocument->Abort();
    return !FHandedOver;
}

void PrinterPageSize(const TPrintSettings& Settings, int& Width, int& Height) {
    // This job is never begun, so asking for the sizes prints nothing.
    const TPrintJob Job(Settings);
    Width = Job.PageWidth();
    Height = Job.PageHeight();
}

int PrinterResolution(const TPrintSettings& Settings) {
    return TPrintJob(Settings).Resolution();
}

// Without the print module there is no dialog to show: as cancelled.
bool RunPrintDialog(TPrintSettings& Settings, bool SetupOnly, int& FromPage, int& ToPage,
                    const TPrintDialogPlace& Place) {
    return PrintJobImpl::System() &&
           PrintJobImpl::System()->RunPrintDialog(Settings, SetupOnly, FromPage, ToPage, Place);
}
