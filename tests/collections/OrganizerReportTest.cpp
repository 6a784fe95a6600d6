// The organizer's reports as printed: the dialog, the list report and the album picture report
// read back from the PDF files they print into, a printer failure, and the menu command.
#include "OrganizerTreeSupport.h"

#include "../app/PrintSupport.h"

#include "app/LumivexMParts.h"
#include "collections/BkUpRest.h"
#include "collections/ORPrint.h"
#include "collections/OrganizerReport.h"
#include "platform/print/PrintJob.h"
#include "rtl/Threads.h"
#include "ui/Menus.h"
#include "ui/Ocx3D.h"
#include "ui/Printers.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <semaphore>

namespace {

// The resolution the tests print at: small pictures, quick jobs; the layout is in inches.
constexpr int Dpi = 150;

struct TPdfPage {
    double Width = 0, Height = 0;  // points
    std::vector<TPdfWord> Words;
};

// The pages of a PDF with their words, as pdftotext -bbox gives them.
std::vector<TPdfPage> PdfPages(const std::string& File) {
    const QString Html = QString::fromStdString(RunTool("pdftotext", {"-bbox", QString::fromStdString(File), "-"}));
    static const QRegularExpression Item(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<TPdfPage> Pages;
    for (auto It = Item.globalMatch(Html); It.hasNext();) {
        const auto M = It.next();
        if (!M.captured(1).isEmpty()) {
            Pages.push_back({M.captured(1).toDouble(), M.captured(2).toDouble(), {}});
        } else if (!Pages.empty()) {
            Pages.back().Words.push_back({M.captured(7).toStdString(), M.captured(3).toDouble(),
                                          M.captured(4).toDouble(), M.captured(5).toDouble(),
                                          M.captured(6).toDouble()});
        }
    }
    return Pages;
}

TPdfWord Find(const TPdfPage& Page, const std::string& Text) {
    const auto It =
        std::find_if(Page.Words.begin(), Page.Words.end(), [&](const TPdfWord& W) { return W.Text == Text; });
    EXPECT_NE(It, Page.Words.end()) << Text;
    return It == Page.Words.end() ? TPdfWord{} : *It;
}

// The first Text below the page header.
TPdfWord FindInBody(const TPdfPage& Page, const std::string& Text) {
    const auto It = std::find_if(Page.Words.begin(), Page.Words.end(),
                                 [&](const TPdfWord& W) { return W.Text == Text && W.YMin > 1.3 * 72; });
    EXPECT_NE(It, Page.Words.end()) << Text;
    return It == Page.Words.end() ? TPdfWord{} : *It;
}

bool Has(const TPdfPage& Page, const std::string& Text) {
    return std::any_of(Page.Words.begin(), Page.Words.end(), [&](const TPdfWord& W) { return W.Text == Text; });
}

// The number right of "No.:" in the page header.
std::string PageNumber(const TPdfPage& Page) {
    const TPdfWord No = Find(Page, "No.:");
    for (const TPdfWord& W : Page.Words)
        if (W.XMin > No.XMax && std::abs(W.YMin - No.YMin) < 2) return W.Text;
    return {};
}

// An inch in points.
double In(double Inches) { return Inches * 72; }

// A picture of Width x Height pixels at 100 dots per inch.
void WritePicture100(const std::string& Path, int Width, int Height) {
    QImage Picture(Width, Height, QImage::Format_RGB32);
    Picture.fill(qRgb(40, 120, 200));
    Picture.setDotsPerMeterX(3937);
    Picture.setDotsPerMeterY(3937);
    ASSERT_TRUE(Picture.save(QString::fromStdString(Path), "PNG"));
}

// The description of 250 characters the entry field takes at most: numbered words.
std::string LongDescription() {
    std::string Text;
    for (int I = 0; Text.size() < 250; ++I) Text += "w" + std::to_string(100 + I) + " ";
    Text.resize(250);
    while (Text.back() == ' ') Text.pop_back();
    return Text;
}

std::vector<std::string> Split(const std::string& Text) {
    std::vector<std::string> Words;
    QString Q = QString::fromStdString(Text);
    for (const QString& W : Q.split(' ', Qt::SkipEmptyParts)) Words.push_back(W.toStdString());
    return Words;
}

struct TReportFixture : TOrganizerFixture<> {
    std::unique_ptr<TORPrint1> Dialog{new TORPrint1(nullptr)};
    TReportFixture() { ORPrint1 = Dialog.get(); }
    ~TReportFixture() {
        Printer()->SetFileName("");
        Printer()->SetResolution(0);
        Dialog.reset();
    }
    // Presses OK and waits for the report: while it prints, OK is off and a second press starts
    // nothing.
    void PrintAndWait() {
        Dialog->OKBtn1->Click();
        if (!Dialog->Printing()) return;
        EXPECT_FALSE(Dialog->OKBtn1->Enabled());
        Dialog->OKBtn1Click(Dialog->OKBtn1);
        EXPECT_TRUE(WaitWhilePrinting(*Dialog));
        EXPECT_TRUE(Dialog->OKBtn1->Enabled());
    }
    // Prints the chosen report into Pdf; the pages read back.
    std::vector<TPdfPage> PrintInto(const std::string& Pdf) {
        Printer()->SetFileName(Pdf);
        Printer()->SetResolution(Dpi);
        TScriptedDialogs Dialogs([](const TMessageBoxRequest&) { return IDOK; });
        PrintAndWait();
        EXPECT_TRUE(Dialogs.Asked.empty()) << Dialogs.Asked[0].Text;
        return PdfPages(Pdf);
    }
};

TEST(OrganizerReport, TheListReportPlacesItsColumnsWrapsAndGoesOnToANumberedPage) {
    TReportFixture T;
    const auto H = T.Headings();
    TTreeNode* Summer = T.Add(H[0], "Summer", "Lake days", " ", "A");
    const std::string Long = LongDescription();
    T.Add(Summer, "Pic00.jpg", Long, "/photos/Pic00.jpg", "A");
    for (int I = 1; I < 40; ++I) {
        const std::string N = (I < 10 ? "0" : "") + std::to_string(I);
        T.Add(Summer, "Pic" + N + ".jpg", "Desc" + N, "/photos/Pic" + N + ".jpg", "A");
    }
    T.Add(H[1], "Films", "Winter evenings", "/icons/film.png", "V");
    T.Dialog->Show();
    const std::vector<TPdfPage> Pages = T.PrintInto(T.Path("list.pdf"));
    ASSERT_EQ(Pages.size(), 2u);
    const TPdfPage& P1 = Pages[0];
    EXPECT_EQ(PageNumber(P1), "1");
    EXPECT_EQ(PageNumber(Pages[1]), "2");
    EXPECT_NEAR(Find(Pages[1], "No.:").YMin, Find(P1, "No.:").YMin, 1);
    EXPECT_TRUE(Has(Pages[1], "Organizer"));  // the title again
    EXPECT_TRUE(Has(Pages[1], "Films"));

    // Headings, lists and entries by their level; description and path in their columns.
    EXPECT_NEAR(FindInBody(P1, "Photo").XMin, In(0.5), 2);
    EXPECT_NEAR(FindInBody(P1, "Photo").YMin, In(1.55), 4);
    EXPECT_NEAR(Find(P1, "Summer").XMin, In(0.7), 2);
    const TPdfWord Name = Find(P1, "Pic02.jpg"), Desc = Find(P1, "Desc02"), Path = Find(P1, "/photos/Pic02.jpg");
    EXPECT_NEAR(Name.XMin, In(1.0), 2);
    EXPECT_NEAR(Desc.XMin, In(2.8), 2);
    EXPECT_NEAR(Path.XMin, In(5.3), 2);
    EXPECT_NEAR(Desc.YMin, Name.YMin, 1);
    EXPECT_NEAR(Path.YMin, Name.YMin, 1);

    // The long description wraps within its column, every word in order, and the next row
    // starts below it.
    std::vector<TPdfWord> Wrapped;
    for (const TPdfWord& W : P1.Words)
        if (!W.Text.empty() && W.Text[0] == 'w') Wrapped.push_back(W);
    std::vector<std::string> Texts;
    for (const TPdfWord& W : Wrapped) {
        Texts.push_back(W.Text);
        EXPECT_GE(W.XMin, In(2.8) - 1) << W.Text;
        EXPECT_LE(W.XMax, In(5.3)) << W.Text;
    }
    EXPECT_EQ(Texts, Split(Long));
    ASSERT_FALSE(Wrapped.empty());
    EXPECT_GT(Wrapped.back().YMin, Wrapped.front().YMin + 10);
    EXPECT_GT(Find(P1, "Pic01.jpg").YMin, Wrapped.back().YMax);
}

TEST(OrganizerReport, TheAlbumReportSizesEachPictureAndWrapsItsDescription) {
    TReportFixture T;
    const auto H = T.Headings();
    WritePicture100(T.Path("land.png"), 600, 400);
    WritePicture100(T.Path("square.png"), 200, 200);
    WritePicture100(T.Path("pano.png"), 1200, 200);
    WritePicture100(T.Path("long.png"), 100, 100);
    T.Add(T.Add(H[0], "Other", "Elsewhere", " ", "A"), "Stray", "not in this report", T.Path("land.png"), "A");
    TTreeNode* Trip = T.Add(H[0], "Trip", "Coast", " ", "A");
    T.Add(Trip, "Land", "Six by four", T.Path("land.png"), "A");
    T.Add(Trip, "Square", "Two by two", T.Path("square.png"), "A");
    T.Add(Trip, "Pano", "Twelve by two", T.Path("pano.png"), "A");
    T.Add(Trip, "Missing", "Gone", T.Path("missing.png"), "A");
    const std::string Long = LongDescription();
    T.Add(Trip, "Long", Long, T.Path("long.png"), "A");
    T.Add(H[2], "Songs", "Tunes", " ", "M");
    T.Dialog->Show();
    T.Dialog->RDOPTION2->SetValue(1);
    T.Dialog->CMBALBUMS->SetItemIndex(T.Dialog->CMBALBUMS->Items()->IndexOf("Trip"));
    const std::string Pdf = T.Path("album.pdf");
    const std::vector<TPdfPage> Pages = T.PrintInto(Pdf);
    ASSERT_EQ(Pages.size(), 2u);
    EXPECT_EQ(PageNumber(Pages[0]), "1");
    EXPECT_EQ(PageNumber(Pages[1]), "2");
    for (const TPdfPage& P : Pages) {
        EXPECT_TRUE(Has(P, "Trip"));
        EXPECT_FALSE(Has(P, "Stray"));
    }
    const double PageWidth = Pages[0].Width / 72;

    // Each picture one image at its printed size: 6 x 4 inches as 4.5 x 3, 2 x 2 as it is, the
    // panorama as wide as its slot, 1 x 1 as it is.
    const std::vector<TPdfImage> Images = PdfImages(Pdf);
    ASSERT_EQ(Images.size(), 4u);
    EXPECT_EQ(Images[0].Width, 675);
    EXPECT_EQ(Images[0].Height, 450);
    EXPECT_EQ(Images[1].Width, 300);
    EXPECT_EQ(Images[1].Height, 300);
    const double PanoWidth = (PageWidth - 3.3) * Dpi;
    EXPECT_NEAR(Images[2].Width, PanoWidth, 1);
    EXPECT_NEAR(Images[2].Height, PanoWidth / 6, 1);
    EXPECT_EQ(Images[3].Width, 150);

    // Names beside the pictures: past a wide picture, else at 4.35 inches; one slot per entry.
    const TPdfPage& P1 = Pages[0];
    const TPdfWord Land = Find(P1, "Land"), Square = Find(P1, "Square"), Pano = Find(P1, "Pano");
    EXPECT_NEAR(Land.XMin, In(4.8), 2);
    EXPECT_NEAR(Land.YMin, In(1.25), 4);
    EXPECT_NEAR(Square.XMin, In(4.35), 2);
    EXPECT_NEAR(Square.YMin - Land.YMin, In(3.3), 2);
    EXPECT_NEAR(Pano.XMin, In(PanoWidth / Dpi + 0.3), 2);
    EXPECT_LE(Find(P1, "Twelve").XMax, Pages[0].Width);
    // A short description one line lower than a long one's first line.
    EXPECT_NEAR(Find(P1, "Six").YMin - Land.YMin, In(0.35), 3);

    // A picture that does not load says so with its path, in the picture's place.
    const TPdfPage& P2 = Pages[1];
    const TPdfWord Cannot = Find(P2, "Cannot"), Missing = Find(P2, "Missing");
    EXPECT_NEAR(Cannot.XMin, In(0.3), 2);
    EXPECT_NEAR(Cannot.YMin, In(1.25), 4);
    EXPECT_NEAR(Missing.XMin, In(4.35), 2);
    std::string Line;
    for (const TPdfWord& W : P2.Words)
        if (W.XMax < In(4.35) && W.YMin > In(1.2) && W.YMin < In(4.2)) Line += W.Text;
    EXPECT_EQ(Line, "CannotPrintImage-" + T.Path("missing.png"));

    // The longest description wraps within the page and loses no word.
    const TPdfWord LongName = Find(P2, "Long");
    std::vector<std::string> Texts;
    for (const TPdfWord& W : P2.Words)
        if (W.YMin > LongName.YMin + 1 && !W.Text.empty() && W.Text[0] == 'w') {
            Texts.push_back(W.Text);
            EXPECT_GE(W.XMin, In(4.35) - 1);
            EXPECT_LE(W.XMax, P2.Width);
        }
    EXPECT_EQ(Texts, Split(Long));
    EXPECT_NEAR(Find(P2, Split(Long).front()).YMin - LongName.YMin, In(0.22), 3);
}

// A printer that cannot print (here a PDF file in a folder that does not exist) is reported, and
// OK works again.
TEST(OrganizerReport, APrinterFailureIsReported) {
    TReportFixture T;
    T.Headings();
    T.Dialog->Show();
    Printer()->SetFileName(T.Path("missing/report.pdf"));
    TScriptedDialogs Dialogs([](const TMessageBoxRequest&) { return IDOK; });
    T.PrintAndWait();
    ASSERT_EQ(Dialogs.Asked.size(), 1u);
    EXPECT_NE(Dialogs.Asked[0].Text.find("not printed"), std::string::npos) << Dialogs.Asked[0].Text;
    EXPECT_FALSE(T.Dialog->Printing());
    EXPECT_TRUE(T.Dialog->OKBtn1->Enabled());
    EXPECT_FALSE(std::filesystem::exists(T.Path("missing/report.pdf")));
}

// Cancel while a report prints stops it at its next row: the job is dropped with its file.
TEST(OrganizerReport, AStoppedReportLeavesNoFile) {
    QTemporaryDir Dir;
    TPrintSettings Settings;
    Settings.OutputFileName = Dir.filePath("stopped.pdf").toStdString();
    Settings.Resolution = Dpi;
    TPrintJob Job(Settings);
    ASSERT_TRUE(Job.Begin());
    TOrganizerReport Report;
    Report.Rows = {{0, "Photo Albums", "", ""}};
    const std::atomic<bool> Stop{true};
    EXPECT_NE(PrintOrganizerReport(Report, Job, Stop).find("stopped"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Settings.OutputFileName));
}

TEST(OrganizerReport, WithoutAPrinterTheReportIsOfferedAsAPdfFile) {
    if (!PrinterNames().empty()) GTEST_SKIP() << "a printer is installed here; the report would go to it";
    TReportFixture T;
    T.Headings();
    T.Dialog->Show();
    const std::string Pdf = T.Path("offered.pdf");
    int Answer = IDNO;
    TScriptedDialogs Dialogs([&](const TMessageBoxRequest& R) {
        if (R.Kind == TMessageBoxRequest::SaveDialogCall) R.Dialog->FileName = Pdf;
        return R.Kind == TMessageBoxRequest::MessageBoxCall ? Answer : IDOK;
    });
    Printer()->SetResolution(Dpi);
    T.PrintAndWait();
    ASSERT_EQ(Dialogs.Asked.size(), 1u);
    EXPECT_NE(Dialogs.Asked[0].Text.find("No printer is installed"), std::string::npos) << Dialogs.Asked[0].Text;
    EXPECT_FALSE(std::filesystem::exists(Pdf));
    Answer = IDYES;
    T.PrintAndWait();
    ASSERT_EQ(Dialogs.Asked.size(), 3u);
    EXPECT_EQ(Dialogs.Asked[2].Kind, TMessageBoxRequest::SaveDialogCall);
    // The organizer with only its headings: one page, each heading underlined.
    const std::vector<TPdfPage> Pages = PdfPages(Pdf);
    ASSERT_EQ(Pages.size(), 1u);
    for (const char* Word : {"Photo", "Video", "Music", "Organizer"}) EXPECT_TRUE(Has(Pages[0], Word)) << Word;
    EXPECT_EQ(std::count_if(Pages[0].Words.begin(), Pages[0].Words.end(),
                            [](const TPdfWord& W) { return W.Text.find("-----") == 0 && W.XMin < In(0.6); }),
              4);  // the header's rule and three underlines
}

// Cancel pressed as soon as the report has begun (into the PDF file offered without a printer, or
// into the printer's own file) stops it, writes nothing, closes the window and says so.
TEST(OrganizerReport, CancelJustAfterTheFileWasChosenWritesNothingAndSaysSo) {
    const bool NoPrinter = PrinterNames().empty();
    for (const bool Offered : {true, false}) {
        SCOPED_TRACE(Offered ? "PDF file offered" : "printer's file");
        if (Offered && !NoPrinter) continue;  // a printer is installed here: no file is offered
        TReportFixture T;
        T.Headings();
        T.Dialog->Show();
        const std::string Pdf = T.Path("cancelled.pdf");
        if (!Offered) Printer()->SetFileName(Pdf);
        TScriptedDialogs Dialogs([&](const TMessageBoxRequest& R) {
            if (R.Kind == TMessageBoxRequest::SaveDialogCall) R.Dialog->FileName = Pdf;
            return R.Kind == TMessageBoxRequest::MessageBoxCall ? IDYES : IDOK;
        });
        std::binary_semaphore Held{0};
        // The job stays here until it is told to stop.
        T.Dialog->OnReportPrinting = [&](const std::atomic<bool>& Stop) {
            if (IsMainThread()) return;
            Held.release();
            Stop.wait(false);
        };
        Printer()->SetResolution(Dpi);
        T.Dialog->OKBtn1->Click();
        ASSERT_TRUE(T.Dialog->Printing());
        Held.acquire();
        const size_t AskedBefore = Dialogs.Asked.size();
        T.Dialog->CancelBtn->Click();
        EXPECT_FALSE(T.Dialog->Visible());
        ASSERT_TRUE(WaitWhilePrinting(*T.Dialog));
        ASSERT_EQ(Dialogs.Asked.size(), AskedBefore + 1);
        const std::string Told = Dialogs.Asked.back().Text;
        EXPECT_NE(Told.find("cancelled"), std::string::npos) << Told;
        EXPECT_NE(Told.find(Offered ? "nothing was written to " + Pdf : "nothing was printed"), std::string::npos)
            << Told;
        EXPECT_FALSE(std::filesystem::exists(Pdf));
    }
}

TEST(OrganizerReport, TheDialogListsOnlyPhotoAlbumsAndItsOptionsTakeTurns) {
    TReportFixture T;
    const auto H = T.Headings();
    T.Add(H[0], "Beach", "Sand", " ", "A");
    T.Add(H[0], "City - Night", "Lights", " ", "A");
    T.Add(H[1], "Films", "Video", " ", "V");
    T.Add(H[2], "Songs", "Music", " ", "M");
    T.Dialog->Show();
    TComboBox* Albums = T.Dialog->CMBALBUMS;
    ASSERT_EQ(Albums->Items()->Count(), 2);
    EXPECT_EQ(Albums->Items()->Strings(0), "Beach");
    EXPECT_EQ(Albums->Items()->Strings(1), "City - Night");
    EXPECT_EQ(Albums->ItemIndex(), 0);
    EXPECT_TRUE(T.Dialog->RDOPTION1->IsOn());
    EXPECT_FALSE(Albums->Enabled());
    T.Dialog->RDOPTION2->SetValue(1);
    EXPECT_FALSE(T.Dialog->RDOPTION1->IsOn());
    EXPECT_TRUE(Albums->Enabled());
    T.Dialog->RDOPTION1->SetValue(-1);
    EXPECT_FALSE(T.Dialog->RDOPTION2->IsOn());
    EXPECT_FALSE(Albums->Enabled());
}

struct TCountingForm : TLumivex1 {
    using TLumivex1::TLumivex1;
    void SaveOrganizer() override {
        ++Saves;
        OrganizerModified = false;
    }
    int Saves = 0;
};

TEST(OrganizerReport, TheMenuSavesChangesFirstAndShowsTheDialogsModeless) {
    TOrganizerFixture<TCountingForm> T;
    auto Print = std::make_unique<TORPrint1>(nullptr);
    auto Backup = std::make_unique<TBkUpRest1>(nullptr);
    ORPrint1 = Print.get();
    BkUpRest1 = Backup.get();
    T.Form->OrganizerModified = true;
    MenuItem(T.Form.get(), "PrintPhotoAlbumsorPlayLists1")->Click();
    EXPECT_EQ(T.Form->Saves, 1);
    EXPECT_TRUE(Print->Visible());
    EXPECT_FALSE(Print->Modal());
    // Open already: a new album shows in its list.
    T.Add(T.Headings()[0], "Fresh", "New", " ", "A");
    MenuItem(T.Form.get(), "PrintPhotoAlbumsorPlayLists1")->Click();
    EXPECT_EQ(T.Form->Saves, 1);
    EXPECT_EQ(Print->CMBALBUMS->Items()->Count(), 1);
    MenuItem(T.Form.get(), "SaveandRestorePhotoAlbumsandPlayLists1")->Click();
    EXPECT_TRUE(Backup->Visible());
    EXPECT_FALSE(Backup->Modal());
}

}  // namespace
