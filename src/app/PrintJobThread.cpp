#include "app/PrintJobThread.h"

#include "app/PrintPdfTarget.h"
#include "platform/print/PrintJob.h"
#include "rtl/ExceptionText.h"
#include "ui/Printers.h"

namespace PrintJobThreadImpl {

// What a job prints with: the application printer's settings, into File when it is not empty, at
// the resolution the printer prints at (or the one set for it).
TPrintSettings JobSettings(TPrinter* P, const std::string& File, const std::string& Title) {
    TPrintSettings Settings;
    Settings.PrinterIndex = P->PrinterIndex();
    Settings.Landscape = P->Orientation() == poLandscape;
    Settings.Copies = P->Copies();
    Settings.Title = Title;
    const std::string Own = P->FileName();
    Settings.OutputFileName = File.empty() ? Own : File;
    P->SetFileName(Settings.OutputFileName);
    Settings.Resolution = P->Resolution();
    P->SetFileName(Own);
    return Settings;
}

// Drops the job; what the printer still prints when it could not take back the pages begun.
std::string Drop(TPrintJob& Job) {
    if (Job.Abort()) return {};
    const int Pages = Job.Pages();
    return " The printer could not take back " +
           (Pages == 1 ? std::string("the first page") : "the first " + std::to_string(Pages) + " pages") +
           ", begun before: it prints " + (Pages == 1 ? "that page" : "them") + " as far as drawn.";
}

}  // namespace PrintJobThreadImpl

std::string PrintDocument(TPrintJob& Job, const std::string& Noun, const std::function<void()>& Document) {
    using PrintJobThreadImpl::Drop;
    try {
        Document();
    } catch (const EPrintStopped&) {
        return "The " + Noun + " was stopped." + Drop(Job);
    } catch (const std::exception& E) {
        return "The " + Noun + " was not printed: " + ExceptionWords(E) + "." + Drop(Job);
    }
    if (!Job.End()) return "The " + Noun + " was not printed: the printer did not finish the document.";
    return {};
}

TPrintJobThread::TPrintJobThread(const std::string& Title, const TAskedFile& PdfFile)
    : FTarget(std::make_unique<TPdfTarget>(PdfFile)) {
    FTarget->Begin();
    FJob = std::make_unique<TPrintJob>(PrintJobThreadImpl::JobSettings(Printer(), FTarget->File(), Title));
    if (!FJob->Begin()) throw EPrinter("the printer cannot be opened");
}

TPrintJobThread::~TPrintJobThread() {
    // Execute uses the job and the work: the thread ends before they go.
    Stop();
    Terminate();
    if (!Suspended()) WaitFor();
}

int TPrintJobThread::Resolution() const { return FJob->Resolution(); }

bool TPrintJobThread::PartlyPrinted() const { return FJob->HandedOver(); }

void TPrintJobThread::Print(TPrintWork Work) {
    FWork = std::move(Work);
    Start();
}

void TPrintJobThread::Execute() { FFailure = FWork(*FJob, FStop); }

std::string TPrintJobThread::Outcome(const std::string& NotPrinted) {
    std::string Failure = FFailure;
    if (Failure.empty() && FTarget) try {
            FTarget->Commit();
        } catch (const std::exception& E) {
            Failure = NotPrinted + ExceptionWords(E) + ".";
        }
    // A file not put in place goes now.
    FTarget.reset();
    return Failure;
}
