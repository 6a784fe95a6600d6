// The list report through a real print queue: a private CUPS scheduler on 127.0.0.1 whose queue
// writes the job into a file; the program side runs in a child process pointed at the scheduler
// through CUPS_SERVER, prints the report on its default printer, and the job arrives as a PDF.
#include "OrganizerTreeSupport.h"

#include "../app/PrintSupport.h"
#include "../app/PrivateCups.h"

#include "collections/ORPrint.h"
#include "platform/print/PrintJob.h"
#include "rtl/Threads.h"
#include "ui/Printers.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <algorithm>

namespace {

constexpr char ChildVariable[] = "LUMIVEX_REPORT_CUPS_CHILD";

TEST(OrganizerReportCups, TheListReportArrivesThroughAPrintQueue) {
    TPrivateCups Cups;
    const std::string Why = Cups.Start();
    if (!Why.empty()) GTEST_SKIP() << "the private CUPS scheduler cannot run here: " << Why;
    const QString Output = Cups.Path("out/job.out");
    ASSERT_EQ(Cups.AddFileQueue(Output), "");
    ASSERT_EQ(Cups.RunChildTest(ChildVariable, "1", "OrganizerReportCups.ChildPrintsTheReport"), "");

    ASSERT_TRUE(Cups.WaitForIdleQueue()) << Cups.Log();
    const std::vector<TPdfWord> Words = PdfWords(Output.toStdString());
    for (const char* Word : {"Organizer", "Queued", "Songs"})
        EXPECT_TRUE(std::any_of(Words.begin(), Words.end(), [&](const TPdfWord& W) { return W.Text == Word; }))
            << Word;
}

// Runs only as the child of the test above.
TEST(OrganizerReportCups, ChildPrintsTheReport) {
    if (qEnvironmentVariable(ChildVariable).isEmpty())
        GTEST_SKIP() << "runs as the child of OrganizerReportCups.TheListReportArrivesThroughAPrintQueue";
    const std::vector<std::string> Names = PrinterNames();
    ASSERT_NE(std::find(Names.begin(), Names.end(), CupsQueueName), Names.end());
    TOrganizerFixture<> T;
    const auto H = T.Headings();
    T.Add(H[0], "Queued", "An album", " ", "A");
    T.Add(H[2], "Songs", "A music list", " ", "M");
    auto Dialog = std::make_unique<TORPrint1>(nullptr);
    ORPrint1 = Dialog.get();
    Dialog->Show();
    TScriptedDialogs Dialogs([](const TMessageBoxRequest&) { return IDOK; });
    // A low resolution keeps the job small; what matters is that it arrives.
    Printer()->SetResolution(150);
    Dialog->OKBtn1->Click();
    ASSERT_TRUE(Dialog->Printing());
    for (int I = 0; I < 600 && Dialog->Printing(); ++I) CheckSynchronize(100);
    EXPECT_FALSE(Dialog->Printing());
    EXPECT_TRUE(Dialogs.Asked.empty()) << Dialogs.Asked[0].Text;
}

}  // namespace
