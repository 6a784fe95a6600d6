// The Slide Show page's preview and effect settings: the paint chooser filling the passes' effects
// one chooser after another, the transition chooser's choice kept as made and shown by the
// preview as the show paints it, the preview picture, its cancelled choice, and the frame fields.
#include "../app/MainFormSupport.h"
#include "../support/PictureFixtures.h"

#include "collections/SlideShowFeature.h"
#include "collections/SlideShowState.h"
#include "imaging/PixDlgEffect.h"
#include "imaging/PixDlgFile.h"
#include "imaging/PixDlgFileForm.h"
#include "imaging/PixDlgForm.h"
#include "imaging/PixDlgService.h"
#include "imaging/PixMain.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsButtons.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsPushButton.h"
#include "ui/StdCtrlsScrollBar.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace SlidePreviewTest {

// The chooser's rows (the paint and transition choosers share the first five).
enum { rowFamily, rowVariant, rowGrain, rowDelay, rowPasses, rowFill, rowGradient, rowPattern, rowColour1, rowColour2 };

// Two effects of the engine's table as the chooser offers them (family and variant).
struct TEffectChoice {
    int32_t Family, Variant, Number;
};
const TEffectChoice WipeFour{1, 3, 2003}, Circle{6, 0, 7000}, Blinds{3, 1, 4001}, NoEffect{0, 0, 1000};

struct TSlidePreviewFixture : ::testing::Test, TMainFormFixture {
    void SetUp() override {
        Form->PixDlgService1->InitDialogs(1);
        StartingUp = false;
        // The pass list as the builder fills it.
        for (int Passes = 2; Passes <= 25; ++Passes) Form->CMBSSPASS->Items()->Add(std::to_string(Passes) + " Passes");
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Messages.push_back(Request.Text);
            if (Request.Kind == TMessageBoxRequest::ColorDialogCall) {
                Request.Dialog->Color = ChosenColour;
                return IDOK;
            }
            return IDOK;
        });
        QObject::connect(&User, &QTimer::timeout, [this] { Answer(); });
        User.start(1);
    }
    void TearDown() override {
        User.stop();
        SetMessageBoxHook(nullptr);
        Form->PixDlgService1->FreeDialogs();
    }

    // One answer to a chooser: the values to set (row, value), then OK or Cancel.
    struct TAnswer {
        std::vector<std::pair<int, int32_t>> Values;
        bool Ok = true;
    };
    static TAnswer Choose(TEffectChoice E, int32_t Passes) {
        return {{{rowFamily, E.Family}, {rowVariant, E.Variant}, {rowPasses, Passes}}, true};
    }
    // Answers the chooser on show with the next answer, noting the passes it was preset with.
    void Answer() {
        auto* Chooser = dynamic_cast<TPixDlgForm*>(Form->PixDlgEffect1->ActiveForm());
        if (!Chooser || Chooser->ModalResult() != mrNone || Answers.empty()) return;
        PresetPasses.push_back(Chooser->Value(rowPasses));
        if (RecordColours) PresetColours.emplace_back(Chooser->Value(rowColour1), Chooser->Value(rowColour2));
        const TAnswer A = Answers.front();
        Answers.pop_front();
        for (const auto& [Row, Value] : A.Values) Chooser->SetValue(Row, Value);
        (A.Ok ? Chooser->Buttons.Ok : Chooser->Buttons.Cancel)->Click();
    }
    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }
    std::string Picture(const std::string& Name) const {
        std::ofstream(Path(Name), std::ios::binary) << TinyPicture("png", 12, 9);
        return Path(Name);
    }
    SlideShowSettings& Work() { return SlideShowOf(*Form).SlideShow->Settings; }

    QTemporaryDir Dir;
    QTimer User;
    std::deque<TAnswer> Answers;
    std::vector<int32_t> PresetPasses;
    bool RecordColours = false;
    std::vector<std::pair<int32_t, int32_t>> PresetColours;
    std::vector<std::string> Messages;
    TColor ChosenColour = 0x123456;
};

}  // namespace SlidePreviewTest

using namespace SlidePreviewTest;

// "Select Multiple Effects": each chooser is preset with the passes still without an effect and
// fills the next of them; asking for more passes than are left extends the show's passes (at
// most 25); a cancelled chooser leaves the table as it was.
TEST_F(TSlidePreviewFixture, MultipleEffectsFillThePassesOneChooserAfterAnother) {
    struct TCase {
        const char* Name;
        int32_t Passes;
        std::vector<TAnswer> Answers;
        std::vector<std::pair<int, int32_t>> Filled;  // up to which pass each effect goes
        std::vector<int32_t> Preset;                  // the passes each chooser was preset with
        int32_t PassesAfter, EffectAfter;
    };
    const TCase Cases[] = {
        {"2 then 3 of 5", 5, {Choose(WipeFour, 2), Choose(Circle, 3)}, {{2, 2003}, {5, 7000}}, {5, 3}, 5, 7000},
        {"4 then 3 of 5", 5, {Choose(WipeFour, 4), Choose(Circle, 3)}, {{4, 2003}, {7, 7000}}, {5, 1}, 7, 7000},
        {"20 then 10 of 24", 24, {Choose(WipeFour, 20), Choose(Circle, 10)}, {{20, 2003}, {25, 7000}}, {24, 4}, 25,
         7000},
        {"cancelled", 5, {TAnswer{{{rowFamily, 6}}, false}}, {}, {5}, 5, 13001},
    };
    Form->RDEFFECT2->SetChecked(true);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        SlideShowOf(*Form).SetMultiEffectsArr(1000);
        Work().PaintEffect = 13001;
        Work().PaintPasses = C.Passes;
        Work().MultipleEffects = false;
        Form->CMBSSPASS->SetItemIndex(C.Passes - 2);
        Answers.assign(C.Answers.begin(), C.Answers.end());
        PresetPasses.clear();
        SlideShowOf(*Form).SlidePaintBtnClick(nullptr);
        EXPECT_TRUE(Answers.empty());
        EXPECT_EQ(PresetPasses, C.Preset);
        int Pass = 1;
        for (const auto& [Last, Effect] : C.Filled)
            for (; Pass <= Last; ++Pass)
                EXPECT_EQ(SlideShowOf(*Form).MultiEffects[Pass], Effect) << "pass " << Pass;
        for (; Pass <= 25; ++Pass)
            EXPECT_EQ(SlideShowOf(*Form).MultiEffects[Pass], 1000) << "pass " << Pass;
        EXPECT_EQ(Work().PaintPasses, C.PassesAfter);
        EXPECT_EQ(Form->CMBSSPASS->ItemIndex(), C.PassesAfter - 2);
        EXPECT_EQ(Work().PaintEffect, C.EffectAfter);
        EXPECT_EQ(Work().MultipleEffects, !C.Filled.empty());
        EXPECT_TRUE(Form->Image5->AutoRepaint());
    }
    EXPECT_TRUE(Messages.empty());
}

// With no picture in the show or the preview, the test button says how to give it one.
// The two effect buttons say which effect each sets up.
TEST_F(TSlidePreviewFixture, TheEffectButtonsHintAtTheirEffects) {
    const struct {
        TButton* Button;
        const char* Hint;
    } Cases[] = {
        {Form->SlidePaintBtn, "Set Up Paint Effect when loading Picture in Slide Show"},
        {Form->SlideTranBtn, "Set Up Transition Effect when loading Picture in Slide Show"},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(C.Button->Hint(), C.Hint);
        EXPECT_TRUE(C.Button->ShowHint()) << C.Hint;
    }
}

TEST_F(TSlidePreviewFixture, TestingTheEffectsWithoutAPictureSaysWhatToDo) {
    ASSERT_FALSE(Form->Image5->ImageAllocated());
    SlideShowOf(*Form).SlideViewBtnClick(nullptr);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("add one to the Slide Show"), std::string::npos) << Messages[0];
}

TEST_F(TSlidePreviewFixture, ASingleEffectIsTheShowsPaintEffect) {
    Form->RDEFFECT1->SetChecked(true);
    SlideShowOf(*Form).SetMultiEffectsArr(1000);
    Work().MultipleEffects = true;
    Answers = {Choose(Circle, 3)};
    SlideShowOf(*Form).SlidePaintBtnClick(nullptr);
    EXPECT_EQ(Work().PaintEffect, 7000);
    EXPECT_FALSE(Work().MultipleEffects);
    EXPECT_EQ(SlideShowOf(*Form).MultiEffects[1], 1000);
}

// The transition chooser's style and pattern are kept as chosen, and the preview fills and runs
// the transition as the show will (SlideRunEffects); "no effect" leaves no fill.
TEST_F(TSlidePreviewFixture, TheTransitionIsKeptAsChosenAndPreviewedAsTheShowPaintsIt) {
    ASSERT_TRUE(SlideShowOf(*Form).OpenImage5(Picture("p.png")));
    struct TCase {
        const char* Name;
        TAnswer Answer;
        int32_t Effect;
        uint8_t Style, Pattern;
        int32_t Gradient;
        TTransitionStyle Previewed;
    };
    const TCase Cases[] = {
        {"pattern 5",
         {{{rowFamily, Blinds.Family}, {rowVariant, Blinds.Variant}, {rowFill, 2}, {rowPattern, 5}}},
         4001, 2, 5, 1000, etsPattern},
        {"gradient 3001",
         {{{rowFamily, Blinds.Family}, {rowVariant, Blinds.Variant}, {rowFill, 1}, {rowGradient, 3001}}},
         4001, 1, 5, 3001, etsGradient},
        {"no effect", {{{rowFamily, NoEffect.Family}, {rowVariant, NoEffect.Variant}, {rowFill, 2}, {rowPattern, 3}}}, 1000, 0, 3, 3001, etsNone},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Answers = {C.Answer};
        SlideShowOf(*Form).SlideTranBtnClick(nullptr);
        EXPECT_EQ(Work().TransitionEffect, C.Effect);
        EXPECT_EQ(Work().TransitionStyle, C.Style);
        EXPECT_EQ(Work().PatternStyle, C.Pattern);
        EXPECT_EQ(Work().GradientStyle, C.Gradient);
        SlideShowOf(*Form).SlideViewBtnClick(nullptr);
        EXPECT_EQ(Form->Image5->TransitionStyle(), C.Previewed);
        EXPECT_EQ(Form->Image5->TransitionEffect(), C.Effect);
        if (C.Previewed == etsPattern) {
            EXPECT_EQ(Form->Image5->PatternStyle(), C.Pattern);
        }
        if (C.Previewed == etsGradient) {
            EXPECT_EQ(Form->Image5->GradientStyle(), static_cast<uint32_t>(C.Gradient));
        }
    }
    EXPECT_TRUE(Messages.empty());
}

// The transition chooser's first colour is the show's foreground, its second the background, and
// each comes back to the field it came from.
TEST_F(TSlidePreviewFixture, TheTransitionColoursGoToTheirOwnFields) {
    Work().PatternForeColor = 0x0000FF;
    Work().PatternBackColor = 0x00FF00;
    RecordColours = true;
    Answers = {TAnswer{{{rowColour1, 0x111111}, {rowColour2, 0x222222}}}};
    SlideShowOf(*Form).SlideTranBtnClick(nullptr);
    ASSERT_EQ(PresetColours.size(), 1u);
    EXPECT_EQ(PresetColours[0], std::make_pair(0x0000FF, 0x00FF00));
    EXPECT_EQ(Work().PatternForeColor, 0x111111u);
    EXPECT_EQ(Work().PatternBackColor, 0x222222u);
}

// A reset show has no effect chosen for any pass.
TEST_F(TSlidePreviewFixture, TheResetLeavesEveryPassWithoutAnEffect) {
    SlideShowOf(*Form).SetMultiEffectsArr(7000);
    SlideShowOf(*Form).InitSSVariables();
    for (int Pass = 1; Pass <= 25; ++Pass)
        EXPECT_EQ(SlideShowOf(*Form).MultiEffects[Pass], 1000) << "pass " << Pass;
}

// A new show's first preview picture gives its effects a start (paint 13001, a gradient fill);
// a picture that cannot be loaded says so.
TEST_F(TSlidePreviewFixture, ThePreviewPictureGivesANewShowItsStartEffects) {
    Work() = SlideShowSettings::NewShow();
    ASSERT_TRUE(SlideShowOf(*Form).OpenImage5(Picture("p.png")));
    EXPECT_EQ(SlideShowOf(*Form).SlidePreviewFile, Path("p.png"));
    EXPECT_EQ(Work().PaintEffect, 13001);
    EXPECT_EQ(Work().TransitionStyle, 1);
    EXPECT_EQ(SlideShowOf(*Form).MultiEffects[1], 13001);
    EXPECT_TRUE(Messages.empty());
    EXPECT_FALSE(SlideShowOf(*Form).OpenImage5(Path("missing.png")));
    EXPECT_EQ(Messages, std::vector<std::string>{"Could not Open the Picture File"});
}

// A double click on a picture of the show list makes it the preview; a song or a heading does not.
TEST_F(TSlidePreviewFixture, ADoubleClickOnAPictureOfTheListPreviewsIt) {
    SlideShowOf(*Form).FillSlideShowList({{}, {Picture("p.png")}, {Path("song.mp3")}});
    TTreeNodes* Items = Form->TreeView1->Items();
    for (int Index : {0, 2, 3}) {
        Form->TreeView1->SetSelected(Items->Item(Index));
        SlideShowOf(*Form).TreeView1DblClick(Form->TreeView1);
    }
    EXPECT_FALSE(Form->Image5->ImageAllocated());
    Form->TreeView1->SetSelected(Items->Item(1));
    SlideShowOf(*Form).TreeView1DblClick(Form->TreeView1);
    EXPECT_EQ(SlideShowOf(*Form).SlidePreviewFile, Path("p.png"));
    EXPECT_TRUE(Form->Image5->ImageAllocated());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TSlidePreviewFixture, CancellingTheTestPictureChoiceDoesNothing) {
    ASSERT_TRUE(SlideShowOf(*Form).OpenImage5(Picture("p.png")));
    QTimer::singleShot(0, [this] {
        if (auto* Open = dynamic_cast<TPixDlgFileForm*>(Form->PixDialog1->ActiveForm())) Open->SetModalResult(mrCancel);
    });
    SlideShowOf(*Form).SlideVwOpenBtnClick(nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(SlideShowOf(*Form).SlidePreviewFile, Path("p.png"));
    EXPECT_TRUE(Form->Image5->ImageAllocated());
}

TEST_F(TSlidePreviewFixture, TheTestButtonWaitsForTheWindowToHaveStarted) {
    ASSERT_TRUE(SlideShowOf(*Form).OpenImage5(Picture("p.png")));
    Work().PaintEffect = 7000;
    StartingUp = true;
    SlideShowOf(*Form).SlideViewBtnClick(nullptr);
    EXPECT_EQ(Form->Image5->PaintEffect(), 1000);
    StartingUp = false;
    SlideShowOf(*Form).SlideViewBtnClick(nullptr);
    EXPECT_EQ(Form->Image5->PaintEffect(), 7000);
}

TEST_F(TSlidePreviewFixture, TheFrameFieldsEditTheirSettings) {
    struct TSwatch {
        TEdit* TLumivex1::*Edit;
        uint32_t SlideShowSettings::*Colour;
    };
    const TSwatch Swatches[] = {{&TLumivex1::SSText0, &SlideShowSettings::FrameColor},
                                {&TLumivex1::SSText1, &SlideShowSettings::FrameInnerHiliteColor},
                                {&TLumivex1::SSText2, &SlideShowSettings::FrameOuterHiliteColor},
                                {&TLumivex1::SSText3, &SlideShowSettings::FrameInnerShadowColor},
                                {&TLumivex1::SSText4, &SlideShowSettings::FrameOuterShadowColor}};
    for (const TSwatch& S : Swatches) {
        ChosenColour += 0x10;
        TEdit* Swatch = Form.get()->*S.Edit;
        Swatch->OnClick(Swatch);
        EXPECT_EQ(Work().*S.Colour, static_cast<uint32_t>(ChosenColour));
        EXPECT_EQ(Swatch->Color(), ChosenColour);
    }
    struct TBar {
        TScrollBar* TLumivex1::*Bar;
        int32_t SlideShowSettings::*Width;
    };
    const TBar Bars[] = {{&TLumivex1::SSFrameScroll, &SlideShowSettings::FrameThickness},
                         {&TLumivex1::SSInnerScroll, &SlideShowSettings::FrameInnerThickness},
                         {&TLumivex1::SSOuterScroll, &SlideShowSettings::FrameOuterThickness}};
    int32_t Width = 5;
    for (const TBar& B : Bars) {
        (Form.get()->*B.Bar)->SetPosition(++Width);
        EXPECT_EQ(Work().*B.Width, Width);
    }
    (Form.get()->*Bars[0].Bar)->SetPosition(40);
    EXPECT_EQ(Work().FrameThickness, 20);
}
