/*
 * Checks the objects that hold a menu's look: their default colours and sizes, their indexed
 * colour accessors, what Assign copies, and the built-in glyph bitmaps. Parts attached to a menu
 * with SetMenu report some writes through one refresh handler, with a flag that separates a plain
 * refresh from a rebuild; a spy records those flags. Button appearances report through their own
 * OnChange instead. Within a test the objects are shared from step to step, so several checks
 * depend on writes made earlier in the same test.
 */
#include "styled/StyMenuAppearance.h"

#include "rtl/Exceptions.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace StyMenus;

namespace {

// The colours as red, green and blue: a table written this way catches swapped channels.
struct TRgb {
    int R, G, B;
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

// ColorToRGB turns system colours into real ones before the channels are split. The stored value
// of the first row below, for example, is 0xD8BDAF and comes back as {0xAF, 0xBD, 0xD8}.
TRgb Rgb(TColor C) {
    const COLORREF V = ColorToRGB(C);
    return {GetRValue(V), GetGValue(V), GetBValue(V)};
}

// GoogleTest uses this operator to print both sides of a failed comparison as channels instead of
// raw bytes.
std::ostream& operator<<(std::ostream& S, const TRgb& C) { return S << "rgb(" << C.R << "," << C.G << "," << C.B << ")"; }

// Records the refreshes the objects ask for.
struct TRefreshSpy {
    // One entry per refresh, in order: true asks for a rebuild, false for a refresh only. An empty
    // list means that nothing was reported.
    std::vector<bool> Rebuilds;
    TRefreshSpy() {
        // The handler captures this, so the spy must not be copied or moved while it is installed.
        SetRefreshMenuHandler([this](TMenu*, bool Rebuild) { Rebuilds.push_back(Rebuild); });
    }
    // Without this reset a refresh in a later test would write into a destroyed spy.
    ~TRefreshSpy() { SetRefreshMenuHandler(nullptr); }
};

}  // namespace

TEST(StyMenuAppearance, DefaultColoursAsRedGreenBlue) {
    TIconBar IconBar;
    TSelectedItem Selected;
    TRootItem Root;
    TBackground Background;
    TSeparator Separator;
    TSideBar SideBar;
    TButtonAppearance Button;
    TGradientBar Bar;
    struct TCase {
        const char* What;
        TColor Value;
        TRgb Expected;
    };
    const TCase Cases[] = {
        {"gradient bar", Bar.Color(), {0xAF, 0xBD, 0xD8}},
        {"background", Background.Color(), {0xFD, 0xFA, 0xFF}},
        {"icon bar", IconBar.Color(), {0xF9, 0xF9, 0xFF}},
        {"icon bar end", IconBar.ColorTo(), {0xA1, 0xA0, 0xBB}},
        {"icon bar check", IconBar.CheckColor(), {0xFF, 0xC0, 0x6F}},
        {"icon bar check border", IconBar.CheckBorder(), {0x4B, 0x4B, 0x6F}},
        {"selected item", Selected.Color(), {0xFF, 0xEE, 0xC2}},
        {"selected check", Selected.CheckColor(), {0xFE, 0x80, 0x3E}},
        {"selected radio", Selected.RadioColor(), {0xFE, 0x80, 0x3E}},
        {"root item", Root.Color(), {0xD7, 0xD7, 0xE5}},
        {"root item end", Root.ColorTo(), {0xF2, 0xF2, 0xF7}},
        {"root selected", Root.SelectedColor(), {0xE8, 0xE8, 0xF2}},
        {"root selected end", Root.SelectedColorTo(), {0xB9, 0xB8, 0xCD}},
        {"root selected border", Root.SelectedBorderColor(), {0x7C, 0x7C, 0x94}},
        {"root hover", Root.HoverColor(), {0xFF, 0xF6, 0xCF}},
        {"root hover end", Root.HoverColorTo(), {0xFF, 0xD8, 0x9D}},
        {"separator", Separator.Color(), {0x6E, 0x6D, 0x8F}},
        {"side bar splitter", SideBar.SplitterColor(), {0x80, 0x80, 0x80}},
        {"side bar splitter end", SideBar.SplitterColorTo(), {0, 0, 0}},
        {"side bar border", SideBar.BorderColor(), {0x9D, 0x9D, 0xA1}},
        {"side bar caption", SideBar.Font()->Color(), {0xFF, 0xFF, 0xFF}},
        {"button down", Button.DownColor(), {0x85, 0x92, 0xB5}},
        {"button hover", Button.HoverColor(), {0xB6, 0xBD, 0xD2}},
        {"button down border", Button.DownBorderColor(), {0x0A, 0x24, 0x6A}},
    };
    for (const TCase& C : Cases) EXPECT_EQ(Rgb(C.Value), C.Expected) << C.What;
    // These colours are compared as raw values, because clNone marks the absence of a colour and
    // would lose that meaning when converted to channels.
    for (TColor None : {Background.ColorTo(), IconBar.CheckColorTo(), IconBar.SeparatorColor(), Selected.ColorMirror(),
                        Root.HoverColorMirror(), Separator.ColorTo(), SideBar.ShadowColor(), Button.Color(),
                        Button.BorderColor()})
        EXPECT_EQ(None, clNone);

    EXPECT_EQ(IconBar.GradientDirection(), gdHorizontal);
    EXPECT_EQ(Root.GradientDirection(), gdHorizontal);
    EXPECT_EQ(Separator.GradientDirection(), gdHorizontal);
    EXPECT_EQ(Background.GradientDirection(), gdVertical);
    EXPECT_EQ(IconBar.Size(), 24);
    EXPECT_EQ(Background.Position(), bpCenter);
    EXPECT_EQ(Separator.Width(), 1);
    EXPECT_EQ(Separator.Margin(), 2);
    EXPECT_EQ(Separator.GradientType(), gtBoth);
    EXPECT_EQ(SideBar.Size(), 24);
    EXPECT_FALSE(SideBar.Visible());
    EXPECT_EQ(SideBar.Direction(), dDownToUp);
    EXPECT_EQ(SideBar.CaptionMargin(), 6);
    EXPECT_EQ(SideBar.Font()->Name(), "Tahoma");
    EXPECT_EQ(SideBar.Font()->Size(), 14);
    EXPECT_TRUE(SideBar.Font()->Style().Contains(fsBold) && SideBar.Font()->Style().Contains(fsItalic));
    EXPECT_EQ(SideBar.Image()->Color(), Background.Color());
    // The expected fonts are read from Screen, so the test holds whatever menu font the system
    // uses. The notes font is two points smaller than that.
    EXPECT_EQ(Selected.Font()->Name(), Screen->MenuFont()->Name());
    EXPECT_EQ(Selected.NotesFont()->Size(), Screen->MenuFont()->Size() - 2);
    EXPECT_EQ(Selected.Font()->Color(), clWindowText);
}

// The index picks one colour of a group: 1 is the ColorTo member and 3 the ColorMirrorTo member.
// The icon bar's gradient has two colours and refuses 2, the root item's groups have four and
// refuse 4, and a negative index is refused as well.
TEST(StyMenuAppearance, IndexedAccessorsRefuseOtherIndexes) {
    TIconBar IconBar;
    TRootItem Root;
    IconBar.SetColor(1, 0x123456);
    EXPECT_EQ(IconBar.ColorTo(), 0x123456);
    Root.SetHoverColor(3, 0x654321);
    EXPECT_EQ(Root.HoverColorMirrorTo(), 0x654321);
    try {
        (void)IconBar.GetColor(2);
        FAIL() << "index 2 accepted";
    } catch (const EInvalidPropertyIndex& E) {
        EXPECT_EQ(E.Message(), "Invalid property index 2.");
    }
    EXPECT_THROW(IconBar.SetCheckColor(-1, 0), EInvalidPropertyIndex);
    EXPECT_THROW(Root.GetSelectedColor(4), EInvalidPropertyIndex);
}

TEST(StyMenuAppearance, WritesRefreshOrRebuildTheirMenu) {
    // Declared first so that it is destroyed last, which keeps the handler valid while the menu
    // and its parts are torn down.
    TRefreshSpy Spy;
    TMenu Menu(nullptr);
    TIconBar IconBar;
    TSelectedItem Selected;
    TRootItem Root;
    TBackground Background;
    TSideBar SideBar;
    TMenuGlyphs Glyphs;
    // Nothing without a menu.
    IconBar.SetSize(30);
    // A part reports only through its menu, so the size written before SetMenu leaves no trace in
    // the spy.
    EXPECT_TRUE(Spy.Rebuilds.empty());
    for (TMenuPart* Part : std::initializer_list<TMenuPart*>{&IconBar, &Selected, &Root, &Background, &SideBar, &Glyphs})
        Part->SetMenu(&Menu);
    TFont Font;
    TBitmap Bitmap(4, 4);
    struct TCase {
        const char* What;
        std::function<void()> Write;
        std::vector<bool> Expected;  // empty: no refresh
    };
    // The rows run in order on the same objects and their writes pile up. Expected {} means
    // silence, {false} a refresh and {true} a rebuild, and related properties can differ: the icon
    // bar's check colour refreshes while its check border stays silent.
    const TCase Cases[] = {
        {"gradient colour", [&] { IconBar.SetColor(0x10); }, {}},
        {"icon bar check colour", [&] { IconBar.SetCheckColor(0x10); }, {false}},
        {"icon bar check border", [&] { IconBar.SetCheckBorder(0x10); }, {}},
        {"icon bar size", [&] { IconBar.SetSize(10); }, {true}},
        {"selected radio colour", [&] { Selected.SetRadioColorTo(0x10); }, {false}},
        {"selected font", [&] { Selected.SetFont(&Font); }, {true}},
        {"selected border", [&] { Selected.SetBorderColor(0x10); }, {}},
        {"root hover colour", [&] { Root.SetHoverColor(1, 0x10); }, {true}},
        {"root selected colour", [&] { Root.SetSelectedColor(0, 0x10); }, {true}},
        {"root hover text", [&] { Root.SetHoverTextColor(0x10); }, {}},
        {"background image", [&] { Background.SetImage(nullptr); }, {false}},
        {"background offset", [&] { Background.SetOffsetX(3); }, {}},
        {"glyph", [&] { Glyphs.SetCheck(&Bitmap); }, {false}},
        {"side bar font", [&] { SideBar.SetFont(&Font); }, {true}},
        {"side bar background", [&] { SideBar.SetBackground(&Background); }, {true}},
        {"side bar caption", [&] { SideBar.SetCaption("Lumivex"); }, {}},
        {"side bar visible, not a menu bar", [&] { SideBar.SetVisible(true); }, {}},
    };
    for (const TCase& C : Cases) {
        // Cleared before each write, so a row sees only the refreshes that it caused itself.
        Spy.Rebuilds.clear();
        C.Write();
        EXPECT_EQ(Spy.Rebuilds, C.Expected) << C.What;
    }
    // The table wrote 10, so the size is held to a minimum of 16. The same write still asked for a
    // rebuild.
    EXPECT_EQ(IconBar.Size(), 16);
    // Setting a glyph also makes the stored bitmap transparent, although the source bitmap was
    // never set so.
    EXPECT_TRUE(Glyphs.Check()->Transparent());

    // The side bar's visibility rebuilds a menu bar whose window exists.
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    // The form owns the menu bar and frees it, so it is not held by a smart pointer here.
    auto* Bar = new TMainMenu(Form.get());
    SideBar.SetMenu(Bar);
    // A table row left the side bar visible, so it is hidden first to make the later write a real
    // change.
    SideBar.SetVisible(false);
    Form->Show();
    // Cleared after Show, so that refreshes caused by showing the form are not counted with the
    // one under test.
    Spy.Rebuilds.clear();
    SideBar.SetVisible(true);
    EXPECT_EQ(Spy.Rebuilds, std::vector<bool>{true});
}

// Assign is not a full copy. Each class takes its own subset, so the source gets values both
// inside and outside that subset, and the target must keep its defaults for the latter.
TEST(StyMenuAppearance, AssignCopiesEachClassesOwnSubset) {
    TIconBar A, B;
    B.SetColor(0x01);
    B.SetCheckColor(0x02);
    B.SetRadioBorder(0x03);
    B.SetSize(40);
    A.Assign(&B);
    EXPECT_EQ(A.CheckColor(), 0x02);
    EXPECT_EQ(A.RadioBorder(), 0x03);
    EXPECT_EQ(A.Size(), 40);
    // 0xFFF9F9 is the default rgb(F9, F9, FF) with blue in the high byte. B's colour of 0x01 was
    // not taken over.
    EXPECT_EQ(A.Color(), 0xFFF9F9);  // not the gradient

    TBackground C, D;
    D.SetColor(0x04);
    D.SetMarginX(5);
    D.SetOffsetX(6);
    D.SetGradientDirection(gdHorizontal);
    C.Assign(&D);
    EXPECT_EQ(C.Color(), 0x04);
    EXPECT_EQ(C.OffsetX(), 6);
    // The colour and the offset are copied, but the margin stays at 0 and the direction at its
    // vertical default.
    EXPECT_EQ(C.MarginX(), 0);
    EXPECT_EQ(C.GradientDirection(), gdVertical);

    TSideBar E, F;
    F.SetSplitterColor(0x05);
    F.SetSize(50);
    F.SetCaption("Side");
    F.SetVisible(true);
    E.Assign(&F);
    // The splitter colour keeps its default grey, although the size, caption and visibility come
    // across.
    EXPECT_EQ(E.SplitterColor(), 0x808080);
    EXPECT_EQ(E.Size(), 50);
    EXPECT_EQ(E.Caption(), "Side");
    EXPECT_TRUE(E.Visible());

    // A gradient bar copies the gradient of any kind of bar; a separator stays horizontal.
    TSeparator G;
    B.SetGradientDirection(gdVertical);
    // The source is an icon bar set to vertical. Its gradient colour is taken over, but its
    // direction is not.
    G.Assign(&B);
    EXPECT_EQ(G.Color(), 0x01);
    EXPECT_EQ(G.GradientDirection(), gdHorizontal);

    // A button appearance ignores other sources and tells of changed values only.
    TButtonAppearance H, I;
    int Changes = 0;
    H.OnChange = [&](TObject*) { ++Changes; };
    // The icon bar is not a button appearance, so nothing is copied and OnChange stays silent.
    // Writing the present down colour back is silent too, which leaves the count at 0.
    H.Assign(&A);
    H.SetDownColor(H.DownColor());
    EXPECT_EQ(Changes, 0);
    H.SetDownColor(0x06);
    H.SetGradientDirection(gdHorizontal);
    // One call for each of the two real changes, the colour and the direction.
    EXPECT_EQ(Changes, 2);
    I.Assign(&H);
    EXPECT_EQ(I.DownColor(), 0x06);
    H.CaptionFont()->SetName("Courier");
    H.SetUseSystemFont(true);
    // Turning on the system font replaces the name that was set by hand just before.
    EXPECT_EQ(H.CaptionFont()->Name(), "Segoe UI");
}

TEST(StyMenuAppearance, GlyphResourcesAreDrawnBlackOnWhite) {
    struct TCase {
        const char* Name;
        int W, H;
        std::vector<TPoint> Black, White;
    };
    // Black and White list sample points on both sides of each shape's edge, so a shift by one
    // pixel fails. The submenu arrow, for instance, reaches column 3 only in row 3: (3, 3) is
    // black while (3, 2) and (3, 4) are white.
    const TCase Cases[] = {
        {"STYSUBMENUITEM", 4, 7, {{0, 0}, {0, 6}, {3, 3}, {1, 1}}, {{1, 0}, {3, 2}, {3, 4}}},
        {"STYCHECKITEM", 16, 16, {{4, 7}, {6, 11}, {11, 4}, {11, 6}}, {{0, 0}, {4, 6}, {12, 4}}},
        {"STYRADIOITEM", 16, 16, {{5, 7}, {10, 7}, {6, 5}, {9, 10}}, {{4, 7}, {11, 7}, {5, 5}, {7, 4}}},
    };
    for (const TCase& C : Cases) {
        std::unique_ptr<TBitmap> B = LoadGlyphResource(C.Name);
        // ASSERT stops the test here, because the lines below would otherwise use a null bitmap.
        ASSERT_TRUE(B) << C.Name;
        EXPECT_EQ(B->Width(), C.W);
        EXPECT_EQ(B->Height(), C.H);
        EXPECT_TRUE(B->Monochrome()) << C.Name;
        // The mask drops the top byte, so only the three colour channels are compared.
        for (TPoint P : C.Black) EXPECT_EQ(B->Canvas()->Pixels(P.X, P.Y) & 0xFFFFFF, 0u) << C.Name << " " << P.X << "," << P.Y;
        for (TPoint P : C.White)
            EXPECT_EQ(B->Canvas()->Pixels(P.X, P.Y) & 0xFFFFFF, 0xFFFFFFu) << C.Name << " " << P.X << "," << P.Y;
    }
    // An unknown name gives a null pointer and no exception, so callers have to check the result.
    EXPECT_EQ(LoadGlyphResource("OTHER"), nullptr);
    TMenuGlyphs Glyphs;
    // A new TMenuGlyphs already holds the built-in bitmaps without any setter being called, as
    // their sizes show.
    EXPECT_EQ(Glyphs.SubMenu()->Width(), 4);
    EXPECT_EQ(Glyphs.Radio()->Height(), 16);
}
