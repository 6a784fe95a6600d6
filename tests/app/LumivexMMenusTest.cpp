/*
 * Checks the main form's menus: their full text, their styling and marks, and that shortcuts reach
 * their commands from controls on several pages. The text test flattens the menu tree into one
 * string through the recursive Describe and compares it with ExpectedMenu, so a changed caption,
 * order, level or shortcut fails it. The focus test swaps the click handlers of a few items for
 * counters, then gives each listed control the keyboard in turn and presses the keys. It relies on
 * messages being processed between switching page, setting focus and pressing.
 */
#include "MainFormSupport.h"
#include "../support/KeyPress.h"

#include "imaging/PixMain.h"
#include "imaging/PixImgList.h"
#include "shell/UNavShellCombo.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "styled/StyPageControl.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrls.h"

#include "styled/StyMenus.h"
#include "ui/GraphicsBitmap.h"
#include "ui/Menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The main menu as it should read: two blanks per level, then the caption and, after " | ", the
// shortcut. "&Close" keeps Ctrl+Z; "Set Application Colors", which also had it, has none.
constexpr const char* ExpectedMenu = R"(&File
  &Open | Ctrl+O
  &Close | Ctrl+Z
  Get Pictures and Media on the Internet | Ctrl+I
  Create New Image Background | Ctrl+N
  -
  &Find | F3
  &Find Next | F4
  -
  Save File As | Ctrl+S
  -
  Twain Acquire Files from Camera or Scanner | Ctrl+T
  Twain Select Source
  -
  Create New Folder
  Copy File
  Rename File
  Delete File
  Convert File
  -
  File Properties
  -
  Printer Setup
  Print File | Ctrl+P
  -
  Exit Program | F12
&Edit
  Copy  | Ctrl+C
  Cut | Ctrl+X
  &Paste | Ctrl+V
  -
  Undo Image Edit | Ctrl+U
  -
  Select Image Area
    Select Rectangular Area
    Select Rounded Rectangular Area
    Select Circular or Elliptical Area
    Select Free Hand Area
    -
    Cancel Selected Area
  Crop Image
&Organize
  View Photo Albums and Play Lists | Ctrl+J
  Create Photo Album, Video or Music Play List
  Print Photo Albums or Play Lists | Ctrl+K
  -
  Save and Restore Photo Albums and Play Lists
&View
  Normal
  Stretched
  Zoom Image
  Fit Image to Window
  Size Window to Image
  Magnifying Glass
  Pan Window
&Image
  Flip Image
  Reverse Image
  Rotate Image 
  Shear Image
  Resize Image
  Image Processing
    Posterize
    Mosiac
    Average
    Median
    Sharpen
    Add Noise
    Oilify
  -
  Invert Color
  Brightness
  Contrast
  Hue
  Resolution
  Saturation
  Stretch Intensity
  Gamma Correct
  Intensity Detect
  Fill Area with Selected Color
  Count Number of Unique Colors
  -
  Remove Red Eye
  -
  Image Filters
    Emboss
    Gradient
    Laplacian
    Sobel
    Prewitt
    Shift and Difference
    Line Segment
&Draw
  Set Object to Draw
    Set Object to Line
    Set Object to Ellipse
    Set Object to Rectangle
  Set Object to Draw Color
  Set Object to Draw Thickness
  -
  Enable Draw
  Disable Draw
  -
  Add Text to Picture
  Add Shapes to Picture
E&Mail
  Send Pictures, etc. | Ctrl+M
  Receive EMail | Ctrl+R
  EMail Address Book | Ctrl+B
&Slide Show
  Run Slide Show | Ctrl+A
  Create Slide Show | Ctrl+L
  Run Slide Show on Current Folder
&Utility
  Set Up Folder List
  Set Application Colors
  Set Application Options | Ctrl+W
&Help
  Help Contents | F1
  Search for Help Topic
  Quick Tips
  -
  About Lumivex
)";

// Writes the items below Item, each followed at once by its own children, which is the order a
// reader sees. Item itself gets no line, so the root passed in by the test is left out and the top
// menus stand at depth 0. "Posterize" lies two levels below them, so it gets 2 * 2 = 4 blanks. An
// item without children has a count of 0 and ends the recursion.
void Describe(const TMenuItem* Item, int Depth, std::string& Out) {
    for (int I = 0; I < Item->Count(); ++I) {
        const TMenuItem* Sub = Item->Items(I);
        // Captions are taken as they are, with ampersands and closing blanks. The caption "Copy "
        // therefore gives two blanks before the bar in the expected text, and an editor that trims
        // line ends would break the "Rotate Image " line.
        Out += std::string(2 * Depth, ' ') + Sub->Caption();
        if (Sub->GetShortCut() != scNone) Out += " | " + ShortCutToText(Sub->GetShortCut());
        Out += "\n";
        Describe(Sub, Depth + 1, Out);
    }
}

}  // namespace

TEST(MainFormMenu, CaptionsShortcutsAndSeparators) {
    TMainFormFixture F;
    // The text below speaks for the window only if this menu is the one the form uses.
    ASSERT_EQ(F.Form->Menu(), F.Form->StyMainMenu1);
    std::string Menu;
    Describe(F.Form->StyMainMenu1->Items(), 0, Menu);
    EXPECT_EQ(Menu, ExpectedMenu);
}

TEST(MainFormMenu, StyledByTheMenuStylerWithTheDisplayModeMarked) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    EXPECT_EQ(M->StyMainMenu1->MenuStyler(), M->StyMenuStyler1);
    EXPECT_EQ(M->StyPopupMenu1->MenuStyler(), M->StyMenuStyler1);
    EXPECT_TRUE(M->Normal1->Checked());
    // Both the checked and the unchecked display mode must have a bitmap, so the picture does not
    // depend on the mark.
    EXPECT_TRUE(M->Normal1->HasBitmap());
    EXPECT_FALSE(M->Stretched1->Checked());
    EXPECT_TRUE(M->Stretched1->HasBitmap());
    EXPECT_FALSE(M->EnableDraw1->Checked());
    // Ctrl+Z runs "&Close" alone.
    const TMenuItem* Found = M->StyMainMenu1->FindItem(TextToShortCut("Ctrl+Z"), TMenu::fkShortCut);
    ASSERT_NE(Found, nullptr);
    // FindItem returns a single item. That no other item has the key follows from the full text
    // compared in the test above.
    EXPECT_EQ(Found->Caption(), "&Close");
}

// ---- Shortcuts wherever the focus is ----

// A shortcut the main menu shows runs its command whichever control of the main window has the
// keyboard. A control that edits text keeps only its editing keys (Ctrl+A selects its text); the
// menus' other shortcuts work there too.
TEST(MainFormMenu, AShortcutWorksWhereverTheFocusIsInTheMainWindow) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    M->Show();
    M->SetBounds(0, 0, 900, 650);
    // Qt reports a focus widget only in the active window, so without this the key presses would
    // have no target.
    QApplication::setActiveWindow(M->Widget()->window());
    const struct {
        const char* Item;
        Qt::Key Key;
        char Letter;
        bool Editing;  // a text editor's own key
    } ShortCuts[] = {{"RunSlideShow1", Qt::Key_A, 'A', true},
                     {"PrintFile1", Qt::Key_P, 'P', false},
                     {"Open1", Qt::Key_O, 'O', false},
                     {"CreateNewImageBackground1", Qt::Key_N, 'N', false}};
    using TPick = TWinControl* (*)(TLumivex1&);
    // The table is built without touching the form's controls: the page is a member pointer and
    // the control a function, both applied to the form inside the loop. The filter box counts as a
    // text editor and the path box does not, so Ctrl+A must still run the command from the path
    // box.
    const struct {
        const char* Name;
        TStyTabSheet* TLumivex1::*Page;
        TPick Control;
        bool EditsText;
    } Focused[] = {
        {"file list", &TLumivex1::TabSheet1, [](TLumivex1& Form) -> TWinControl* { return Form.NavShList1; }, false},
        {"folder tree", &TLumivex1::TabSheet1, [](TLumivex1& Form) -> TWinControl* { return Form.NavShTree1; }, false},
        {"picture", &TLumivex1::TabSheet1, [](TLumivex1& Form) -> TWinControl* { return Form.Image1; }, false},
        {"page tabs", &TLumivex1::TabSheet1, [](TLumivex1& Form) -> TWinControl* { return Form.PageControl1; }, false},
        {"thumbnails", &TLumivex1::TabSheet2, [](TLumivex1& Form) -> TWinControl* { return Form.ImagList1; }, false},
        {"slide show list", &TLumivex1::TabSheet4, [](TLumivex1& Form) -> TWinControl* { return Form.TreeView1; }, false},
        {"organizer", &TLumivex1::TabSheet5, [](TLumivex1& Form) -> TWinControl* { return Form.TreeView2; }, false},
        {"distribution list", &TLumivex1::TabSheet7, [](TLumivex1& Form) -> TWinControl* { return Form.TreeView3; }, false},
        {"text shown", &TLumivex1::TabSheet6, [](TLumivex1& Form) -> TWinControl* { return Form.RichEdit1; }, true},
        {"filter", &TLumivex1::TabSheet1, [](TLumivex1& Form) -> TWinControl* { return Form.CMBFILTER; }, true},
        {"path", &TLumivex1::TabSheet1, [](TLumivex1& Form) -> TWinControl* { return Form.NavShCombo1; }, false},
        {"distribution folder", &TLumivex1::TabSheet7, [](TLumivex1& Form) -> TWinControl* { return Form.DSText1; }, true},
    };
    for (const auto& S : ShortCuts) {
        // The handler set below refers to this counter, which ends with the round, so each row of
        // ShortCuts needs a key of its own that later rounds do not press.
        int Runs = 0;
        TMenuItem* Item = static_cast<TMenuItem*>(M->FindComponent(S.Item));
        ASSERT_NE(Item, nullptr) << S.Item;
        // Without this check, an item that had lost its shortcut would only show up as a run of
        // missing clicks.
        ASSERT_NE(Item->GetShortCut(), scNone) << S.Item;
        // Replacing the handler also keeps the real commands, such as printing or the open dialog,
        // from running.
        Item->OnClick = [&Runs](TObject*) { ++Runs; };
        for (const auto& C : Focused) {
            SCOPED_TRACE(std::string(S.Item) + " in the " + C.Name);
            // The control's page has to be in front first, since a control on a hidden page cannot
            // take the focus.
            M->PageControl1->SetActivePage(M->*C.Page);
            TWinControl* Control = C.Control(*M);
            // A control may start out hidden, and a hidden one would fail the CanFocus check
            // below.
            Control->SetVisible(true);
            Application->ProcessMessages();
            ASSERT_TRUE(Control->CanFocus());
            Control->SetFocus();
            Application->ProcessMessages();
            // Runs adds up over all controls of the round, so only the difference from here
            // belongs to this key press.
            const int Before = Runs;
            PressCtrlInFocus(S.Key, S.Letter);
            Application->ProcessMessages();
            // Ctrl+A in the filter box has both flags true and expects 0 more runs; Ctrl+P there,
            // or Ctrl+A in the file list, expects 1. The comparison is exact, so a shortcut
            // handled twice fails as well.
            EXPECT_EQ(Runs, Before + (C.EditsText && S.Editing ? 0 : 1));
        }
    }
}
