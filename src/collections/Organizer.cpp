// The organizer on the main window's Organize page: the tree's wiring, loading it from the two
// files and saving it back.
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "app/UserStore.h"
#include "buttons/KitSpeedButton.h"
#include "collections/FormFeatures.h"
#include "collections/OrganizerFeature.h"
#include "collections/OrganizerFile.h"
#include "collections/OrganizerTree.h"
#include "rtl/ExceptionText.h"
#include "rtl/Exceptions.h"
#include "styled/StyPageControl.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/MessageDialogs.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "ui/Panel.h"

#include <array>
#include <unordered_map>

using namespace OrganizerTree;

TOrganizerFeature::TOrganizerFeature(TLumivex1& AForm) : Form(AForm) {}

TOrganizerFeature::~TOrganizerFeature() = default;

// Attaching and wiring go together here, while OrganizerOf only looks the attached feature up, so
// this call has to come first.
void ConnectOrganizer(TLumivex1& Form) {
    AttachFormFeature<TOrganizerFeature>(Form).Connect();
}

TOrganizerFeature& OrganizerOf(TLumivex1& Form) {
    return FormFeature<TOrganizerFeature>(Form);
}

// Other code reaches the organizer through the three Form.Features functions set here. Every
// handler captures this, so the feature has to live as long as the controls can raise events.
void TOrganizerFeature::Connect() {
    Form.Features.LoadOrganizer = [this] { LoadOrganizer(); };
    Form.Features.SaveOrganizer = [this] { WriteOrganizer(); };
    Form.Features.AddToOrganizer = [this](const std::string& Path) { AddFiletoOrganizer(Path); };
    // Set before any list is loaded: each record belongs to its tree node, and LoadOrganizer
    // deletes whole branches on a reload.
    FreeRecordOnDeletion(Form.TreeView2);
    Form.TreeView2->OnChange = [this](TObject* Sender, TTreeNode*) { TreeView2Click(Sender); };
    // A click on the node already selected shows it again, in place of a new list begun.
    Form.TreeView2->OnClick = [this](TObject* Sender) { TreeView2Click(Sender); };
    Form.TreeView2->OnDblClick = [this](TObject* Sender) { TreeView2DblClick(Sender); };
    Form.TreeView2->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) {
        TreeView2KeyDown(Sender, Key, Shift);
    };
    // This wraps the tree's WindowProc and passes other messages on to the one it found, so a
    // second Connect would put one wrapper around another.
    ConnectOrganizerDrops();
    // A further button with a plain TObject* handler needs only a row here.
    const std::pair<TKitSpeedButton*, void (TOrganizerFeature::*)(TObject*)> Buttons[] = {
        {Form.ORAutoBtn, &TOrganizerFeature::ORAutoBtnClick},
        {Form.ORAddBtn, &TOrganizerFeature::ORAddBtnClick},
        {Form.ORAddAllBtn, &TOrganizerFeature::ORAddAllBtnClick},
        {Form.ORDelFileBtn, &TOrganizerFeature::ORDelFileBtnClick},
        {Form.ORDelAllBtn, &TOrganizerFeature::ORDelAllBtnClick},
        {Form.ORUpBtn, &TOrganizerFeature::ORUpBtnClick},
        {Form.ORDownBtn, &TOrganizerFeature::ORDownBtnClick},
        {Form.ORNewListBtn, &TOrganizerFeature::NewListBtnClick},
        {Form.ORViewBtn, &TOrganizerFeature::ORViewBtnClick},
        {Form.ORPrintBtn, &TOrganizerFeature::ORPrintBtnClick},
        {Form.AlbumExitBtn, &TOrganizerFeature::AlbumExitBtnClick},
    };
    // The member pointer is copied into each lambda because Buttons is gone once Connect returns;
    // a reference to it would dangle.
    for (const auto& Button : Buttons)
        Button.first->OnClick = [this, Handler = Button.second](TObject* Sender) { (this->*Handler)(Sender); };
    Form.ORNewBtn->OnClick = [this](TObject* Sender) { ORAddClick(Sender); };
    Form.ORSaveBtn->OnClick = [this](TObject* Sender) { ORSaveBtnClick(Sender); };
    Form.ORHelpBtn->OnClick = [this](TObject*) { Form.ShowHelpTopic("Organizing Files in Lumivex.htm"); };
    Form.ORText2->OnDblClick = [this](TObject* Sender) { ORText2DblClick(Sender); };
    for (TRadioButton* Option : {Form.RDALBUM, Form.RDVIDEO, Form.RDMUSIC})
        Option->OnClick = [this](TObject* Sender) { OrganizerTypeClick(Sender); };
    // Menu items are looked up by name, and one that is not found is simply left unwired.
    if (TMenuItem* Item = MenuItem(&Form, "ViewPhotoAlbumsandPlayLists1"))
        Item->OnClick = [this](TObject*) { Form.PageControl1->SetActivePage(Form.TabSheet5); };
    if (TMenuItem* Item = MenuItem(&Form, "CreatePhotoAlbumVideoorMusicPlayList1"))
        Item->OnClick = [this](TObject* Sender) { CreateListClick(Sender); };
}

// An empty result means there is no user folder: LoadOrganizer then treats the file as missing,
// and WriteOrganizer saves nothing.
std::string TOrganizerFeature::OrganizerListsFile() const {
    return Form.UserFolder.empty() ? std::string() : JoinPath(Form.UserFolder, OrganizerFile::ListsFileName);
}

std::string TOrganizerFeature::OrganizerEntriesFile() const {
    return Form.UserFolder.empty() ? std::string()
                                   : JoinPath(Form.UserFolder, OrganizerFile::EntriesFileName);
}

// Rebuilds the lists below the three headings, which themselves stay. Lists are read before
// entries, because an entry is hung on a list already in the tree. A missing file is no problem
// and leaves its part empty; a failed read or a line left out makes the result false.
bool TOrganizerFeature::LoadOrganizer() {
    using namespace OrganizerFile;
    TTreeNodes* Items = Form.TreeView2->Items();
    std::array<TTreeNode*, 3> Headings{};
    for (int H = 0; H < 3; ++H)
        Headings[static_cast<size_t>(H)] = Heading(Form.TreeView2, H);
    // Leaves before anything is deleted, so the tree and the store's state stay as they were.
    if (!Headings[2]) return false;
    // What could not be read, told once the tree is filled.
    std::string Problem;
    int LeftOut = 0;
    Items->BeginUpdate();
    for (TTreeNode* H : Headings)
        H->DeleteChildren();
    std::string Bytes;
    const TReadResult ListsRead =
        OrganizerListsFile().empty() ? TReadResult::Missing : ReadWholeFile(OrganizerListsFile(), Bytes);
    if (ListsRead == TReadResult::Failed) Problem += std::string(ListsFileName) + " could not be read.\n";
    // Each heading's lists by their upper-cased name (the first of a name), so that an entry
    // finds its list without a walk from the top.
    std::array<std::unordered_map<std::string, TTreeNode*>, 3> Named;
    for (TORRec& R : ParseLists(Bytes)) {
        const int H = HeadingOfType(R.ORType);
        if (H < 0) {
            ++LeftOut;
            continue;
        }
        // A blank path gives -1, and any icon below 3 is replaced by the heading's own index. A
        // list under the second heading with the path " " thus goes from -1 to 1, while an icon of
        // 3 or more is kept.
        int Icon = Trim(R.ORPath).empty() ? -1 : SetOrganizerIcon(R.ORPath);
        if (Icon < 3) Icon = H;
        // Key and Text are taken before R is moved into the node's record, which leaves its
        // strings unspecified.
        std::string Key = AnsiUpperCase(R.ORName);
        const std::string Text = NodeText(R);
        TTreeNode* List = AddRecord(Headings[static_cast<size_t>(H)], std::make_unique<TORRec>(std::move(R)),
                                    Text, Icon, Icon);
        Named[static_cast<size_t>(H)].emplace(std::move(Key), List);
    }
    const TReadResult EntriesRead =
        OrganizerEntriesFile().empty() ? TReadResult::Missing : ReadWholeFile(OrganizerEntriesFile(), Bytes);
    if (EntriesRead == TReadResult::Failed) Problem += std::string(EntriesFileName) + " could not be read.\n";
    // Bytes may still hold the text of the lists file, which would otherwise be parsed as entries.
    if (EntriesRead != TReadResult::Read) Bytes.clear();
    for (TEntryLine& E : ParseEntries(Bytes)) {
        const int H = HeadingOfType(E.Rec.ORType);
        // For an unknown type H is -1; Named[0] then only gives the reference something to bind
        // to, and Found becomes its end. An unknown type and an unknown list name so end in the
        // same count of lines left out.
        const auto& Lists = Named[static_cast<size_t>(H < 0 ? 0 : H)];
        const auto Found = H < 0 ? Lists.end() : Lists.find(AnsiUpperCase(E.ListName));
        if (Found == Lists.end()) {
            ++LeftOut;
            continue;
        }
        const std::string Text = NodeText(E.Rec);
        AddRecord(Found->second, std::make_unique<TORRec>(std::move(E.Rec)), Text, H, 0);
    }
    Items->EndUpdate();

    // The first list becomes the current one; without lists the first heading is selected.
    TTreeNode* First = Headings[0];
    // Headings without lists are passed over: with no photo album but one video list, that video
    // list is selected.
    for (TTreeNode* H : Headings)
        if (H->getFirstChild()) {
            First = H->getFirstChild();
            break;
        }
    Form.TreeView2->SetSelected(First);
    TreeView2Click(Form.TreeView2);
    // Cleared last, since filling the tree and selecting a node are no changes of the user's.
    Form.OrganizerModified = false;
    // LeftOut counts lines of both files: 1 gives "1 line could not be read and is not shown.", 3
    // gives "3 lines could not be read and are not shown."
    if (LeftOut > 0) Problem += IntToStr(LeftOut) + (LeftOut == 1 ? " line" : " lines") + " could not be read and " +
                                (LeftOut == 1 ? "is" : "are") + " not shown.\n";
    // Each message ends in a line break, and the last one is dropped; pop_back on an empty string
    // would be undefined.
    if (!Problem.empty()) Problem.pop_back();
    // The store gets the outcome, empty when all was read, before WriteOrganizer asks it whether
    // the files may be replaced.
    OrganizerStore.Read(OrganizerListsFile(), Problem);
    return Problem.empty();
}

// Both texts are complete before either file is touched. Lists and entries are written in tree
// order, and an entry refers to its list by name and type, not by position, which is how
// LoadOrganizer finds it again.
void TOrganizerFeature::SaveOrganizerTo(const std::string& ListsFile, const std::string& EntriesFile) {
    std::string Lists, Entries;
    for (int H = 0; H < 3; ++H) {
        TTreeNode* Head = Heading(Form.TreeView2, H);
        for (TTreeNode* List = Head ? Head->getFirstChild() : nullptr; List; List = List->getNextSibling()) {
            const TORRec& L = *Rec(List);
            Lists += OrganizerFile::ListLine(L);
            for (TTreeNode* Entry = List->getFirstChild(); Entry; Entry = Entry->getNextSibling())
                Entries += OrganizerFile::EntryLine(L.ORName, *Rec(Entry));
        }
    }
    // If this write throws, the lists file is not touched.
    AtomicWriteFile(EntriesFile, Entries);
    AtomicWriteFile(ListsFile, Lists);
}

void TOrganizerFeature::WriteOrganizer() {
    // A form that was never shown has no user folder to write into.
    if (OrganizerListsFile().empty()) return;
    // After a load that could not read everything, the user is asked first and the files as they
    // were are kept aside.
    if (!OrganizerStore.MayWrite(OrganizerListsFile(), {OrganizerEntriesFile()})) return;
    try {
        SaveOrganizerTo(OrganizerListsFile(), OrganizerEntriesFile());
        // Reached only when both writes succeeded; after an exception the flag stays set and the
        // changes still count as unsaved. The exception ends in the message below, so the caller
        // does not learn of the failure.
        Form.OrganizerModified = false;
    } catch (const std::exception& E) {
        Application->MessageBox("The Photo Albums and Play Lists could not be saved - " +
                                    OrganizerListsFile() + "\n" + ExceptionText(E),
                                Application->Title(), MB_OK | MB_ICONERROR);
    }
}
