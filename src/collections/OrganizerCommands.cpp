// The Organize page's commands on the selected node: what a click shows, the editing panel,
// deleting, moving, opening and printing an entry. Each acts on the selected node and its record.
#include "app/LumivexM.h"

#include "app/Globals.h"
#include "app/PrintImg.h"
#include "collections/OrganizerFeature.h"
#include "collections/OrganizerFile.h"
#include "collections/OrganizerTree.h"
#include "platform/win/Input.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "styled/StyPageControl.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrls.h"

using namespace OrganizerTree;

namespace {

// The type option switched on: 0 album, 1 video, 2 music.
int ChosenType(const TLumivex1& Form) {
    // With no option on the result is 0 as well, so it can index TypeCodes without a check.
    if (Form.RDVIDEO->Checked()) return 1;
    return Form.RDMUSIC->Checked() ? 2 : 0;
}

void ChooseType(TLumivex1& Form, int Type) {
    Form.RDALBUM->SetChecked(Type == 0);
    Form.RDVIDEO->SetChecked(Type == 1);
    Form.RDMUSIC->SetChecked(Type == 2);
}

// The path field names an icon for a list and shows the file of an entry.
void ShowPathFieldFor(TLumivex1& Form, bool Entry) {
    Form.ORText2->SetEnabled(!Entry);
    Form.ORLabel2->SetCaption(Entry ? "File Path:" : "Icon Path:");
}

void DeleteNode(TOrganizerFeature& Organizer, TTreeNode* Node) {
    TLumivex1& Form = Organizer.Form;
    // A heading has no record, so this one test refuses both a missing selection and the three
    // headings.
    if (!Node || !Rec(Node)) {
        Tell("Please Select an Album, Play List or File to Delete. The three headings always stay.");
        return;
    }
    if (Application->MessageBox("Do You want to Delete the File from the Organizer Play Lists - " +
                                    Node->Text() + "?",
                                Application->Title(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Node->Delete();
    Form.OrganizerModified = true;
    // Runs the click handler so that the caption and OrganizerLevel follow whatever is selected
    // after the deletion. With nothing selected the level falls to 0, and a later save makes a new
    // list.
    Organizer.TreeView2Click(Form.TreeView2);
}

void MoveNode(TLumivex1& Form, bool Up) {
    TTreeNode* Node = Form.TreeView2->Selected();
    if (!Node || !Rec(Node)) {
        Tell("Please Select an Album, Play List or File to Move.");
        return;
    }
    if (Up) {
        TTreeNode* Before = Node->getPrevSibling();
        // The first sibling has nowhere to go; returning here leaves OrganizerModified as it was.
        if (!Before) return;
        Node->MoveTo(Before, naInsert);
    } else {
        TTreeNode* After = Node->getNextSibling();
        if (!After) return;
        // naInsert puts a node in front of its target, so one step down means inserting before the
        // sibling after next: in A, B, C, moving A goes in front of C and gives B, A, C. When
        // After is the last sibling, naAdd puts the node at the end instead.
        if (TTreeNode* Next = After->getNextSibling())
            Node->MoveTo(Next, naInsert);
        else
            Node->MoveTo(After, naAdd);
    }
    // The moved node stays the selected one, so that the next step moves it further.
    Form.TreeView2->SetSelected(Node);
    Form.OrganizerModified = true;
}

}  // namespace

// Copies the selected node into the panel and the organizer's state. OrganizerLevel, set here, is
// what ORSaveBtnClick reads to choose between adding a list and editing the selection, so
// DeleteNode and ORSaveBtnClick call this after they change the tree.
void TOrganizerFeature::TreeView2Click(TObject*) {
    TTreeNode* Node = Form.TreeView2->Selected();
    if (!Node) {
        Form.Label10->SetCaption("");
        OrganizerLevel = 0;
        return;
    }
    Form.Label10->SetCaption(Node->Text());
    OrganizerLevel = Node->Level();
    const TORRec* R = Rec(Node);
    if (!R) {
        // A heading: the panel makes a new list of its kind.
        OrganizerRootName = Node->Text();
        // The heading's position doubles as the type number, so the headings must stand in the
        // order of OrganizerFile::TypeCodes.
        ChooseType(Form, Node->Index());
        ShowPathFieldFor(Form, false);
        return;
    }
    TTreeNode* List = ListOf(Node);
    OrganizerListName = Rec(List)->ORName;
    OrganizerRootName = List->Parent()->Text();
    ShowPathFieldFor(Form, OrganizerLevel == 2);
    // Only an entry's path names a file to show. A list's ORPath is its icon, so selecting a list
    // leaves CurrentPicture alone.
    if (OrganizerLevel == 2) Globals().CurrentPicture = R->ORPath;
    Form.ORText1->SetText(R->ORName);
    Form.ORText2->SetText(R->ORPath);
    Form.ORText3->SetText(R->ORDesc);
    ChooseType(Form, List->Parent()->Index());
}

void TOrganizerFeature::OrganizerTypeClick(TObject* Sender) {
    for (TRadioButton* Option : {Form.RDALBUM, Form.RDVIDEO, Form.RDMUSIC})
        if (Option != Sender) Option->SetChecked(false);
}

void TOrganizerFeature::NewListBtnClick(TObject* Sender) {
    // Busy is on while AlbumExitBtnClick hides the panel, so the panel is not shown again in the
    // middle of that.
    if (Form.Busy) return;
    // The panel opens on a new list: Save adds it, whatever node is selected. A click on a node
    // then shows that node for editing.
    ORAddClick(Sender);
    Form.Frame5a->Show();
    Form.Frame5a->BringToFront();
    if (Form.ORText1->CanFocus()) Form.ORText1->SetFocus();
}

void TOrganizerFeature::CreateListClick(TObject* Sender) {
    Form.PageControl1->SetActivePage(Form.TabSheet5);
    // A new photo album unless a heading of another kind is selected.
    TTreeNode* Node = Form.TreeView2->Selected();
    // A list or an entry has a record, so it also sends the selection to the first heading:
    // starting from a music play list still offers a photo album.
    if (!Node || Rec(Node)) Form.TreeView2->SetSelected(Form.TreeView2->Items()->GetFirstNode());
    // This goes first because it sets the type option from the heading; NewListBtnClick then
    // empties the text fields and leaves that option as it is.
    TreeView2Click(Form.TreeView2);
    NewListBtnClick(Sender);
}

void TOrganizerFeature::ORAddClick(TObject*) {
    // Level 0 makes the next save add a list even though a node may still be selected in the tree.
    OrganizerLevel = 0;
    for (TEdit* Field : {Form.ORText1, Form.ORText2, Form.ORText3})
        Field->SetText("");
    ShowPathFieldFor(Form, false);
}

void TOrganizerFeature::AlbumExitBtnClick(TObject*) {
    Form.Busy = true;
    Form.Frame5a->Hide();
    Form.Busy = false;
    // The commands on this page only set OrganizerModified; leaving the panel is where their
    // changes get saved.
    if (Form.OrganizerModified) Form.SaveOrganizer();
}

void TOrganizerFeature::ORText2DblClick(TObject*) {
    // The field is disabled while an entry is shown, since an entry's file path is not edited
    // here; only a list's icon can be picked.
    if (!Form.ORText2->Enabled()) return;
    Form.OpenPictureDialog1->SetTitle(
        "Select Bitmap or Icon for Photo Album, Video Play List or Music Play List");
    Form.OpenPictureDialog1->SetFilter("Bitmaps or Icons (*.Bmp;*.Ico;*.Png)|*.Bmp;*.Ico;*.Png");
    Form.OpenPictureDialog1->SetFilterIndex(1);
    Form.OpenPictureDialog1->SetDefaultExt(".Bmp");
    if (Form.OpenPictureDialog1->Execute()) Form.ORText2->SetText(Form.OpenPictureDialog1->FileName());
}

// Writes the panel back in one of three ways: into the selected entry, into the selected list, or
// as a new list. The checks for each way come before its first change to a record or node, so a
// refused save leaves the tree as it was.
void TOrganizerFeature::ORSaveBtnClick(TObject*) {
    const std::string Name = Form.ORText1->Text();
    const std::string Desc = Form.ORText3->Text();
    std::string Path = Form.ORText2->Text();
    for (const std::string* Field : std::initializer_list<const std::string*>{&Name, &Path, &Desc})
        if (OrganizerFile::FieldRefused(*Field)) {
            Tell("A name, path or description cannot hold \"|@|\" or a line break, or end in \"|@\".");
            return;
        }
    if (Trim(Name).empty()) {
        Tell("Please Enter Name of Album or Play List");
        return;
    }
    // At level 0 the selection is ignored on purpose: after ORAddClick a list can still be
    // selected, and using it would overwrite that list instead of adding one.
    TTreeNode* Node = OrganizerLevel == 0 ? nullptr : Form.TreeView2->Selected();
    TORRec* R = Rec(Node);
    if (R && Node->Level() == 2) {
        // An entry: its name and description; its file and icon stay.
        R->ORName = Name;
        R->ORDesc = Desc;
        Node->SetText(NodeText(*R));
        Form.Label10->SetCaption(Node->Text());
        Form.OrganizerModified = true;
        return;
    }
    // An existing list keeps its heading's type whatever the options say; only a new list takes
    // its type from them.
    const int Type = R ? Node->Parent()->Index() : ChosenType(Form);
    TTreeNode* Head = Heading(Form.TreeView2, Type);
    // Entry lines refer to their list by name, so a name may occur once under a heading. The list
    // being edited is passed along so that saving it under its own name is not taken for a
    // duplicate.
    if (FindList(Head, Name, R ? Node : nullptr)) {
        Tell("There is already an Album or Play List named \"" + Name + "\" under " + Head->Text() + ".");
        return;
    }
    int Icon = -1;
    if (!Trim(Path).empty()) {
        if (!FileExists(Trim(Path))) {
            Tell("File does not Exist - Double Click Space to find File.", true);
            return;
        }
        // A path used before gives its existing image. A new one gives -1 when its extension does
        // not suit, the picture cannot be read or OrganizerIconLimit icons are already held.
        Icon = SetOrganizerIcon(Path);
        if (Icon < 0) {
            Tell("The icon cannot be shown - " + Trim(Path) + "\nPlease choose a bitmap, icon or PNG file.",
                 true);
            return;
        }
    } else {
        // A blank path is kept as a single space; the Trim above makes it count as empty again at
        // the next save.
        Path = " ";
    }
    // Without an icon of its own a list shows the shared image numbered like its type, so a music
    // play list gets image 2.
    if (Icon < 0) Icon = Type;
    if (R) {
        R->ORName = Name;
        R->ORPath = Path;
        R->ORDesc = Desc;
        Node->SetText(NodeText(*R));
    } else {
        auto New = std::make_unique<TORRec>(TORRec{Name, Path, Desc, OrganizerFile::TypeCodes[Type]});
        // The text is made before the call because arguments have no fixed order of evaluation:
        // NodeText(*New) beside std::move(New) could read a pointer already emptied.
        const std::string Text = NodeText(*New);
        Node = AddRecord(Head, std::move(New), Text, Icon, Icon);
        Head->Expand(false);
    }
    Node->SetImageIndex(Icon);
    Node->SetSelectedIndex(Icon);
    Form.OrganizerModified = true;
    // Makes the saved list the current one. OrganizerLevel becomes 1, so pressing Save again edits
    // this list instead of trying to add it twice.
    Form.TreeView2->SetSelected(Node);
    TreeView2Click(Form.TreeView2);
}

void TOrganizerFeature::TreeView2KeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key != VK_DELETE) return;
    // A key set to 0 counts as handled, so the tree does not process it further.
    Key = 0;
    DeleteNode(*this, Form.TreeView2->Selected());
}

void TOrganizerFeature::ORDelFileBtnClick(TObject*) {
    DeleteNode(*this, Form.TreeView2->Selected());
}

void TOrganizerFeature::ORDelAllBtnClick(TObject*) {
    // An entry leads to its list here, so the whole list is offered for deletion even when only
    // one of its entries is selected.
    TTreeNode* List = ListOf(Form.TreeView2->Selected());
    if (!List) {
        Tell("Please Select the Photo Album or Play List to Delete.");
        return;
    }
    DeleteNode(*this, List);
}

void TOrganizerFeature::ORUpBtnClick(TObject*) {
    MoveNode(Form, true);
}

void TOrganizerFeature::ORDownBtnClick(TObject*) {
    MoveNode(Form, false);
}

void TOrganizerFeature::TreeView2DblClick(TObject*) {
    TTreeNode* Node = Form.TreeView2->Selected();
    // Nodes at level 2 are entries and carry a record, which is why Rec(Node) is used below
    // without a test.
    if (!Node || Node->Level() != 2) return;
    Form.CurrentFile = Rec(Node)->ORPath;
    Form.OpenFile(Form.CurrentFile);
}

void TOrganizerFeature::ORPrintBtnClick(TObject*) {
    TTreeNode* Node = Form.TreeView2->Selected();
    if (!Node || Node->Level() != 2) {
        Tell("Please Select a Picture of a Photo Album to Print.");
        return;
    }
    if (!PrintImg1) return;
    Globals().CurrentPicture = Rec(Node)->ORPath;
    // The texts come from the panel's fields and not from the record, so wording typed but not yet
    // saved is passed on.
    PrintImg1->ShowWithTextsOfPicture(Form.ORText1->Text(), Form.ORText3->Text());
}
