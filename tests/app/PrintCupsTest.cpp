// One real print job: a private CUPS scheduler on 127.0.0.1 with its own configuration folder and
// a queue whose backend writes the job into a file; the program prints the picture page to it (in a child process
// pointed at the scheduler through CUPS_SERVER) and the job arrives as a PDF file.
#include "MainFormSupport.h"
#include "PrintSupport.h"
#include "PrivateCups.h"

#include "app/Globals.h"
#include "app/PrintImg.h"
#include "platform/print/PrintJob.h"
#include "ui/Printers.h"
#include "ui/StdCtrlsEdit.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>

#include <algorithm>
#include <memory>

namespace {

constexpr char ChildVariable[] = "LUMIVEX_PRINT_CUPS_CHILD";

TEST(PrintCups, AJobThroughAPrivateSchedulerArrivesAsAPdf) {
    TPrivateCups Cups;
    const std::string Why = Cups.Start();
    if (!Why.empty()) GTEST_SKIP() << "the private CUPS scheduler cannot run here: " << Why;
    const QString Output = Cups.Path("out/job.out");
    ASSERT_EQ(Cups.AddFileQueue(Output), "");

    // The program side, in a process of its own that knows this scheduler from its start.
    ASSERT_EQ(Cups.RunChildTest(ChildVariable, Cups.Path("picture.png"), "PrintCups.ChildPrintsThePage"), "");

    ASSERT_TRUE(Cups.WaitForIdleQueue()) << Cups.Log();
    QFile Job(Output);
    ASSERT_TRUE(Job.open(QIODevice::ReadOnly)) << Cups.Log();
    const QByteArray Bytes = Job.readAll();
    EXPECT_TRUE(Bytes.startsWith("%PDF-")) << Bytes.left(64).toStdString();
    Job.close();
    // It is the page: its title and its one picture.
    const std::vector<TPdfWord> Words = PdfWords(Output.toStdString());
    EXPECT_TRUE(std::any_of(Words.begin(), Words.end(), [](const TPdfWord& W) { return W.Text == "Queued"; }));
    EXPECT_EQ(PdfImages(Output.toStdString()).size(), 1u);
}

// Runs only as the child of the test above.
TEST(PrintCups, ChildPrintsThePage) {
    const QString Picture = qEnvironmentVariable(ChildVariable);
    if (Picture.isEmpty()) GTEST_SKIP() << "runs as the child of PrintCups.AJobThroughAPrivateSchedulerArrivesAsAPdf";
    const std::vector<std::string> Names = PrinterNames();
    ASSERT_NE(std::find(Names.begin(), Names.end(), CupsQueueName), Names.end());
    TMainFormFixture Main;
    auto Dialog = std::make_unique<TPrintImg1>(nullptr);
    PrintImg1 = Dialog.get();
    WritePicture(Picture.toStdString(), 120, 90);
    Globals().CurrentPicture = Picture.toStdString();
    Dialog->Show();
    Dialog->Text1->SetText("Queued page");
    TScriptedDialogs Dialogs([](const TMessageBoxRequest&) { return IDOK; });
    // A low resolution keeps the job small; what matters is that it arrives.
    Printer()->SetResolution(150);
    EXPECT_TRUE(Dialog->PrintPicture());
    EXPECT_TRUE(WaitWhilePrinting(*Dialog));
    EXPECT_TRUE(Dialogs.Asked.empty()) << Dialogs.Asked[0].Text;
    PrintImg1 = nullptr;
}

}  // namespace
