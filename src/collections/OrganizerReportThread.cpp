#include "collections/OrganizerReport.h"

#include "platform/print/PrintJob.h"

TOrganizerReportThread::TOrganizerReportThread(TOrganizerReport Report, std::unique_ptr<TPrintJob> Job)
    : FReport(std::move(Report)), FJob(std::move(Job)) {}

TOrganizerReportThread::~TOrganizerReportThread() {
    // Execute uses the report and the job: the thread ends before they go.
    Stop();
    Terminate();
    if (!Suspended()) WaitFor();
}

void TOrganizerReportThread::Execute() { FFailure = PrintOrganizerReport(FReport, *FJob, FStop); }
