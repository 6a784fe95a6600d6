// The main form's three toolbars: the main toolbar along the top of the form, the picture
// toolbar on the Pictures page and the media toolbar on the Multimedia page, each docked in its
// dock panel and styled by the form's office styler.
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "imaging/PixMain.h"
#include "styled/StyPageControl.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarStylers.h"
#include "ui/GraphicsBitmap.h"
#include "ui/OcxGradient.h"

#include <span>

namespace {

// One toolbar button as data. AddButtons turns each row into a button, so a new button needs a
// form field and a row here, and its place in the array is its place on the bar.
struct TToolButtonRow {
    // A pointer to member rather than a button pointer: the tables are constants that exist
    // without any form, and AddButtons resolves the field on the form it is given.
    TStyToolBarButton* TLumivex1::*Field;
    // Serves as the component name and, where GlyphFile is null, as the stem of the glyph's file:
    // "TUndoBtn" loads TUndoBtn.bmp. Renaming such a row therefore means renaming its bitmap too.
    const char* Name;
    const char* Hint;
    const char* Caption;    // shown beside the glyph when not empty
    const char* GlyphFile;  // in Bmps; null: <Name>.bmp
};

// Row order is the order from left to right. ThumbBtn's glyph here is just its first one:
// SetThumbGlyph swaps it for Stop.Bmp while a thumbnail rebuild starts, and for ThumbToggle.Bmp or
// Pilicul.Bmp later.
constexpr TToolButtonRow MainButtons[] = {
    {&TLumivex1::TUpFolderBtn, "TUpFolderBtn", "Move Up one Folder Level", "", nullptr},
    {&TLumivex1::TLargeIconBtn, "TLargeIconBtn", "Display Icons in Large Icon Format", "", nullptr},
    {&TLumivex1::TSmallIconBtn, "TSmallIconBtn", "Display Icons in Small Icon Format", "", nullptr},
    {&TLumivex1::TListIconBtn, "TListIconBtn", "Display Icons in List Format", "", nullptr},
    {&TLumivex1::TDetaiIIconBtn, "TDetaiIIconBtn", "Display Icons in Detail Format", "", nullptr},
    {&TLumivex1::ThumbBtn, "ThumbBtn", "Display ThumbNails for current Folder", "", "Pilicul.Bmp"},
    {&TLumivex1::TBackBtn, "TBackBtn", "Go Back One Picture", "", nullptr},
    {&TLumivex1::TFwdBtn, "TFwdBtn", "Go to Next Picture", "", nullptr},
    {&TLumivex1::TSaveBtn, "TSaveBtn", "Save Current File to Disk", "Save", nullptr},
    {&TLumivex1::TPrintFile, "TPrintFile", "Print Current Picture", "Print", nullptr},
    {&TLumivex1::TEMailBtn, "TEMailBtn", "Send and Receive EMail", "EMail", nullptr},
    {&TLumivex1::TCloseBtn, "TCloseBtn", "Close a Picture or File being Viewed", "Close", nullptr},
    {&TLumivex1::TClrBtn, "TClrBtn", "Set Program Colors and Options", "", nullptr},
    {&TLumivex1::TOptnBtn, "TOptnBtn", "Set Program Colors and Options", "", nullptr},
    {&TLumivex1::RHelpBtn, "RHelpBtn", "Help with Lumivex", "", nullptr},
    {&TLumivex1::TFindBtn, "TFindBtn", "Find Files", "Find", "search16_h.bmp"},
    {&TLumivex1::TFindNextBtn, "TFindNextBtn", "Find Next Location of File Type being Searched", "Next", nullptr},
    {&TLumivex1::TOpenBtn, "TOpenBtn", "Open Picture, Multiimedia or Text File", "Open", nullptr},
};

constexpr TToolButtonRow PictureButtons[] = {
    {&TLumivex1::TStrechViewBtn, "TStrechViewBtn", "Stretch Picture", "", "ETIRER.Bmp"},
    {&TLumivex1::MagnifyBtn, "MagnifyBtn", "Magnify Picture", "", nullptr},
    {&TLumivex1::TUndoBtn, "TUndoBtn", "Undo Edit Change", "", nullptr},
    {&TLumivex1::TBrightBtn, "TBrightBtn", "Adjust Picture Brightness", "", nullptr},
    {&TLumivex1::TContrastBtn, "TContrastBtn", "Adjust Picture Contrast", "", nullptr},
    {&TLumivex1::TGammaBtn, "TGammaBtn", "Gamma Correct Picture Color", "", nullptr},
    {&TLumivex1::TInvertBtn, "TInvertBtn", "Invert Picture Colors", "", nullptr},
    {&TLumivex1::TFlipBtn, "TFlipBtn", "Flip Picture", "", nullptr},
    {&TLumivex1::TRotateBtn, "TRotateBtn", "Rotate Picture", "", nullptr},
    {&TLumivex1::TResizeBtn, "TResizeBtn", "Resize Picture", "", nullptr},
    {&TLumivex1::TResolutionBtn, "TResolutionBtn", "Increase or Decrease Picture Resolution", "", nullptr},
    {&TLumivex1::TRedEyeBtn, "TRedEyeBtn", "Remove Red-Eye", "", nullptr},
    {&TLumivex1::TDrawBtn, "TDrawBtn", "Switch to Draw Mode", "", "BulbOff.Bmp"},
    {&TLumivex1::TAddText, "TAddText", "Add Text to Picture", "", nullptr},
    {&TLumivex1::TAddShape1, "TAddShape1", "Add Shapes to Picture", "", nullptr},
};

// The media toolbar's buttons before the volume track bar, and after it.
constexpr TToolButtonRow MediaButtons[] = {
    {&TLumivex1::PlayBtn, "PlayBtn", "Play Media File", "", nullptr},
    {&TLumivex1::PauseBtn, "PauseBtn", "Pause Media File Play", "", nullptr},
    {&TLumivex1::StopBtn, "StopBtn", "Stop Media File Play", "", nullptr},
    {&TLumivex1::MedStrtBtn, "MedStrtBtn", "", "", nullptr},
    {&TLumivex1::PrevBtn, "PrevBtn", "Start Video Selection", "", nullptr},
    {&TLumivex1::NextBtn, "NextBtn", "End Video Selection", "", nullptr},
    {&TLumivex1::MedLastBtn, "MedLastBtn", "Go to the end of File", "", nullptr},
    {&TLumivex1::CaptureBtn, "CaptureBtn", "Capture Picture Frame", "", nullptr},
    {&TLumivex1::ReptBtn, "ReptBtn", "Repeat Video", "", "Undo3.Bmp"},
    {&TLumivex1::MuteBtn, "MuteBtn", "Mute Sound", "", "Sound.Bmp"},
    {&TLumivex1::MedMaxBtn, "MedMaxBtn", "View Video at Maximum", "", "Video.BMP"},
};
// A table of its own because AddButtons lays out one unbroken run, and the volume track bar has to
// fit between the two runs.
constexpr TToolButtonRow MediaButtonsAfterVolume[] = {
    {&TLumivex1::MedBtnSave, "MedBtnSave", "Save Video File", "", nullptr},
    {&TLumivex1::MedHelpBtn, "MedHelpBtn", "Help with Video/Music Player", "", nullptr},
    {&TLumivex1::AddVideoBtn, "AddVideoBtn", "Join Video Clips into one Video", "", nullptr},
};

// Width and height of a button without a caption, and the height of both track bars. Placed 2
// pixels down, a button ends at 25, within the dock panel's height of 30.
constexpr int ButtonSize = 23;

// The dock panel Name along the top of Parent, styled by Styler, holding a toolbar named Bar.
TStyToolBar* DockedToolBar(TLumivex1* Form, TWinControl* Parent, const char* Panel, const char* Bar,
                           TStyDockPanel*& DockPanel) {
    // DockPanel is a reference to the caller's form field, so the field is set on return and the
    // caller can align the panel in its next statement.
    DockPanel = NewControl<TStyDockPanel>(Form, Panel, Parent, 0, 0, Parent->ClientWidth(), 30);
    DockPanel->SetDockAlign(daTop);
    // The styler is read from the form here, so it has to be created before any of the three
    // toolbars.
    DockPanel->SetToolBarStyler(Form->StyToolBarOfficeStyler1);
    auto* ToolBar = NewComponent<TStyToolBar>(Form, Bar);
    // No options of its own: the chevron drops down the buttons that found no room, and shows its
    // marks and answers only while there are some.
    ToolBar->SetShowOptionIndicator(false);
    ToolBar->SetParent(DockPanel);
    return ToolBar;
}

// Places the buttons of Rows on ToolBar from Left on; returns the left of the next control.
int AddButtons(TLumivex1* Form, TStyToolBar* ToolBar, std::span<const TToolButtonRow> Rows, int Left) {
    // Left is the running position: each button starts one pixel after the end of the one before.
    // On the main toolbar the eight plain buttons take 24 pixels each, so TSaveBtn starts at 192
    // and, being 62 wide, puts TPrintFile at 255.
    for (const TToolButtonRow& Row : Rows) {
        auto* Button = new TStyToolBarButton(Form);
        Button->SetName(Row.Name);
        Button->SetHint(Row.Hint);
        Button->SetShowHint(true);
        Button->SetCaption(Row.Caption);
        Button->SetGlyph(LoadBmpsFile(Row.GlyphFile ? Row.GlyphFile : std::string(Row.Name) + ".bmp").get());
        // An empty caption means glyph only. A captioned button gets 2 * 23 + 16 = 62 pixels
        // whatever the length of its text, so a longer caption needs this width looked at again.
        const bool WithCaption = *Row.Caption != '\0';
        Button->SetShowCaption(WithCaption);
        Button->SetBounds(Left, 2, WithCaption ? 2 * ButtonSize + 16 : ButtonSize, ButtonSize);
        Button->SetParent(ToolBar);
        // Fills the form's own field, through which other code reaches the button, as
        // SetStatusBarMedia does with TSaveBtn. Until this has run for a row, its field must not
        // be used.
        Form->*Row.Field = Button;
        // Reads the width back from the button instead of repeating the calculation, so the next
        // one follows the size the button really has.
        Left += Button->Width() + 1;
    }
    return Left;
}

}  // namespace

// One button stands for the whole set: TOpenBtn, whose glyph comes from TOpenBtn.bmp. It may be
// asked only after CreateMainToolBar, which sets the field.
bool TLumivex1::ToolBarGlyphsFound() const { return !TOpenBtn->Glyph()->Empty(); }

void TLumivex1::CreateMainToolBar() {
    StyToolBar1 = DockedToolBar(this, this, "StyDockPanel1", "StyToolBar1", StyDockPanel1);
    StyDockPanel1->SetAlign(alTop);
    AddButtons(this, StyToolBar1, MainButtons, 0);
}

void TLumivex1::CreatePictureToolBar() {
    // TabSheet1 must exist by now, as it is the parent and gives the panel its width. FormShow
    // later places Image1 below StyDockPanel2, so this toolbar has to be made before the first
    // showing.
    StyToolBar2 = DockedToolBar(this, TabSheet1, "StyDockPanel2", "StyToolBar2", StyDockPanel2);
    StyDockPanel2->SetAlign(alTop);
    AddButtons(this, StyToolBar2, PictureButtons, 0);
    // Connected after AddButtons, since the field holds no button before that.
    TStrechViewBtn->OnClick = [this](TObject* Sender) { TStrechViewBtnClick(Sender); };
}

void TLumivex1::CreateMediaToolBar() {
    StyToolBar3 = DockedToolBar(this, Frame6, "StyDockPanel3", "StyToolBar3", StyDockPanel3);
    StyDockPanel3->SetAlign(alTop);
    // The returned position is where the volume bar goes: eleven plain buttons of 24 pixels each
    // put it at 264.
    int Left = AddButtons(this, StyToolBar3, MediaButtons, 0);
    TrackBar1 = NewControl<TStyTrackBar>(this, "TrackBar1", StyToolBar3, Left, 2, 100, ButtonSize);
    TrackBar1->SetHint("Volume");
    TrackBar1->SetShowHint(true);
    // The scale runs from -10000 up to -1, with louder to the right, and the position set below is
    // provisional: FormShow replaces it when the form is shown.
    TrackBar1->SetMin(-10000);
    TrackBar1->SetMax(-1);
    TrackBar1->SetPosition(-600);
    // Continues one pixel after the volume bar: 264 + 100 + 1 = 365 for MedBtnSave.
    AddButtons(this, StyToolBar3, MediaButtonsAfterVolume, Left + TrackBar1->Width() + 1);
    // Sits on Frame6 itself, not on the toolbar: its top of 34 clears the 30-pixel dock panel, and
    // its right end stays 14 pixels short of the frame's edge. The place is worked out from the
    // frame's width at this moment.
    TrackBar2 = NewControl<TStyTrackBar>(this, "TrackBar2", Frame6, Frame6->Width() - PositionBarWidth - 14, 34,
                                         PositionBarWidth, ButtonSize);
    TrackBar2->SetHint("Track Media File Playing");
    TrackBar2->SetShowHint(true);
    TrackBar2->SetMin(0);
    TrackBar2->SetMax(10000);
}

// Sets stretch mode and does not toggle it, so a second click leaves the picture stretched. The
// mode changes first, so that ShowViewModeChecks runs with the new one in place.
void TLumivex1::TStrechViewBtnClick(TObject*) {
    Image1->SetPaintSizeMode(smStretch);
    ShowViewModeChecks();
}
