/*
 * Opens an internet address typed or chosen from a list and remembers the ones that opened. An
 * address classified as a picture is loaded into the main form; others go to the desktop. A
 * picture load can end later, so FLoading holds its address until PictureLoaded, a refusal or
 * Cancel clears it, and that is how a running load is told from none. The list box is the working
 * copy of the list file: FormShow fills it, a new address saves it at once, and closing saves what
 * else changed.
 */
#include "collections/GetURL.h"

#include "app/ColorScheme.h"
#include "app/DesktopOpen.h"
#include "app/EditPopupMenu.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "collections/GetURLList.h"
#include "imaging/PixMain.h"
#include "platform/win/Input.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/ProgramFolders.h"
#include "rtl/SysUtils.h"
#include "styled/StyPageControl.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"


TGetURL1* GetURL1 = nullptr;

namespace {

// A list file larger than this is not a list of addresses the window wrote.
constexpr size_t MaxListBytes = 4 << 20;

} // namespace

TGetURL1::TGetURL1(TComponent* AOwner) : TForm(AOwner) {
    SetName("GetURL1");
    SetCaption("Get Pictures and Multimedia Files on the Internet");
    SetClientWidth(460);
    SetClientHeight(300);
    Frame1 = NewControl<TGradientPanel>(this, "Frame1", this, 0, 0, 460, 300);
    Frame1->SetAlign(alClient);
    Label1 = NewControl<TGradientLabel>(this, "Label1", Frame1, 8, 8, 444, 20);
    Label1->SetCaption("File to Display on the Internet - Double Click on List to Select");
    Text1 = NewControl<TEdit>(this, "Text1", Frame1, 8, 34, 444, 22);
    ListBox1 = NewControl<TListBox>(this, "ListBox1", Frame1, 8, 62, 444, 196);
    OKBtn = NewControl<TButton>(this, "OKBtn", Frame1, 215, 266, 75, 25);
    OKBtn->SetCaption("OK");
    OKBtn->SetHint("Display the Selected Picture or Play Multimedia Files on the Internet");
    CancelBtn = NewControl<TButton>(this, "CancelBtn", Frame1, 296, 266, 75, 25);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetHint("Cancel Displaying Files on the Internet");
    CancelBtn->SetCancel(true);
    HelpBtn = NewControl<TButton>(this, "HelpBtn", Frame1, 377, 266, 75, 25);
    HelpBtn->SetCaption("Help");
    for (TControl* Control : std::initializer_list<TControl*>{OKBtn, CancelBtn})
        Control->SetShowHint(true);
    // The list takes what the window gains; the buttons keep to the lower right corner, and the
    // window never becomes smaller than it was designed.
    for (TControl* Control : std::initializer_list<TControl*>{Label1, Text1})
        Control->SetAnchors(AnchorsTopLeft | AnchorBit(akRight));
    ListBox1->SetAnchors(AnchorsTopLeft | AnchorBit(akRight) | AnchorBit(akBottom));
    for (TControl* Control : std::initializer_list<TControl*>{OKBtn, CancelBtn, HelpBtn})
        Control->SetAnchors(AnchorBit(akRight) | AnchorBit(akBottom));
    // Takes the present size as the smallest, so it has to run while the window still has the size
    // set at the top.
    SetMinClientSize(ClientWidth(), ClientHeight());
    AddEditPopupMenu(this, {Text1}, false);

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    ListBox1->OnClick = [this](TObject* Sender) { ListBox1Click(Sender); };
    ListBox1->OnDblClick = [this](TObject* Sender) { ListBox1DblClick(Sender); };
    ListBox1->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) {
        ListBox1KeyDown(Sender, Key, Shift);
    };
    Text1->OnKeyPress = [this](TObject* Sender, char& Key) { Text1KeyPress(Sender, Key); };
    // OK, a double click on the list and Enter in Text1 all end in ListBox1DblClick.
    OKBtn->OnClick = [this](TObject* Sender) { ListBox1DblClick(Sender); };
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtnClick(Sender); };
    HelpBtn->OnClick = [this](TObject* Sender) { HelpBtnClick(Sender); };
}

TGetURL1::~TGetURL1() {
    // Cleared only when it points to this window, so that a pointer to another one survives.
    if (GetURL1 == this) GetURL1 = nullptr;
}

void TGetURL1::FormShow(TObject*) {
    // Set before LoadList, which reads this file. While the name is empty, Remember and
    // SaveChangedURLList write nothing.
    ListFileName = IncludeTrailingPathDelimiter(UserFolder()) + "PictList.Ini";
    LoadList();
    Globals().URLWindowOpen = true;
    InitColors();
}

void TGetURL1::InitColors() {
    TColorRoles Roles;
    // The roles refer to controls by the names given in the constructor, so the two have to be
    // changed together.
    Roles.Washes = {"Frame1", "Label1"};
    Roles.Lists = {"ListBox1"};
    Roles.Entries = {"Text1"};
    Roles.Buttons = {"OKBtn", "CancelBtn", "HelpBtn"};
    Roles.Bold = {"Label1", "Text1", "ListBox1", "OKBtn", "CancelBtn", "HelpBtn"};
    ApplyDialogColors(this, Globals(), Roles);
}

void TGetURL1::LoadList() {
    ListBox1->Items()->Clear();
    std::string Bytes;
    // FStore is handed the outcome of the read; SaveURLList asks it later whether this file may be
    // written.
    FStore.Read(ListFileName, ReadStoreFile(ListFileName, MaxListBytes, Bytes));
    // Changes not yet saved went with the Clear above, so none are left to write.
    FChanged = false;
    for (const std::string& Address : ReadURLList(Bytes))
        ListBox1->Items()->Add(Address);
}

bool TGetURL1::SaveURLList() {
    std::vector<std::string> List;
    for (int I = 0; I < ListBox1->Items()->Count(); ++I)
        List.push_back(ListBox1->Items()->Get(I));
    // On a refusal here, as on a failed write below, FChanged keeps its value, so a pending change
    // is tried again at the next save.
    if (!FStore.MayWrite(ListFileName)) return false;
    try {
        AtomicWriteFile(ListFileName, URLListText(List));
        FChanged = false;
        return true;
    } catch (const Exception& E) {
        Application->MessageBox("The list of internet addresses could not be written to " + ListFileName +
                                    ": " + E.Message() + "\nThe file stays as it was.",
                                "", MB_OK | MB_ICONWARNING);
        return false;
    }
}

void TGetURL1::SaveChangedURLList() {
    if (FChanged && !ListFileName.empty()) SaveURLList();
}

bool TGetURL1::ChkURLList(const std::string& Address) const {
    std::vector<std::string> List;
    for (int I = 0; I < ListBox1->Items()->Count(); ++I)
        List.push_back(ListBox1->Items()->Get(I));
    return URLListHolds(List, Address);
}

// An address already listed leaves list and file alone. A new one is saved at once, and as the
// whole list is written, earlier deletions reach the file with it.
void TGetURL1::Remember(const std::string& Address) {
    if (ChkURLList(Address)) return;
    ListBox1->Items()->Add(Address);
    FChanged = true;
    if (!ListFileName.empty()) SaveURLList();
}

void TGetURL1::ListBox1Click(TObject*) {
    const int Index = ListBox1->ItemIndex();
    // Index is below 0 when nothing is chosen; what was typed then stays.
    if (Index >= 0) Text1->SetText(ListBox1->Items()->Get(Index));
}

// Works from the text in Text1, not from the list's selection, which ListBox1Click has copied
// there.
void TGetURL1::ListBox1DblClick(TObject*) {
    const std::string Typed = Trim(Text1->Text());
    if (Typed.empty()) {
        Application->MessageBox("Type an internet address, or choose one from the list.", "",
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!Lumivex1) return;
    const std::string Address = WebAddress(Typed);
    if (Address.empty()) {
        Application->MessageBox("Only http and https addresses can be opened: " + Typed, "",
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    TLumivex1& Main = *Lumivex1;
    // Only the extension of the address is classified; IsPicture then chooses between the desktop
    // and the main form.
    Main.ClassifyFile(URLExtension(Address));
    if (!Main.IsPicture) {
        // Media and web pages (an address without an extension is a page) go to the desktop.
        if (!OpenWithDesktop(Address)) return;
        Main.CurrentFile = Address;
        // The list gets the text as typed, not the address WebAddress made of it.
        Remember(Typed);
        return;
    }
    // Asked before CurrentFile changes, so that on a false answer the main form keeps its picture
    // under its own name.
    if (Main.PictureModified && !Main.AskSavePicture()) return;
    Main.CurrentFile = Address;
    Main.ImgLabel1->SetCaption("   Loading Picture from the Internet - Please Wait ");
    Main.ImgLabel1->SetVisible(true);
    Main.PageControl1->SetActivePage(Main.TabSheet1);
    Globals().URLPictureLoading = true;
    // Set before the load starts: PictureLoaded accepts only a report whose address equals
    // FLoading, and one may come while LoadAddressPicture is still running.
    FLoading = Address;
    FLoadingTyped = Typed;
    const std::string Refused = Main.LoadAddressPicture(Address);
    // A load that could not even start has ended already: nothing opened.
    if (FLoading.empty() || Refused.empty()) return;
    // Refused without a report through PictureLoaded, so the label and the flag set above are
    // taken back here.
    FLoading.clear();
    Main.ImgLabel1->SetVisible(false);
    Globals().URLPictureLoading = false;
    Application->MessageBox("The picture at " + Address + " could not be loaded. " + Refused, "",
                            MB_OK | MB_ICONWARNING);
}

// With no load running this closes the window; during a load it ends the load and leaves the
// window open.
void TGetURL1::CancelBtnClick(TObject*) {
    if (FLoading.empty() || !Lumivex1) {
        Close();
        return;
    }
    // The user knows why it ends: no message.
    FLoading.clear();
    // FLoading is empty by now, so a report the cancelled download may still make is dropped at
    // the top of PictureLoaded.
    Lumivex1->Image1->CancelDownload();
}

void TGetURL1::PictureLoaded(const std::string& Address, const std::string& Error) {
    // A late report, for a load that was cancelled or followed by one of another address, must
    // neither add to the list nor end the load now running.
    if (FLoading.empty() || Address != FLoading) return;
    // Cleared on success and failure alike, so that Cancel closes the window again.
    FLoading.clear();
    if (Error.empty()) {
        Remember(FLoadingTyped);
        return;
    }
    Application->MessageBox("The picture at " + Address + " could not be loaded. " + Error, "",
                            MB_OK | MB_ICONWARNING);
}

void TGetURL1::ListBox1KeyDown(TObject*, WORD& Key, TShiftState) {
    const int Index = ListBox1->ItemIndex();
    if (Key != VK_DELETE || Index < 0) return;
    // Only the list box changes here; the file follows when the window closes or the next new
    // address is remembered.
    ListBox1->Items()->Delete(Index);
    FChanged = true;
}

void TGetURL1::Text1KeyPress(TObject* Sender, char& Key) {
    if (Key != '\r') return;
    // The key is used up here, so that the edit does not handle Enter as well.
    Key = 0;
    ListBox1DblClick(Sender);
}

void TGetURL1::HelpBtnClick(TObject*) {
    if (Lumivex1) Lumivex1->ShowHelpTopic("viewing pictures and multimedia on the internet.htm");
}

void TGetURL1::FormClose(TObject*, TCloseAction&) {
    // Writes deletions still pending. The result is not looked at: a failed save does not keep the
    // window open.
    SaveChangedURLList();
    Globals().URLWindowOpen = false;
}
