/*
 * Checks how a colour scheme held in a TGlobals reaches the controls of a form. The form tests
 * fill a TGlobals with known values, build a TSchemeForm whose controls carry fixed names, run
 * ApplyColors, SetThumbSize or ApplyDialogColors on it and read the controls back. The names link
 * scheme and control: ApplyColors is given nothing but the form and the scheme, while
 * ApplyDialogColors also takes lists of names in a TColorRoles. Since the colours in the scheme
 * differ from one another, a control that took the wrong one shows up as a wrong number.
 */
#include "app/ColorScheme.h"

#include "app/Defaults.h"
#include "app/Globals.h"
#include "imaging/PixImgList.h"
#include "imaging/PixMain.h"
#include "imaging/PixThumb.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyMenus.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyToolBarStylers.h"
#include "ui/ComCtrlsListView.h"
#include "ui/Forms.h"
#include "ui/OcxGradient.h"
#include "ui/Panel.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrls.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// A scheme in which every colour differs from every other and from the controls' own defaults.
void DistinctScheme(TGlobals& G) {
    // The defaults go in first, so that fields not assigned below still hold usable values. Called
    // after the assignments, they could overwrite the distinct colours.
    SetDefaultColors(G);
    SetDefaultOptions(G);
    G.MainColor = 0x336699;
    G.MainEndColor = 0x102030;
    G.MainTextColor = 0x010203;
    G.ToolbarColor = 0x445566;
    G.ToolbarEndColor = 0x667788;
    G.ToolbarTextColor = 0x020304;
    G.ListColor = 0x778899;
    G.ListTextColor = 0x030405;
    G.EntryColor = 0x8899AA;
    G.EntryTextColor = 0x040506;
    G.DisplayColor = 0x99AABB;
    G.DisplayTextColor = 0x050607;
    G.ButtonTextColor = 0x060708;
    G.PictureBackColor = 0x112233;
    G.ThumbColor = 0x223344;
    G.ThumbTextColor = 0x070809;
    G.ThumbSelColor = 0x334455;
}

// A small main form holding one or two controls of each part of the scheme, by their names.
struct TSchemeForm {
    // Passed as owner to every control made below, so it must exist before the constructor body
    // runs. Pages points at one of those controls and is valid only as long as the form is.
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TStyPageControl* Pages = nullptr;

    TSchemeForm() {
        Form->SetBounds(0, 0, 400, 300);
        Pages = Add<TStyPageControl>("PageControl1");
        for (const char* Name : {"TabSheet1", "TabSheet2"}) {
            // The sheets join the page control through SetPageControl instead of going through
            // Add, which would make the form their parent. PagesStylersAndPictureControls counts
            // on exactly these two pages.
            auto* Sheet = new TStyTabSheet(Form.get());
            Sheet->SetName(Name);
            Sheet->SetPageControl(Pages);
        }
        Add<TPanel>("Frame1");
        // The explicit size matters to the painting test, which reads the pixel at (20, 20): that
        // point lies inside a panel 40 wide and 40 high.
        Add<TGradientPanel>("Frame4")->SetBounds(10, 10, 40, 40);
        Add<TGradientPanel>("Frame5a");
        Add<TGradientLabel>("DSLabel4");
        Add<TListView>("NavShList1");
        Add<TListView>("TreeView3");
        Add<TRichEdit>("RichEdit1");
        Add<TEdit>("ORText2");
        Add<TComboBox>("CMBCNVBIT");
        Add<TComboBox>("CMBSSPASS");
        Add<TButton>("DSOKBtn");
        Add<TButton>("ORNewBtn");
        Add<TButton>("ORAddBtn");
        Add<TButton>("RDEFFECT2");
        Add<TPixImage>("Image1");
        Add<TPixImgList>("ImagList1");
        (new TPixThumb(Form.get()))->SetName("Thumb1");
        (new TStyToolBarOfficeStyler(Form.get()))->SetName("StyToolBarOfficeStyler1");
        (new TStyMenuStyler(Form.get()))->SetName("StyMenuStyler1");
        Form->Show();
    }
    // Makes a control owned by the form and placed on it. The name is what Get later searches for,
    // so it has to be unique on the form and spelled as in the scheme or the TColorRoles lists.
    template <class T>
    T* Add(const char* Name) {
        auto* Control = new T(Form.get());
        Control->SetName(Name);
        Control->SetParent(Form.get());
        // As on a designed form, each control carries its own font and colour.
        Control->SetParentFont(false);
        // With both parent settings off, a changed form colour or font does not count as the
        // control's own. ORAddBtn, for instance, is expected to keep clWindowText while the form's
        // text turns 0x010203.
        Control->SetParentColor(false);
        return Control;
    }
    // The cast gives null when the named component is not a T. Callers use the result at once, so
    // they must ask for a type that the component really has.
    template <class T>
    T* Get(const char* Name) const {
        return dynamic_cast<T*>(Form->FindComponent(Name));
    }
};

// What one control should look like after ApplyColors. Bold is the state expected while BoldText
// is on; with it off, every control in the table is expected to be plain.
struct TControlCase {
    const char* Name;
    TColor Color;      // clNone: the control's colour is not part of the scheme
    TColor FontColor;
    bool Bold;
};

TEST(ColorScheme, ControlsTakeTheColoursOfTheirRole) {
    TGlobals G;
    DistinctScheme(G);
    G.BoldText = true;
    TSchemeForm F;
    const TColor NotTaken = clNone;
    // Neighbouring rows differ on purpose. CMBCNVBIT takes the list colours, but CMBSSPASS keeps
    // its own background and takes the entry text colour; DSOKBtn and ORNewBtn share the button
    // text colour, but only the first turns bold; ORAddBtn and ImagList1 take nothing except bold
    // type.
    const TControlCase Cases[] = {
        {"Frame1", 0x336699, 0x010203, false},
        {"NavShList1", 0x778899, 0x030405, true},
        {"TreeView3", 0x778899, 0x030405, false},
        {"RichEdit1", 0x99AABB, 0x050607, true},
        {"ORText2", 0x8899AA, 0x040506, true},
        {"CMBCNVBIT", 0x778899, 0x030405, true},
        {"CMBSSPASS", NotTaken, 0x040506, true},
        {"DSOKBtn", NotTaken, 0x060708, true},
        {"ORNewBtn", NotTaken, 0x060708, false},
        {"ORAddBtn", NotTaken, clWindowText, true},
        {"RDEFFECT2", NotTaken, 0x010203, true},
        {"ImagList1", NotTaken, clWindowText, true},
    };
    // The colours have to be read before ApplyColors runs, because a row marked NotTaken is
    // compared with what the control had at the start. Before and Cases share their index.
    std::vector<TColor> Before;
    for (const TControlCase& C : Cases)
        Before.push_back(F.Get<TControl>(C.Name)->Color());

    ApplyColors(F.Form.get(), G);
    EXPECT_EQ(F.Form->Color(), 0x336699);
    EXPECT_EQ(F.Form->Font()->Color(), 0x010203);
    EXPECT_EQ(F.Form->Font()->Style(), TFontStyles{fsBold});
    for (size_t I = 0; I < std::size(Cases); ++I) {
        const TControlCase& C = Cases[I];
        SCOPED_TRACE(C.Name);
        const TControl* Control = F.Get<TControl>(C.Name);
        EXPECT_EQ(Control->Color(), C.Color == NotTaken ? Before[I] : C.Color);
        EXPECT_EQ(Control->Font()->Color(), C.FontColor);
        EXPECT_EQ(Control->Font()->Style(), C.Bold ? TFontStyles{fsBold} : TFontStyles{});
    }

    // Switching bold type off and applying again makes the same controls plain.
    G.BoldText = false;
    ApplyColors(F.Form.get(), G);
    for (const TControlCase& C : Cases)
        EXPECT_EQ(F.Get<TControl>(C.Name)->Font()->Style(), TFontStyles{}) << C.Name;
    EXPECT_EQ(F.Form->Font()->Style(), TFontStyles{});
}

// The three controls are read through their common base TGradientControl, so panels and labels are
// held to the same rule: the wash runs from MainColor to MainEndColor, with MainTextColor on top.
TEST(ColorScheme, GradientControlsWashFromMainToMainEnd) {
    TGlobals G;
    DistinctScheme(G);
    TSchemeForm F;
    ApplyColors(F.Form.get(), G);
    for (const char* Name : {"Frame4", "Frame5a", "DSLabel4"}) {
        const auto* C = F.Get<TGradientControl>(Name);
        EXPECT_EQ(C->WashStart(), 0x336699) << Name;
        EXPECT_EQ(C->WashEnd(), 0x102030) << Name;
        EXPECT_EQ(C->ForeColor(), 0x010203) << Name;
    }
    // The panel paints itself in the start colour (solid wash).
    auto* Panel = F.Get<TGradientPanel>("Frame4");
    Panel->Repaint();
    // A TColor keeps red in its lowest byte, while the image pixel keeps it in the highest of the
    // three, so 0x336699 is read back as 0x996633. The mask drops the alpha byte.
    EXPECT_EQ(GetWindowSurface(Panel->Handle())->pixel(20, 20) & 0xFFFFFF, 0x996633u);
}

TEST(ColorScheme, PagesStylersAndPictureControls) {
    TGlobals G;
    DistinctScheme(G);
    G.GridLines = true;
    TSchemeForm F;
    ApplyColors(F.Form.get(), G);

    EXPECT_EQ(F.Pages->ActiveColor(), 0x336699);
    EXPECT_EQ(F.Pages->ActiveColorTo(), 0x102030);
    EXPECT_EQ(F.Pages->DefaultTabColor(), 0x336699);
    EXPECT_EQ(F.Pages->DefaultTabColorTo(), 0x102030);
    EXPECT_EQ(F.Pages->DefaultTextColor(), 0x010203);
    EXPECT_EQ(F.Pages->TabBackGroundColor(), 0x336699);
    EXPECT_EQ(F.Pages->TabSheetBorderColor(), 0x336699);
    // A hovered tab shows the wash turned round: it starts at MainEndColor and ends at MainColor,
    // the reverse of the active tab checked above.
    EXPECT_EQ(F.Pages->TabHoverColor(), 0x102030);
    EXPECT_EQ(F.Pages->TabHoverColorTo(), 0x336699);
    EXPECT_EQ(F.Pages->TabHoverBorder(), 0x010203);
    EXPECT_EQ(F.Pages->Font()->Color(), 0x010203);
    // An assertion, not an expectation, since the loop below would otherwise ask for pages that do
    // not exist.
    ASSERT_EQ(F.Pages->PageCount(), 2);
    for (int I = 0; I < 2; ++I) {
        const TStyTabSheet* Sheet = F.Pages->Pages(I);
        EXPECT_EQ(Sheet->Color(), 0x336699);
        EXPECT_EQ(Sheet->ColorTo(), 0x102030);
        EXPECT_EQ(Sheet->TextColor(), 0x010203);
        EXPECT_EQ(Sheet->TabColor(), 0x336699);
        EXPECT_EQ(Sheet->TabColorTo(), 0x102030);
        EXPECT_EQ(Sheet->Font()->Color(), 0x010203);
    }

    auto* Styler = F.Get<TStyToolBarOfficeStyler>("StyToolBarOfficeStyler1");
    // The styler's own background and its dock background are separate gradient objects, and both
    // must receive the toolbar pair.
    for (const TGradientBackground* Gradient : {Styler->Color(), Styler->DockColor()}) {
        EXPECT_EQ(Gradient->Color(), 0x445566);
        EXPECT_EQ(Gradient->ColorTo(), 0x667788);
    }
    EXPECT_EQ(Styler->Font()->Color(), 0x020304);
    auto* Menus = F.Get<TStyMenuStyler>("StyMenuStyler1");
    EXPECT_EQ(Menus->Background()->Color(), 0x445566);
    EXPECT_EQ(Menus->Background()->ColorTo(), 0x667788);
    EXPECT_EQ(Menus->Font()->Color(), 0x020304);

    EXPECT_TRUE(F.Get<TCustomListView>("NavShList1")->GridLines());
    // GridLines is on in the scheme, yet only NavShList1 gets the lines. TreeView3 shares the list
    // colours without them.
    EXPECT_FALSE(F.Get<TCustomListView>("TreeView3")->GridLines());
    EXPECT_EQ(F.Get<TPixImage>("Image1")->BackColor(), 0x112233);
    auto* List = F.Get<TPixImgList>("ImagList1");
    EXPECT_EQ(List->BackColor(), 0x112233);
    EXPECT_EQ(List->ForeColor(), 0x070809);
    EXPECT_EQ(List->SelectionColor(), 0x334455);
    EXPECT_EQ(List->ItemBackgroundColor(), 0x223344);
    EXPECT_EQ(F.Get<TPixThumb>("Thumb1")->ThumbnailBackgroundColor, 0x223344);
}

TEST(ColorScheme, ApplyingTwiceGivesTheSameResultAndAFormWithoutTheControlsIsFine) {
    TGlobals G;
    DistinctScheme(G);
    TSchemeForm F;
    ApplyColors(F.Form.get(), G);
    ApplyColors(F.Form.get(), G);
    EXPECT_EQ(F.Get<TControl>("NavShList1")->Color(), 0x778899);
    std::unique_ptr<TForm> Empty(new TForm(nullptr));
    ApplyColors(Empty.get(), G);
    // On a form with none of the named controls both calls must pass over what they cannot find,
    // and the form's own colour is still set.
    SetThumbSize(Empty.get(), G);
    EXPECT_EQ(Empty->Color(), 0x336699);
}

TEST(ColorScheme, ThumbnailSizeInPixelsRoundsHalvesToEven) {
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    // The factor is 40 pixels to a centimetre, so 0.5 gives 20. Halves go to the even neighbour:
    // 1.0125 is 40.5 and becomes 40, 1.0375 is 41.5 and becomes 42, -0.0375 is -1.5 and becomes
    // -2. Results outside int32_t stop at its limits: 53687091.2 times 40 is 2147483648, one more
    // than Max.
    const std::pair<double, int32_t> Cases[] = {
        {0.5, 20},    {2.2, 88},     {5.0, 200},  {0.0125, 0},   {0.0375, 2},  {1.0125, 40},
        {1.0375, 42}, {0.01249, 0},  {0.0126, 1}, {-0.0125, 0},  {-0.0375, -2}, {0.0, 0},
        {1e300, Max}, {-1e300, Min}, {53687091.2, Max},
    };
    for (auto [Cm, Pixels] : Cases)
        EXPECT_EQ(ThumbPixels(Cm), Pixels) << Cm;

    TGlobals G;
    SetDefaultOptions(G);
    // Height and width differ, so that swapping them would be noticed: 42 pixels against 40.
    G.ThumbHeightCm = 1.0375;
    G.ThumbWidthCm = 1.0125;
    G.ThumbBits = 16;
    TSchemeForm F;
    SetThumbSize(F.Form.get(), G);
    EXPECT_EQ(F.Get<TPixImgList>("ImagList1")->ItemHeight(), 42);
    EXPECT_EQ(F.Get<TPixImgList>("ImagList1")->ItemWidth(), 40);
    EXPECT_EQ(F.Get<TPixThumb>("Thumb1")->ThumbnailBitsPerPixel, 16);
}

} // namespace

namespace {

TEST(ColorScheme, DialogsTakeTheSelectionWindowColoursForTheControlsTheyName) {
    TGlobals G;
    DistinctScheme(G);
    // These three stand in for the main colours on a dialog. Lists, entries and buttons keep using
    // the scheme's ordinary colours, as the expectations below show.
    G.SelWindowColor = 0x0A0B0C;
    G.SelWindowEndColor = 0x0D0E0F;
    G.SelWindowTextColor = 0x111111;
    G.BoldText = true;
    G.GridLines = true;
    TSchemeForm F;
    auto* Entry = F.Add<TEdit>("Edit1");
    // Deliberately absent from Roles. Its font colour is recorded before the call, to prove that a
    // control no role mentions is left alone.
    auto* Other = F.Add<TButton>("Unnamed");
    const TColor OtherColor = Other->Font()->Color();
    // A control may appear under several roles: NavShList1 is coloured as a list and gets grid
    // lines as a shell list, while TreeView3 is only a list. NoSuchControl is not on the form, so
    // a name without a control must be skipped.
    const TColorRoles Roles{.Washes = {"Frame4", "DSLabel4"},
                            .Lists = {"NavShList1", "TreeView3"},
                            .ShellLists = {"NavShList1"},
                            .Entries = {"Edit1"},
                            .Buttons = {"DSOKBtn"},
                            .Bold = {"DSLabel4", "DSOKBtn", "NoSuchControl"}};
    ApplyDialogColors(F.Form.get(), G, Roles);

    EXPECT_EQ(F.Form->Color(), 0x0A0B0C);
    EXPECT_EQ(F.Form->Font()->Color(), 0x111111);
    for (const char* Name : {"Frame4", "DSLabel4"}) {
        const auto* C = F.Get<TGradientControl>(Name);
        EXPECT_EQ(C->WashStart(), 0x0A0B0C) << Name;
        EXPECT_EQ(C->WashEnd(), 0x0D0E0F) << Name;
        EXPECT_EQ(C->ForeColor(), 0x111111) << Name;
    }
    EXPECT_EQ(F.Get<TControl>("TreeView3")->Color(), 0x778899);
    EXPECT_EQ(F.Get<TControl>("TreeView3")->Font()->Color(), 0x030405);
    EXPECT_TRUE(F.Get<TCustomListView>("NavShList1")->GridLines());
    EXPECT_FALSE(F.Get<TCustomListView>("TreeView3")->GridLines());
    EXPECT_EQ(Entry->Color(), 0x8899AA);
    EXPECT_EQ(Entry->Font()->Color(), 0x040506);
    EXPECT_EQ(F.Get<TControl>("DSOKBtn")->Font()->Color(), 0x060708);
    EXPECT_EQ(F.Get<TControl>("DSOKBtn")->Font()->Style(), TFontStyles{fsBold});
    // Frame4 has a wash but is missing from Bold, so it stays plain even though BoldText is on.
    EXPECT_EQ(F.Get<TControl>("Frame4")->Font()->Style(), TFontStyles{});
    EXPECT_EQ(Other->Font()->Color(), OtherColor);
    // The main form's parts stay as they were.
    EXPECT_NE(F.Get<TControl>("Frame1")->Color(), 0x336699);
    EXPECT_NE(F.Get<TPixImage>("Image1")->BackColor(), 0x112233);
}

} // namespace
