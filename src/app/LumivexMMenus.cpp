// The main form's menu bar, drawn by the menu styler. Each entry is a row: its depth (0 for the
// bar's own entries), caption, shortcut and, for the entries the commands reach, a name.
// "&Close" and "Set Application Colors" were both given Ctrl+Z; a shortcut can run only one
// command, so "&Close", which comes first, keeps it and "Set Application Colors" has none.
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "styled/StyMenus.h"
#include "ui/GraphicsBitmap.h"
#include "ui/Menus.h"

namespace {

// Plain aggregate, so a row is written as a braced list and may stop early: {0, "&File"} leaves
// the shortcut empty and the name null through the defaults below. The fields are filled by
// position, so a new one belongs at the end, with a default, or the existing rows change meaning.
struct TMenuRow {
    // Ranges from 0 to 2, because CreateMainMenu uses it unchecked as an index into its three
    // parent slots; a fourth level needs a larger array there.
    int Depth;
    const char* Caption;
    // Empty rather than null when a row has none, since CreateMainMenu hands it to TextToShortCut
    // for every row.
    const char* ShortCut = "";
    // Null for separators and for entries that only open a submenu. Lookups by this text are
    // resolved at run time, so a changed name still compiles but is no longer found by the methods
    // that connect its command.
    const char* Name = nullptr;
};

// Row order is both the order on screen and the nesting: a row belongs to the nearest earlier row
// that is one level shallower. The first row must therefore have depth 0, and a depth 2 row must
// come after a depth 1 row of its own menu. Captions may be reworded freely, as names need not
// match them: "Rotate Image " is found as Rotate1.
const TMenuRow MenuRows[] = {
    {0, "&File"},
    {1, "&Open", "Ctrl+O", "Open1"},
    {1, "&Close", "Ctrl+Z", "Close1"},
    {1, "Get Pictures and Media on the Internet", "Ctrl+I", "GetPicturesandMediaontheInternet1"},
    {1, "Create New Image Background", "Ctrl+N", "CreateNewImageBackground1"},
    {1, "-"},
    {1, "&Find", "F3", "Find1"},
    {1, "&Find Next", "F4", "FindNext1"},
    {1, "-"},
    {1, "Save File As", "Ctrl+S", "SaveFileAs1"},
    {1, "-"},
    {1, "Twain Acquire Files from Camera or Scanner", "Ctrl+T", "TwainAcquireFiles1"},
    {1, "Twain Select Source", "", "TwainSelectSource1"},
    {1, "-"},
    {1, "Create New Folder", "", "CreateNewFolder1"},
    {1, "Copy File", "", "CopyFile1"},
    {1, "Rename File", "", "RenameFile1"},
    {1, "Delete File", "", "DeleteFile1"},
    {1, "Convert File", "", "ConvertFile1"},
    {1, "-"},
    {1, "File Properties", "", "FileProperties1"},
    {1, "-"},
    {1, "Printer Setup", "", "PrintSetup1"},
    {1, "Print File", "Ctrl+P", "PrintFile1"},
    {1, "-"},
    {1, "Exit Program", "F12", "ExitProgram1"},
    {0, "&Edit"},
    {1, "Copy ", "Ctrl+C", "Copy1"},
    {1, "Cut", "Ctrl+X", "Cut1"},
    {1, "&Paste", "Ctrl+V", "Paste1"},
    {1, "-"},
    {1, "Undo Image Edit", "Ctrl+U", "UndoImageEdit1"},
    {1, "-"},
    {1, "Select Image Area"},
    {2, "Select Rectangular Area", "", "SelectRectangularArea1"},
    {2, "Select Rounded Rectangular Area", "", "SelectRoundedRectangleArea1"},
    {2, "Select Circular or Elliptical Area", "", "SelectCircularArea1"},
    {2, "Select Free Hand Area", "", "SelectFreeHandArea1"},
    {2, "-"},
    {2, "Cancel Selected Area", "", "CancelSelectedArea1"},
    {1, "Crop Image", "", "CropImage1"},
    {0, "&Organize"},
    {1, "View Photo Albums and Play Lists", "Ctrl+J", "ViewPhotoAlbumsandPlayLists1"},
    {1, "Create Photo Album, Video or Music Play List", "", "CreatePhotoAlbumVideoorMusicPlayList1"},
    {1, "Print Photo Albums or Play Lists", "Ctrl+K", "PrintPhotoAlbumsorPlayLists1"},
    {1, "-"},
    {1, "Save and Restore Photo Albums and Play Lists", "", "SaveandRestorePhotoAlbumsandPlayLists1"},
    {0, "&View"},
    {1, "Normal", "", "Normal1"},
    {1, "Stretched", "", "Stretched1"},
    {1, "Zoom Image", "", "ZoomImage1"},
    {1, "Fit Image to Window", "", "FitImagetoWindow1"},
    {1, "Size Window to Image", "", "SizeWindowtoImage1"},
    {1, "Magnifying Glass", "", "MagnifyingGlass1"},
    {1, "Pan Window", "", "PanWindow1"},
    {0, "&Image"},
    {1, "Flip Image", "", "FlipImage1"},
    {1, "Reverse Image", "", "ReverseImage1"},
    {1, "Rotate Image ", "", "Rotate1"},
    {1, "Shear Image", "", "ShearImage1"},
    {1, "Resize Image", "", "ResizeImage1"},
    {1, "Image Processing"},
    {2, "Posterize", "", "Posterize1"},
    {2, "Mosiac", "", "Mosiac1"},
    {2, "Average", "", "Average1"},
    {2, "Median", "", "Median1"},
    {2, "Sharpen", "", "Sharpen1"},
    {2, "Add Noise", "", "AddNoise1"},
    {2, "Oilify", "", "Oilify1"},
    {1, "-"},
    {1, "Invert Color", "", "InvertColor1"},
    {1, "Brightness", "", "Brightness1"},
    {1, "Contrast", "", "Contrast1"},
    {1, "Hue", "", "Hue1"},
    {1, "Resolution", "", "Resolution1"},
    {1, "Saturation", "", "Saturation1"},
    {1, "Stretch Intensity", "", "StretchIntensity1"},
    {1, "Gamma Correct", "", "GammaCorrect1"},
    {1, "Intensity Detect", "", "IntensityDetect1"},
    {1, "Fill Area with Selected Color", "", "FillAreawithSelectedColor1"},
    {1, "Count Number of Unique Colors", "", "CountNumberofUniqueColors1"},
    {1, "-"},
    {1, "Remove Red Eye", "", "RemoveRedEye1"},
    {1, "-"},
    {1, "Image Filters"},
    {2, "Emboss", "", "Emboss1"},
    {2, "Gradient", "", "Gradient1"},
    {2, "Laplacian", "", "Laplacian1"},
    {2, "Sobel", "", "Sobel1"},
    {2, "Prewitt", "", "Prewitt1"},
    {2, "Shift and Difference", "", "ShiftandDifference1"},
    {2, "Line Segment", "", "LineSegment1"},
    {0, "&Draw"},
    {1, "Set Object to Draw"},
    {2, "Set Object to Line", "", "SetObjecttoLine1"},
    {2, "Set Object to Ellipse", "", "SetObjecttoEllipse1"},
    {2, "Set Object to Rectangle", "", "SetObjecttoRectangle1"},
    {1, "Set Object to Draw Color", "", "SetObjecttoDrawColor1"},
    {1, "Set Object to Draw Thickness", "", "SetObjecttoDrawThickness1"},
    {1, "-"},
    {1, "Enable Draw", "", "EnableDraw1"},
    {1, "Disable Draw", "", "DisableDraw1"},
    {1, "-"},
    {1, "Add Text to Picture", "", "AddTexttoPicture1"},
    {1, "Add Shapes to Picture", "", "AddShapestoPicture1"},
    {0, "E&Mail"},
    {1, "Send Pictures, etc.", "Ctrl+M", "SendPicturesetc1"},
    {1, "Receive EMail", "Ctrl+R", "ReceiveEMail1"},
    {1, "EMail Address Book", "Ctrl+B", "EMailAddressBook1"},
    {0, "&Slide Show"},
    {1, "Run Slide Show", "Ctrl+A", "RunSlideShow1"},
    {1, "Create Slide Show", "Ctrl+L", "CreateSlideShow1"},
    {1, "Run Slide Show on Current Folder", "", "RunSlideShowonCurrentFolder1"},
    {0, "&Utility"},
    {1, "Set Up Folder List", "", "SetStartUpFolders1"},
    {1, "Set Application Colors", "", "SetApplicationColors1"},
    {1, "Set Application Options", "Ctrl+W", "SetApplicationOptions1"},
    {0, "&Help"},
    {1, "Help Contents", "F1", "HelpContents1"},
    {1, "Search for Help Topic", "", "SearchforHelpTopic1"},
    {1, "Quick Tips", "", "QuickTips1"},
    {1, "-"},
    {1, "About Lumivex", "", "AboutLumivex1"},
};

}  // namespace

// Gives null when the form has no component of that name or when it is not a menu item.
// ConnectNewImageAndResize uses the result without a check, so the names it asks for must stay in
// the table and the menu must be built first.
TMenuItem* MenuItem(TComponent* Form, const char* Name) { return dynamic_cast<TMenuItem*>(Form->FindComponent(Name)); }

// Builds the whole menu in one pass over the table, without click handlers; the connecting methods
// look the entries up by name afterwards and must run after this one.
void TLumivex1::CreateMainMenu() {
    StyMainMenu1 = NewComponent<TStyMainMenu>(this, "StyMainMenu1");
    StyMainMenu1->SetMenuStyler(StyMenuStyler1);
    // Slot N holds the item that a row of depth N is added to. Slot 0 stays the menu's root; the
    // other two are null until a row of depth 0 and then one of depth 1 have been read.
    TMenuItem* Parents[3] = {StyMainMenu1->Items(), nullptr, nullptr};
    for (const TMenuRow& Row : MenuRows) {
        // The form is made the owner, which is what lets FindComponent on the form find the item;
        // the Add below only gives it its place in the menu.
        auto* Item = new TMenuItem(this);
        if (Row.Name) Item->SetName(Row.Name);
        Item->SetCaption(Row.Caption);
        Item->SetShortCut(TextToShortCut(Row.ShortCut));
        Parents[Row.Depth]->Add(Item);
        // The item becomes the parent for deeper rows that follow. "&Edit" goes into slot 1 and
        // "Select Image Area" into slot 2, so "Select Rectangular Area" lands under the latter;
        // "Crop Image", at depth 1, goes back under "&Edit" and replaces slot 2. Depth 2 items are
        // not stored, as there is no slot 3.
        if (Row.Depth < 2) Parents[Row.Depth + 1] = Item;
    }
    // These lookups work only after the loop has named the items. Normal1 and Stretched1 are used
    // unchecked just below, so their rows must keep these names.
    Normal1 = dynamic_cast<TMenuItem*>(FindComponent("Normal1"));
    Stretched1 = dynamic_cast<TMenuItem*>(FindComponent("Stretched1"));
    EnableDraw1 = dynamic_cast<TMenuItem*>(FindComponent("EnableDraw1"));
    // The display mode in use is checked and marked.
    Normal1->SetBitmap(LoadBmpsFile("Check.Bmp").get());
    Normal1->SetChecked(true);
    Stretched1->SetBitmap(LoadBmpsFile("ETIRER.BMP").get());
    SetMenu(StyMainMenu1);
}
