// The appearance groups: defaults, which writes report a change, and what Assign copies.
#include "toolbars/StyToolBarAppearance.h"
#include "toolbars/StyToolBarButtonAppearance.h"

#include "rtl/Exceptions.h"
#include "styled/StyleIF.h"

#include <gtest/gtest.h>

using namespace StyToolBar;

namespace {

// Counts the changes an appearance reports.
template <class T>
struct TCounted {
    // The handler holds the address of A through this, so a counter is built in place and not
    // copied.
    T A;
    int Changes = 0;
    TCounted() {
        A.OnChange = [this](TObject* Sender) {
            // The sender must be the outer appearance even when the write happened deeper down.
            // When a group's tab appearance changes, for example, the handler gets the group, not
            // the tab.
            EXPECT_EQ(Sender, &A);
            ++Changes;
        };
    }
};

}  // namespace

TEST(StyToolBarAppearance, Defaults) {
    const TCaptionAppearance C;
    EXPECT_EQ(C.CaptionColor(), clGray);
    EXPECT_EQ(C.CaptionColorTo(), clNone);
    EXPECT_EQ(C.CaptionTextColor(), clWhite);
    EXPECT_EQ(C.CaptionTextColorHot(), clWhite);
    EXPECT_EQ(C.CaptionBorderColorHot(), clNone);

    // Color keeps the defaults a gradient has on its own, white to clBtnFace, while ColorHot has
    // both its colours at clNone.
    const TToolBarAppearance T;
    EXPECT_EQ(T.Color()->Color(), clWhite);
    EXPECT_EQ(T.Color()->ColorTo(), clBtnFace);
    EXPECT_EQ(T.ColorHot()->Color(), clNone);
    EXPECT_EQ(T.ColorHot()->ColorTo(), clNone);
    EXPECT_EQ(T.BorderColor(), clNone);

    const TVistaTextBackground V;
    EXPECT_EQ(V.BorderColor(), clGray);
    EXPECT_EQ(V.ColorMirror(), clSilver);
    EXPECT_EQ(V.Steps(), 64);
    EXPECT_EQ(V.TextColor(), clBlue);
    // The expected name is asked for at run time and not spelled out, so the check holds whatever
    // font the system uses.
    EXPECT_EQ(V.Font()->Name(), SystemFontName());
    EXPECT_EQ(V.Font()->Size(), 8);
    EXPECT_TRUE(V.SystemFont());

    const TTabAppearance Tab;
    EXPECT_EQ(Tab.BorderColor(), clBtnFace);
    EXPECT_EQ(Tab.BorderColorHot(), clBlue);
    EXPECT_EQ(Tab.ColorHot(), clYellow);
    EXPECT_EQ(Tab.ColorSelectedTo(), clBtnFace);
    EXPECT_EQ(Tab.TextColorDisabled(), clWhite);
    EXPECT_EQ(Tab.GradientMirrorDisabled(), ggVertical);
    EXPECT_EQ(Tab.BackGround()->Color(), clWhite);

    const TGroupAppearance G;
    EXPECT_EQ(G.BorderColor(), 0xA3B8AC);
    EXPECT_EQ(G.ColorMirror(), clSilver);
    EXPECT_EQ(G.TextColor(), clBlue);
    EXPECT_EQ(G.Steps(), 64);
    EXPECT_EQ(G.CaptionAppearance()->CaptionColor(), clGray);

    const TQATAppearance Q;
    EXPECT_EQ(Q.BorderColor(), clGray);
    EXPECT_EQ(Q.ColorTo(), clSilver);
    EXPECT_EQ(Q.FullSizeColorTo(), 0xE3B28D);
    EXPECT_EQ(Q.FullSizeColor(), 0xE3B28D);
    EXPECT_EQ(Q.FullSizeBorderColor(), 0xC59F81);

    const TContainerAppearance Cn;
    EXPECT_TRUE(Cn.Line3D());
    EXPECT_EQ(Cn.LineColor(), clBtnShadow);

    const TButtonAppearance B;
    EXPECT_EQ(B.ColorHot(), 0xD2BDB6);
    EXPECT_EQ(B.ColorDown(), 0xB59285);
    EXPECT_EQ(B.BorderHotColor(), 0x6A240A);
    EXPECT_EQ(B.ColorChecked(), 0xD8D5D4);
    EXPECT_EQ(B.Color(), clNone);
    EXPECT_EQ(B.GradientDirection(), gdVertical);
    EXPECT_EQ(B.CaptionFont()->Name(), SystemFontName());
    EXPECT_TRUE(B.SystemFont());
}

TEST(StyToolBarAppearance, CommonWritersReportOnlyADifferentValue) {
    TCounted<TCaptionAppearance> C;
    // Gray is the default, so this write changes nothing and must stay unreported; red then
    // differs and counts as one.
    C.A.SetCaptionColor(clGray);
    EXPECT_EQ(C.Changes, 0);
    C.A.SetCaptionColor(clRed);
    EXPECT_EQ(C.Changes, 1);

    TCounted<TTabAppearance> T;
    // This writer stores its value but doesn't report it, which is why the new colour is checked
    // separately from the count. SetColorHot below does report, bringing the count to 1.
    T.A.SetBorderColorHot(clRed);
    EXPECT_EQ(T.A.BorderColorHot(), clRed);
    EXPECT_EQ(T.Changes, 0);
    T.A.SetColorHot(clRed);
    EXPECT_EQ(T.Changes, 1);
    // A write inside the background is a change of the tab appearance, even the same value.
    T.A.BackGround()->SetColor(T.A.BackGround()->Color());
    EXPECT_EQ(T.Changes, 2);
    // The writer copies into the background, which reports nothing.
    TGradientBackground Other;
    Other.SetColor(clRed);
    // Had the writer gone through the gradient's own writers, each would have notified and raised
    // the count above 2.
    T.A.SetBackGround(&Other);
    EXPECT_EQ(T.A.BackGround()->Color(), clRed);
    EXPECT_EQ(T.Changes, 2);

    TCounted<TButtonAppearance> B;
    // These three writers stay silent even for a different value, so the count must still be 0
    // before the reporting ones are tried.
    B.A.SetBorderHotColor(clRed);
    B.A.SetBorderDownColor(clRed);
    B.A.SetGradientDirectionHot(gdHorizontal);
    EXPECT_EQ(B.Changes, 0);
    B.A.SetColorHot(clRed);
    // The second call finds red already stored, so the two calls add only one change.
    B.A.SetColorHot(clRed);
    EXPECT_EQ(B.Changes, 1);
    // The font writer reports without comparing: handing the appearance its own font still takes
    // the count from 1 to 2.
    B.A.SetCaptionFont(B.A.CaptionFont());
    EXPECT_EQ(B.Changes, 2);
}

TEST(StyToolBarAppearance, GroupReportsItsSubObjectsButNotTheToolBarGradients) {
    TCounted<TGroupAppearance> G;
    // The toolbar appearance's two gradients aren't passed on to the group, unlike its border
    // colour further down. Whoever edits these gradients gets no report from the group.
    G.A.ToolBarAppearance()->Color()->SetColor(clRed);
    G.A.ToolBarAppearance()->ColorHot()->SetColor(clRed);
    EXPECT_EQ(G.Changes, 0);
    G.A.CaptionAppearance()->SetCaptionColor(clRed);
    EXPECT_EQ(G.Changes, 1);
    // Page, tab and toolbar border add one change each to the caption's one, which gives 4. A
    // sub-object reporting twice would show up here.
    G.A.PageAppearance()->SetColor(clRed);
    G.A.TabAppearance()->SetColor(clRed);
    G.A.ToolBarAppearance()->SetBorderColor(clRed);
    EXPECT_EQ(G.Changes, 4);
    // This change climbs two levels, from the gradient to the tab appearance and from there to the
    // group, and must arrive as a single report.
    G.A.TabAppearance()->BackGround()->SetSteps(3);
    EXPECT_EQ(G.Changes, 5);
}

TEST(StyToolBarAppearance, SystemFontRenamesWithoutReporting) {
    TCounted<TVistaTextBackground> V;
    V.A.Font()->SetName("Courier");
    // Switching the flag off leaves the font name alone; only the step from false to true puts the
    // system font's name back.
    V.A.SetSystemFont(false);
    EXPECT_EQ(V.A.Font()->Name(), "Courier");
    V.A.SetSystemFont(true);
    EXPECT_EQ(V.A.Font()->Name(), SystemFontName());
    // The zero covers the direct rename of the font as well as both flag writes.
    EXPECT_EQ(V.Changes, 0);

    TButtonAppearance B;
    // The flag is true from the start and renaming the font doesn't clear it, so the flag can be
    // true while the font has another name.
    B.CaptionFont()->SetName("Courier");
    B.SetSystemFont(true);  // unchanged: the name stays
    EXPECT_EQ(B.CaptionFont()->Name(), "Courier");
}

TEST(StyToolBarAppearance, CaptionAssignReportsOnlyTheWriterCopies) {
    TCaptionAppearance Source;
    Source.SetCaptionColor(clRed);
    TCounted<TCaptionAppearance> C;
    // The caption colour differs here, yet it is copied past its writer and nothing is reported.
    C.A.Assign(&Source);
    EXPECT_EQ(C.A.CaptionColor(), clRed);
    EXPECT_EQ(C.Changes, 0);
    Source.SetCaptionTextColorHot(clRed);
    Source.SetCaptionBorderColor(clBlue);
    // By now the caption colour is equal on both sides and two other values differ, but the count
    // rises by only one: one of them is copied through a reporting writer, the other directly.
    C.A.Assign(&Source);
    EXPECT_EQ(C.A.CaptionTextColorHot(), clRed);
    EXPECT_EQ(C.A.CaptionBorderColor(), clBlue);
    EXPECT_EQ(C.Changes, 1);
}

// Every value of a tab appearance, as getter and writer: the test below sets each to a value of its
// own and reads each back after Assign, so a value Assign drops fails it by name.
#define TAB_COLOURS(X)                                                                                                 \
    X(BorderColor) X(BorderColorHot) X(Color) X(ColorTo) X(ColorHot) X(ColorHotTo) X(ColorSelectedTo)                  \
    X(BorderColorDisabled) X(BorderColorSelected) X(ColorDisabled) X(ColorDisabledTo) X(ColorSelected) X(ColorMirror)  \
    X(ColorMirrorTo) X(ColorMirrorHot) X(ColorMirrorHotTo) X(ColorMirrorDisabledTo) X(ColorMirrorDisabled)             \
    X(ColorMirrorSelectedTo) X(ColorMirrorSelected) X(TextColorDisabled) X(TextColorSelected) X(TextColor)             \
    X(TextColorHot) X(BorderColorSelectedHot) X(BorderColorDown)
// Gradients have a list of their own because they draw on three enum values, while every colour
// can get a distinct one. A value added to the tab appearance must be added to one of the two
// lists, or this test won't notice when Assign drops it.
#define TAB_GRADIENTS(X)                                                                                               \
    X(GradientMirror) X(GradientMirrorHot) X(Gradient) X(GradientHot) X(GradientSelected) X(GradientDisabled)          \
    X(GradientMirrorSelected) X(GradientMirrorDisabled)

TEST(StyToolBarAppearance, TabAssignCopiesEveryValueAndReportsOnlyTheTextColours) {
    TCustomTabAppearance Source;
    // Each colour a value of its own (no default is one), each gradient one other than its default.
    TColor NextColour = 0x010203;
    int NextGradient = 0;
    // Eight gradients share these three values in turn: GradientMirror gets ggRadial,
    // GradientMirrorHot ggDiagonalForward, Gradient ggDiagonalBackward, and GradientHot ggRadial
    // again. Neighbours in the list therefore differ, and a mix-up between them is caught.
    const TGDIPGradient Gradients[] = {ggRadial, ggDiagonalForward, ggDiagonalBackward};
// The step raises each byte by one: BorderColor gets 0x010203, BorderColorHot 0x020304, and the
// last of the 26 colours 0x1A1B1C. No byte overflows, so no two are equal and a colour copied into
// the wrong place is found too.
#define SET_COLOUR(Name)                                                                                               \
    Source.Set##Name(NextColour);                                                                                      \
    NextColour += 0x010101;
// The assertion guards the test itself: if a default equalled the value about to be set, a
// gradient that Assign dropped would still compare equal later. The index moves on only in the
// second statement, so both use the same element.
#define SET_GRADIENT(Name)                                                                                             \
    ASSERT_NE(Source.Name(), Gradients[NextGradient % 3]);                                                             \
    Source.Set##Name(Gradients[NextGradient++ % 3]);
    TAB_COLOURS(SET_COLOUR)
    TAB_GRADIENTS(SET_GRADIENT)
    Source.BackGround()->SetColor(clRed);
    Source.BackGround()->SetColorTo(clGreen);
    Source.BackGround()->SetDirection(StyToolBar::gdVertical);
    Source.BackGround()->SetSteps(17);
    // This is the source's own font, not a copy, so the writes below change what Assign will read.
    TFont* Font = Source.Font();
    Font->SetName("Courier");
    Font->SetSize(13);
    Font->SetStyle({fsBold, fsItalic});
    Font->SetColor(clMaroon);
    Font->SetCharset(2);
    Font->SetPitch(fpFixed);
    Font->SetOrientation(900);

    // The text colours the target holds already, so that only the values without a writer that
    // reports are copied first.
    TCounted<TCustomTabAppearance> T;
    T.A.SetTextColor(Source.TextColor());
    T.A.SetTextColorHot(Source.TextColorHot());
    // The two writes above may have been counted, so the counter starts again and measures Assign
    // alone.
    T.Changes = 0;
    T.A.Assign(&Source);
// The cast to int lets one macro compare both colours and gradients, and the streamed name tells
// which value failed.
#define EXPECT_COPIED(Name) EXPECT_EQ(static_cast<int>(T.A.Name()), static_cast<int>(Source.Name())) << #Name;
    TAB_COLOURS(EXPECT_COPIED)
    TAB_GRADIENTS(EXPECT_COPIED)
#undef EXPECT_COPIED
    EXPECT_EQ(T.A.BackGround()->Color(), clRed);
    EXPECT_EQ(T.A.BackGround()->ColorTo(), clGreen);
    EXPECT_EQ(T.A.BackGround()->Direction(), StyToolBar::gdVertical);
    EXPECT_EQ(T.A.BackGround()->Steps(), 17);
    EXPECT_EQ(T.A.Font()->Name(), "Courier");
    EXPECT_EQ(T.A.Font()->Size(), 13);
    // The height is compared with the source font's and not with a fixed number, since the test
    // sets only the size.
    EXPECT_EQ(T.A.Font()->Height(), Font->Height());
    EXPECT_EQ(T.A.Font()->Style(), TFontStyles({fsBold, fsItalic}));
    EXPECT_EQ(T.A.Font()->Color(), clMaroon);
    EXPECT_EQ(T.A.Font()->Charset(), 2);
    EXPECT_EQ(T.A.Font()->Pitch(), fpFixed);
    EXPECT_EQ(T.A.Font()->Orientation(), 900);
    // The background and the font were copied as well, so neither of them reports during Assign.
    EXPECT_EQ(T.Changes, 0);

    // The text colours go through their writers, each reporting its change.
    Source.SetTextColor(clRed);
    Source.SetTextColorHot(clGreen);
    // Everything else is equal since the first Assign, so the two reports can only belong to the
    // two text colours.
    T.A.Assign(&Source);
    EXPECT_EQ(T.A.TextColor(), clRed);
    EXPECT_EQ(T.A.TextColorHot(), clGreen);
    EXPECT_EQ(T.Changes, 2);
}
#undef SET_COLOUR
#undef SET_GRADIENT
#undef TAB_COLOURS
#undef TAB_GRADIENTS

TEST(StyToolBarAppearance, GroupAssignKeepsTheToolBarAppearanceAndQatKeepsSteps) {
    TGroupAppearance Source;
    Source.SetSteps(7);
    Source.SetGradient(ggRadial);
    Source.SetTextColor(clRed);
    Source.CaptionAppearance()->SetCaptionColor(clRed);
    Source.PageAppearance()->SetColor(clRed);
    Source.TabAppearance()->SetTextColorHot(clRed);
    Source.ToolBarAppearance()->SetBorderColor(clRed);
    TCounted<TGroupAppearance> G;
    // The source differs in its own values and in all four sub-objects, so the checks below show
    // which parts are copied and which one is left out.
    G.A.Assign(&Source);
    EXPECT_EQ(G.A.Steps(), 7);
    EXPECT_EQ(G.A.Gradient(), ggRadial);
    EXPECT_EQ(G.A.TextColor(), clRed);
    EXPECT_EQ(G.A.CaptionAppearance()->CaptionColor(), clRed);
    EXPECT_EQ(G.A.PageAppearance()->Color(), clRed);
    EXPECT_EQ(G.A.TabAppearance()->TextColorHot(), clRed);
    // The toolbar border was red in the source but stays at its default here: Assign leaves this
    // sub-object out.
    EXPECT_EQ(G.A.ToolBarAppearance()->BorderColor(), clNone);
    // The tab's hot text colour and the group's gradient went through writers.
    EXPECT_EQ(G.Changes, 2);

    TQATAppearance QSource;
    QSource.SetSteps(3);
    QSource.SetFullSizeColorTo(clRed);
    QSource.SetFullSizeBorderColor(clBlue);
    TCounted<TQATAppearance> Q;
    Q.A.Assign(&QSource);
    // The source had 3 steps, but the target keeps its default of 64.
    EXPECT_EQ(Q.A.Steps(), 64);
    EXPECT_EQ(Q.A.FullSizeColorTo(), clRed);
    EXPECT_EQ(Q.A.FullSizeBorderColor(), clBlue);
    // Both full-size colours changed but only one report came, so only one of them is copied
    // through a reporting writer.
    EXPECT_EQ(Q.Changes, 1);
}

TEST(StyToolBarAppearance, VistaTextBackgroundAssignsTheBackgroundPartFromAPlainOne) {
    TVistaBackground Plain;
    Plain.SetColor(clRed);
    TVistaTextBackground Text;
    Text.SetTextColor(clRed);
    TVistaTextBackground Target;
    // A source of the base class has no text colour to give, so only the background part is copied
    // and the text colour stays at its default blue.
    Target.Assign(&Plain);
    EXPECT_EQ(Target.Color(), clRed);
    EXPECT_EQ(Target.TextColor(), clBlue);
    // A source of the full class overwrites both parts: its text colour arrives, and its default
    // white replaces the red copied before.
    Target.Assign(&Text);
    EXPECT_EQ(Target.TextColor(), clRed);
    EXPECT_EQ(Target.Color(), clWhite);

    TCaptionAppearance Unrelated;
    // Here an unrelated or null source raises an exception, whereas the plain gradient and the
    // button appearance ignore an unrelated one. The target keeps the values it had before the
    // failed call.
    EXPECT_THROW(Target.Assign(&Unrelated), EConvertError);
    EXPECT_THROW(Target.Assign(nullptr), EConvertError);
    EXPECT_EQ(Target.TextColor(), clRed);
}

TEST(StyToolBarAppearance, ButtonAssignCopiesColoursOnly) {
    TButtonAppearance Source;
    Source.SetColorHot(clRed);
    Source.SetBorderHotColor(clBlue);
    Source.SetGradientDirection(gdHorizontal);
    Source.SetGradientDirectionDown(gdHorizontal);
    Source.CaptionFont()->SetName("Courier");
    TCounted<TButtonAppearance> B;
    // More than colours is copied: GradientDirection comes across too. GradientDirectionDown and
    // the caption font keep the target's values, and nothing is reported, so the owner has to
    // react to the copy itself.
    B.A.Assign(&Source);
    EXPECT_EQ(B.A.ColorHot(), clRed);
    EXPECT_EQ(B.A.BorderHotColor(), clBlue);
    EXPECT_EQ(B.A.GradientDirection(), gdHorizontal);
    EXPECT_EQ(B.A.GradientDirectionDown(), gdVertical);
    EXPECT_EQ(B.A.CaptionFont()->Name(), SystemFontName());
    EXPECT_EQ(B.Changes, 0);
    TCaptionAppearance Unrelated;
    // An unrelated source is ignored without an exception.
    EXPECT_NO_THROW(B.A.Assign(&Unrelated));
}

TEST(StyToolBarAppearance, ContainerAssignReportsEachDifferingValue) {
    TContainerAppearance Same;
    TCounted<TContainerAppearance> C;
    // Both sides hold the defaults, so Assign finds nothing different and stays silent.
    C.A.Assign(&Same);
    EXPECT_EQ(C.Changes, 0);
    TContainerAppearance Different;
    Different.SetLine3D(false);
    Different.SetLineColor(clNone);
    // Both values differ from the defaults and each is reported separately, so one Assign can run
    // the handler twice.
    C.A.Assign(&Different);
    EXPECT_EQ(C.Changes, 2);
    EXPECT_FALSE(C.A.Line3D());
    EXPECT_EQ(C.A.LineColor(), clNone);
}
