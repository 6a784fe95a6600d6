// The reports through a real print queue: a private CUPS scheduler on 127.0.0.1 whose queue
// writes the job into a file; the program side runs in a child process pointed at the scheduler
// through CUPS_SERVER and prints on its default printer. The list report arrives as a PDF; a
// picture report stopped at once is either dropped or told as printed in part.
#include "OrganizerTreeSupport.h"

#include "../app/PrintSupport.h"
#include "../app/PrivateCups.h"

#include "collections/ORPrint.h"
#include "platform/print/PrintJob.h"
#include "rtl/Threads.h"
#include "ui/Ocx3D.h"
#include "ui/Printers.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcessEnvironment>

#include <algorithm>

namespace {

constexpr char ChildVariable[] = "LUMIVEX_REPORT_CUPS_CHILD";
constexpr char StopChildVariable[] = "LUMIVEX_REPORT_CUPS_STOP_CHILD";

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

TEST(OrganizerReportCups, AReportStoppedOnAPrintQueueIsDroppedOrToldAsPrintedInPart) {
    TPrivateCups Cups;
    const std::string Why = Cups.Start();
    if (!Why.empty()) GTEST_SKIP() << "the private CUPS scheduler cannot run here: " << Why;
    const QString Output = Cups.Path("out/job.out");
    ASSERT_EQ(Cups.AddFileQueue(Output), "");
    const QString Told = Cups.Path("told");
    ASSERT_EQ(Cups.RunChildTest(StopChildVariable, Told, "OrganizerReportCups.ChildStopsThePictureReport"), "");
    ASSERT_TRUE(Cups.WaitForIdleQueue()) << Cups.Log();
    // Whatever reached the printer, the user was told of.
    QFile Job(Output);
    const bool Printed = Job.exists() && Job.size() > 0;
    QFile Answer(Told);
    ASSERT_TRUE(Answer.open(QIODevice::ReadOnly));
    EXPECT_EQ(Printed, Answer.readAll() == "told");
}

// Runs only as the child of the test above; writes "told" or "silent" into the file the variable
// names.
TEST(OrganizerReportCups, ChildStopsThePictureReport) {
    const QString Told = qEnvironmentVariable(StopChildVariable);
    if (Told.isEmpty())
        GTEST_SKIP() << "runs as the child of OrganizerReportCups.AReportStoppedOnAPrintQueueIsDroppedOrToldAsPrintedInPart";
    TOrganizerFixture<> T;
    QImage Photo(800, 600, QImage::Format_RGB32);
    Photo.fill(Qt::darkGreen);
    ASSERT_TRUE(Photo.save(QString::fromStdString(T.Path("photo.png"))));
    TTreeNode* Trip = T.Add(T.Headings()[0], "Trip", "Coast", " ", "A");
    // More pictures than are read before the stop is seen.
    for (int I = 0; I < 40; ++I) T.Add(Trip, "Photo " + std::to_string(I), "At sea", T.Path("photo.png"), "A");
    auto Dialog = std::make_unique<TORPrint1>(nullptr);
    ORPrint1 = Dialog.get();
    Dialog->Show();
    Dialog->RDOPTION2->SetValue(1);
    TScriptedDialogs Dialogs([](const TMessageBoxRequest&) { return IDOK; });
    Printer()->SetResolution(150);
    Dialog->OKBtn1->Click();
    ASSERT_TRUE(Dialog->Printing());
    Dialog->CancelBtn->Click();
    ASSERT_TRUE(WaitWhilePrinting(*Dialog));
    if (!Dialogs.Asked.empty()) {
        EXPECT_NE(Dialogs.Asked[0].Text.find("could not take back the first page"), std::string::npos)
            << Dialogs.Asked[0].Text;
    }
    QFile Answer(Told);
    ASSERT_TRUE(Answer.open(QIODevice::WriteOnly));
    Answer.write(Dialogs.Asked.empty() ? "silent" : "told");
    ORPrint1 = nullptr;
}

}  // namespace
