// The options and colours dialog: the thumbnail sizes and resolution it accepts, nothing stored
// while an entry is refused (so Cancel after a refused OK leaves every setting), the colours
// chosen applied to the main window and kept in Colors.Ini, a failed write of that file said,
// and the commands opening it on the page they name.
#include "MainFormSupport.h"

#include "app/Defaults.h"
#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "app/SetConf.h"
#include "app/SettingsFiles.h"
#include "imaging/PixImgList.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/ComCtrlsPageControl.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/Ocx3D.h"
#include "ui/Menus.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsPushButton.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr TColor ChosenColour = RGB(200, 40, 10);

// The main form with its user's folder in a scratch folder, the settings at their defaults, the
// options dialog made as the program makes it and shown (not modally); colour dialogs answer
// with ChosenColour, every other box is recorded.
struct TSetConfFixture : TMainFormFixture {
    TSetConfFixture() {
        Form->UserFolder = Home.path().toStdString();
        SetDefaultColors(Globals());
        SetDefaultOptions(Globals());
        SetConf1 = Dialog.get();
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            if (Request.Kind == TMessageBoxRequest::ColorDialogCall) {
                Request.Dialog->Color = ChosenColour;
                return IDOK;
            }
            Boxes.push_back(Request);
            return IDOK;
        });
        D().Show();
    }
    ~TSetConfFixture() {
        SetMessageBoxHook(nullptr);
        SetConf1 = nullptr;
        SetDefaultColors(Globals());
        SetDefaultOptions(Globals());
    }
    TSetConf1& D() { return *Dialog; }
    std::string ColorsFile() const { return Form->UserFolder + "/Colors.Ini"; }

    QTemporaryDir Home;
    std::unique_ptr<TSetConf1> Dialog{new TSetConf1(nullptr)};
    std::vector<TMessageBoxRequest> Boxes;
};

}  // namespace

TEST(SetConf, ThumbnailSizesFromHalfToFiveCentimetresAreTakenOthersRefused) {
    const struct {
        const char* Height;
        const char* Width;
        bool Accepted;
        const char* Message;  // when refused
    } Cases[] = {
        {"0.5", "5.0", true, ""},
        {"5.0", "0.5", true, ""},
        {" 2.20000000000000E+0000", "3", true, ""},  // as the dialog writes it
        {"0.49", "2", false, "Height must be between 0.5 and 5.0 Centimeters."},
        {"5.01", "2", false, "Height must be between 0.5 and 5.0 Centimeters."},
        {"", "2", false, "Height must be between 0.5 and 5.0 Centimeters."},
        {"abc", "2", false, "Height must be between 0.5 and 5.0 Centimeters."},
        {"2", "0.49", false, "Width must be between 0.5 and 5.0 Centimeters."},
        {"2", "nan", false, "Width must be between 0.5 and 5.0 Centimeters."},
    };
    TSetConfFixture T;
    for (const auto& C : Cases) {
        T.D().FormShow(nullptr);
        T.D().SetModalResult(mrNone);
        T.Boxes.clear();
        T.D().THeight1->SetText(C.Height);
        T.D().TWidth1->SetText(C.Width);
        T.D().OKBtn1->Click();
        EXPECT_EQ(T.D().ModalResult() == mrOk, C.Accepted) << C.Height << " x " << C.Width;
        if (C.Accepted) {
            EXPECT_TRUE(T.Boxes.empty());
            EXPECT_DOUBLE_EQ(Globals().ThumbHeightCm, StrToFloat(C.Height)) << C.Height;
            EXPECT_DOUBLE_EQ(Globals().ThumbWidthCm, StrToFloat(C.Width)) << C.Width;
            SetDefaultOptions(Globals());
        } else {
            ASSERT_EQ(T.Boxes.size(), 1u) << C.Height << " x " << C.Width;
            EXPECT_EQ(T.Boxes[0].Text, C.Message);
            EXPECT_EQ(T.Boxes[0].Caption, T.Form->MessageCaption);
            EXPECT_EQ(T.D().PageControl1->ActivePage(), T.D().TabSheet2);
            EXPECT_EQ(T.D().ActiveControl(), std::string(C.Message).starts_with("Height") ? T.D().THeight1 : T.D().TWidth1);
            EXPECT_DOUBLE_EQ(Globals().ThumbHeightCm, 2.2);
            EXPECT_DOUBLE_EQ(Globals().ThumbWidthCm, 2.2);
        }
    }
}

TEST(SetConf, TheResolutionIsTheNumberItsTextBeginsWith) {
    const struct {
        const char* Text;
        int32_t Bits;  // 0: refused
    } Cases[] = {{"8 Bits", 8}, {"1 Bit", 1}, {"32 Bits", 32}, {"12", 12}, {"", 0}, {"  ", 0}, {"99", 0}, {"x8", 0}};
    TSetConfFixture T;
    for (const auto& C : Cases) {
        T.D().FormShow(nullptr);
        T.D().SetModalResult(mrNone);
        T.Boxes.clear();
        Globals().ThumbBits = 4;
        T.D().CMBTRESL->SetText(C.Text);
        T.D().OKBtn1->Click();
        if (C.Bits) {
            EXPECT_EQ(T.D().ModalResult(), mrOk) << C.Text;
            EXPECT_EQ(Globals().ThumbBits, C.Bits) << C.Text;
        } else {
            ASSERT_EQ(T.Boxes.size(), 1u) << C.Text;
            EXPECT_EQ(T.Boxes[0].Text, "You must Select a Resolution for Displaying ThumbNails.");
            EXPECT_EQ(Globals().ThumbBits, 4) << C.Text;
        }
    }
}

TEST(SetConf, CancelAfterARefusedOkLeavesEverySettingAndWritesNothing) {
    TSetConfFixture T;
    const TColor FormColor = T.Form->Color();
    T.D().GetColor(1);   // main window start colour
    T.D().GetColor(18);  // list text colour
    ASSERT_EQ(T.D().ColorBox(18)->Color(), ChosenColour);
    T.D().CHKBOLD->SetValue(1);
    T.D().FREMail1->SetText("me@example.org");
    T.D().TWidth1->SetText("abc");
    T.D().OKBtn1->Click();
    ASSERT_EQ(T.Boxes.size(), 1u);
    T.D().CancelBtn->Click();

    const TGlobals& G = Globals();
    EXPECT_EQ(G.MainColor, clWindow);
    EXPECT_EQ(G.ListTextColor, 0);
    EXPECT_FALSE(G.BoldText);
    EXPECT_TRUE(G.FromAddress.empty());
    EXPECT_EQ(T.Form->Color(), FormColor);
    EXPECT_FALSE(FileExists(T.ColorsFile()));
    // Shown again, the dialog offers the settings, not what was typed before.
    T.D().FormShow(nullptr);
    EXPECT_EQ(T.D().ColorBox(1)->Color(), clWindow);
    EXPECT_EQ(T.D().TWidth1->Text(), " 2.20000000000000E+0000");
}

TEST(SetConf, ChosenColoursAndOptionsTakeEffectAndAreKeptForTheNextStart) {
    TSetConfFixture T;
    T.D().GetColor(1);
    T.D().GetColor(10);  // picture background
    T.D().THeight1->SetText("3");
    T.D().TWidth1->SetText("0.5");
    T.D().OKBtn1->Click();
    EXPECT_EQ(T.D().ModalResult(), mrOk);
    EXPECT_TRUE(T.Boxes.empty());

    EXPECT_EQ(Globals().MainColor, ChosenColour);
    EXPECT_EQ(T.Form->Color(), ChosenColour);
    EXPECT_EQ(T.Form->ImagList1->ItemHeight(), 120);
    EXPECT_EQ(T.Form->ImagList1->ItemWidth(), 20);
    TGlobals Next;
    SetDefaultColors(Next);
    ASSERT_TRUE(LoadColors(T.ColorsFile(), Next));
    EXPECT_EQ(Next.MainColor, ChosenColour);
    EXPECT_EQ(Next.PictureBackColor, ChosenColour);
    EXPECT_EQ(Next.MainTextColor, clWindowText);
}

TEST(SetConf, AColoursFileThatCannotBeWrittenIsSaid) {
    TSetConfFixture T;
    // A folder where the file should be: the write fails whoever runs the test.
    ASSERT_TRUE(QDir(T.Home.path()).mkdir("Colors.Ini"));
    T.D().GetColor(1);
    T.D().OKBtn1->Click();
    ASSERT_EQ(T.Boxes.size(), 1u);
    EXPECT_NE(T.Boxes[0].Text.find("Colors.Ini"), std::string::npos) << T.Boxes[0].Text;
    EXPECT_TRUE(T.Boxes[0].Flags & MB_ICONERROR);
    // The colours are still in use for this run.
    EXPECT_EQ(T.Form->Color(), ChosenColour);
    EXPECT_EQ(T.D().ModalResult(), mrOk);
}

TEST(SetConf, EachCommandOpensTheDialogOnItsPage) {
    TSetConfFixture T;
    T.D().Hide();
    const struct {
        std::function<void()> Start;
        bool ColourPage;
    } Cases[] = {
        {[&] { MenuItem(T.Form.get(), "SetApplicationColors1")->Click(); }, true},
        {[&] { T.Form->TOptnBtn->Click(); }, false},
        {[&] { T.Form->TClrBtn->Click(); }, true},
        {[&] { MenuItem(T.Form.get(), "SetApplicationOptions1")->Click(); }, false},
    };
    for (const auto& C : Cases) {
        TTabSheet* Shown = nullptr;
        QTimer User;
        User.setSingleShot(true);
        QObject::connect(&User, &QTimer::timeout, [&] {
            if (T.D().Modal()) Shown = T.D().PageControl1->ActivePage();
            T.D().CancelBtn->Click();
        });
        User.start(0);
        C.Start();
        EXPECT_EQ(Shown, C.ColourPage ? T.D().TabSheet1 : T.D().TabSheet2);
        EXPECT_FALSE(T.D().Visible());
    }
}

TEST(SetConf, AMailAddressWithALineBreakIsRefused) {
    // Options.INI keeps one value a line: such an address would shift every line after it.
    TSetConfFixture T;
    T.D().TOEMail2->SetText("a@example.org\nTRUE");
    T.D().OKBtn1->Click();
    EXPECT_NE(T.D().ModalResult(), mrOk);
    ASSERT_EQ(T.Boxes.size(), 1u);
    EXPECT_EQ(T.Boxes[0].Text, "An EMail Address must be on one line.");
    EXPECT_EQ(T.D().ActiveControl(), T.D().TOEMail2);
    EXPECT_TRUE(Globals().DefaultTo[1].empty());
}
