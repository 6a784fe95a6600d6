/*
 * Runs the address book window: the constructor builds the controls and ties their events, and
 * each showing reloads the list from disk. The list box is the working copy of the book; adding,
 * changing and deleting alter it first and then write it out whole. Its selection decides what OK
 * does: a selected entry is replaced, without one the entry is added. FStore links reading and
 * writing, as a load records how the read went and a save asks it for leave first. Chosen
 * addresses go to the e-mail window through EMail1, which may be null.
 */
#include "collections/MailAddr.h"

#include "app/ColorScheme.h"
#include "app/EditPopupMenu.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "collections/EMail.h"
#include "collections/MailFiles.h"
#include "platform/win/Input.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <vector>

TMailAddr1* MailAddr1 = nullptr;

namespace MailAddrImpl {

// The result is a copy with each line at its list box index, so a caller may erase from it without
// changing the list.
std::vector<std::string> ListLines(const TListBox& List) {
    std::vector<std::string> Lines;
    for (int I = 0; I < List.Count(); ++I) Lines.push_back(List.Items()->Strings(I));
    return Lines;
}

}  // namespace MailAddrImpl

using namespace MailAddrImpl;

TMailAddr1::TMailAddr1(TComponent* AOwner) : TForm(AOwner) {
    SetName("MailAddr1");
    SetCaption("EMail Address Book");
    SetFormStyle(fsStayOnTop);
    SetClientWidth(430);
    SetClientHeight(330);
    Panel1 = NewControl<TGradientPanel>(this, "Panel1", this, 8, 8, 414, 72);
    Label1 = NewControl<TGradientLabel>(this, "Label1", Panel1, 6, 8, 150, 22);
    Label1->SetCaption("EMail Address Name");
    Text1 = NewControl<TEdit>(this, "Text1", Panel1, 160, 8, 246, 22);
    Text1->SetMaxLength(250);
    Label2 = NewControl<TGradientLabel>(this, "Label2", Panel1, 6, 40, 150, 22);
    Label2->SetCaption("EMail Address");
    Text2 = NewControl<TEdit>(this, "Text2", Panel1, 160, 40, 246, 22);
    Text2->SetMaxLength(250);
    ListBox1 = NewControl<TListBox>(this, "ListBox1", this, 8, 88, 414, 196);
    ListBox1->SetHint("EMail Addresses - Double Click to Select");
    const struct {
        TButton** Button;
        const char* Name;
        const char* Caption;
        const char* Hint;
    } Buttons[] = {{&OKBtn1, "OKBtn1", "OK", "Add to EMail Address Book, or Change the Selected Entry"},
                   {&SelectBtn_, "SelectBtn_", "Select", "Select EMail Address"},
                   {&CancelBtn, "CancelBtn", "Cancel", "Close EMail Address Book"},
                   {&HelpBtn_, "HelpBtn_", "Help", ""}};
    // Four buttons 72 wide, 80 apart, start at 58, 138, 218 and 298; the last ends at 370 of the
    // form's 430.
    int Left = 58;
    for (const auto& B : Buttons) {
        *B.Button = NewControl<TButton>(this, B.Name, this, Left, 296, 72, 25);
        (*B.Button)->SetCaption(B.Caption);
        (*B.Button)->SetHint(B.Hint);
        (*B.Button)->SetShowHint(true);
        Left += 80;
    }
    ListBox1->SetShowHint(true);
    PopupMenu1 = AddEditPopupMenu(this, {Text1, Text2}, true);

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    OnDeactivate = [this](TObject* Sender) { FormDeactivate(Sender); };
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1Click(Sender); };
    SelectBtn_->OnClick = [this](TObject* Sender) { SelectBtn_Click(Sender); };
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtnClick(Sender); };
    HelpBtn_->OnClick = [this](TObject* Sender) { HelpBtn_Click(Sender); };
    ListBox1->OnClick = [this](TObject* Sender) { ListBox1Click(Sender); };
    ListBox1->OnDblClick = [this](TObject* Sender) { ListBox1DblClick(Sender); };
    ListBox1->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { ListBox1KeyDown(Sender, Key, Shift); };
}

void TMailAddr1::FormShow(TObject*) {
    InitColors();
    LoadEMailList();
}

void TMailAddr1::InitColors() {
    // Controls are named here by the strings given to NewControl in the constructor, so renaming a
    // control means changing these lists as well.
    TColorRoles Roles;
    Roles.Washes = {"Panel1", "Label1", "Label2"};
    Roles.Lists = {"ListBox1"};
    Roles.Entries = {"Text1", "Text2"};
    Roles.Buttons = {"OKBtn1", "SelectBtn_", "CancelBtn", "HelpBtn_"};
    Roles.Bold = {"ListBox1", "Text1", "Text2", "Label1", "Label2", "OKBtn1", "SelectBtn_", "CancelBtn", "HelpBtn_"};
    ApplyDialogColors(this, Globals(), Roles);
}

bool TMailAddr1::LoadEMailList() {
    std::vector<std::string> Lines;
    const bool Whole = ReadMailStoreFile(FStore, MailAddrFileName(), MaxMailListFileBytes, Lines);
    ListBox1->Items()->BeginUpdate();
    ListBox1->Clear();
    for (const std::string& Line : Lines) ListBox1->Items()->Add(Line);
    ListBox1->Items()->EndUpdate();
    return Whole;
}

bool TMailAddr1::SaveEMailList() {
    // Comes before the write because a book that was read badly may be shown incomplete, and this
    // list would replace entries the user has not seen.
    if (!FStore.MayWrite(MailAddrFileName())) return false;
    std::string Error;
    if (WriteMailListFile(MailAddrFileName(), ListLines(*ListBox1), Error)) return true;
    TellUser("The EMail Address Book could not be saved - " + MailAddrFileName() + ": " + Error, MB_OK | MB_ICONWARNING);
    return false;
}

bool TMailAddr1::ChkDuplicates(const std::string& Line, int Except) const {
    std::vector<std::string> Lines = ListLines(*ListBox1);
    // The entry being changed is taken out of the copy, or it would count as its own duplicate.
    // With three entries and Except 1, entries 0 and 2 are compared; -1 or an index past the end
    // compares them all.
    if (Except >= 0 && Except < static_cast<int>(Lines.size())) Lines.erase(Lines.begin() + Except);
    return HasMailAddrLine(Lines, Line);
}

void TMailAddr1::ShowNewEntry(const std::string& Name, const std::string& Address) {
    // Show comes first: when it brings up a hidden window, FormShow refills the list. Clearing the
    // selection afterwards makes OK add the entry instead of replacing the one last selected.
    Show();
    ListBox1->SetItemIndex(-1);
    Text1->SetText(Name);
    Text2->SetText(Address);
}

void TMailAddr1::OKBtn1Click(TObject*) {
    const std::string Name = Text1->Text();
    const std::string Address = Text2->Text();
    // The name is checked before the address, and the first problem ends the method, so the user
    // gets one message at a time and the list stays untouched.
    for (const auto& [Problem, Field] : {std::pair{MailAddrNameProblem(Name), Text1},
                                         std::pair{MailAddrAddressProblem(Address), Text2}})
        if (!Problem.empty()) {
            TellUser(Problem, MB_OK | MB_ICONINFORMATION);
            if (Field->CanFocus()) Field->SetFocus();
            return;
        }
    const std::string Line = MailAddrLine(Name, Address);
    // The entry selected in the list is the one changed; without one the entry is added.
    const int Selected = ListBox1->ItemIndex();
    // Passing Selected lets an entry be put back unchanged, or with only its letter case altered,
    // without being refused as a copy of itself.
    if (ChkDuplicates(Line, Selected)) {
        TellUser("The EMail Address Book already holds " + Line + ".", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // One address has one name: a second entry for it would leave the user two to choose from.
    if (const int Other = FindMailAddrAddress(ListLines(*ListBox1), Address, Selected); Other >= 0) {
        std::string OtherName, OtherAddress;
        SplitMailAddrLine(ListBox1->Items()->Strings(Other), OtherName, OtherAddress);
        TellUser("The EMail Address Book already holds " + OtherAddress + " under the name \"" + OtherName +
                     "\".\n\nSelect that entry in the list to change its name.",
                 MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Selected is still the right index, as nothing above changes the list; Put keeps the entry in
    // its place.
    if (Selected >= 0) ListBox1->Items()->Put(Selected, Line);
    else ListBox1->Items()->Add(Line);
    // The next OK adds a new entry unless one is selected again.
    ListBox1->SetItemIndex(-1);
    SaveEMailList();
}

// Copies the entry into the fields and leaves it selected, which is what makes the next OK a
// change of this entry.
void TMailAddr1::ListBox1Click(TObject*) {
    const int Index = ListBox1->ItemIndex();
    if (Index < 0) return;
    std::string Name, Address;
    SplitMailAddrLine(ListBox1->Items()->Strings(Index), Name, Address);
    Text1->SetText(Name);
    Text2->SetText(Address);
}

void TMailAddr1::ListBox1DblClick(TObject*) {
    const int Index = ListBox1->ItemIndex();
    if (Index < 0 || !EMail1) return;
    std::string Name, Address;
    SplitMailAddrLine(ListBox1->Items()->Strings(Index), Name, Address);
    if (!Address.empty()) EMail1->AppendToAddress(Address);
}

void TMailAddr1::SelectBtn_Click(TObject*) {
    const std::string Address = Trim(Text2->Text());
    // The address comes from the field, so a typed one works without being in the book. When
    // ParseToList returns 0 or more, neither the To text nor the drop-down list is touched.
    if (Address.empty() || !EMail1 || EMail1->ParseToList(Address) >= 0) return;
    EMail1->AppendToAddress(Address);
    EMail1->AddToDropDown(Address);
}

void TMailAddr1::ListBox1KeyDown(TObject*, WORD& Key, TShiftState) {
    const int Index = ListBox1->ItemIndex();
    if (Key != VK_DELETE || Index < 0) return;
    const std::string Line = ListBox1->Items()->Strings(Index);
    if (TellUser("Do You want to Delete the EMail Address - " + Line + "?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    ListBox1->Items()->Delete(Index);
    // With nothing selected, the next OK adds an entry and cannot replace a neighbour that moved
    // into the deleted place. The fields are not cleared, so a deleted entry still standing in
    // them can be added again.
    ListBox1->SetItemIndex(-1);
    SaveEMailList();
}

// Nothing is saved here, as OK and a confirmed delete write the book themselves; text typed
// without OK does not reach it.
void TMailAddr1::CancelBtnClick(TObject*) { Close(); }

void TMailAddr1::HelpBtn_Click(TObject*) {
    if (Lumivex1) Lumivex1->ShowHelpTopic("e-mail address list.htm");
}

void TMailAddr1::FormActivate(TObject*) {
    if (EMail1) EMail1->SetEditMenuEnabled(false);
}

// Undoes FormActivate; without it the e-mail window's edit menu would stay off after the user
// leaves the book.
void TMailAddr1::FormDeactivate(TObject*) {
    if (EMail1) EMail1->SetEditMenuEnabled(true);
}
