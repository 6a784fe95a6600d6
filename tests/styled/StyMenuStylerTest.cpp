/*
 * Checks the styler that holds the fonts, colours and part objects of a styled menu: its defaults,
 * its binding to a menu, the refreshes its writers ask for, and what Assign carries over. A write
 * on the styler or on one of its parts reaches the bound menu through one global refresh handler,
 * which TMenuRefreshSpy replaces for as long as it lives. The tests therefore read the recorded
 * calls while the spy is still in scope. Defaults that depend on the system menu font are compared
 * with Screen->MenuFont() and not with fixed numbers.
 */
#include "styled/StyMenus.h"

#include "ui/Forms.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"
#include "ui/Screen.h"

#include "StyMenuTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace StyMenus;

TEST(StyMenuStyler, Defaults) {
    TStyMenuStyler S(nullptr);
    EXPECT_EQ(S.MenuBorderColor(), 0x7C7C94);
    EXPECT_TRUE(S.UseSystemFont());
    EXPECT_EQ(S.AntiAlias(), TAntiAlias::aaNone);
    EXPECT_EQ(S.Menu(), nullptr);
    EXPECT_EQ(S.Font()->Name(), Screen->MenuFont()->Name());
    EXPECT_EQ(S.Font()->Size(), Screen->MenuFont()->Size());
    // Taken relative to the menu font, so the check holds whatever size the system uses: a 9 point
    // menu font gives 7 point notes.
    EXPECT_EQ(S.NotesFont()->Size(), Screen->MenuFont()->Size() - 2);
    EXPECT_EQ(S.NotesFont()->Color(), 0x808080);
    // The objects carry their own defaults.
    EXPECT_EQ(S.IconBar()->Size(), 24);
    EXPECT_EQ(S.Background()->Color(), 0xFFFAFD);
    EXPECT_FALSE(S.SideBar()->Visible());
    EXPECT_EQ(S.Separator()->Width(), 1);
    EXPECT_NE(S.Glyphs()->Check(), nullptr);
    EXPECT_EQ(S.ButtonAppearance()->DownColor(), 0xB59285);
    EXPECT_STREQ(S.ClassName(), "TStyMenuStyler");
}

// The parts are collected once and checked after both calls, so binding and unbinding must reach
// the same objects. The list includes the side bar's nested image and background, which the styler
// reaches only through the side bar.
TEST(StyMenuStyler, BindingSetsTheMenuOfEveryObject) {
    TStyMenuStyler S(nullptr);
    TPopupMenu M(nullptr);
    S.SetMenu(&M);
    EXPECT_EQ(S.Menu(), &M);
    const TMenuPart* Parts[] = {S.SideBar(),  S.SideBar()->Image(), S.SideBar()->Background(), S.Background(),
                                S.IconBar(),  S.SelectedItem(),     S.RootItem(),              S.Glyphs(),
                                S.Separator(), S.ButtonAppearance()};
    for (const TMenuPart* Part : Parts) EXPECT_EQ(Part->Menu(), &M) << Part->ClassName();
    S.SetMenu(nullptr);
    for (const TMenuPart* Part : Parts) EXPECT_EQ(Part->Menu(), nullptr) << Part->ClassName();
}

// Which writes refresh the bound menu, and whether they rebuild it.
TEST(StyMenuStyler, WritersRefreshOrRebuild) {
    // S is bound before a spy exists, so anything SetMenu itself asks for is not counted. Other
    // stays unbound and only supplies parts to copy from.
    TStyMenuStyler S(nullptr), Other(nullptr);
    TPopupMenu M(nullptr);
    S.SetMenu(&M);
    TFont F;
    struct TCase {
        const char* What;
        std::function<void()> Write;
        int Refreshes;  // 0 none, 1 without rebuild, 2 with rebuild
    };
    // The cases run in order on the same S, so each write meets the state left by those before it.
    // The captured objects must outlive this table because the lambdas hold references to them.
    const TCase Cases[] = {
        {"Background", [&] { S.SetBackground(Other.Background()); }, 1},
        {"IconBar", [&] { S.SetIconBar(Other.IconBar()); }, 1},
        {"SelectedItem", [&] { S.SetSelectedItem(Other.SelectedItem()); }, 1},
        {"RootItem", [&] { S.SetRootItem(Other.RootItem()); }, 1},
        {"Glyphs", [&] { S.SetGlyphs(Other.Glyphs()); }, 1},
        {"Separator", [&] { S.SetSeparator(Other.Separator()); }, 1},
        {"SideBar", [&] { S.SetSideBar(Other.SideBar()); }, 2},
        {"Font", [&] { S.SetFont(&F); }, 2},
        {"NotesFont", [&] { S.SetNotesFont(&F); }, 2},
        {"AntiAlias", [&] { S.SetAntiAlias(TAntiAlias::aaAntiAlias); }, 2},
        {"UseSystemFont", [&] { S.SetUseSystemFont(false); }, 2},
        {"ButtonAppearance", [&] { S.SetButtonAppearance(Other.ButtonAppearance()); }, 0},
        {"MenuBorderColor", [&] { S.SetMenuBorderColor(clRed); }, 0},
        {"Background.Color", [&] { S.Background()->SetColor(clRed); }, 0},
        {"IconBar.Size", [&] { S.IconBar()->SetSize(30); }, 2},
    };
    for (const TCase& C : Cases) {
        // A new spy for each case starts with an empty list, and its destructor removes the
        // handler before the next case installs its own.
        TMenuRefreshSpy Spy;
        C.Write();
        if (C.Refreshes == 0) {
            EXPECT_TRUE(Spy.Calls.empty()) << C.What;
        } else {
            // Exactly one call is required even where a whole part is copied, so a part with
            // several properties must not refresh once for each. ASSERT ends the test here because
            // the next lines index the first call.
            ASSERT_EQ(Spy.Calls.size(), 1u) << C.What;
            EXPECT_EQ(Spy.Calls[0].first, &M) << C.What;
            EXPECT_EQ(Spy.Calls[0].second, C.Refreshes == 2) << C.What;
        }
    }
}

TEST(StyMenuStyler, UnboundStylerRefreshesNothing) {
    // The spy is installed first so that construction is covered too. Both writes below ask for a
    // rebuild when a menu is bound, as the table above shows.
    TMenuRefreshSpy Spy;
    TStyMenuStyler S(nullptr);
    S.SetUseSystemFont(false);
    S.IconBar()->SetSize(40);
    EXPECT_TRUE(Spy.Calls.empty());
}

TEST(StyMenuStyler, AssignCopiesTheLookButNotNotesAntiAliasBorderOrButton) {
    TStyMenuStyler Source(nullptr), Dest(nullptr);
    // The values set here differ from the defaults, so a match in Dest can only come from the
    // copy, and a default left in Dest shows that the property was skipped.
    Source.Background()->SetColor(0x010203);
    Source.IconBar()->SetSize(40);
    Source.SelectedItem()->SetBorderColor(0x040506);
    Source.RootItem()->SetHoverTextColor(0x070809);
    Source.SideBar()->SetVisible(true);
    Source.SideBar()->SetCaption("Side");
    Source.Separator()->SetMargin(7);
    Source.Font()->SetSize(20);
    Source.SetUseSystemFont(false);
    Source.NotesFont()->SetSize(3);
    Source.SetAntiAlias(TAntiAlias::aaClearType);
    Source.SetMenuBorderColor(0x0A0B0C);
    Source.ButtonAppearance()->SetHoverColor(0x0D0E0F);
    Dest.Assign(&Source);
    EXPECT_EQ(Dest.Background()->Color(), 0x010203);
    EXPECT_EQ(Dest.IconBar()->Size(), 40);
    EXPECT_EQ(Dest.SelectedItem()->BorderColor(), 0x040506);
    EXPECT_EQ(Dest.RootItem()->HoverTextColor(), 0x070809);
    EXPECT_TRUE(Dest.SideBar()->Visible());
    EXPECT_EQ(Dest.SideBar()->Caption(), "Side");
    EXPECT_EQ(Dest.Separator()->Margin(), 7);
    EXPECT_EQ(Dest.Font()->Size(), 20);
    EXPECT_FALSE(Dest.UseSystemFont());
    // Not copied.
    EXPECT_EQ(Dest.NotesFont()->Size(), Screen->MenuFont()->Size() - 2);
    EXPECT_EQ(Dest.AntiAlias(), TAntiAlias::aaNone);
    EXPECT_EQ(Dest.MenuBorderColor(), 0x7C7C94);
    EXPECT_EQ(Dest.ButtonAppearance()->HoverColor(), 0xD2BDB6);
}

// A popup menu's internal styler is a plain TCustomStyMenuStyler; copying it into a published
// styler (as the toolbar styler does) must work.
TEST(StyMenuStyler, AssignFromACustomStylerDoesNotRaise) {
    TCustomStyMenuStyler Internal(nullptr);
    Internal.IconBar()->SetColor(0x123456);
    TStyMenuStyler Dest(nullptr);
    EXPECT_NO_THROW(Dest.Assign(&Internal));
    EXPECT_EQ(Dest.IconBar()->Color(), 0xFFF9F9);  // the icon bar's own colours are not copied
    EXPECT_NO_THROW(Internal.Assign(&Dest));
    // A font is accepted as an argument but is no styler, so Assign has to report it with
    // EConvertError and not ignore it.
    TFont NotAStyler;
    EXPECT_THROW(Dest.Assign(&NotAStyler), EConvertError);
}
