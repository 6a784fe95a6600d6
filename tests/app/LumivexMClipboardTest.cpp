// Cut, copy and paste: the picture or its selected area through the clipboard, the copied-area
// window, the undo steps and modified mark of the commands that change the picture, and the text
// view on the Text/Documents page.
#include "PictureEditSupport.h"

#include "app/CopyImg.h"
#include "app/LumivexMParts.h"
#include "platform/pix/PixProcess.h"
#include "rtl/FileUtils.h"
#include "styled/StyPageControl.h"
#include "ui/Clipbrd.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsEdit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A colour the pattern picture never holds (its blue is always 60).
const Pix_COLORREF Marker = RGB(200, 10, 250);

}  // namespace

struct TClipboardFixture : ::testing::Test, TPictureEditFixture {
    void SetUp() override {
        Form->TempFolder = Dir.path().toStdString() + "/";
        Form->UndoBaseName = "a.bmp";
        Form->SaveEditedImage();  // step 1, as an opened picture has
        Form->PageControl1->SetActivePage(Form->TabSheet1);
        // Image4, the last committed picture, is marked to see that nothing borrows it: a command
        // that commits nothing leaves it, a commit replaces it by the picture.
        Pix_CreateBitmap(&Committed, PIX_BITMAP_RECORD_SIZE, 1, 7, 3, 24, ORDER_BGR, nullptr, TOP_LEFT, nullptr, 0);
        Form->Image4->SetBitmap(&Committed);
        CopyImg1 = Window.get();
        Original.SetBitmap(Image().Bitmap());
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request.Text);
            return IDOK;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(nullptr);
        Pix_FreeBitmap(&Committed);
    }
    void Click(const char* Name) { MenuItem(Form.get(), Name)->Click(); }
    // The pattern picture again, at 100 %, without an area, mark or undo step after the first.
    void Reset() {
        Form->CancelArea();
        Image().SetBitmap(Original.Bitmap());
        Form->ZoomPercent = 100;
        Image().SetPaintZoomFactor(100);
        Form->PictureModified = false;
        Form->UndoCount = 1;
        DeleteFile(Form->TempFolder + "a@2.bmp");
        Boxes.clear();
    }
    // A Width x Height picture of Marker on the clipboard.
    static void PutMarkerOnClipboard(int32_t Width, int32_t Height) {
        TPixImage Picture(nullptr);
        TBitmapHandleRecord B;
        Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, TOP_LEFT, nullptr, 0);
        Picture.SetBitmap(&B);
        Pix_FreeBitmap(&B);
        Picture.Fill(static_cast<TColor>(Marker));
        ASSERT_EQ(Picture.Copy(CLIPBOARD_COPY), PIX_SUCCESS);
    }
    // The clipboard's picture, read into an image control of its own.
    static std::unique_ptr<TPixImage> ClipboardPicture() {
        auto Picture = std::make_unique<TPixImage>(nullptr);
        Picture->SetEnableMethodErrors(false);
        Picture->Paste(0);
        return Picture;
    }
    bool PictureIsThePattern() {
        if (Image().BitmapWidth() != 200 || Image().BitmapHeight() != 150) return false;
        for (const auto& [X, Y] : {std::pair{0, 0}, {80, 60}, {199, 149}, {45, 35}})
            if (Pixel(X, Y) != Pattern(X, Y)) return false;
        return true;
    }
    bool NextStepWritten() const { return FileExists(Form->TempFolder + "a@2.bmp"); }
    // The client point of Image1 over the middle of bitmap pixel (X, Y), as the picture is shown.
    TPoint ClientOf(int32_t X, int32_t Y) {
        const TPixRect& S = Image().Src();
        const TPixRect& D = Image().Dst();
        const int32_t FW = Image().FrameWidth();
        return TPoint(D.Left + FW + static_cast<int32_t>((X - S.Left + 0.5) * D.Width / S.Width),
                      D.Top + FW + static_cast<int32_t>((Y - S.Top + 0.5) * D.Height / S.Height));
    }

    QTemporaryDir Dir;
    TPixImage Original{nullptr};
    TBitmapHandleRecord Committed;
    std::unique_ptr<TCopyImg1> Window = std::make_unique<TCopyImg1>(nullptr);
    std::vector<std::string> Boxes;
};

// Copying (and cutting without an area) puts the whole picture on the clipboard and changes
// nothing: no modified mark, no undo step, Image4 untouched.
TEST_F(TClipboardFixture, CopyAndCutWithoutAreaTakeTheWholePictureAndChangeNothing) {
    for (const char* Command : {"Copy1", "Cut1"}) {
        SCOPED_TRACE(Command);
        Clipboard()->SetAsText("before");
        Click(Command);
        const auto Copied = ClipboardPicture();
        ASSERT_TRUE(Copied->ImageAllocated());
        EXPECT_EQ(Copied->BitmapWidth(), 200);
        EXPECT_EQ(Copied->BitmapHeight(), 150);
        EXPECT_EQ(Pixel(*Copied, 123, 45), Pattern(123, 45));
        EXPECT_TRUE(PictureIsThePattern());
        EXPECT_FALSE(Form->PictureModified);
        EXPECT_EQ(Form->UndoCount, 1);
        EXPECT_EQ(Form->Image4->BitmapWidth(), 7);
        EXPECT_FALSE(Window->Visible());
    }
}

// Copy with an area: the clipboard and the copied-area window hold the area's bounding
// rectangle; the picture stays as it was, the area selected.
TEST_F(TClipboardFixture, CopyWithAnAreaShowsTheAreaAndLeavesThePicture) {
    SelectEllipse(40, 30, 120, 90);
    Click("Copy1");
    const auto Copied = ClipboardPicture();
    ASSERT_TRUE(Copied->ImageAllocated());
    EXPECT_EQ(Copied->BitmapWidth(), 80);
    EXPECT_EQ(Copied->BitmapHeight(), 60);
    EXPECT_EQ(Pixel(*Copied, 40, 30), Pattern(80, 60));
    ASSERT_TRUE(Window->Visible());
    EXPECT_EQ(Window->Image1->BitmapWidth(), 80);
    EXPECT_EQ(Window->Image1->BitmapHeight(), 60);
    EXPECT_EQ(Pixel(*Window->Image1, 40, 30), Pattern(80, 60));
    EXPECT_EQ(Window->Image1->Align(), alClient);
    // The window is larger than the area: the area is fitted, not stretched.
    EXPECT_EQ(Window->Image1->PaintSizeMode(), smFit);
    EXPECT_TRUE(PictureIsThePattern());
    EXPECT_TRUE(Image().HasRgn());
    EXPECT_TRUE(Image().AutoRepaint());
    EXPECT_FALSE(Form->PictureModified);
    EXPECT_EQ(Form->UndoCount, 1);
    EXPECT_EQ(Form->Image4->BitmapWidth(), 7);
    // The open window takes the next copied area.
    Form->CancelArea();
    Window->Show();
    SelectEllipse(10, 20, 50, 50);
    Click("Copy1");
    EXPECT_EQ(Window->Image1->BitmapWidth(), 40);
    EXPECT_EQ(Window->Image1->BitmapHeight(), 30);
    EXPECT_EQ(Pixel(*Window->Image1, 20, 15), Pattern(30, 35));
    // Cancelling the area closes the window.
    MenuItem(Form.get(), "CancelSelectedArea1")->Click();
    EXPECT_FALSE(Window->Visible());
}

TEST_F(TClipboardFixture, TheCopiedAreaIsStretchedWhenItDoesNotFitTheWindow) {
    Window->SetClientWidth(50);
    Window->SetClientHeight(200);
    SelectEllipse(40, 30, 120, 90);
    Click("Copy1");
    EXPECT_EQ(Window->Image1->PaintSizeMode(), smStretch);
}

// Cut with an area: the picture becomes the area's bounding rectangle with the area selected on
// it, which is a change: marked modified, one undo step.
TEST_F(TClipboardFixture, CutWithAnAreaKeepsTheAreaAsOneUndoableChange) {
    SelectEllipse(40, 30, 120, 90);
    Click("Cut1");
    const auto Copied = ClipboardPicture();
    ASSERT_TRUE(Copied->ImageAllocated());
    EXPECT_EQ(Copied->BitmapWidth(), 80);
    EXPECT_EQ(Pixel(*Copied, 40, 30), Pattern(80, 60));
    EXPECT_EQ(Image().BitmapWidth(), 80);
    EXPECT_EQ(Image().BitmapHeight(), 60);
    EXPECT_EQ(Pixel(40, 30), Pattern(80, 60));
    EXPECT_TRUE(Image().HasRgn());
    EXPECT_TRUE(Image().AutoRepaint());
    EXPECT_TRUE(Form->PictureModified);
    EXPECT_EQ(Form->UndoCount, 2);
    EXPECT_TRUE(NextStepWritten());
    // A commit refreshes the committed picture.
    EXPECT_EQ(Form->Image4->BitmapWidth(), Image().BitmapWidth());
}

// Paste without an area replaces the picture; with no picture on the clipboard nothing changes
// and the user is told why.
TEST_F(TClipboardFixture, PasteReplacesThePictureAndAnEmptyClipboardChangesNothing) {
    PutMarkerOnClipboard(30, 20);
    Image().SetVisible(false);  // as after a picture that failed to load
    Click("Paste1");
    EXPECT_TRUE(Image().Visible());
    EXPECT_EQ(Image().BitmapWidth(), 30);
    EXPECT_EQ(Image().BitmapHeight(), 20);
    EXPECT_EQ(Pixel(5, 5), Marker);
    EXPECT_TRUE(Form->PictureModified);
    EXPECT_EQ(Form->UndoCount, 2);
    EXPECT_TRUE(NextStepWritten());
    EXPECT_TRUE(Boxes.empty());

    // Into an empty view the pasted picture starts its own undo steps.
    Form->CancelArea();
    Image().SetBitmap(nullptr);
    Form->UndoBaseName.clear();
    Form->UndoCount = 0;
    Form->PictureModified = false;
    Click("Paste1");
    EXPECT_EQ(Image().BitmapWidth(), 30);
    EXPECT_TRUE(Form->PictureModified);
    EXPECT_EQ(Form->UndoCount, 1);
    EXPECT_TRUE(FileExists(Form->TempFolder + "Clipboard@1.bmp"));
    EXPECT_TRUE(Boxes.empty());
    Form->UndoBaseName = "a.bmp";

    for (const bool WithArea : {false, true}) {
        SCOPED_TRACE(WithArea);
        Reset();
        if (WithArea) SelectEllipse(40, 30, 120, 90);
        Clipboard()->SetAsText("no picture");
        Click("Paste1");
        EXPECT_TRUE(PictureIsThePattern());
        EXPECT_EQ(Image().HasRgn(), WithArea);
        EXPECT_FALSE(Form->PictureModified);
        EXPECT_EQ(Form->UndoCount, 1);
        EXPECT_FALSE(NextStepWritten());
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], "The clipboard holds no picture to paste.");
    }
}

// Paste into an area at 200 %: the picture's corner lands on the bitmap point under the last
// press inside the area, written whole (also outside the ellipse), or on the area's corner when
// the last press was outside; the area is then cancelled.
TEST_F(TClipboardFixture, AreaPasteAtZoom200LandsUnderTheLastPress) {
    const struct {
        int32_t PressX, PressY, CornerX, CornerY;
    } Cases[] = {{45, 35, 45, 35}, {100, 70, 100, 70}, {150, 120, 40, 30}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.PressX) + "," + std::to_string(Case.PressY));
        Reset();
        Form->ZoomPercent = 200;
        Image().SetPaintZoomFactor(200);
        ASSERT_EQ(Image().Dst().Width, 2 * Image().Src().Width);
        SelectEllipse(40, 30, 120, 90);
        const TPoint Press = ClientOf(Case.PressX, Case.PressY);
        Form->DragX = Press.X;
        Form->DragY = Press.Y;
        PutMarkerOnClipboard(20, 10);
        Click("Paste1");
        EXPECT_EQ(Pixel(Case.CornerX, Case.CornerY), Marker);
        EXPECT_EQ(Pixel(Case.CornerX + 19, Case.CornerY + 9), Marker);
        EXPECT_EQ(Pixel(Case.CornerX - 1, Case.CornerY), Pattern(Case.CornerX - 1, Case.CornerY));
        EXPECT_EQ(Pixel(Case.CornerX + 20, Case.CornerY + 9), Pattern(Case.CornerX + 20, Case.CornerY + 9));
        EXPECT_FALSE(Image().HasRgn());
        EXPECT_TRUE(Image().AutoRepaint());
        EXPECT_TRUE(Form->PictureModified);
        EXPECT_EQ(Form->UndoCount, 2);
        EXPECT_TRUE(NextStepWritten());
        // A commit refreshes the committed picture.
        EXPECT_EQ(Form->Image4->BitmapWidth(), Image().BitmapWidth());
    }
}

// A change that fails halfway puts the page back, says why and repaints again, with no mark and
// no undo step.
TEST_F(TClipboardFixture, AChangeThatFailsHalfwayLeavesThePictureAsItWas) {
    Form->CommitPictureChange([this] {
        Image().SetAutoRepaint(false);
        Image().Invert();
        Image().Combine(0, 0, 10, 10, nullptr, 0, 0, 800);
    });
    EXPECT_TRUE(PictureIsThePattern());
    EXPECT_TRUE(Image().AutoRepaint());
    EXPECT_FALSE(Form->PictureModified);
    EXPECT_EQ(Form->UndoCount, 1);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("An error occured in application, \n", 0), 0u) << Boxes[0];
}

// On the Organize page the three commands act on the entry box that has the focus, and do
// nothing when none has it.
TEST_F(TClipboardFixture, OnTheOrganizePageTheCommandsActOnTheFocusedEntryBox) {
    Form->PageControl1->SetActivePage(Form->TabSheet5);
    Form->Frame5a->SetVisible(true);  // the editing panel, as a new list opens it
    Form->ORText1->SetText("Summer");
    Form->ORText2->SetText("/pictures/icon.png");
    Form->ORText3->SetText("At the sea");
    Form->ORText2->SetFocus();
    ASSERT_TRUE(Form->ORText2->Focused());
    Form->ORText2->SetSelStart(10);
    Form->ORText2->SetSelLength(8);
    Click("Cut1");
    EXPECT_EQ(Clipboard()->AsText(), "icon.png");
    EXPECT_EQ(Form->ORText2->Text(), "/pictures/");
    Form->ORText3->SetFocus();
    Form->ORText3->SetSelStart(3);
    Form->ORText3->SetSelLength(3);
    Click("Copy1");
    EXPECT_EQ(Clipboard()->AsText(), "the");
    Form->ORText1->SetFocus();
    Form->ORText1->SetSelStart(6);
    Form->ORText1->SetSelLength(0);
    Click("Paste1");
    EXPECT_EQ(Form->ORText1->Text(), "Summerthe");

    Form->TreeView2->SetFocus();
    Clipboard()->SetAsText("other");
    for (const char* Command : {"Cut1", "Copy1", "Paste1"}) Click(Command);
    EXPECT_EQ(Clipboard()->AsText(), "other");
    EXPECT_EQ(Form->ORText1->Text(), "Summerthe");
    EXPECT_EQ(Form->ORText2->Text(), "/pictures/");
    EXPECT_EQ(Form->ORText3->Text(), "At the sea");
    EXPECT_TRUE(PictureIsThePattern());
    EXPECT_FALSE(Form->PictureModified);
    EXPECT_TRUE(Boxes.empty());
}

// On the Text/Documents page the three commands act on the text view only.
TEST_F(TClipboardFixture, OnTheTextPageTheCommandsActOnTheTextView) {
    Form->PageControl1->SetActivePage(Form->TabSheet6);
    Form->RichEdit1->SetText("hello world");
    Form->RichEdit1->SetSelStart(0);
    Form->RichEdit1->SetSelLength(5);
    Click("Cut1");
    EXPECT_EQ(Clipboard()->AsText(), "hello");
    EXPECT_EQ(Form->RichEdit1->Text(), " world");
    Form->RichEdit1->SetSelStart(1);
    Form->RichEdit1->SetSelLength(5);
    Click("Copy1");
    EXPECT_EQ(Clipboard()->AsText(), "world");
    EXPECT_EQ(Form->RichEdit1->Text(), " world");
    Form->RichEdit1->SetSelStart(6);
    Click("Paste1");
    EXPECT_EQ(Form->RichEdit1->Text(), " worldworld");
    EXPECT_TRUE(PictureIsThePattern());
    EXPECT_FALSE(Form->PictureModified);
    EXPECT_EQ(Form->UndoCount, 1);
    EXPECT_TRUE(Boxes.empty());
}
