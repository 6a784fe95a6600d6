// The new image window: the gradient design, the file name rules, the checks of its boxes, and
// the picture OK puts into the main window (unsaved, named, and with an undo series of its own).
#include "AppTestSupport.h"
#include "PictureEditSupport.h"

#include "app/LumivexMParts.h"
#include "app/NewImage.h"
#include "imaging/PixDlgFile.h"
#include "rtl/FileUtils.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/MessageDialogs.h"
#include "ui/Menus.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr TColor Start = RGB(200, 30, 10);
constexpr TColor End = RGB(10, 90, 250);

// The main window with the 200 x 150 pattern picture, the user's folder and its Temp in a scratch
// folder, and the new image window made as the program makes it. Colour dialogs answer with
// NextColor (Cancel unless ColorChosen), and the colours they open on are kept in Offered; every
// other box is recorded and answered with Answer.
struct TNewImageFixture : TPictureEditFixture {
    TNewImageFixture() {
        Form->UserFolder = Home.path().toStdString();
        Form->TempFolder = Form->UserFolder + "/";
        Form->FillExtTables();
        NewImage1 = Window.get();
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            if (Request.Kind == TMessageBoxRequest::ColorDialogCall) {
                Offered.push_back(Request.Dialog->Color);
                if (!ColorChosen) return IDCANCEL;
                Request.Dialog->Color = NextColor;
                return IDOK;
            }
            Boxes.push_back(Request);
            return Answer;
        });
    }
    ~TNewImageFixture() {
        SetMessageBoxHook(nullptr);
        NewImage1 = nullptr;
    }
    TNewImage1& W() { return *Window; }
    // The window shown, the wash from Start to End in Style without bevels, Height x Width and
    // the file name typed in, and OK pressed.
    void Make(int Style, const std::string& Height, const std::string& Width, const std::string& Name) {
        W().Show();
        NextColor = Start;
        W().StartBtn->Click();
        NextColor = End;
        W().EndBtn->Click();
        W().CMBSTYLE->SetItemIndex(Style);
        W().CMBSTYLEChange(W().CMBSTYLE);
        W().CHKBORDER->SetValue(1);
        W().Text1->SetText(Height);
        W().Text2->SetText(Width);
        W().Text3->SetText(Name);
        W().OKBtn1->Click();
    }
    std::string Pictures(const std::string& Name) const { return Form->UserFolder + "/Pictures/" + Name; }

    QTemporaryDir Home;
    std::unique_ptr<TNewImage1> Window{new TNewImage1(nullptr)};
    std::vector<TMessageBoxRequest> Boxes;
    int Answer = IDNO;
    TColor NextColor = 0;
    bool ColorChosen = true;
    std::vector<TColor> Offered;
};

// A small picture saved as Name inside the user's folder (its folders made), its path.
std::string Picture(TNewImageFixture& T, const std::string& Name) {
    const QString File = QString::fromStdString(T.Form->UserFolder + "/" + Name);
    QDir().mkpath(QFileInfo(File).path());
    QImage Image(4, 3, QImage::Format_RGB32);
    Image.fill(Qt::red);
    EXPECT_TRUE(Image.save(File, "BMP"));
    return File.toStdString();
}

// The main window still shows the pattern picture and nothing says it changed.
void ExpectOldPicture(TNewImageFixture& T) {
    EXPECT_EQ(T.Image().BitmapWidth(), 200);
    EXPECT_EQ(T.Image().BitmapHeight(), 150);
    EXPECT_EQ(T.Pixel(17, 23), TNewImageFixture::Pattern(17, 23));
    EXPECT_FALSE(T.Form->PictureModified);
    EXPECT_TRUE(T.Form->PictureName.empty());
}

}  // namespace

TEST(NewImage, ThePictureTakesTheWashColoursAtItsCornersForEachStyle) {
    // S: the start colour, E: the end colour, at the four corners and the middle of the top row
    // and of the left column.
    const struct {
        int Style;
        TColor TopLeft, TopRight, BottomLeft, BottomRight, TopMiddle, LeftMiddle;
    } Cases[] = {
        {0, Start, Start, Start, Start, Start, Start},  // Solid
        {1, Start, End, Start, End, {}, Start},         // Horizontal
        {2, Start, Start, Start, Start, End, Start},    // HCylindrical
        {3, Start, Start, End, End, Start, {}},         // Vertical
        {4, Start, Start, Start, Start, Start, End},    // VCylindrical
    };
    for (const auto& C : Cases) {
        TNewImageFixture T;
        T.Make(C.Style, "60", "80", "Sky");
        ASSERT_EQ(T.Image().BitmapWidth(), 80) << C.Style;
        ASSERT_EQ(T.Image().BitmapHeight(), 60) << C.Style;
        EXPECT_EQ(T.Pixel(0, 0), C.TopLeft) << C.Style;
        EXPECT_EQ(T.Pixel(79, 0), C.TopRight) << C.Style;
        EXPECT_EQ(T.Pixel(0, 59), C.BottomLeft) << C.Style;
        EXPECT_EQ(T.Pixel(79, 59), C.BottomRight) << C.Style;
        if (C.TopMiddle) {
            EXPECT_EQ(T.Pixel(40, 0), C.TopMiddle) << C.Style;
        }
        if (C.LeftMiddle) {
            EXPECT_EQ(T.Pixel(0, 30), C.LeftMiddle) << C.Style;
        }
        EXPECT_TRUE(T.Boxes.empty());
    }
}

TEST(NewImage, TheNewPictureIsUnsavedNamedAndShownWithItsSize) {
    TNewImageFixture T;
    T.Form->PixDialog1->SaveFormat = 0;
    T.Make(1, "60", "80", "Sky");
    EXPECT_TRUE(T.Form->PictureModified);
    EXPECT_EQ(T.Form->PictureName, T.Pictures("Sky.JPG"));
    EXPECT_EQ(T.Form->PixDialog1->FileName, T.Pictures("Sky.JPG"));
    EXPECT_EQ(T.Form->PixDialog1->PixImage(), T.Form->Image1);
    EXPECT_EQ(T.Form->PixDialog1->SaveFormat, T.Form->SetFileType("JPG"));
    EXPECT_EQ(T.Form->StatusBar1->Panels()->Items(1)->Text(), "60 x 80");
    // The window stays open for another picture.
    EXPECT_TRUE(T.W().Visible());
}

TEST(NewImage, TheFileNameGoesToPicturesAndGetsAnExtensionWhenItHasNone) {
    TNewImageFixture T;
    const std::string Elsewhere = T.Form->UserFolder + "/My.Shots/";
    const struct {
        std::string Typed, Used;
    } Cases[] = {
        {"Sky", T.Pictures("Sky.JPG")},
        {"Sky.png", T.Pictures("Sky.png")},
        {Elsewhere + "Sky", Elsewhere + "Sky.JPG"},
        {Elsewhere + "Sky.bmp", Elsewhere + "Sky.bmp"},
    };
    for (const auto& C : Cases) {
        T.Make(0, "6", "8", C.Typed);
        EXPECT_EQ(T.W().Text3->Text(), C.Used);
        EXPECT_EQ(T.Form->PictureName, C.Used);
    }
    // Showing the window again offers the Pictures folder.
    T.W().Hide();
    T.W().Show();
    EXPECT_EQ(T.W().Text3->Text(), T.Form->UserFolder + "/Pictures");
}

// OK on the Pictures folder the window offers, or on another folder, names the picture inside
// that folder (a name no file has yet), and Save As proposes that name.
TEST(NewImage, AFolderGivesAPictureNamedInsideIt) {
    TNewImageFixture T;
    const std::string Offered = T.Form->UserFolder + "/Pictures";
    const std::string Elsewhere = T.Form->UserFolder + "/Shots";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Elsewhere)));
    const struct {
        std::string Typed, Used;
        bool MakePictures;
    } Cases[] = {
        // The folder offered is used even before it is made.
        {Offered, T.Pictures("New Picture.JPG"), false},
        {Offered + "/", T.Pictures("New Picture.JPG"), true},
        {Elsewhere, Elsewhere + "/New Picture.JPG", false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Typed);
        if (C.MakePictures) {
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Offered)));
        }
        T.Make(0, "6", "8", C.Typed);
        EXPECT_EQ(T.W().Text3->Text(), C.Used);
        EXPECT_EQ(T.Form->PictureName, C.Used);
        EXPECT_EQ(T.Form->PixDialog1->FileName, C.Used);
        T.Form->PictureModified = false;
    }
    // A name taken by a file is passed over, whatever the case it is written in.
    Picture(T, "Pictures/New Picture.JPG");
    T.Make(0, "6", "8", Offered);
    EXPECT_EQ(T.W().Text3->Text(), T.Pictures("New Picture 2.JPG"));
    T.Form->PictureModified = false;
    Picture(T, "Pictures/new picture 2.jpg");
    T.Make(0, "6", "8", Offered);
    EXPECT_EQ(T.W().Text3->Text(), T.Pictures("New Picture 3.JPG"));
}

// OK again with the name the last OK proposed proposes what a new showing would: the picture made
// then may have been saved under that name (the extension in another case) in the meantime. A name
// the user typed stays as typed.
TEST(NewImage, ASecondOKProposesWhatANewShowingWould) {
    TNewImageFixture T;
    T.Make(0, "6", "8", T.Form->UserFolder + "/Pictures");
    ASSERT_EQ(T.W().Text3->Text(), T.Pictures("New Picture.JPG"));
    Picture(T, "Pictures/New Picture.jpg");
    T.Form->PictureModified = false;
    T.W().OKBtn1->Click();
    EXPECT_EQ(T.W().Text3->Text(), T.Pictures("New Picture 2.JPG"));
    EXPECT_EQ(T.Form->PictureName, T.Pictures("New Picture 2.JPG"));
    T.Form->PictureModified = false;
    T.W().Hide();
    T.W().Show();
    T.W().OKBtn1->Click();
    EXPECT_EQ(T.W().Text3->Text(), T.Pictures("New Picture 2.JPG"));
    T.Form->PictureModified = false;
    const std::string Typed = Picture(T, "Pictures/Sky.bmp");
    T.W().Text3->SetText(Typed);
    T.W().OKBtn1->Click();
    T.Form->PictureModified = false;
    T.W().OKBtn1->Click();
    EXPECT_EQ(T.W().Text3->Text(), Typed);
    EXPECT_EQ(T.Form->PictureName, Typed);
}

// Return in the window's boxes presses OK, its default button.
TEST(NewImage, ReturnPressesOK) {
    TNewImageFixture T;
    T.W().Show();
    T.W().Text2->SetText("30");
    T.W().Text3->SetFocus();
    QKeyEvent Return(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QWidget* Host = T.W().Text3->Widget();
    auto* Line = qobject_cast<QLineEdit*>(Host);
    if (!Line) Line = Host->findChild<QLineEdit*>();
    ASSERT_NE(Line, nullptr);
    QCoreApplication::sendEvent(Line, &Return);
    EXPECT_EQ(T.Image().BitmapWidth(), 30);
    EXPECT_TRUE(T.Form->PictureModified);
    EXPECT_TRUE(T.W().Visible());
}

TEST(NewImage, EmptyBoxesAreNamedOneAtATimeAndNothingIsMade) {
    const struct {
        const char *Height, *Width, *Name, *Message;
    } Cases[] = {
        {"60", "80", " ", "You must Enter a File Name - Double Click to Find File Location and Type."},
        {"", "80", "Sky", "You must a Enter Number for the Image Height."},
        {"60", " ", "Sky", "You must a Enter Number for the Image Width."},
        {"", "", "", "You must Enter a File Name - Double Click to Find File Location and Type."},
    };
    for (const auto& C : Cases) {
        TNewImageFixture T;
        T.Make(1, C.Height, C.Width, C.Name);
        ASSERT_EQ(T.Boxes.size(), 1u);
        EXPECT_EQ(T.Boxes[0].Text, C.Message);
        EXPECT_EQ(T.Boxes[0].Caption, Application->Title());
        EXPECT_EQ(T.Boxes[0].Flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        ExpectOldPicture(T);
    }
}

TEST(NewImage, SizesThatAreNoNumbersOrOutsideThePixelBudgetAreRefused) {
    const struct {
        const char *Height, *Width;
    } Cases[] = {{"0", "80"}, {"60", "-1"}, {"abc", "80"}, {"60", "12abc"}, {"100000", "100000"}, {"300000", "1"}};
    for (const auto& C : Cases) {
        TNewImageFixture T;
        T.Make(1, C.Height, C.Width, "Sky");
        ASSERT_EQ(T.Boxes.size(), 1u) << C.Height << " x " << C.Width;
        EXPECT_EQ(T.Boxes[0].Flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        // Nothing was made, not even in the window.
        EXPECT_FALSE(T.W().Image1->ImageAllocated());
        ExpectOldPicture(T);
    }
}

TEST(NewImage, UndoNeverBringsBackThePictureBefore) {
    TNewImageFixture T;
    // The pattern picture with an undo series of three steps.
    T.Form->UndoBaseName = "Old.BMP";
    T.Form->SaveOpenedImage({});
    T.Form->SaveEditedImage();
    T.Form->SaveEditedImage();
    ASSERT_EQ(T.Form->UndoCount, 3);
    T.Make(1, "60", "80", "Sky.bmp");
    EXPECT_EQ(T.Form->UndoCount, 1);
    for (int I = 0; I < 3; ++I) {
        T.Form->UndoImageEdit1Click(nullptr);
        ASSERT_EQ(T.Image().BitmapWidth(), 80);
        EXPECT_EQ(T.Image().BitmapHeight(), 60);
        EXPECT_EQ(T.Pixel(0, 0), Start);
        EXPECT_EQ(T.Pixel(79, 0), End);
    }
}

TEST(NewImage, CancelChangesNothing) {
    TNewImageFixture T;
    T.W().Show();
    T.W().Text1->SetText("60");
    T.W().CancelBtn->Click();
    EXPECT_FALSE(T.W().Visible());
    ExpectOldPicture(T);
    EXPECT_TRUE(T.Boxes.empty());
}

TEST(NewImage, TheDesignControlsSetThePanel) {
    TNewImageFixture T;
    TGradientPanel& P = *T.W().Frame2;
    T.W().CHKBORDER->SetValue(1);
    EXPECT_EQ((std::vector{P.BevelSizeInner(), P.BevelStyleInner(), P.BevelSizeOuter(), P.BevelStyleOuter()}),
              (std::vector{0, 0, 0, 0}));
    T.W().CHKBORDER->SetValue(0);
    EXPECT_EQ((std::vector{P.BevelSizeInner(), P.BevelStyleInner(), P.BevelSizeOuter(), P.BevelStyleOuter()}),
              (std::vector{1, 1, 2, 2}));
    T.W().CMBINNER->SetItemIndex(2);
    T.W().CMBINNERChange(nullptr);
    T.W().CMBOUTER->SetItemIndex(0);
    T.W().CMBOUTERChange(nullptr);
    EXPECT_EQ(P.BevelStyleInner(), 2);
    EXPECT_EQ(P.BevelStyleOuter(), 0);
    // The colour dialog opens on the colour the panel has; Cancel keeps it.
    T.ColorChosen = false;
    const TColor Before = P.WashEnd();
    T.W().EndBtn->Click();
    EXPECT_EQ(T.Offered, std::vector<TColor>{Before});
    EXPECT_EQ(P.WashEnd(), Before);
    T.ColorChosen = true;
    // With its border the picture's corner is the bevel's, not the wash's.
    T.Make(0, "20", "20", "Sky");
    T.W().CHKBORDER->SetValue(0);
    T.W().OKBtn1->Click();
    EXPECT_NE(T.Pixel(0, 0), Start);
    EXPECT_EQ(T.Pixel(10, 10), Start);
    T.W().Text3DblClick(nullptr);
    EXPECT_EQ(T.W().Text3->Text(), "");
}

// The menu entry asks the save question for a modified picture first; Cancel, or a save that
// failed, keeps the picture and opens no window.
TEST(NewImage, TheMenuEntryAsksTheSaveQuestionForAModifiedPictureFirst) {
    const struct {
        bool Modified;
        int Answer;
        bool Shown;
    } Cases[] = {{false, IDCANCEL, true}, {true, IDNO, true}, {true, IDCANCEL, false}, {true, IDYES, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Modified) + " answered " + std::to_string(C.Answer));
        TNewImageFixture T;
        T.Answer = C.Answer;
        // Yes fails: the picture's folder is gone.
        T.Form->OpenFile(Picture(T, "gone/Old.bmp"));
        QDir(QString::fromStdString(T.Form->UserFolder + "/gone")).removeRecursively();
        T.Form->PictureModified = C.Modified;
        T.Boxes.clear();
        MenuItem(T.Form.get(), "CreateNewImageBackground1")->Click();
        ASSERT_EQ(T.Boxes.size(), C.Modified ? (C.Answer == IDYES ? 2u : 1u) : 0u);
        if (C.Modified) {
            EXPECT_NE(T.Boxes[0].Text.find("Old.bmp"), std::string::npos);
        }
        EXPECT_EQ(T.W().Visible(), C.Shown);
    }
}

// While the window stays open, every OK that would replace a modified picture asks first; Cancel
// keeps the picture with its changes.
TEST(NewImage, EachOkAsksBeforeItReplacesAModifiedPicture) {
    for (const int Answer : {IDNO, IDCANCEL}) {
        SCOPED_TRACE(Answer);
        TNewImageFixture T;
        T.Make(0, "60", "80", "Sky");
        // The new picture is edited, then OK is pressed again for another one.
        T.Form->Image1->Invert();
        const Pix_COLORREF Edited = T.Pixel(5, 5);
        T.Boxes.clear();
        T.Answer = Answer;
        T.W().Text1->SetText("30");
        T.W().OKBtn1->Click();
        ASSERT_EQ(T.Boxes.size(), 1u);
        EXPECT_EQ(T.Boxes[0].Text, "Do You want to Save the Picture - " + T.Pictures("Sky.JPG") + "?");
        EXPECT_EQ(T.Image().BitmapHeight(), Answer == IDNO ? 30 : 60);
        if (Answer == IDCANCEL) {
            EXPECT_EQ(T.Pixel(5, 5), Edited);
            EXPECT_TRUE(T.Form->PictureModified);
        }
    }
}

// A new picture named like a file that exists is not that file: Yes asks for a name through Save
// As and never writes over the user's file.
TEST(NewImage, YesNeverWritesANewPictureOverTheFileOfItsName) {
    TNewImageFixture T;
    const std::string Users = Picture(T, "Pictures/Sky.bmp");
    const std::string Before = ReadBytes(Users);
    T.Make(0, "60", "80", "Sky.bmp");
    T.Boxes.clear();
    T.Answer = IDYES;
    // Save As (whose dialogs are not made here) names nothing.
    EXPECT_FALSE(T.Form->AskSavePicture());
    EXPECT_EQ(ReadBytes(Users), Before);
    EXPECT_TRUE(T.Form->PictureModified);
}
