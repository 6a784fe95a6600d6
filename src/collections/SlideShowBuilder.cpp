// The slide show builder's list on the Slide Show page: two headings, "Pictures" and "Audio",
// with the show's files under them; adding from the file list (one, all, dragged, or each file
// selected while automatic selection is on) and from other programs' drops, videos left out and,
// when a whole folder is added, pictures that cannot be read; moving and deleting.
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "buttons/KitSpeedButton.h"
#include "collections/OutcomeLines.h"
#include "collections/SlideShowState.h"
#include "platform/pix/PixFile.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellLocator.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/DragDrop.h"
#include "ui/GraphicsBitmap.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrls.h"

#include <map>

namespace {

// Icons of the list's nodes in the main window's image list.
constexpr int PicturesIcon = 1;
constexpr int AudioIcon = 2;
constexpr int PictureEntryIcon = 12;
constexpr int MediaEntryIcon = 36;

// Why a file was not added, beyond those of kinds a show has no use for (ignored without a word).
enum class TAddResult { Added, Ignored, Refused, Video, Unreadable };

// The file kinds of the builder's own: classifying a file for the show leaves the main window's
// kind flags (those of the file it shows) as they are.
TFileKinds& ShowKinds() {
    static TFileKinds Kinds = [] {
        TFileKinds K;
        K.FillExtTables();
        return K;
    }();
    return Kinds;
}

TTreeNode* PicturesHeading(TTreeView* Tree) { return Tree->Items()->GetFirstNode(); }
TTreeNode* AudioHeading(TTreeView* Tree) { return PicturesHeading(Tree)->getNextSibling(); }

void AddEntry(TTreeView* Tree, bool Picture, const std::string& Path) {
    TTreeNode* Heading = Picture ? PicturesHeading(Tree) : AudioHeading(Tree);
    TTreeNode* Node = Tree->Items()->AddChild(Heading, Path);
    const int Icon = Picture ? PictureEntryIcon : MediaEntryIcon;
    Node->SetImageIndex(Icon);
    Node->SetSelectedIndex(Icon);
    if (!Heading->Expanded()) Heading->Expand(false);
}

// Whether the picture engine reads Path as a picture (its header only).
bool PictureReadable(const std::string& Path) {
    FILEINFO Info{};
    return Pix_FileInfo(Path, &Info, sizeof(Info), 0, nullptr) == PIX_SUCCESS && Info.Width > 0 && Info.Height > 0;
}

// A picture goes last under "Pictures", music last under "Audio"; a video is left out (the show
// plays only the sound of its media), so is a picture the engine cannot read when CheckPictures;
// any other file is ignored; a path that cannot be one line of the show's file is refused.
TAddResult AddShowFile(TTreeView* Tree, const std::string& Path, bool CheckPictures) {
    const std::string Ext = UpperCase(ExtractFileExt(Path));
    if (Trim(Ext).empty()) return TAddResult::Ignored;
    TFileKinds& Kinds = ShowKinds();
    Kinds.ClassifyFile(Ext);
    if (!Kinds.IsPicture && !Kinds.IsMedia) return TAddResult::Ignored;
    if (Kinds.IsMedia && !Kinds.IsAudio && !Kinds.IsMusic) return TAddResult::Video;
    if (!SlideShowPathFits(Path)) return TAddResult::Refused;
    if (Kinds.IsPicture && CheckPictures && !PictureReadable(Path)) return TAddResult::Unreadable;
    AddEntry(Tree, Kinds.IsPicture, Path);
    return TAddResult::Added;
}

// Brackets many changes of the list, so that its view is rebuilt once; one file is inserted
// where it goes and leaves the view's scrolling as it was.
class TListUpdate {
public:
    TListUpdate(TTreeNodes* Items, bool Many) : FItems(Many ? Items : nullptr) {
        if (FItems) FItems->BeginUpdate();
    }
    ~TListUpdate() {
        if (FItems) FItems->EndUpdate();
    }
    TListUpdate(const TListUpdate&) = delete;
    TListUpdate& operator=(const TListUpdate&) = delete;

private:
    TTreeNodes* FItems;
};

// Adds Paths in order (looking into each picture when CheckPictures) and tells once of those
// left out and why.
void AddShowFiles(TTreeView* Tree, const std::vector<std::string>& Paths, bool CheckPictures = false) {
    std::map<TAddResult, std::vector<std::string>> Left;
    {
        const TListUpdate Update(Tree->Items(), Paths.size() > 1);
        for (const std::string& Path : Paths)
            if (const TAddResult Result = AddShowFile(Tree, Path, CheckPictures);
                Result != TAddResult::Added && Result != TAddResult::Ignored)
                Left[Result].push_back(Path);
    }
    static constexpr std::pair<TAddResult, const char*> Reasons[] = {
        {TAddResult::Refused, "A slide show cannot hold a file whose name has a line break in it:"},
        {TAddResult::Video, "A slide show plays no video: these were left out:"},
        {TAddResult::Unreadable, "These pictures cannot be read (empty or damaged) and were left out:"},
    };
    std::string Text;
    for (const auto& [Result, Heading] : Reasons)
        if (const auto It = Left.find(Result); It != Left.end())
            Text += (Text.empty() ? "" : "\n\n") + std::string(Heading) + OutcomeLines(It->second);
    if (!Text.empty()) Application->MessageBox(Text, "", MB_OK | MB_ICONINFORMATION);
}

// The selected entry (not a heading), or null.
TTreeNode* SelectedEntry(TTreeView* Tree) {
    TTreeNode* Node = Tree->Selected();
    return Node && Node->Level() == 1 ? Node : nullptr;
}

// Files dropped on the list from other programs.
class TSlideShowDropTarget : public TDropTarget {
public:
    explicit TSlideShowDropTarget(TLumivex1& Form) : FForm(Form) {}
    void DragEnter(const TDragData& Data, DWORD, TPoint, DWORD& Effect) override {
        FHasFiles = !Data.Files().empty();
        Answer(Effect);
    }
    void DragOver(DWORD, TPoint, DWORD& Effect) override { Answer(Effect); }
    void DragLeave() override {}
    void Drop(const TDragData& Data, DWORD, TPoint, DWORD& Effect) override {
        FHasFiles = !Data.Files().empty();
        Answer(Effect);
        if (Effect == DROPEFFECT_NONE) return;
        try {
            FForm.AddDroppedFilestoSlideShow(Data.Files());
        } catch (...) {
            Effect = DROPEFFECT_NONE;
            HandleDispatchException();
        }
    }

private:
    void Answer(DWORD& Effect) const { Effect = FHasFiles ? (Effect & DROPEFFECT_COPY) : DROPEFFECT_NONE; }
    TLumivex1& FForm;
    bool FHasFiles = false;
};

}  // namespace

void TLumivex1::ConnectSlideShow() {
    SlideShow = std::make_shared<TSlideShowState>();
    Features.InitSlideShow = [this] { InitSSVariables(); };
    Features.AddToSlideShow = [this](const std::string& Path) { AddFiletoSlideShow(Path); };
    auto Handler = [this](void (TLumivex1::*Method)(TObject*)) {
        return [this, Method](TObject* Sender) { (this->*Method)(Sender); };
    };
    SlideNewBtn->OnClick = Handler(&TLumivex1::SlideNewBtnClick);
    SlideOpenBtn->OnClick = Handler(&TLumivex1::SlideOpenBtnClick);
    SlideAutoBtn->OnClick = Handler(&TLumivex1::SlideAutoBtnClick);
    SSAddFileBtn->OnClick = Handler(&TLumivex1::SSAddFileBtnClick);
    SSAddAllBtn->OnClick = Handler(&TLumivex1::SSAddAllBtnClick);
    SSDelFileBtn->OnClick = Handler(&TLumivex1::SSDelFileBtnClick);
    SSDelAllBtn->OnClick = Handler(&TLumivex1::SSDelAllBtnClick);
    SSUpBtn->OnClick = Handler(&TLumivex1::SSUpBtnClick);
    SSDownBtn->OnClick = Handler(&TLumivex1::SSDownBtnClick);
    SlideSaveBtn->OnClick = [this](TObject*) { WriteSlideShow(); };
    SlideRunBtn->OnClick = Handler(&TLumivex1::SlideRunBtnClick);
    CMBSSTIME->OnChange = Handler(&TLumivex1::CMBSSTIMEChange);
    CMBSSPASS->OnChange = Handler(&TLumivex1::CMBSSPASSChange);
    RDEFFECT1->OnClick = Handler(&TLumivex1::RDEFFECT1Click);
    RDEFFECT2->OnClick = Handler(&TLumivex1::RDEFFECT2Click);
    CHKOMIT->OnClick = Handler(&TLumivex1::CHKOMITClick);
    TreeView1->OnDragOver = [this](TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
        TreeView1DragOver(Sender, Source, X, Y, State, Accept);
    };
    TreeView1->OnDragDrop = [this](TObject* Sender, TObject* Source, int X, int Y) {
        TreeView1DragDrop(Sender, Source, X, Y);
    };
    auto Target = std::make_shared<TSlideShowDropTarget>(*this);
    TreeView1->HandleNeeded();
    RegisterDragDrop(TreeView1->Handle(), Target.get());
    SlideShowDropSite = Target;
    MenuItem(this, "RunSlideShow1")->OnClick = Handler(&TLumivex1::SlideRunBtnClick);
    MenuItem(this, "RunSlideShowonCurrentFolder1")->OnClick = Handler(&TLumivex1::RunSlideShowonCurrentFolder1Click);
    MenuItem(this, "CreateSlideShow1")->OnClick = Handler(&TLumivex1::CreateSlideShow1Click);
}

SlideShowFile TLumivex1::ListedSlideShow() {
    SlideShowFile Show{SlideShow->Saved, {}, {}};
    for (auto [Heading, List] : {std::pair{PicturesHeading(TreeView1), &Show.Pictures},
                                 std::pair{AudioHeading(TreeView1), &Show.Media}}) {
        List->reserve(static_cast<size_t>(Heading->Count()));
        for (TTreeNode* Node = Heading->getFirstChild(); Node; Node = Node->getNextSibling())
            List->push_back(Node->Text());
    }
    return Show;
}

void TLumivex1::FillSlideShowList(const SlideShowFile& Show) {
    const TListUpdate Update(TreeView1->Items(), true);
    PicturesHeading(TreeView1)->DeleteChildren();
    AudioHeading(TreeView1)->DeleteChildren();
    for (const std::string& Path : Show.Pictures) AddEntry(TreeView1, true, Path);
    for (const std::string& Path : Show.Media) AddEntry(TreeView1, false, Path);
}

void TLumivex1::AddFiletoSlideShow(const std::string& Path) { AddShowFiles(TreeView1, {Path}); }

void TLumivex1::AddDroppedFilestoSlideShow(const std::vector<std::string>& Paths) { AddShowFiles(TreeView1, Paths); }

bool TLumivex1::CheckMediaIndex() {
    const int32_t Index = PicturesHeading(TreeView1)->Count() + 1;
    SlideShow->Settings.AudioIndex = Index;
    SlideShow->Saved.AudioIndex = Index;
    return TreeView1->Selected() == AudioHeading(TreeView1);
}

void TLumivex1::SlideNewBtnClick(TObject*) {
    SSDelAllBtnClick(nullptr);
    for (auto [Heading, Icon] : {std::pair{PicturesHeading(TreeView1), PicturesIcon},
                                 std::pair{AudioHeading(TreeView1), AudioIcon}}) {
        Heading->SetImageIndex(Icon);
        Heading->SetSelectedIndex(Icon);
    }
}

void TLumivex1::SSDelAllBtnClick(TObject*) { FillSlideShowList({}); }

void TLumivex1::SSDelFileBtnClick(TObject*) {
    CheckMediaIndex();
    if (TTreeNode* Entry = SelectedEntry(TreeView1)) Entry->Delete();
}

void TLumivex1::SSUpBtnClick(TObject*) {
    TTreeNode* Entry = SelectedEntry(TreeView1);
    if (!Entry || Entry->Index() == 0) return;
    Entry->MoveTo(Entry->getPrevSibling(), naInsert);
    TreeView1->SetSelected(Entry);
}

void TLumivex1::SSDownBtnClick(TObject*) {
    TTreeNode* Entry = SelectedEntry(TreeView1);
    TTreeNode* Next = Entry ? Entry->getNextSibling() : nullptr;
    if (!Next) return;
    if (TTreeNode* After = Next->getNextSibling())
        Entry->MoveTo(After, naInsert);
    else
        Entry->MoveTo(Next, naAdd);
    TreeView1->SetSelected(Entry);
}

void TLumivex1::SSAddFileBtnClick(TObject*) {
    try {
        TListItem* Item = NavShList1->Selected();
        if (!Item) throw Exception("nothing selected");
        AddFiletoSlideShow(NavShList1->GetItemPathName(Item->Index()));
        Busy = true;
        TListItems* Items = NavShList1->Items();
        if (ShellItemIndex >= 0 && ShellItemIndex < Items->Count()) Items->Item(ShellItemIndex)->SetSelected(false);
        if (ShellItemIndex + 1 < Items->Count()) {
            ++ShellItemIndex;
            Items->Item(ShellItemIndex)->SetSelected(true);
        }
        Busy = false;
    } catch (const std::exception&) {
        Busy = false;
        Application->MessageBox("Please Select File to Add to Slide Show", "", MB_OK | MB_ICONINFORMATION);
    }
}

void TLumivex1::SSAddAllBtnClick(TObject*) {
    try {
        const std::string Folder = NavShList1->Folder()->GetPathName();
        if (Folder.empty() || Folder != NavShTree1->Folder()->GetPathName()) throw Exception("another folder");
        std::vector<std::string> Paths;
        const int Count = NavShList1->Items()->Count();
        Paths.reserve(static_cast<size_t>(Count));
        for (int I = 0; I < Count; ++I) Paths.push_back(NavShList1->GetItemPathName(I));
        AddShowFiles(TreeView1, Paths, true);
    } catch (const std::exception&) {
        Application->MessageBox("Could not Add Files to Slide Show", "", MB_OK | MB_ICONINFORMATION);
    }
}

void TLumivex1::TreeView1DragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
    Accept = Source == NavShList1;
}

void TLumivex1::TreeView1DragDrop(TObject*, TObject* Source, int, int) {
    if (Source != NavShList1) return;
    std::vector<std::string> Paths;
    TListItems* Items = NavShList1->Items();
    for (int I = 0; I < Items->Count(); ++I)
        if (Items->Item(I)->Selected()) Paths.push_back(NavShList1->GetItemPathName(I));
    AddShowFiles(TreeView1, Paths);
}

void TLumivex1::SlideAutoBtnClick(TObject*) { SwitchAutoAdd(AutoAddToSlideShow, SlideAutoBtn); }
