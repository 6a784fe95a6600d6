// A document printed on a thread of its own, so that the window that prints it keeps answering
// while pictures are scaled and pages are sent. The window copies what the document shows on the
// GUI thread and opens the job there (on the application printer's printer, or into a PDF file in
// its place); the thread lays out and prints; OnTerminate, back on the GUI thread, puts the PDF
// file in its place and finds the outcome in Outcome(). Destroying the thread stops the job and
// waits for it.
#pragma once

#include "rtl/Threads.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class TPdfTarget;
struct TAskedFile;
class TPrintJob;

// Prints the document on Job (begun) and ends the job, or aborts it on a failure or when Stop is
// set (polled where the document can stop). "" when the document was finished, otherwise why not.
using TPrintWork = std::function<std::string(TPrintJob& Job, const std::atomic<bool>& Stop)>;

// Thrown by a document's printing where it stops because it was asked to.
struct EPrintStopped {};
// Prints Document on Job (begun) and ends the job, or aborts it when Document throws (EPrintStopped
// when it was asked to stop). "" when the document was finished, otherwise why not, naming it by
// Noun ("page", "report"), and which pages the printer prints all the same when it could not take
// back what it was handed.
std::string PrintDocument(TPrintJob& Job, const std::string& Noun, const std::function<void()>& Document);

class TPrintJobThread : public TThread {
public:
    // Opens a job named Title with the application printer's printer, orientation, copies and
    // resolution, printing into the PDF file PdfFile instead when its name is not empty (the file
    // the user was asked about, TPdfTarget; or into the printer's own file when one is set). Raises
    // EPrinter with the reason when the printer or the file cannot be opened.
    TPrintJobThread(const std::string& Title, const TAskedFile& PdfFile);
    ~TPrintJobThread() override;
    const char* ClassName() const override { return "TPrintJobThread"; }
    // The job's dots per inch, which the document is laid out in.
    int Resolution() const;
    // Starts printing Work on the thread.
    void Print(TPrintWork Work);
    // Stops the job where the work next polls (and wakes whoever waits on the flag).
    void Stop() {
        FStop.store(true);
        FStop.notify_all();
    }
    bool Stopped() const { return FStop.load(); }
    // Once the thread has ended: the document did not finish, yet the printer was handed the pages
    // begun and prints them (Outcome names them).
    bool PartlyPrinted() const;
    // Once the thread has ended, on the GUI thread: the PDF file put in place; "" when the document
    // was printed, otherwise why not (a file that cannot be put in place is NotPrinted and the
    // system's reason).
    std::string Outcome(const std::string& NotPrinted);

protected:
    void Execute() override;

private:
    std::unique_ptr<TPdfTarget> FTarget;
    std::unique_ptr<TPrintJob> FJob;
    TPrintWork FWork;
    std::atomic<bool> FStop{false};
    std::string FFailure;
};
