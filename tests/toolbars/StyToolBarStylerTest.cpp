// The styler base: construction defaults, which writes broadcast which code, the broadcast's
// handling of receivers that go away while it runs, and Assign.
#include "toolbars/StyToolBarStyler.h"

#include "StylerTestSupport.h"
#include "rtl/Exceptions.h"
#include "styled/StyleIF.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace StyToolBar;
using TKinds = std::vector<TStylerChangeKind>;

// Holds a styler with one recording receiver registered. Tests write to the styler and compare the
// codes the receiver collected, using Take to start afresh between steps. The receiver is declared
// after the styler and so is destroyed first, while the styler is still there to drop it from its
// list.
struct StylerFixture : testing::Test {
    TCustomStyToolBarStyler Styler{nullptr};
    TRecordingReceiver Receiver;
    StylerFixture() { Styler.AddControl(&Receiver); }
    // Returns the codes recorded so far and leaves the list empty, so each check sees just what
    // happened since the last one.
    TKinds Take() { return std::exchange(Receiver.Kinds, {}); }
};

TEST_F(StylerFixture, CreateDefaults) {
    EXPECT_TRUE(Styler.BackGroundTransparent());
    EXPECT_EQ(Styler.BackGroundDisplay(), bdTile);
    EXPECT_TRUE(Styler.BackGround()->Empty());
    EXPECT_EQ(Styler.DragGripStyle(), dsDots);
    EXPECT_TRUE(Styler.RoundedToolBar());
    EXPECT_EQ(Styler.RightHandleColor(), 0x9E9E9E);
    // 0 is black, a real colour, and not the clNone that the border colours start with.
    EXPECT_EQ(Styler.RightHandleColorTo(), 0);
    EXPECT_EQ(Styler.RightHandleColorHot(), 0xD2BDB6);
    EXPECT_EQ(Styler.RightHandleColorHotTo(), 0);
    EXPECT_EQ(Styler.RightHandleColorDown(), 0x76C1FF);
    EXPECT_EQ(Styler.RightHandleColorDownTo(), 0x2DA0FF);
    EXPECT_EQ(Styler.FloatingWindowBorderColor(), 0x6D6D6D);
    EXPECT_EQ(Styler.FloatingWindowBorderWidth(), 2);
    EXPECT_EQ(Styler.ToolBarBevel(), 0);
    EXPECT_FALSE(Styler.ShowToolBarBevel());
    EXPECT_EQ(Styler.BorderColor(), clNone);
    EXPECT_EQ(Styler.BorderColorHot(), clNone);
    EXPECT_EQ(Styler.Color()->Color(), clWhite);
    EXPECT_EQ(Styler.Color()->ColorTo(), clBtnFace);
    EXPECT_EQ(Styler.DockColor()->Steps(), 64);
    EXPECT_EQ(Styler.ColorHot()->Color(), clNone);
    EXPECT_EQ(Styler.ColorHot()->ColorTo(), clNone);
    EXPECT_EQ(Styler.ColorHot()->Direction(), gdHorizontal);
    EXPECT_EQ(Styler.Font()->Name(), SystemFontName());
    EXPECT_EQ(Styler.CaptionFont()->Name(), SystemFontName());
    EXPECT_TRUE(Styler.SystemFont());
    EXPECT_FALSE(Styler.AutoThemeAdapt());
    // The same number the blue preset reports, although this base class starts with its own
    // colours, such as white for the toolbar.
    EXPECT_EQ(Styler.AppliedStyle(), 0);
    EXPECT_EQ(Styler.ButtonAppearance()->ColorHot(), 0xD2BDB6);
    EXPECT_EQ(Styler.CaptionAppearance()->CaptionColor(), clGray);
    EXPECT_EQ(Styler.ContainerAppearance()->LineColor(), clBtnShadow);
    EXPECT_EQ(Styler.GlowButtonAppearance()->BorderColorDown(), 0x800000);
    // Construction broadcasts nothing.
    EXPECT_TRUE(Take().empty());
}

TEST_F(StylerFixture, WritersBroadcastTheirCode) {
    // The picture and the font live outside the table because its functions capture them by
    // reference; they must outlast the loop.
    TBitmap Picture;
    Picture.SetSize(2, 2);
    TFont Font;
    // Write is run on a new styler, and Expected lists the codes in the order they should arrive.
    // An empty list means that the write is silent.
    struct TCase {
        const char* Name;
        std::function<void(TCustomStyToolBarStyler&)> Write;
        TKinds Expected;
    };
    // The "same" rows show which writers drop an unchanged value: BorderColor does, while
    // RoundedToolBar and the colours of the toolbar and dock gradients announce even then. Silence
    // is also a rule to keep: writes to ColorHot, the button appearance or the font's colour reach
    // no control, and assigning a whole gradient to Color is silent although setting one of its
    // colours is not.
    const TCase Cases[] = {
        {"BorderColor same", [](auto& S) { S.SetBorderColor(clNone); }, {}},
        {"BorderColor", [](auto& S) { S.SetBorderColor(clRed); }, {sckColors}},
        {"BorderColorHot", [](auto& S) { S.SetBorderColorHot(clRed); }, {sckColors}},
        {"BackGroundTransparent same", [](auto& S) { S.SetBackGroundTransparent(true); }, {}},
        {"BackGroundTransparent", [](auto& S) { S.SetBackGroundTransparent(false); }, {sckBackground}},
        {"BackGroundDisplay", [](auto& S) { S.SetBackGroundDisplay(bdStretch); }, {sckBackground}},
        {"BackGround", [&](auto& S) { S.SetBackGround(&Picture); }, {sckBackground}},
        {"Font", [&](auto& S) { S.SetFont(&Font); }, {sckBackground}},
        {"CaptionFont", [&](auto& S) { S.SetCaptionFont(&Font); }, {sckColors}},
        {"RightHandleImage", [&](auto& S) { S.SetRightHandleImage(&Picture); }, {sckColors}},
        {"DragGripImage", [&](auto& S) { S.SetDragGripImage(&Picture); }, {}},
        {"DragGripStyle", [](auto& S) { S.SetDragGripStyle(dsNone); }, {sckLayout}},
        {"RightHandleColorDownTo", [](auto& S) { S.SetRightHandleColorDownTo(0); }, {sckColors}},
        {"RightHandleColorTo same", [](auto& S) { S.SetRightHandleColorTo(0); }, {}},
        {"FloatingWindowBorderWidth", [](auto& S) { S.SetFloatingWindowBorderWidth(1); }, {sckColors}},
        {"ToolBarBevel same", [](auto& S) { S.SetToolBarBevel(0); }, {}},
        {"ShowToolBarBevel", [](auto& S) { S.SetShowToolBarBevel(true); }, {sckColors}},
        {"RoundedToolBar same", [](auto& S) { S.SetRoundedToolBar(true); }, {sckColors}},
        {"Color.Color same", [](auto& S) { S.Color()->SetColor(S.Color()->Color()); }, {sckColors}},
        {"DockColor.ColorTo same", [](auto& S) { S.DockColor()->SetColorTo(S.DockColor()->ColorTo()); }, {sckColors}},
        {"ColorHot.Color", [](auto& S) { S.ColorHot()->SetColor(clRed); }, {}},
        {"ButtonAppearance colour", [](auto& S) { S.ButtonAppearance()->SetColorHot(clRed); }, {}},
        {"Font colour", [](auto& S) { S.Font()->SetColor(clRed); }, {}},
        {"CaptionAppearance", [](auto& S) { S.CaptionAppearance()->SetCaptionColor(clRed); }, {sckColors}},
        {"ContainerAppearance", [](auto& S) { S.ContainerAppearance()->SetLine3D(false); }, {sckContainer}},
        {"GlowButtonAppearance", [](auto& S) { S.GlowButtonAppearance()->SetSystemFont(false); }, {sckGlowButtons}},
        {"CompactGlowButtonAppearance",
         [](auto& S) { S.CompactGlowButtonAppearance()->SetSystemFont(false); },
         {sckGlowButtons}},
        {"TabAppearance", [](auto& S) { S.TabAppearance()->SetColor(clRed); }, {sckPages}},
        {"TabAppearance.BackGround", [](auto& S) { S.TabAppearance()->BackGround()->SetSteps(2); }, {sckPages}},
        {"PageAppearance", [](auto& S) { S.PageAppearance()->SetColor(clRed); }, {sckPages}},
        {"GroupAppearance caption",
         [](auto& S) { S.GroupAppearance()->CaptionAppearance()->SetCaptionColor(clRed); },
         {sckPages}},
        {"GroupAppearance toolbar gradient",
         [](auto& S) { S.GroupAppearance()->ToolBarAppearance()->Color()->SetColor(clRed); },
         {}},
        {"PagerCaption", [](auto& S) { S.PagerCaption()->SetTextColor(clRed); }, {sckPagerCaption}},
        {"QATAppearance", [](auto& S) { S.QATAppearance()->SetColor(clRed); }, {sckQuickAccess}},
        {"ButtonAppearance assign", [](auto& S) { S.SetButtonAppearance(S.ButtonAppearance()); }, {}},
        {"Color assign", [](auto& S) { S.SetColor(S.DockColor()); }, {}},
        {"SystemFont", [](auto& S) { S.SetSystemFont(false); }, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case needs an untouched styler: a value left by the case before could turn a change
        // into a "same" write.
        TCustomStyToolBarStyler S(nullptr);
        TRecordingReceiver R;
        S.AddControl(&R);
        C.Write(S);
        // Compares the whole list, so an extra broadcast fails as well as a missing one.
        EXPECT_EQ(R.Kinds, C.Expected);
    }
}

TEST_F(StylerFixture, SystemFontRenamesBothFontsOnlyWhenTurnedOn) {
    Styler.Font()->SetName("Courier");
    Styler.CaptionFont()->SetName("Courier");
    // The setting starts as true, so it has to be turned off before turning it on is a change.
    // Turning it off leaves both names alone.
    Styler.SetSystemFont(false);
    EXPECT_EQ(Styler.Font()->Name(), "Courier");
    Styler.SetSystemFont(true);
    EXPECT_EQ(Styler.Font()->Name(), SystemFontName());
    EXPECT_EQ(Styler.CaptionFont()->Name(), SystemFontName());
    // Neither the new font names nor the switch itself is broadcast.
    EXPECT_TRUE(Take().empty());
}

TEST_F(StylerFixture, BroadcastCallsOnlyRegisteredCustomControls) {
    TWindowedReceiver Windowed;
    // A custom control that cannot receive the codes may be registered; the broadcast passes over
    // it.
    TCustomControl NotAReceiver(nullptr);
    Styler.AddControl(&Windowed);
    Styler.AddControl(&NotAReceiver);
    Styler.AddControl(&Receiver);  // twice: called twice
    Styler.Change(sckPages);
    EXPECT_EQ(Take(), (TKinds{sckPages, sckPages}));
    EXPECT_TRUE(Windowed.Kinds.empty());
    // Takes away one of the two registrations, so the next broadcast still calls the receiver
    // once.
    Styler.RemoveControl(&Receiver);
    Styler.Change(sckLayout);
    EXPECT_EQ(Take(), (TKinds{sckLayout}));
    Styler.RemoveControl(&Receiver);
    Styler.RemoveControl(&Receiver);  // not registered: nothing
    Styler.Change(sckLayout);
    EXPECT_TRUE(Take().empty());
}

TEST_F(StylerFixture, AReceiverGoneDuringTheBroadcastIsNotCalled) {
    // What the first receiver does while the broadcast is running; each action gets a new styler
    // and new receivers.
    enum TAction { Unregister, Free, UnregisterSelf, AddNew };
    for (TAction Action : {Unregister, Free, UnregisterSelf, AddNew}) {
        SCOPED_TRACE(int(Action));
        TCustomStyToolBarStyler S(nullptr);
        // First and Second are created with new because one action frees Second in the middle of
        // the broadcast. The other two can live on the stack.
        auto* First = new TRecordingReceiver;
        auto* Second = new TRecordingReceiver;
        TRecordingReceiver Third, Added;
        S.AddControl(First);
        S.AddControl(Second);
        S.AddControl(&Third);
        // Captures by reference, so freeing Second here also sets the test's own pointer to null.
        // The function runs again in the second broadcast.
        First->OnUpdate = [&] {
            switch (Action) {
            case Unregister: S.RemoveControl(Second); break;
            case Free: FreeAndNil(Second); break;
            case UnregisterSelf: S.RemoveControl(First); break;
            case AddNew: S.AddControl(&Added); break;
            }
        };
        S.Change(sckColors);
        EXPECT_EQ(First->Kinds.size(), 1u);
        // Null after the Free action, when there is no object left to ask.
        if (Second) {
            // Second stands behind First in the list, so unregistering it from First's call comes
            // in time to stop its own.
            EXPECT_EQ(Second->Kinds.size(), (Action == Unregister ? 0u : 1u));
        }
        // Removing an entry during the run must not make the broadcast skip the one after it.
        EXPECT_EQ(Third.Kinds.size(), 1u);
        EXPECT_TRUE(Added.Kinds.empty());
        // The next broadcast reaches what is registered then.
        S.Change(sckColors);
        EXPECT_EQ(Third.Kinds.size(), 2u);
        // The second broadcast registers Added once more, but that registration has to wait too,
        // so the count is 1 and not 2.
        EXPECT_EQ(Added.Kinds.size(), Action == AddNew ? 1u : 0u);
        First->Free();
        if (Second) Second->Free();
    }
}

TEST_F(StylerFixture, AFreedControlLeavesTheListEvenWhenRegisteredTwice) {
    auto* Gone = new TRecordingReceiver;
    Styler.AddControl(Gone);
    Styler.AddControl(Gone);
    // Both registrations have to go. Dropping just the first one found would leave a pointer to
    // the freed receiver in the list.
    Gone->Free();
    Styler.Change(sckColors);  // would touch freed memory otherwise
    EXPECT_EQ(Take(), (TKinds{sckColors}));
}

TEST_F(StylerFixture, AssignCopiesItsSetAndKeepsTheRest) {
    // Each value set on the source differs from the default, so the checks can tell a copied
    // setting from a kept one.
    TCustomStyToolBarStyler Source(nullptr);
    Source.Color()->SetColor(clRed);
    Source.DockColor()->SetSteps(3);
    Source.SetBackGroundTransparent(false);
    Source.SetDragGripStyle(dsNone);
    Source.SetFloatingWindowBorderWidth(5);
    Source.CaptionAppearance()->SetCaptionTextColorHot(clRed);
    Source.ButtonAppearance()->SetColorDown(clRed);
    Source.Font()->SetName("Courier");
    // From here on come the settings that Assign does not copy; the target must still show its
    // defaults for them.
    Source.SetRightHandleColor(clRed);
    Source.SetBorderColor(clRed);
    Source.ColorHot()->SetColor(clRed);
    Source.GlowButtonAppearance()->SetColor(clRed);
    Styler.Assign(&Source);
    EXPECT_EQ(Styler.Color()->Color(), clRed);
    EXPECT_EQ(Styler.DockColor()->Steps(), 3);
    EXPECT_FALSE(Styler.BackGroundTransparent());
    EXPECT_EQ(Styler.DragGripStyle(), dsNone);
    EXPECT_EQ(Styler.FloatingWindowBorderWidth(), 5);
    EXPECT_EQ(Styler.CaptionAppearance()->CaptionTextColorHot(), clRed);
    EXPECT_EQ(Styler.ButtonAppearance()->ColorDown(), clRed);
    EXPECT_EQ(Styler.Font()->Name(), "Courier");
    EXPECT_EQ(Styler.RightHandleColor(), 0x9E9E9E);
    EXPECT_EQ(Styler.BorderColor(), clNone);
    EXPECT_EQ(Styler.ColorHot()->Color(), clNone);
    EXPECT_EQ(Styler.GlowButtonAppearance()->Color(), clWhite);
    // Through the writers: transparency, grip, border width; the caption's hot text colour.
    EXPECT_EQ(Take(), (TKinds{sckBackground, sckLayout, sckColors, sckColors}));

    TGradientBackground Unrelated;
    // An object of an unrelated class is refused with an exception instead of being ignored.
    EXPECT_THROW(Styler.Assign(&Unrelated), EConvertError);
}

TEST_F(StylerFixture, MenuStylerFallsBackToTheInternalOne) {
    TCustomStyMenuStyler* Internal = Styler.CurrentMenuStyler();
    ASSERT_NE(Internal, nullptr);
    // StyMenuStyler reports just what was assigned from outside, while CurrentMenuStyler falls
    // back to the internal one and so is the one to use for painting.
    EXPECT_EQ(Styler.StyMenuStyler(), nullptr);
    EXPECT_STREQ(Internal->ClassName(), "TStyMenuStyler");
    EXPECT_EQ(Internal->Name(), "InternalMenuStyler");
    // The toolbar styler owns the internal menu styler, so it is not for the caller to free.
    EXPECT_EQ(Internal->Owner(), &Styler);

    // Created without an owner, because the test frees it by hand further down.
    auto* Assigned = new TStyMenuStyler(nullptr);
    Styler.SetStyMenuStyler(Assigned);
    EXPECT_EQ(Styler.CurrentMenuStyler(), Assigned);
    Styler.SetStyMenuStyler(Assigned);  // the same one still announces
    EXPECT_EQ(Take(), (TKinds{sckMenuStyler, sckMenuStyler}));
    Styler.SetStyMenuStyler(nullptr);
    EXPECT_EQ(Styler.CurrentMenuStyler(), Internal);
    EXPECT_EQ(Take(), (TKinds{sckMenuStyler}));

    // Freeing the assigned menu styler falls back too.
    Styler.SetStyMenuStyler(Assigned);
    // Throws away the code of the assignment, so the check at the end sees the one caused by
    // freeing.
    Take();
    // The styler has to notice this and clear its pointer; otherwise CurrentMenuStyler would
    // return freed memory.
    Assigned->Free();
    EXPECT_EQ(Styler.StyMenuStyler(), nullptr);
    EXPECT_EQ(Styler.CurrentMenuStyler(), Internal);
    EXPECT_EQ(Take(), (TKinds{sckMenuStyler}));
}

TEST_F(StylerFixture, AssignCopiesTheSourcesMenuStylerIntoTheCurrentOne) {
    TCustomStyToolBarStyler Source(nullptr);
    TStyMenuStyler SourceMenus(nullptr);
    SourceMenus.IconBar()->SetSize(30);
    // The source's internal menu styler does not count as assigned, so the target's icon bar keeps
    // its size of 24.
    Styler.Assign(&Source);  // no assigned menu styler: nothing to copy
    EXPECT_EQ(Styler.CurrentMenuStyler()->IconBar()->Size(), 24);
    Source.SetStyMenuStyler(&SourceMenus);
    Styler.Assign(&Source);
    // The settings were copied into the target's internal menu styler.
    EXPECT_EQ(Styler.CurrentMenuStyler()->IconBar()->Size(), 30);
    // The pointer itself is not taken over, so the target does not depend on how long the source's
    // menu styler lives.
    EXPECT_EQ(Styler.StyMenuStyler(), nullptr);
    // A popup menu's internal styler is a plain menu styler; copying it never raises.
    TCustomStyMenuStyler Plain(nullptr);
    // The plain base class is a different type from the internal styler it is copied into, and
    // Assign between types that do not fit raises EConvertError elsewhere.
    Source.SetStyMenuStyler(&Plain);
    EXPECT_NO_THROW(Styler.Assign(&Source));
}
