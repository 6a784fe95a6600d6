// The toolbar container: the toolbar's pixels beneath it, the etched frame and caption gap, the
// frame look from the styler, and the styling and navigation it passes to its glow buttons.
#include "DockTestSupport.h"

#include "platform/win/Input.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyGlowButton.h"
#include "toolbars/StyGradientBackground.h"
#include "toolbars/StyToolBarContainer.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Form.h"

namespace {

constexpr TColor Line = 0x00204060;

// A styler whose applied preset the test chooses.
class TPresetStyler : public TCustomStyToolBarStyler {
public:
    using TCustomStyToolBarStyler::TCustomStyToolBarStyler;
    void SetAppliedStyle(uint8_t Value) { FAppliedStyle = Value; }
};

// A glow button that notes the presets it is given.
class TNotingGlow : public TStyGlowButton {
public:
    using TStyGlowButton::TStyGlowButton;
    std::vector<int> Styles;
    void ApplyStyle(TStylePreset Style) override {
        Styles.push_back(Style);
        TStyGlowButton::ApplyStyle(Style);
    }
};

class Container : public DockTest {
protected:
    TForm* Form = nullptr;
    TStyToolBar* Bar = nullptr;
    TStyToolBarContainer* Box = nullptr;

    void SetUp() override {
        Form = new TForm(Root.get());
        Form->SetBounds(0, 0, 400, 100);
        Bar = new TStyToolBar(Root.get());
        Bar->SetParent(Form);
        Box = new TStyToolBarContainer(Root.get());
        Box->SetBounds(40, 1, 120, 24);
        Box->SetParent(Bar);
    }
    QImage Painted(TWinControl* Control) {
        Form->Show();
        Control->Repaint();
        return GetWindowSurface(Control->Handle())->copy(0, 0, Control->Width(), Control->Height());
    }
    // Loads a toolbar holding a container with a glow button, as a form's resource does.
    TNotingGlow* LoadWithGlow(TCustomStyToolBarStyler* Styler) {
        auto* Glow = new TNotingGlow(Root.get());
        Glow->SetBounds(12, 6, 30, 16);
        Root->BeginLoading();
        Bar->SetToolBarStyler(Styler);
        Bar->SetParentStyler(false);
        Glow->SetParent(Box);
        Root->EndLoading();
        return Glow;
    }
};

TEST_F(Container, ShowsTheToolBarsPixelsBeneathItWhereverItIsPlaced) {
    // A horizontal gradient on the toolbar: a copy shifted by the container's place would differ.
    TCustomStyToolBarStyler* S = Bar->CurrentStyler();
    S->Color()->SetColor(0x000000FF);
    S->Color()->SetColorTo(0x00FF0000);
    S->Color()->SetSteps(64);
    S->Color()->SetDirection(StyToolBar::gdHorizontal);
    Box->SetLineColor(clNone);
    Bar->SetWidth(300);
    const QImage Under = Painted(Bar);
    const QImage Mine = Painted(Box);
    for (int X : {3, 30, 60, 110})
        for (int Y : {8, 15}) EXPECT_EQ(At(Mine, X, Y), At(Under, Box->Left() + X, Box->Top() + Y)) << X << "," << Y;
}

TEST_F(Container, EtchedFrameAndTheGapOfTheCaption) {
    Box->SetParentStyler(false);
    Box->SetLineColor(Line);
    QImage I = Painted(Box);
    // Client 120 x 24, margin 2: dark top line at y 4 from 0 to 117, white at y 5; left line at
    // x 0 from 4 to 21; bottom at y 22; right at x 118; white inside left, outside bottom and right.
    for (int X : {0, 8, 60, 117}) EXPECT_EQ(At(I, X, 4), Line) << X;
    EXPECT_NE(At(I, 118, 4), Line);
    for (int X : {2, 60, 116}) EXPECT_EQ(At(I, X, 5), clWhite) << X;
    for (int Y : {5, 21}) EXPECT_EQ(At(I, 0, Y), Line) << Y;
    for (int Y : {6, 21}) EXPECT_EQ(At(I, 1, Y), clWhite) << Y;
    for (int X : {0, 117}) EXPECT_EQ(At(I, X, 22), Line) << X;
    for (int X : {1, 118}) EXPECT_EQ(At(I, X, 23), clWhite) << X;
    for (int Y : {5, 22}) EXPECT_EQ(At(I, 118, Y), Line) << Y;
    for (int Y : {5, 23}) EXPECT_EQ(At(I, 119, Y), clWhite) << Y;

    // A caption breaks the top line from x 9 to just past the text's end.
    Box->SetCaption("Group");
    I = Painted(Box);
    EXPECT_EQ(At(I, 8, 4), Line);
    EXPECT_NE(At(I, 9, 4), Line);
    EXPECT_EQ(At(I, 116, 4), Line);

    // No 3D look: no white lines.
    Box->SetLine3D(false);
    I = Painted(Box);
    EXPECT_NE(At(I, 60, 5), clWhite);
    EXPECT_NE(At(I, 60, 23), clWhite);
}

TEST_F(Container, NoFrameNorCaptionWithoutALineColour) {
    Bar->CurrentStyler()->Color()->SetColor(0x00C08040);
    Bar->CurrentStyler()->Color()->SetColorTo(clNone);
    Box->SetParentStyler(false);
    Box->SetLineColor(clNone);
    Box->SetCaption("Group");
    const QImage I = Painted(Box);
    for (int X = 0; X < Box->Width(); ++X)
        for (int Y = 0; Y < Box->Height(); ++Y) ASSERT_EQ(At(I, X, Y), 0x00C08040) << X << "," << Y;
}

TEST_F(Container, OnALoadedToolBarTheStylersFrameWinsAndGlowButtonsAreStyledAndNavigable) {
    auto* S = new TPresetStyler(Root.get());
    S->ContainerAppearance()->SetLineColor(Line);
    S->ContainerAppearance()->SetLine3D(false);
    S->GlowButtonAppearance()->SetColor(0x00123456);
    S->SetAppliedStyle(StyToolBar::AppliedStyleNone);
    TNotingGlow* Glow = LoadWithGlow(S);
    ASSERT_EQ(Box->StyToolBar(), Bar);
    EXPECT_EQ(Glow->Appearance()->Color(), 0x00123456);
    EXPECT_TRUE(Glow->Styles.empty());
    EXPECT_TRUE(static_cast<bool>(Glow->InternalKeyDown));

    Box->SetLineColor(clRed);  // the styler's colour and flat look stay
    const QImage I = Painted(Box);
    EXPECT_EQ(At(I, 60, 4), Line);
    EXPECT_NE(At(I, 60, 5), clWhite);

    // A glow button arriving later is hooked too; a preset is passed on when one applies.
    auto* Late = new TNotingGlow(Root.get());
    Late->SetParent(Box);
    EXPECT_TRUE(static_cast<bool>(Late->InternalKeyDown));
    S->SetAppliedStyle(3);
    Box->UpdateChildStyles();
    EXPECT_EQ(Glow->Styles, std::vector<int>{3});
}

TEST_F(Container, OneMadeInCodeKeepsItsOwnLookAndHooksNothing) {
    Bar->CurrentStyler()->ContainerAppearance()->SetLineColor(clRed);
    auto* Glow = new TNotingGlow(Root.get());
    Glow->SetParent(Box);
    EXPECT_EQ(Box->StyToolBar(), nullptr);
    EXPECT_FALSE(static_cast<bool>(Glow->InternalKeyDown));
    Box->SetLineColor(Line);
    const QImage I = Painted(Box);
    EXPECT_EQ(At(I, 60, 4), Line);
}

TEST_F(Container, ItsGradientsColourIsItsBackgroundColour) {
    Box->Color()->SetColor(0x00336699);
    EXPECT_EQ(static_cast<TControl*>(Box)->Color(), 0x00336699);
    TGradientBackground Other;
    Other.SetColor(0x00010203);
    Box->SetColor(&Other);  // copied without notifying
    EXPECT_EQ(Box->Color()->Color(), 0x00010203);
    EXPECT_EQ(static_cast<TControl*>(Box)->Color(), 0x00336699);
}

}  // namespace
