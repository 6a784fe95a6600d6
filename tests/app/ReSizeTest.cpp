// The resize command and its dialog: the aspect ratio kept, the whole picture or only the selected
// area resized (the area growing around its centre), Enter acting as OK, sizes refused, and
// Cancel or a failed resize leaving the picture, its modified mark and the undo steps alone.
#include "PictureEditSupport.h"

#include "app/LumivexMParts.h"
#include "app/ReSize.h"
#include "imaging/PixErr.h"
#include "platform/pix/PixErrors.h"
#include "platform/win/Input.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/MessageDialogs.h"
#include "ui/Menus.h"
#include "ui/Ocx3D.h"
#include "ui/Spin.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The 640 x 480 pattern picture with undo steps kept in a scratch Temp, the resize dialog made
// as the program makes it, and every message box recorded (answered OK).
struct TResizeFixture : TPictureEditFixture {
    TResizeFixture() : TPictureEditFixture(640, 480) {
        Form->TempFolder = Temp.path().toStdString() + "/";
        Form->UndoBaseName = "Picture.BMP";
        ReSize1 = Dialog.get();
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return IDOK;
        });
    }
    ~TResizeFixture() {
        SetMessageBoxHook(nullptr);
        ReSize1 = nullptr;
    }
    TReSize1& D() { return *Dialog; }
    // Runs the command as the user starts it; Act does what the user does in the dialog once it
    // shows, and must end it.
    void Run(const std::function<void(TReSize1&)>& Act, const std::function<void()>& Start = nullptr) {
        Shown = false;
        QTimer User;
        User.setSingleShot(true);
        QObject::connect(&User, &QTimer::timeout, [&] {
            Shown = D().Visible() && D().Modal();
            Act(D());
        });
        User.start(0);
        if (Start) Start();
        else Form->ResizeImage1Click(nullptr);
    }
    void SetSize(int32_t Height, int32_t Width, bool Aspect = false) {
        D().CHKASPECT->SetValue(Aspect ? 1 : 0);
        D().SpinHeight1->SetValue(Height);
        if (!Aspect) D().SpinWidth1->SetValue(Width);
    }
    std::string StatusSize() { return Form->StatusBar1->Panels()->Items(1)->Text(); }

    QTemporaryDir Temp;
    std::unique_ptr<TReSize1> Dialog{new TReSize1(nullptr)};
    std::vector<TMessageBoxRequest> Boxes;
    bool Shown = false;
};

// The picture is the pattern picture, untouched, and nothing says it changed.
void ExpectUnchanged(TResizeFixture& T) {
    EXPECT_EQ(T.Image().BitmapWidth(), 640);
    EXPECT_EQ(T.Image().BitmapHeight(), 480);
    for (const auto& [X, Y] : {std::pair{0, 0}, {320, 240}, {150, 125}, {639, 479}})
        EXPECT_EQ(T.Pixel(X, Y), TResizeFixture::Pattern(X, Y)) << X << "," << Y;
    EXPECT_FALSE(T.Form->PictureModified);
    EXPECT_EQ(T.Form->UndoCount, 0);
    EXPECT_TRUE(T.Image().AutoRepaint());
}

}  // namespace

TEST(ReSize, TheOtherSideFollowsInTheRatioOfThePictureOrTheArea) {
    const struct {
        bool Area;  // the ellipse (100,100)-(200,150), 100 x 50
        bool Height;
        int Value;
        int Other;
    } Cases[] = {
        {false, true, 240, 320}, {false, false, 100, 75}, {false, true, 481, 641},
        {true, true, 100, 200},  {true, false, 30, 15},
    };
    for (const auto& C : Cases) {
        TResizeFixture T;
        if (C.Area) T.SelectEllipse(100, 100, 200, 150);
        T.D().FormShow(nullptr);
        EXPECT_EQ(T.D().SpinHeight1->Value(), C.Area ? 50 : 480);
        EXPECT_EQ(T.D().SpinWidth1->Value(), C.Area ? 100 : 640);
        T.D().CHKASPECT->SetValue(1);
        (C.Height ? T.D().SpinHeight1 : T.D().SpinWidth1)->SetValue(C.Value);
        EXPECT_EQ((C.Height ? T.D().SpinWidth1 : T.D().SpinHeight1)->Value(), C.Other) << C.Value;
        // Unchecked, the other side stays.
        T.D().CHKASPECT->SetValue(0);
        (C.Height ? T.D().SpinHeight1 : T.D().SpinWidth1)->SetValue(7);
        EXPECT_EQ((C.Height ? T.D().SpinWidth1 : T.D().SpinHeight1)->Value(), C.Other);
    }
}

TEST(ReSize, WithoutAPictureTheRatioIsLeftAndTheCommandSaysWhy) {
    TMainFormFixture F;
    TReSize1 Dialog(nullptr);
    ReSize1 = &Dialog;
    std::vector<TMessageBoxRequest> Boxes;
    SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
        Boxes.push_back(Request);
        return IDOK;
    });
    Dialog.FormShow(nullptr);
    Dialog.CHKASPECT->SetValue(1);
    Dialog.SpinHeight1->SetValue(100);
    EXPECT_EQ(Dialog.SpinWidth1->Value(), 0);
    // Should the dialog show, the timer ends it, and the test sees that it showed.
    bool Shown = false;
    QTimer User;
    User.setSingleShot(true);
    QObject::connect(&User, &QTimer::timeout, [&] {
        Shown = Dialog.Visible();
        if (Shown) Dialog.CancelBtn->Click();
    });
    User.start(0);
    F.Form->ResizeImage1Click(nullptr);
    EXPECT_FALSE(Shown);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "There is no picture to resize.");
    EXPECT_FALSE(F.Form->PictureModified);
    SetMessageBoxHook(nullptr);
    ReSize1 = nullptr;
}

TEST(ReSize, OkResizesThePictureMarksItAndWritesOneUndoStep) {
    const struct {
        bool Resample;
        Pix_COLORREF At10_20;  // the pixel (10, 20) of the 320 x 240 result
    } Cases[] = {
        {false, TResizeFixture::Pattern(20, 40)},
        // Box resampling: the mean of the 2 x 2 block, halves rounded up.
        {true, RGB(21, 41, 60)},
    };
    for (const auto& C : Cases) {
        TResizeFixture T;
        T.Run([&](TReSize1& D) {
            D.CHKRESAMPLE->SetValue(C.Resample ? 1 : 0);
            T.SetSize(240, 0, true);
            D.OKBtn1->Click();
        });
        EXPECT_TRUE(T.Shown);
        EXPECT_EQ(T.Image().BitmapWidth(), 320);
        EXPECT_EQ(T.Image().BitmapHeight(), 240);
        EXPECT_EQ(T.Pixel(10, 20), C.At10_20);
        EXPECT_TRUE(T.Form->PictureModified);
        EXPECT_EQ(T.Form->UndoCount, 1);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(T.Form->TempFolder + T.Form->UndoSteps[1])));
        EXPECT_EQ(T.StatusSize(), "240 x 320");
        EXPECT_TRUE(T.Boxes.empty());
    }
}

TEST(ReSize, TheMenuEntryAndTheToolButtonOpenTheDialog) {
    TResizeFixture T;
    const std::function<void()> Starts[] = {[&] { MenuItem(T.Form.get(), "ResizeImage1")->Click(); },
                                            [&] { T.Form->TResizeBtn->Click(); }};
    for (const auto& Start : Starts) {
        T.Run([](TReSize1& D) { D.CancelBtn->Click(); }, Start);
        EXPECT_TRUE(T.Shown);
    }
}

TEST(ReSize, EnterInTheHeightBoxResizes) {
    TResizeFixture T;
    T.Run([&](TReSize1& D) {
        T.SetSize(240, 0, true);
        QWidget* Host = D.SpinHeight1->Widget();
        auto* Box = qobject_cast<QSpinBox*>(Host);
        if (!Box) Box = Host->findChild<QSpinBox*>();
        ASSERT_NE(Box, nullptr);
        QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(Box, &Enter);
        // Had Enter not ended the dialog, Cancel ends it here.
        if (D.ModalResult() == mrNone) D.CancelBtn->Click();
    });
    EXPECT_EQ(T.Image().BitmapWidth(), 320);
    EXPECT_EQ(T.Image().BitmapHeight(), 240);
    EXPECT_EQ(T.Form->UndoCount, 1);
}

// Every showing starts in the height, its number selected, however the last one ended (a button
// or the height having the focus): a height typed at once and Enter resize.
TEST(ReSize, EveryShowingStartsInTheHeightSelected) {
    TResizeFixture T;
    const auto TypeHeightAndEnter = [&](const QString& Shown, const std::string& Typed) {
        T.Run([&](TReSize1& D) {
            EXPECT_EQ(GetFocus(), D.SpinHeight1->Handle());
            QWidget* Host = D.SpinHeight1->Widget();
            auto* Box = qobject_cast<QSpinBox*>(Host);
            if (!Box) Box = Host->findChild<QSpinBox*>();
            ASSERT_NE(Box, nullptr);
            const QLineEdit* Edit = Box->findChild<QLineEdit*>();
            ASSERT_NE(Edit, nullptr);
            EXPECT_EQ(Edit->text(), Shown);
            EXPECT_EQ(Edit->selectedText(), Shown);
            D.CHKASPECT->SetValue(1);
            for (const char C : Typed + "\r") {
                const Qt::Key Key = C == '\r' ? Qt::Key_Return : static_cast<Qt::Key>(Qt::Key_0 + (C - '0'));
                QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier, QString(QChar(C)));
                QCoreApplication::sendEvent(Box, &Press);
            }
            if (D.ModalResult() == mrNone) D.CancelBtn->Click();
        });
    };
    T.Run([&](TReSize1& D) {
        D.CancelBtn->SetFocus();
        D.CancelBtn->Click();
    });
    TypeHeightAndEnter("480", "240");
    EXPECT_EQ(T.Image().BitmapHeight(), 240);
    EXPECT_EQ(T.Image().BitmapWidth(), 320);
    TypeHeightAndEnter("240", "120");
    EXPECT_EQ(T.Image().BitmapHeight(), 120);
    EXPECT_EQ(T.Image().BitmapWidth(), 160);
}

TEST(ReSize, TheSelectedAreaGrowsAroundItsCentreAndTheRestKeepsItsSize) {
    TResizeFixture T;
    T.SelectEllipse(100, 100, 200, 150);
    T.Run([&](TReSize1& D) {
        T.SetSize(100, 200);
        D.OKBtn1->Click();
    });
    EXPECT_EQ(T.Image().BitmapWidth(), 640);
    EXPECT_EQ(T.Image().BitmapHeight(), 480);
    EXPECT_EQ(T.Image().RgnLeft(), 50);
    EXPECT_EQ(T.Image().RgnTop(), 75);
    EXPECT_EQ(T.Image().RgnWidth(), 200);
    EXPECT_EQ(T.Image().RgnHeight(), 100);
    // Inside the grown ellipse: the area doubled about its centre (150, 125).
    EXPECT_EQ(T.Pixel(150, 125), TResizeFixture::Pattern(150, 125));
    EXPECT_EQ(T.Pixel(60, 125), TResizeFixture::Pattern(105, 125));
    EXPECT_EQ(T.Pixel(150, 80), TResizeFixture::Pattern(150, 102));
    // Outside it the picture is as it was.
    for (const auto& [X, Y] : {std::pair{10, 10}, {52, 77}, {260, 125}, {150, 180}})
        EXPECT_EQ(T.Pixel(X, Y), TResizeFixture::Pattern(X, Y)) << X << "," << Y;
    EXPECT_TRUE(T.Form->PictureModified);
    EXPECT_EQ(T.Form->UndoCount, 1);
    EXPECT_TRUE(T.Image().AutoRepaint());
}

TEST(ReSize, CancelChangesNothing) {
    for (const bool Area : {false, true}) {
        TResizeFixture T;
        if (Area) T.SelectEllipse(100, 100, 200, 150);
        const std::string Status = T.StatusSize();
        T.Run([&](TReSize1& D) {
            T.SetSize(240, 0, true);
            D.CancelBtn->Click();
        });
        EXPECT_TRUE(T.Shown);
        ExpectUnchanged(T);
        EXPECT_EQ(T.StatusSize(), Status);
        EXPECT_TRUE(T.Boxes.empty());
    }
}

TEST(ReSize, SizesOutsideThePixelBudgetAreRefusedAndTheDialogStaysOpen) {
    const struct {
        int Height, Width;
    } Cases[] = {{0, 320}, {240, 0}, {-1, 320}, {100000, 100000}, {300000, 1}, {16385, 16385}};
    for (const auto& C : Cases) {
        TResizeFixture T;
        bool StayedOpen = false;
        T.Run([&](TReSize1& D) {
            T.SetSize(C.Height, C.Width);
            D.OKBtn1->Click();
            StayedOpen = D.Visible() && D.ModalResult() == mrNone;
            D.CancelBtn->Click();
        });
        EXPECT_TRUE(StayedOpen) << C.Height << " x " << C.Width;
        ASSERT_EQ(T.Boxes.size(), 1u) << C.Height << " x " << C.Width;
        EXPECT_EQ(T.Boxes[0].Flags & MB_ICONINFORMATION, MB_ICONINFORMATION);
        ExpectUnchanged(T);
    }
}

TEST(ReSize, AFailedResizeIsReportedAndLeavesThePicture) {
    for (const bool Area : {false, true}) {
        TResizeFixture T;
        if (Area) T.SelectEllipse(100, 100, 200, 150);
        TPixImage& Target = Area ? *T.Form->Image2 : T.Image();
        T.Run([&](TReSize1& D) {
            T.SetSize(240, 320);
            // The engine is stopped at its first progress report, as a user's abort stops it.
            Target.SetEnableProgressEvent(true);
            Target.OnStatus = [&](TObject*, int) { Target.SetEnableProgressEvent(false); };
            D.OKBtn1->Click();
        });
        ASSERT_EQ(T.Boxes.size(), 1u);
        EXPECT_EQ(T.Boxes[0].Caption, "Error");
        EXPECT_EQ(T.Boxes[0].Text, PixErrorText(PIX_ERROR_USER_ABORT));
        ExpectUnchanged(T);
    }
}

// Putting a resized area back can fail too (here the picture's owner raises at the first change
// of the picture once the dialog closed): the picture is put back whole, repainting is on again,
// the error is told and nothing is marked or stepped.
TEST(ReSize, AnAreaThatCannotBePutBackLeavesThePicture) {
    TResizeFixture T;
    T.SelectEllipse(100, 100, 200, 150);
    bool Armed = false, Raised = false;
    T.Image().OnChange = [&](TObject*) {
        if (!Armed || Raised) return;
        Raised = true;
        throw EPixImageError(PixErrorMessage(PixErrorFormat, "Image1", PIX_ERROR_NO_MEMORY, "Combine"));
    };
    T.Run([&](TReSize1& D) {
        T.SetSize(100, 200);
        D.OKBtn1->Click();
        Armed = true;
    });
    T.Image().OnChange = nullptr;
    EXPECT_TRUE(Raised);
    ASSERT_EQ(T.Boxes.size(), 1u);
    EXPECT_EQ(T.Boxes[0].Caption, "Error");
    ExpectUnchanged(T);
}
