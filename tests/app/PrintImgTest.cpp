// The picture-printing window: where the preview places the picture (its size and the scroll
// bars) and where that lands on the printer; the printed page read back from a PDF; the page
// printed on the print thread while the window answers, and closing the window meanwhile; a
// picture that cannot be loaded; no printer installed; a printer that fails.
#include "AppTestSupport.h"
#include "DecodeDialog.h"
#include "MainFormSupport.h"
#include "PrintSupport.h"

#include "../support/SlowDrawing.h"

#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "app/PrintImg.h"
#include "app/PrintImgPage.h"
#include "app/WorkProgress.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "platform/win/Gdi.h"
#include "platform/win/WindowSurface.h"
#include "platform/print/PrintJob.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/GraphicsColors.h"
#include "ui/Menus.h"
#include "ui/Ocx3D.h"
#include "ui/Panel.h"
#include "ui/Printers.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsMemo.h"
#include "ui/StdCtrlsPushButton.h"
#include "ui/StdCtrlsScrollBar.h"
#include "platform/win/ManualTime.h"
#include "rtl/Threads.h"
#include "ui/Timer.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <semaphore>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TPrintImgFixture : TMainFormFixture {
    TPrintImgFixture() { PrintImg1 = Dialog.get(); }
    ~TPrintImgFixture() {
        PrintImg1 = nullptr;
        Globals().CurrentPicture.clear();
    }
    TPrintImg1& D() { return *Dialog; }
    std::string Path(const char* Name) { return Dir.filePath(Name).toStdString(); }
    // Shows the window for a Width x Height picture.
    void ShowPicture(int Width, int Height) {
        const std::string File = Path("picture.png");
        WritePicture(File, Width, Height);
        Globals().CurrentPicture = File;
        D().Hide();
        D().Show();
    }

    // The main window shown, with its tables and Temp, to open files as the user does.
    TLumivex1& MainWindow() {
        if (!Form->Visible()) {
            EXPECT_TRUE(QDir(Dir.path()).mkpath("Temp"));
            Form->TempFolder = Path("Temp") + "/";
            Form->FillExtTables();
            Form->Show();
        }
        return *Form;
    }

    // Prints the window's page at 100 dpi into the PDF file Name, as a user answering the
    // no-printer question does, and reads back its first image (null when none was printed).
    QImage PrintToPdf(const char* Name) {
        const std::string Pdf = Path(Name);
        TScriptedDialogs Dialogs([&](const TMessageBoxRequest& R) {
            if (R.Kind == TMessageBoxRequest::SaveDialogCall) {
                Proposed = R.Dialog->FileName;
                R.Dialog->FileName = Pdf;
            }
            return R.Kind == TMessageBoxRequest::MessageBoxCall ? IDYES : IDOK;
        });
        Printer()->SetResolution(100);
        D().OKBtn1->Click();
        Printer()->SetResolution(0);
        if (!WaitWhilePrinting(D())) return {};
        return FirstPdfImage(Pdf, Dir.path());
    }

    QTemporaryDir Dir;
    std::unique_ptr<TPrintImg1> Dialog{new TPrintImg1(nullptr)};
    // The PDF file the last PrintToPdf was offered.
    std::string Proposed;
};

bool HavePrinters() { return !PrinterNames().empty(); }

TEST(PrintImgPage, PrintedBoxesAndScrollValues) {
    // The design place of the picture on a 600-dpi printer.
    EXPECT_EQ(PrintedBox(Bounds(20, 44, 193, 133), 241, 281, 600, 600), Bounds(398, 986, 3844, 2982));
    EXPECT_EQ(PrintedBox(Bounds(70, 44, 101, 50), 241, 281, 300, 300), Bounds(697, 493, 1006, 560));
    EXPECT_EQ(PrintedBox(Bounds(0, 0, 241, 281), 241, 281, 72, 72), Bounds(0, 0, 576, 756));
    EXPECT_EQ(ScrollBarValue(205, 75, 35), 118);
    EXPECT_EQ(ScrollBarValue(265, 85, 42), 183);
    EXPECT_EQ(ScrollBarValue(205, 0, 35), -35);
}

TEST(PrintImgPage, DescriptionLinesWrapAtSpacesAndLongWordsBreak) {
    const auto Measure = [](std::string_view S) { return static_cast<int>(S.size()) * 10; };
    const struct {
        std::vector<std::string> In;
        std::vector<std::string> Out;
    } Cases[] = {
        {{"short"}, {"short"}},
        {{"one two three four"}, {"one two", "three four"}},
        {{"first", "", "second line"}, {"first", "", "second", "line"}},
        {{"abcdefghijklmnopqrstuvw end"}, {"abcdefghij", "klmnopqrst", "uvw end"}},
        {{"  spaced   out  "}, {"spaced out"}},
    };
    for (const auto& C : Cases) EXPECT_EQ(WrapLines(C.In, 100, Measure), C.Out) << C.In[0];
}

// The frame's caption shows whole: the etched line of the frame's top edge shows again after it,
// before the right corner, and the frame lies inside the window.
TEST(PrintImg, TheFramesCaptionShowsWholeInsideTheFrame) {
    TPrintImgFixture T;
    T.ShowPicture(40, 30);
    TSSFrame& Frame = *T.D().SSFrame1;
    Frame.Update();
    const QImage* Face = GetWindowSurface(Frame.Handle());
    ASSERT_NE(Face, nullptr);
    const COLORREF S = ColorToRGB(clBtnShadow);
    const uint32_t Shadow = (uint32_t(GetRValue(S)) << 16) | (uint32_t(GetGValue(S)) << 8) | GetBValue(S);
    int Line = -1;  // the top edge's row, found left of the caption
    for (int Y = 0; Y < Frame.Height() && Line < 0; ++Y)
        if ((Face->pixel(4, Y) & 0xFFFFFF) == Shadow) Line = Y;
    ASSERT_GE(Line, 0);
    EXPECT_EQ(Face->pixel(Frame.Width() - 4, Line) & 0xFFFFFF, Shadow);
    EXPECT_LE(Frame.Left() + Frame.Width(), T.D().ClientWidth());
}

TEST(PrintImg, PreviewPlacesThePictureByItsSizeAndTheScrollBars) {
    TPrintImgFixture T;
    const struct {
        int Width, Height;          // the picture
        bool Position;              // scroll bars move the picture (else they size it)
        int V, H;                   // scroll bar positions set after showing (-1: left alone)
        TRect Box;                  // the picture box on the preview page
        int DescriptionTop;
    } Cases[] = {
        {101, 50, false, -1, -1, Bounds(70, 44, 101, 50), 212},
        {640, 480, false, -1, -1, Bounds(24, 44, 193, 133), 212},
        {640, 480, false, 75, 85, Bounds(24, 44, 183, 118), 212},
        {640, 480, false, 100, -1, Bounds(24, 44, 193, 170), 216},
        {640, 480, true, 60, 40, Bounds(64, 88, 193, 133), 223},
        {640, 480, true, 10, -1, Bounds(24, 44, 193, 133), 212},
    };
    for (const auto& C : Cases) {
        T.ShowPicture(C.Width, C.Height);
        ASSERT_TRUE(T.D().PictureLoaded);
        if (C.Position) T.D().RDSIZEPOS2->SetValue(1);
        else T.D().RDSIZEPOS1->SetValue(1);
        EXPECT_EQ(T.D().SizeMode, !C.Position);
        EXPECT_EQ(T.D().RDSIZEPOS1->IsOn(), !C.Position);
        if (C.V >= 0) T.D().VScrollBar->SetPosition(C.V);
        if (C.H >= 0) T.D().HScrollBar->SetPosition(C.H);
        const TRect Box = T.D().Image1->BoundsRect();
        EXPECT_EQ(Box, C.Box) << C.Width << "x" << C.Height << " " << C.V << "," << C.H;
        EXPECT_EQ(T.D().Label2->Top(), C.DescriptionTop) << C.V;
        // Away from every position a row sets, so that each row's setting is a change.
        T.D().VScrollBar->SetPosition(50);
        T.D().HScrollBar->SetPosition(50);
    }
}

// The page as a user prints it with no printer installed: a PDF file with the title an inch from
// the top, one image where the preview puts the picture, and the description wrapped under it.
TEST(PrintImg, PrintsTitlePictureAndWrappedDescriptionIntoAPdf) {
    if (HavePrinters()) GTEST_SKIP() << "a printer is installed here; the page would go to it, not to a PDF file";
    TPrintImgFixture T;
    T.ShowPicture(300, 200);
    T.D().Text1->SetText("Summer Lake");
    // The description prints at the size of its edit box's font.
    T.D().Memo1->Font()->SetSize(14);
    T.D().Memo1->Lines()->Add("Evening light over the water seen from the northern shore of the lake "
                              "with the boats coming home before the storm");
    T.D().Memo1->Lines()->Add("Second paragraph");
    const std::string Pdf = T.Path("page.pdf");
    TScriptedDialogs Dialogs([&](const TMessageBoxRequest& R) {
        if (R.Kind == TMessageBoxRequest::SaveDialogCall) R.Dialog->FileName = Pdf;
        return R.Kind == TMessageBoxRequest::MessageBoxCall ? IDYES : IDOK;
    });
    // A lower resolution than a PDF file's own keeps the test quick; the page is the same.
    Printer()->SetResolution(200);
    T.D().OKBtn1->Click();
    Printer()->SetResolution(0);
    ASSERT_TRUE(WaitWhilePrinting(T.D()));
    // Once the page is in the file the window closes and the user is told which file it is.
    const auto Boxes = Dialogs.Of(TMessageBoxRequest::MessageBoxCall);
    ASSERT_EQ(Boxes.size(), 2u) << Dialogs.Asked.back().Text;
    EXPECT_EQ(Boxes[1].Text, "The page was printed into the PDF file\n" + Pdf);
    EXPECT_FALSE(T.D().Visible());
    ASSERT_TRUE(std::filesystem::exists(Pdf));
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_TRUE(Printer()->FileName().empty());

    // One image, of the size the preview box has on a 200-dpi page.
    const std::vector<TPdfImage> Images = PdfImages(Pdf);
    ASSERT_EQ(Images.size(), 1u);
    EXPECT_EQ(Images[0].Type, "image");
    const TRect Box = PrintedBox(T.D().Image1->BoundsRect(), 241, 281, 200, 200);
    EXPECT_EQ(Images[0].Width, Box.Width());
    EXPECT_EQ(Images[0].Height, Box.Height());

    const std::vector<TPdfWord> Words = PdfWords(Pdf);
    auto Find = [&](const char* Text) {
        const auto It = std::find_if(Words.begin(), Words.end(), [&](const TPdfWord& W) { return W.Text == Text; });
        EXPECT_NE(It, Words.end()) << Text;
        return It == Words.end() ? TPdfWord{} : *It;
    };
    // The title's top an inch (72 points) down, centred across the 8-inch page model.
    const TPdfWord Summer = Find("Summer"), Lake = Find("Lake");
    EXPECT_NEAR(Summer.YMin, 72, 6);
    EXPECT_NEAR((Summer.XMin + Lake.XMax) / 2, 4 * 72, 4);
    // The description starts a quarter inch under the label's place and wraps into lines, each
    // within the label's width on the page.
    const TPdfWord Evening = Find("Evening"), Storm = Find("storm"), Second = Find("paragraph");
    EXPECT_NEAR(Evening.YMin, (212.0 / 281 * 10.5 + 0.25) * 72, 6);
    const double Line = Evening.YMax - Evening.YMin;
    EXPECT_GT(Storm.YMin, Evening.YMin + Line * 0.8);
    EXPECT_GT(Second.YMin, Storm.YMin + Line * 0.8);
    const double Limit = 214.0 / 241 * 8 * 72;
    for (const TPdfWord& W : Words) {
        if (W.YMin < Evening.YMin) continue;
        EXPECT_GE(W.XMin, 4 * 72 - Limit / 2 - 2) << W.Text;
        EXPECT_LE(W.XMax, 4 * 72 + Limit / 2 + 2) << W.Text;
    }
}

// The printed picture is painted as the preview paints it: with its paint adjustments (here the
// intensity, which lightens a grey by a fifth of the scale).
TEST(PrintImg, ThePrintedPictureKeepsThePreviewsPaintAdjustments) {
    if (HavePrinters()) GTEST_SKIP() << "a printer is installed here";
    const struct {
        int32_t Intensity;
        int Grey;
    } Cases[] = {{0, 100}, {200, 151}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Intensity);
        TPrintImgFixture T;
        const std::string File = T.Path("grey.png");
        QImage Grey(40, 30, QImage::Format_RGB32);
        Grey.fill(qRgb(100, 100, 100));
        ASSERT_TRUE(Grey.save(QString::fromStdString(File), "PNG"));
        Globals().CurrentPicture = File;
        T.D().Show();
        T.D().Image1->SetPaintIntensity(C.Intensity);
        const QImage Printed = T.PrintToPdf("grey.pdf");
        ASSERT_FALSE(Printed.isNull());
        const QRgb Middle = Printed.pixel(Printed.width() / 2, Printed.height() / 2);
        EXPECT_NEAR(qRed(Middle), C.Grey, 3);
        EXPECT_NEAR(qGreen(Middle), C.Grey, 3);
    }
}

// The page prints on the print thread: while the job is held there, the window answers (its
// timers run, the title follows the edit), OK is off and a second OK starts nothing; once released
// the page lands in the PDF file and OK is on again.
TEST(PrintImg, TheWindowAnswersWhileThePagePrints) {
    if (HavePrinters()) GTEST_SKIP() << "a printer is installed here";
    TPrintImgFixture T;
    T.ShowPicture(64, 48);
    const std::string Pdf = T.Path("held.pdf");
    TScriptedDialogs Dialogs([&](const TMessageBoxRequest& R) {
        if (R.Kind == TMessageBoxRequest::SaveDialogCall) R.Dialog->FileName = Pdf;
        return R.Kind == TMessageBoxRequest::MessageBoxCall ? IDYES : IDOK;
    });
    std::binary_semaphore Held{0}, Released{0};
    T.D().OnPrintRendering = [&](const std::atomic<bool>&) {
        // A page printed on the GUI thread is not held (the test fails instead of hanging).
        if (IsMainThread()) return;
        Held.release();
        Released.acquire();
    };
    Printer()->SetResolution(100);
    T.D().OKBtn1->Click();
    Printer()->SetResolution(0);
    ASSERT_TRUE(T.D().Printing());
    Held.acquire();
    EXPECT_FALSE(T.D().OKBtn1->Enabled());
    {
        TManualTime Clock;
        TTimer Timer(nullptr);
        int Ticks = 0;
        Timer.SetInterval(50);
        Timer.OnTimer = [&](TObject*) { ++Ticks; };
        Clock.Advance(120);
        EXPECT_EQ(Ticks, 2);
    }
    T.D().Text1->SetText("Answering");
    EXPECT_EQ(T.D().Label1->Caption(), "Answering");
    EXPECT_FALSE(T.D().PrintPicture());
    EXPECT_EQ(Dialogs.Of(TMessageBoxRequest::SaveDialogCall).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(Pdf));
    Released.release();
    ASSERT_TRUE(WaitWhilePrinting(T.D()));
    EXPECT_TRUE(T.D().OKBtn1->Enabled());
    EXPECT_TRUE(std::filesystem::exists(Pdf));
    EXPECT_EQ(PdfImages(Pdf).size(), 1u);
    EXPECT_EQ(Dialogs.Of(TMessageBoxRequest::MessageBoxCall).size(), 2u);
}

// Closing the window while the page prints stops the job (no word, no file, nothing left beside
// it), and so does the window going while the job is held on the print thread.
TEST(PrintImg, ClosingWhileThePagePrintsStopsTheJob) {
    if (HavePrinters()) GTEST_SKIP() << "a printer is installed here";
    for (const bool Destroy : {false, true}) {
        SCOPED_TRACE(Destroy ? "the window goes" : "Cancel");
        TPrintImgFixture T;
        T.ShowPicture(64, 48);
        const std::string Pdf = T.Path("closed.pdf");
        TScriptedDialogs Dialogs([&](const TMessageBoxRequest& R) {
            if (R.Kind == TMessageBoxRequest::SaveDialogCall) R.Dialog->FileName = Pdf;
            return R.Kind == TMessageBoxRequest::MessageBoxCall ? IDYES : IDOK;
        });
        std::binary_semaphore Held{0};
        // The job stays here until it is told to stop.
        T.D().OnPrintRendering = [&](const std::atomic<bool>& Stop) {
            if (IsMainThread()) return;
            Held.release();
            Stop.wait(false);
        };
        Printer()->SetResolution(100);
        T.D().OKBtn1->Click();
        Printer()->SetResolution(0);
        ASSERT_TRUE(T.D().Printing());
        Held.acquire();
        if (Destroy) {
            PrintImg1 = nullptr;
            T.Dialog.reset();
        } else {
            T.D().CancelBtn->Click();
            EXPECT_FALSE(T.D().Visible());
            ASSERT_TRUE(WaitWhilePrinting(T.D()));
            EXPECT_TRUE(T.D().OKBtn1->Enabled());
        }
        EXPECT_EQ(Dialogs.Of(TMessageBoxRequest::MessageBoxCall).size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(Pdf));
        // Only the picture is left in the folder: the temporary file went with the job.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(T.Dir.path().toStdString()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(PrintImg, WithoutAPrinterTheUserIsToldAndMayDecline) {
    if (HavePrinters()) GTEST_SKIP() << "a printer is installed here";
    TPrintImgFixture T;
    T.ShowPicture(64, 48);
    TScriptedDialogs Dialogs([](const TMessageBoxRequest&) { return IDNO; });
    EXPECT_FALSE(T.D().PrintPicture());
    ASSERT_EQ(Dialogs.Asked.size(), 1u);
    EXPECT_NE(Dialogs.Asked[0].Text.find("No printer is installed"), std::string::npos) << Dialogs.Asked[0].Text;
    EXPECT_NE(Dialogs.Asked[0].Text.find("PDF"), std::string::npos);
    EXPECT_TRUE(Dialogs.Of(TMessageBoxRequest::SaveDialogCall).empty());
    EXPECT_TRUE(std::filesystem::is_empty(T.Dir.path().toStdString()) ||
                !std::filesystem::exists(T.Path("picture.pdf")));
}

// A PDF file that is there already, which the user agreed to replace, is replaced in one step:
// the second page is in the file, which keeps the first one's mode, and no temporary is left. A
// file the user may not write is not replaced, and the user is told.
TEST(PrintImg, PrintingIntoAnExistingPdfFileReplacesIt) {
    if (HavePrinters()) GTEST_SKIP() << "a printer is installed here";
    TPrintImgFixture T;
    T.ShowPicture(64, 48);
    const std::string Pdf = T.Path("out.pdf");
    const auto PrintTitled = [&](const char* Title) {
        T.D().Show();
        T.D().Text1->SetText(Title);
        TScriptedDialogs Dialogs([&](const TMessageBoxRequest& R) {
            if (R.Kind == TMessageBoxRequest::SaveDialogCall) R.Dialog->FileName = Pdf;
            return R.Kind == TMessageBoxRequest::MessageBoxCall ? IDYES : IDOK;
        });
        Printer()->SetResolution(100);
        T.D().OKBtn1->Click();
        Printer()->SetResolution(0);
        EXPECT_TRUE(WaitWhilePrinting(T.D()));
        const auto Boxes = Dialogs.Of(TMessageBoxRequest::MessageBoxCall);
        return Boxes.empty() ? std::string() : Boxes.back().Text;
    };
    const auto Words = [&] {
        std::vector<std::string> Texts;
        for (const TPdfWord& W : PdfWords(Pdf)) Texts.push_back(W.Text);
        return Texts;
    };
    EXPECT_EQ(PrintTitled("First"), "The page was printed into the PDF file\n" + Pdf);
    ASSERT_EQ(Words(), std::vector<std::string>{"First"});
    ASSERT_EQ(::chmod(Pdf.c_str(), 0640), 0);
    EXPECT_EQ(PrintTitled("Second"), "The page was printed into the PDF file\n" + Pdf);
    EXPECT_EQ(Words(), std::vector<std::string>{"Second"});
    struct stat St {};
    ASSERT_EQ(::stat(Pdf.c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(T.Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // the picture and the PDF
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(Pdf.c_str(), 0440), 0);
        const std::string Told = PrintTitled("Third");
        EXPECT_NE(Told.find("cannot be written"), std::string::npos) << Told;
        EXPECT_EQ(Words(), std::vector<std::string>{"Second"});
    }
}

// A title belongs to the picture it was typed for: the window shown for another picture, anew or
// while it is still open, starts without it, in the preview and on the printed page; shown for the
// same picture, it keeps it.
TEST(PrintImg, ATypedTitleStaysWithItsPicture) {
    if (HavePrinters()) GTEST_SKIP() << "a printer is installed here";
    for (const bool StillOpen : {false, true}) {
        SCOPED_TRACE(StillOpen ? "still open" : "shown anew");
        TPrintImgFixture T;
        const std::string Typed = T.Path("pic_09.png"), Next = T.Path("pic_02.png");
        WritePicture(Typed, 64, 48);
        WritePicture(Next, 48, 64);
        const auto PrintFileFor = [&](const std::string& Picture) {
            if (!StillOpen) T.D().Hide();
            if (T.Form->PictureName != Picture) T.MainWindow().OpenFile(Picture);
            T.Form->TPrintFile2Click(nullptr);
            ASSERT_TRUE(T.D().Visible());
        };
        PrintFileFor(Typed);
        T.D().Text1->SetText("Walk Title");
        PrintFileFor(Typed);
        EXPECT_EQ(T.D().Text1->Text(), "Walk Title");
        EXPECT_EQ(T.D().Label1->Caption(), "Walk Title");
        PrintFileFor(Next);
        EXPECT_EQ(T.D().Text1->Text(), "");
        EXPECT_EQ(T.D().Label1->Caption(), "");
        if (StillOpen) continue;
        ASSERT_FALSE(T.PrintToPdf("next.pdf").isNull());
        for (const TPdfWord& W : PdfWords(T.Path("next.pdf"))) EXPECT_NE(W.Text, "Walk");
    }
}

// A picture that fails to load: OK is off and the window says why; the earlier picture is gone
// from the preview, so nothing of it can print.
TEST(PrintImg, APictureThatFailsToLoadDisablesOK) {
    TPrintImgFixture T;
    T.ShowPicture(80, 60);
    EXPECT_TRUE(T.D().OKBtn1->Enabled());
    EXPECT_TRUE(T.D().PictureState->Caption().empty());
    const std::string Broken = T.Path("broken.png");
    WriteBytes(Broken, "\x89PNG\r\n\x1a\n not a picture");
    Globals().CurrentPicture = Broken;
    T.D().Hide();
    T.D().Show();
    EXPECT_FALSE(T.D().PictureLoaded);
    EXPECT_FALSE(T.D().OKBtn1->Enabled());
    EXPECT_FALSE(T.D().Image1->ImageAllocated());
    EXPECT_NE(T.D().PictureState->Caption().find("broken.png"), std::string::npos) << T.D().PictureState->Caption();
    TScriptedDialogs Dialogs([](const TMessageBoxRequest&) { return IDYES; });
    EXPECT_FALSE(T.D().PrintPicture());
    EXPECT_TRUE(Dialogs.Asked.empty());
    // A good picture again enables OK.
    T.ShowPicture(80, 60);
    EXPECT_TRUE(T.D().OKBtn1->Enabled());
    EXPECT_TRUE(T.D().PictureState->Caption().empty());
}

// The current file of another kind (the video or text the program started on) is no picture:
// the window says there is none to print and names no file.
TEST(PrintImg, AFileOfAnotherKindIsNoPictureToPrint) {
    TPrintImgFixture T;
    T.ShowPicture(80, 60);
    for (const char* Name : {"clip.webm", "notes.txt"}) {
        SCOPED_TRACE(Name);
        const std::string File = T.Path(Name);
        WriteBytes(File, "not a picture");
        Globals().CurrentPicture = File;
        T.D().Hide();
        T.D().Show();
        EXPECT_FALSE(T.D().PictureLoaded);
        EXPECT_FALSE(T.D().OKBtn1->Enabled());
        EXPECT_EQ(T.D().PictureState->Caption(), "There is no picture to print.");
    }
}

// Print File offers the picture the page in front shows: none while a text, a medium or any
// other page is in front (the picture opened before stays hidden behind it), nor once the picture
// is closed.
TEST(PrintImg, PrintFileOffersOnlyThePictureThePageInFrontShows) {
    TPrintImgFixture T;
    TLumivex1& F = T.MainWindow();
    const std::string Picture = T.Path("pic_25.png"), Text = T.Path("notes.txt");
    WritePicture(Picture, 50, 25);
    WriteBytes(Text, "words");
    F.OpenFile(Picture);
    F.OpenFile(Text);
    ASSERT_EQ(F.PageControl1->ActivePage(), F.TabSheet6);
    const auto ExpectOffered = [&](bool Offered) {
        F.TPrintFile->Click();
        ASSERT_TRUE(T.D().Visible());
        EXPECT_EQ(T.D().PictureLoaded, Offered);
        EXPECT_EQ(T.D().OKBtn1->Enabled(), Offered);
        EXPECT_EQ(T.D().Image1->ImageAllocated(), Offered);
        EXPECT_EQ(T.D().PictureState->Caption(), Offered ? "" : "There is no picture to print.");
    };
    ExpectOffered(false);
    for (TStyTabSheet* Page : {F.TabSheet2, F.TabSheet3, F.TabSheet4, F.TabSheet5, F.TabSheet6, F.TabSheet7}) {
        SCOPED_TRACE(Page->Caption());
        F.PageControl1->SetActivePage(Page);
        ExpectOffered(false);
        F.PageControl1->SetActivePage(F.TabSheet1);
        ExpectOffered(true);
        EXPECT_EQ(T.D().Image1->Width(), 50);
    }
    F.TCloseBtn2Click(nullptr);
    ExpectOffered(false);
}

// A drawing renders behind the decode's dialog: a small one is then the picture to print, and one
// the user cancels leaves nothing to print, saying so.
TEST(PrintImg, ADrawingRendersBehindADialogWithCancel) {
    TPrintImgFixture T;
    const std::string Small = T.Path("small.wmf"), Slow = T.Path("slow.wmf");
    WriteBytes(Small, SlowMetafile(40, 2));
    WriteBytes(Slow, SlowMetafile());
    bool Shown = false;
    QTimer::singleShot(0, [&] { Shown = DecodeDialog() != nullptr; });
    Globals().CurrentPicture = Small;
    T.D().Hide();
    T.D().Show();
    EXPECT_TRUE(Shown);
    EXPECT_TRUE(T.D().PictureLoaded);
    EXPECT_TRUE(T.D().OKBtn1->Enabled());

    const TManualTime Time;  // the clock stands still: only Cancel can end the drawing
    bool Clicked = false;
    QTimer::singleShot(0, [&] {
        if (TForm* Dialog = DecodeDialog()) {
            static_cast<TButton*>(Dialog->FindComponent("CancelBtn"))->Click();
            Clicked = true;
        }
    });
    Globals().CurrentPicture = Slow;
    T.D().Hide();
    T.D().Show();
    EndAbandonedWork();  // the decode given up on ends before its clock goes
    EXPECT_TRUE(Clicked);
    EXPECT_EQ(DecodeDialog(), nullptr);
    EXPECT_FALSE(T.D().PictureLoaded);
    EXPECT_FALSE(T.D().OKBtn1->Enabled());
    EXPECT_NE(T.D().PictureState->Caption().find("slow.wmf"), std::string::npos) << T.D().PictureState->Caption();
}

// A printer that cannot print (here a PDF file in a folder that does not exist): the job is
// dropped, the printer is free again and the user learns why.
TEST(PrintImg, APrinterErrorAbortsTheJobAndIsReported) {
    if (HavePrinters()) GTEST_SKIP() << "a printer is installed here";
    TPrintImgFixture T;
    T.ShowPicture(64, 48);
    const std::string Pdf = T.Path("missing/page.pdf");
    TScriptedDialogs Dialogs([&](const TMessageBoxRequest& R) {
        if (R.Kind == TMessageBoxRequest::SaveDialogCall) R.Dialog->FileName = Pdf;
        return R.Kind == TMessageBoxRequest::MessageBoxCall ? IDYES : IDOK;
    });
    EXPECT_NO_THROW(EXPECT_FALSE(T.D().PrintPicture()));
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_TRUE(Printer()->FileName().empty());
    const auto Boxes = Dialogs.Of(TMessageBoxRequest::MessageBoxCall);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_NE(Boxes[1].Text.find("not printed"), std::string::npos) << Boxes[1].Text;
    EXPECT_FALSE(std::filesystem::exists(Pdf));
}

// Print File prints the picture as the main window shows it: a line drawn on it since it was
// opened is in the preview and on the printed page.
TEST(PrintImg, PrintFilePrintsTheEditedPictureNotTheFileOnDisk) {
    if (HavePrinters()) GTEST_SKIP() << "a printer is installed here";
    TPrintImgFixture T;
    TLumivex1& F = T.MainWindow();
    const std::string File = T.Path("grey.png");
    QImage Grey(60, 40, QImage::Format_RGB32);
    Grey.fill(qRgb(100, 100, 100));
    ASSERT_TRUE(Grey.save(QString::fromStdString(File), "PNG"));
    F.OpenFile(File);
    ASSERT_EQ(Globals().CurrentPicture, File);
    // A red line across the picture's middle rows, drawn in drawing mode.
    F.EnableDraw1->Click();
    F.DrawColor = 0xFF;
    F.PenWidth = 9;
    const int X0 = F.Image1->Dst().Left + F.Image1->FrameWidth(), Y = F.Image1->Dst().Top + F.Image1->FrameWidth() + 20;
    F.Draw_MouseDown(F.Image1, mbLeft, TShiftState(), X0, Y);
    F.Draw_MouseUp(F.Image1, mbLeft, TShiftState(), X0 + 59, Y);
    ASSERT_TRUE(F.PictureModified);
    T.D().Hide();
    F.TPrintFile->Click();
    ASSERT_TRUE(T.D().Visible());
    ASSERT_TRUE(T.D().OKBtn1->Enabled());
    Pix_COLORREF Middle = 0;
    ASSERT_EQ(Pix_GetPixelColor(T.D().Image1->Bitmap(), 20, 30, &Middle), PIX_SUCCESS);
    EXPECT_EQ(Middle, RGB(255, 0, 0));

    const QImage Printed = T.PrintToPdf("edited.pdf");
    // The PDF file offered is named after the picture, beside it.
    EXPECT_EQ(T.Proposed, T.Path("grey.pdf"));
    ASSERT_FALSE(Printed.isNull());
    const QRgb Line = Printed.pixel(Printed.width() / 2, Printed.height() / 2);
    EXPECT_GT(qRed(Line), 200);
    EXPECT_LT(qGreen(Line), 60);
    const QRgb Above = Printed.pixel(Printed.width() / 2, Printed.height() / 8);
    EXPECT_NEAR(qRed(Above), 100, 3);
}

TEST(PrintImg, PrintFileShowsTheWindowModeless) {
    TPrintImgFixture T;
    const std::string First = T.Path("first.png"), Other = T.Path("other.png");
    WritePicture(First, 30, 20);
    WritePicture(Other, 40, 25);
    T.MainWindow().OpenFile(First);
    MenuItem(T.Form.get(), "PrintFile1")->Click();
    EXPECT_TRUE(T.D().Visible());
    EXPECT_FALSE(T.D().Modal());
    EXPECT_EQ(T.D().Image1->Width(), 30);
    // Pressed again with another picture shown, the open window takes that one.
    T.Form->OpenFile(Other);
    T.Form->TPrintFile->Click();
    EXPECT_EQ(T.D().Image1->Width(), 40);
}

// Printer Setup shows the set-up dialog; with no printer installed it first says so, and Cancel
// (Escape) at that notice ends the command there.
TEST(PrintImg, PrinterSetupShowsItsDialogAfterTheNoticeOnlyOnOK) {
    TPrintImgFixture T;
    for (const int Answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(Answer);
        TScriptedDialogs Dialogs([Answer](const TMessageBoxRequest& R) {
            return R.Kind == TMessageBoxRequest::MessageBoxCall ? Answer : IDCANCEL;
        });
        MenuItem(T.Form.get(), "PrintSetup1")->Click();
        const std::vector<TMessageBoxRequest> Notices = Dialogs.Of(TMessageBoxRequest::MessageBoxCall);
        ASSERT_EQ(Notices.size(), HavePrinters() ? 0u : 1u);
        if (!Notices.empty()) {
            EXPECT_EQ(Notices[0].Flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONINFORMATION));
        }
        const bool Shown = Notices.empty() || Answer == IDOK;
        EXPECT_EQ(Dialogs.Of(TMessageBoxRequest::PrinterSetupDialogCall).size(), Shown ? 1u : 0u);
    }
}

}  // namespace
