#include "MainFormSupport.h"

#include "app/Globals.h"
#include "app/ThumbWalk.h"
#include "imaging/PixImgList.h"
#include "imaging/PixMain.h"
#include "imaging/PixThumb.h"
#include "platform/pix/PixBitmap.h"
#include "rtl/Threads.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellLocator.h"
#include "styled/StyPageControl.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrls.h"

#include <QColor>
#include <QFile>
#include <QDir>
#include <QImage>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A folder of small generated pictures, written out of name order, shown in the composed form
// with the PNG filter chosen.
struct ThumbsFixture : ::testing::Test {
    TMainFormFixture F;
    QTemporaryDir Folder;
    TLumivex1* Form = F.Form.get();
    const std::vector<std::string> Names{"delta.png", "Alpha.png", "charlie.png", "bravo.png", "echo.png"};

    void SetUp() override {
        Globals().ThumbBits = 24;
        Form->FillExtTables();
        int Png = -1;
        for (int N = 0; N < FilterCount; ++N) {
            Form->CMBFILTER->Items()->Add(Form->FilterCaption(N));
            if (Form->FilterCaption(N).find("(PNG)") != std::string::npos) Png = N;
        }
        ASSERT_GE(Png, 0);
        Form->CMBFILTER->SetItemIndex(Png);
        for (size_t I = 0; I < Names.size(); ++I) {
            QImage Picture(64, 48, QImage::Format_RGB32);
            Picture.fill(QColor::fromHsv(static_cast<int>(I) * 60, 200, 200));
            ASSERT_TRUE(Picture.save(Folder.filePath(QString::fromStdString(Names[I])), "PNG"));
        }
        QImage(8, 8, QImage::Format_RGB32).save(Folder.filePath("skip.jpg"), "JPG");
        Form->NavShList1->Folder()->SetPathName(Folder.path().toStdString());
        Form->ThumbsStale = true;
    }

    // Runs the walk's queued calls until the rebuild has ended.
    void FinishRebuild() {
        for (int Round = 0; ThumbBrowsing && Round < 600; ++Round) CheckSynchronize(100);
        ASSERT_FALSE(ThumbBrowsing);
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> Result;
        for (int32_t I = 0; I < Form->ImagList1->Count(); ++I) Result.push_back(Form->ImagList1->Item(I)->Text());
        return Result;
    }
};

TEST_F(ThumbsFixture, ThumbnailsArriveInNameOrderAndCarryTheirPaths) {
    Form->ThumbBtn2Click(nullptr);
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet2);
    EXPECT_EQ(Form->Caption(), "Browsing: " + Folder.path().toStdString());
    FinishRebuild();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Alpha.png", "bravo.png", "charlie.png", "delta.png", "echo.png"}));
    EXPECT_FALSE(Form->ThumbsStale);

    Form->ImagList1ItemSelected(Form->ImagList1, 2);
    EXPECT_EQ(Form->CurrentFile, Folder.filePath("charlie.png").toStdString());
    // A click on the thumbnail opens its picture.
    QTemporaryDir Temp;
    Form->TempFolder = Temp.path().toStdString() + "/";
    Form->ImagList1Click(Form->ImagList1);
    EXPECT_EQ(Form->PictureName, Folder.filePath("charlie.png").toStdString());
    ASSERT_NE(Form->Image1->Bitmap(), nullptr);
    EXPECT_EQ(Form->Image1->Bitmap()->Width, 64);
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet1);
}

TEST_F(ThumbsFixture, SwitchingTabsDuringARebuildDoesNotStartAnother) {
    Form->ProcessThumbs();
    ASSERT_TRUE(ThumbBrowsing);
    // The first walk is known by what it delivers (its address may come back for another walk
    // once it is freed): its thumbnails are counted on their way to the form.
    size_t FirstWalkThumbs = 0;
    const auto Deliver = Form->ThumbWalk->OnThumb;
    Form->ThumbWalk->OnThumb = [&, Deliver](const TThumbBitmap& Bitmap, const std::string& File, int32_t Counter) {
        ++FirstWalkThumbs;
        Deliver(Bitmap, File, Counter);
    };
    // The folder changes and the user goes to the page again, and clicks the page tab twice.
    Form->ThumbsStale = true;
    Form->TabSheet2Show(Form->TabSheet2);
    Form->PageControl1->SetActivePage(Form->TabSheet1);
    Form->PageControl1->SetActivePage(Form->TabSheet2);
    Form->ProcessThumbs();
    FinishRebuild();
    EXPECT_EQ(FirstWalkThumbs, Names.size());    // the first walk was neither replaced nor stopped
    EXPECT_EQ(Captions().size(), Names.size());  // one walk, each picture once
    // The change made meanwhile still asks for a rebuild at the next showing.
    EXPECT_TRUE(Form->ThumbsStale);
    Form->TabSheet2Show(Form->TabSheet2);
    EXPECT_TRUE(ThumbBrowsing);
    FinishRebuild();
    EXPECT_EQ(FirstWalkThumbs, Names.size());  // another walk delivered these
    EXPECT_EQ(Captions().size(), Names.size());
}

TEST_F(ThumbsFixture, TheButtonAsksARunningRebuildToStopAndStartsNoOther) {
    ThumbStopRequested = false;
    Form->ThumbBtn2Click(nullptr);
    ASSERT_TRUE(ThumbBrowsing);
    const TThumbWalk* Walk = Form->ThumbWalk.get();
    Form->ThumbBtn2Click(nullptr);  // now a stop button
    EXPECT_TRUE(ThumbStopRequested);
    EXPECT_EQ(Form->ThumbWalk.get(), Walk);
    FinishRebuild();
}

TEST_F(ThumbsFixture, AWalkAskedToStopEndsAtItsNextThumbnail) {
    std::atomic<bool> Stop = true;
    TThumbWalk Walk(Form->Thumb1, Folder.path().toStdString(), {"*.png"}, Stop);
    std::vector<std::string> Made;
    int PatternsDone = 0;
    Walk.OnThumb = [&](const TThumbBitmap&, const std::string& FileName, int32_t) { Made.push_back(FileName); };
    Walk.OnPatternDone = [&](int32_t) { ++PatternsDone; };
    Walk.Start();
    Walk.WaitFor();
    for (int Round = 0; PatternsDone < 1 && Round < 100; ++Round) CheckSynchronize(10);
    EXPECT_EQ(PatternsDone, 1);
    // Of five: the stop also ends the decode under way, so the first may not come either.
    EXPECT_LE(Made.size(), 1u);
}

TEST_F(ThumbsFixture, ClosingTheWindowDuringARebuildEndsTheWalkFirst) {
    Form->ProcessThumbs();
    ASSERT_TRUE(ThumbBrowsing);
    F.Form.reset();  // the walk stops and is waited for; no queued thumbnail reaches the freed list
    for (int Round = 0; Round < 5; ++Round) CheckSynchronize(10);
    ThumbBrowsing = false;
}

// On the shown page the wheel, PageDown and a click in the scroll bar's trough each scroll the
// thumbnails on, as the window system delivers them.
TEST_F(ThumbsFixture, TheWheelPageDownAndTheTroughScrollThePage) {
    for (int I = 0; I < 40; ++I)
        ASSERT_TRUE(QImage(16, 16, QImage::Format_RGB32).save(Folder.filePath(QString("more%1.png").arg(I)), "PNG"));
    Form->Show();
    Form->SetBounds(0, 0, 711, 561);
    Form->PageControl1->SetActivePage(Form->TabSheet2);
    FinishRebuild();
    Application->ProcessMessages();
    TPixImgList* List = Form->ImagList1;
    ASSERT_EQ(List->Count(), 45);
    ASSERT_GT(List->Grid().MaxPos(), 2 * List->Grid().Page());
    QWidget* View = List->Widget();
    const QPoint Centre = View->rect().center();
    const auto Wheel = [&] {
        QWheelEvent Event(QPointF(Centre), QPointF(View->mapToGlobal(Centre)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View, &Event);
    };
    const auto PageDown = [&] {
        // Keys go where the window system sends them: to the focused widget.
        QWidget* Focus = QApplication::focusWidget();
        ASSERT_NE(Focus, nullptr);
        for (QEvent::Type Type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent Event(Type, Qt::Key_PageDown, Qt::NoModifier);
            QApplication::sendEvent(Focus, &Event);
        }
    };
    const auto Trough = [&] {
        QScrollBar* Bar = nullptr;
        for (QScrollBar* B : View->findChildren<QScrollBar*>())
            if (B->orientation() == Qt::Vertical && B->isVisible()) Bar = B;
        ASSERT_NE(Bar, nullptr);
        const QPoint Below(Bar->width() / 2, Bar->height() - Bar->width() - 4);
        for (QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent Event(Type, QPointF(Below), QPointF(Bar->mapToGlobal(Below)), Qt::LeftButton,
                              Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(Bar, &Event);
        }
    };
    const std::pair<const char*, std::function<void()>> Inputs[] = {
        {"wheel", Wheel}, {"PageDown", PageDown}, {"trough", Trough}};
    for (const auto& [Name, Input] : Inputs) {
        SCOPED_TRACE(Name);
        const int32_t Before = List->ScrollPos();
        int32_t FirstShown = 0, LastShown = 0;
        List->Grid().VisibleRange(Before, FirstShown, LastShown);
        Input();
        Application->ProcessMessages();
        EXPECT_GT(List->ScrollPos(), Before);
        int32_t First = 0, Last = 0;
        List->Grid().VisibleRange(List->ScrollPos(), First, Last);
        EXPECT_GT(First, FirstShown);
    }
}

// A damaged or empty picture keeps its place among the thumbnails, with a caption that says it
// could not be read, in name order with the others; a click on it opens it, which says why not.
TEST_F(ThumbsFixture, AnUnreadablePictureShowsItsPlaceAndSaysItCannotBeRead) {
    QFile Cut(Folder.filePath("bravo.png"));
    ASSERT_TRUE(Cut.resize(Cut.size() / 2));
    ASSERT_TRUE(QFile(Folder.filePath("foxtrot.png")).open(QIODevice::WriteOnly));
    Form->ThumbBtn2Click(nullptr);
    FinishRebuild();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Alpha.png", "bravo.png (cannot be read)", "charlie.png",
                                                    "delta.png", "echo.png", "foxtrot.png (cannot be read)"}));
    // Its thumbnail is the thumbnails' own background colour.
    const TBitmapHandleRecord* Blank = Form->ImagList1->Item(1)->Bitmap();
    ASSERT_NE(Blank, nullptr);
    EXPECT_EQ(Blank->Width, Form->Thumb1->ThumbnailWidth);
    EXPECT_EQ(PixBitmapReadRow(*Blank, 0)[0], 0x80);
    std::vector<std::string> Boxes;
    SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
        Boxes.push_back(Request.Text);
        return IDOK;
    });
    QTemporaryDir Temp;
    Form->TempFolder = Temp.path().toStdString() + "/";
    Form->ImagList1ItemSelected(Form->ImagList1, 1);
    Form->ImagList1Click(Form->ImagList1);
    SetMessageBoxHook(nullptr);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find(Folder.filePath("bravo.png").toStdString()), std::string::npos) << Boxes[0];
}

}  // namespace
