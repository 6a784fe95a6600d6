// The slide show builder's list on the Slide Show page: two headings, "Pictures" and "Audio",
// with the show's files under them; adding from the file list (one, all, dragged, or each file
// selected while automatic selection is on) and from other programs' drops, videos left out and,
// whichever way files come, what Add All's rule leaves out (AddAllRule.h); moving and deleting.
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "buttons/KitSpeedButton.h"
#include "collections/AddAllRule.h"
#include "collections/AutoAdd.h"
#include "collections/FormFeatures.h"
#include "collections/OutcomeLines.h"
#include "collections/SlideShowFeature.h"
#include "collections/SlideShowFile.h"
#include "collections/SlideShowState.h"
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
#include <unordered_set>

namespace {

// Icons of the list's nodes in the main window's image list.
constexpr int PicturesIcon = 1;
constexpr int AudioIcon = 2;
constexpr int PictureEntryIcon = 12;
constexpr int MediaEntryIcon = 36;

// Why a file was not added, beyond those of kinds a show has no use for (ignored without a word).
enum class TAddResult { Added, Ignored, Refused, Video, Listed, NotAFile, Unreadable };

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

// The paths of the show's pictures and audio files.
std::unordered_set<std::string> ShowPaths(TTreeView* Tree) {
    std::unordered_set<std::string> Paths;
    for (TTreeNode* Heading : {PicturesHeading(Tree), AudioHeading(Tree)})
        for (TTreeNode* Node = Heading->getFirstChild(); Node; Node = Node->getNextSibling())
            Paths.insert(Node->Text());
    return Paths;
}

// A picture goes last under "Pictures", music last under "Audio"; a video is left out (the show
// plays only the sound of its media); any other file is ignored; a path that cannot be one line
// of the show's file is refused. Add All's rule, with Listed the show's paths (which grow with each
// file added), leaves out a file listed already, what is not a file that can be read and a picture
// the engine cannot read.
TAddResult AddShowFile(TTreeView* Tree, const std::string& Path, std::unordered_set<std::string>& Listed) {
    const std::string Ext = UpperCase(ExtractFileExt(Path));
    if (Trim(Ext).empty()) return TAddResult::Ignored;
    TFileKinds& Kinds = ShowKinds();
    Kinds.ClassifyFile(Ext);
    if (!Kinds.IsPicture && !Kinds.IsMedia) return TAddResult::Ignored;
    if (Kinds.IsMedia && !Kinds.IsAudio && !Kinds.IsMusic) return TAddResult::Video;
    if (!SlideShowPathFits(Path)) return TAddResult::Refused;
    if (const TAddAllFile Rule = AddAllFile(Path, Kinds.IsPicture, Listed); Rule != TAddAllFile::Add)
        return Rule == TAddAllFile::Listed     ? TAddResult::Listed
               : Rule == TAddAllFile::NotAFile ? TAddResult::NotAFile
                                               : TAddResult::Unreadable;
    Listed.insert(Path);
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

// Adds Paths in order, by Add All's rule whichever way they came (Add, Add All, a drop), and
// tells once of those left out and why.
void AddShowFiles(TTreeView* Tree, const std::vector<std::string>& Paths) {
    std::map<TAddResult, std::vector<std::string>> Left;
    {
        std::unordered_set<std::string> Listed = ShowPaths(Tree);
        const TListUpdate Update(Tree->Items(), Paths.size() > 1);
        for (const std::string& Path : Paths)
            if (const TAddResult Result = AddShowFile(Tree, Path, Listed);
                Result != TAddResult::Added && Result != TAddResult::Ignored)
                Left[Result].push_back(Path);
    }
    const std::pair<TAddResult, const char*> Reasons[] = {
        {TAddResult::Refused, "A slide show cannot hold a file whose name has a line break in it:"},
        {TAddResult::Video, "A slide show plays no video: these were left out:"},
        {TAddResult::Listed, AddAllLeftOutHeading(TAddAllFile::Listed)},
        {TAddResult::NotAFile, AddAllLeftOutHeading(TAddAllFile::NotAFile)},
        {TAddResult::Unreadable, AddAllLeftOutHeading(TAddAllFile::Unreadable)},
    };
    std::string Text;
    for (const auto& [Result, Heading] : Reasons) AddOutcomeSection(Text, Heading, Left[Result]);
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
    explicit TSlideShowDropTarget(TSlideShowFeature& Feature) : FFeature(Feature) {}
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
            FFeature.AddDroppedFilestoSlideShow(Data.Files());
        } catch (...) {
            Effect = DROPEFFECT_NONE;
            HandleDispatchException();
        }
    }

private:
    void Answer(DWORD& Effect) const { Effect = FHasFiles ? (Effect & DROPEFFECT_COPY) : DROPEFFECT_NONE; }
    TSlideShowFeature& FFeature;
    bool FHasFiles = false;
};

}  // namespace

TSlideShowFeature::TSlideShowFeature(TLumivex1& AForm)
    : Form(AForm), SlideShow(std::make_shared<TSlideShowState>()) {}

TSlideShowFeature::~TSlideShowFeature() = default;

void ConnectSlideShow(TLumivex1& Form) {
    AttachFormFeature<TSlideShowFeature>(Form).Connect();
}

TSlideShowFeature& SlideShowOf(TLumivex1& Form) {
    return FormFeature<TSlideShowFeature>(Form);
}

void TSlideShowFeature::Connect() {
    Form.Features.InitSlideShow = [this] { InitSSVariables(); };
    Form.Features.AddToSlideShow = [this](const std::string& Path) { AddFiletoSlideShow(Path); };
    auto Handler = [this](void (TSlideShowFeature::*Method)(TObject*)) {
        return [this, Method](TObject* Sender) { (this->*Method)(Sender); };
    };
    Form.SlideNewBtn->OnClick = Handler(&TSlideShowFeature::SlideNewBtnClick);
    Form.SlideOpenBtn->OnClick = Handler(&TSlideShowFeature::SlideOpenBtnClick);
    Form.SlideAutoBtn->OnClick = Handler(&TSlideShowFeature::SlideAutoBtnClick);
    Form.SSAddFileBtn->OnClick = Handler(&TSlideShowFeature::SSAddFileBtnClick);
    Form.SSAddAllBtn->OnClick = Handler(&TSlideShowFeature::SSAddAllBtnClick);
    Form.SSDelFileBtn->OnClick = Handler(&TSlideShowFeature::SSDelFileBtnClick);
    Form.SSDelAllBtn->OnClick = Handler(&TSlideShowFeature::SSDelAllBtnClick);
    Form.SSUpBtn->OnClick = Handler(&TSlideShowFeature::SSUpBtnClick);
    Form.SSDownBtn->OnClick = Handler(&TSlideShowFeature::SSDownBtnClick);
    Form.SlideSaveBtn->OnClick = [this](TObject*) { WriteSlideShow(); };
    Form.SlideRunBtn->OnClick = Handler(&TSlideShowFeature::SlideRunBtnClick);
    Form.CMBSSTIME->OnChange = Handler(&TSlideShowFeature::CMBSSTIMEChange);
    Form.CMBSSPASS->OnChange = Handler(&TSlideShowFeature::CMBSSPASSChange);
    Form.RDEFFECT1->OnClick = Handler(&TSlideShowFeature::RDEFFECT1Click);
    Form.RDEFFECT2->OnClick = Handler(&TSlideShowFeature::RDEFFECT2Click);
    Form.CHKOMIT->OnClick = Handler(&TSlideShowFeature::CHKOMITClick);
    Form.TreeView1->OnDragOver = [this](TObject* Sender, TObject* Source, int X, int Y, TDragState State,
                                        bool& Accept) {
        TreeView1DragOver(Sender, Source, X, Y, State, Accept);
    };
    Form.TreeView1->OnDragDrop = [this](TObject* Sender, TObject* Source, int X, int Y) {
        TreeView1DragDrop(Sender, Source, X, Y);
    };
    auto Target = std::make_shared<TSlideShowDropTarget>(*this);
    Form.TreeView1->HandleNeeded();
    RegisterDragDrop(Form.TreeView1->Handle(), Target.get());
    SlideShowDropSite = Target;
    MenuItem(&Form, "RunSlideShow1")->OnClick = Handler(&TSlideShowFeature::SlideRunBtnClick);
    MenuItem(&Form, "RunSlideShowonCurrentFolder1")->OnClick =
        Handler(&TSlideShowFeature::RunSlideShowonCurrentFolder1Click);
    MenuItem(&Form, "CreateSlideShow1")->OnClick = Handler(&TSlideShowFeature::CreateSlideShow1Click);
}

SlideShowFile TSlideShowFeature::ListedSlideShow() {
    SlideShowFile Show{SlideShow->Saved, {}, {}};
    for (auto [Heading, List] : {std::pair{PicturesHeading(Form.TreeView1), &Show.Pictures},
                                 std::pair{AudioHeading(Form.TreeView1), &Show.Media}}) {
        List->reserve(static_cast<size_t>(Heading->Count()));
        for (TTreeNode* Node = Heading->getFirstChild(); Node; Node = Node->getNextSibling())
            List->push_back(Node->Text());
    }
    return Show;
}

void TSlideShowFeature::FillSlideShowList(const SlideShowFile& Show) {
    const TListUpdate Update(Form.TreeView1->Items(), true);
    PicturesHeading(Form.TreeView1)->DeleteChildren();
    AudioHeading(Form.TreeView1)->DeleteChildren();
    for (const std::string& Path : Show.Pictures)
        AddEntry(Form.TreeView1, true, Path);
    for (const std::string& Path : Show.Media)
        AddEntry(Form.TreeView1, false, Path);
}

void TSlideShowFeature::AddFiletoSlideShow(const std::string& Path) {
    AddShowFiles(Form.TreeView1, {Path});
}

void TSlideShowFeature::AddDroppedFilestoSlideShow(const std::vector<std::string>& Paths) {
    AddShowFiles(Form.TreeView1, Paths);
}

bool TSlideShowFeature::CheckMediaIndex() {
    const int32_t Index = PicturesHeading(Form.TreeView1)->Count() + 1;
    SlideShow->Settings.AudioIndex = Index;
    SlideShow->Saved.AudioIndex = Index;
    return Form.TreeView1->Selected() == AudioHeading(Form.TreeView1);
}

void TSlideShowFeature::SlideNewBtnClick(TObject*) {
    SSDelAllBtnClick(nullptr);
    for (auto [Heading, Icon] : {std::pair{PicturesHeading(Form.TreeView1), PicturesIcon},
                                 std::pair{AudioHeading(Form.TreeView1), AudioIcon}}) {
        Heading->SetImageIndex(Icon);
        Heading->SetSelectedIndex(Icon);
    }
}

void TSlideShowFeature::SSDelAllBtnClick(TObject*) {
    FillSlideShowList({});
}

void TSlideShowFeature::SSDelFileBtnClick(TObject*) {
    CheckMediaIndex();
    if (TTreeNode* Entry = SelectedEntry(Form.TreeView1)) Entry->Delete();
}

void TSlideShowFeature::SSUpBtnClick(TObject*) {
    TTreeNode* Entry = SelectedEntry(Form.TreeView1);
    if (!Entry || Entry->Index() == 0) return;
    Entry->MoveTo(Entry->getPrevSibling(), naInsert);
    Form.TreeView1->SetSelected(Entry);
}

void TSlideShowFeature::SSDownBtnClick(TObject*) {
    TTreeNode* Entry = SelectedEntry(Form.TreeView1);
    TTreeNode* Next = Entry ? Entry->getNextSibling() : nullptr;
    if (!Next) return;
    if (TTreeNode* After = Next->getNextSibling())
        Entry->MoveTo(After, naInsert);
    else
        Entry->MoveTo(Next, naAdd);
    Form.TreeView1->SetSelected(Entry);
}

void TSlideShowFeature::SSAddFileBtnClick(TObject*) {
    try {
        TListItem* Item = Form.NavShList1->Selected();
        if (!Item) throw Exception("nothing selected");
        AddFiletoSlideShow(Form.NavShList1->GetItemPathName(Item->Index()));
        Form.Busy = true;
        TListItems* Items = Form.NavShList1->Items();
        if (Form.ShellItemIndex >= 0 && Form.ShellItemIndex < Items->Count())
            Items->Item(Form.ShellItemIndex)->SetSelected(false);
        if (Form.ShellItemIndex + 1 < Items->Count()) {
            ++Form.ShellItemIndex;
            Items->Item(Form.ShellItemIndex)->SetSelected(true);
        }
        Form.Busy = false;
    } catch (const std::exception&) {
        Form.Busy = false;
        Application->MessageBox("Please Select File to Add to Slide Show", "", MB_OK | MB_ICONINFORMATION);
    }
}

void TSlideShowFeature::SSAddAllBtnClick(TObject*) {
    try {
        const std::string Folder = Form.NavShList1->Folder()->GetPathName();
        if (Folder.empty() || Folder != Form.NavShTree1->Folder()->GetPathName())
            throw Exception("another folder");
        std::vector<std::string> Paths;
        const int Count = Form.NavShList1->Items()->Count();
        Paths.reserve(static_cast<size_t>(Count));
        for (int I = 0; I < Count; ++I)
            Paths.push_back(Form.NavShList1->GetItemPathName(I));
        AddShowFiles(Form.TreeView1, Paths);
    } catch (const std::exception&) {
        Application->MessageBox("Could not Add Files to Slide Show", "", MB_OK | MB_ICONINFORMATION);
    }
}

void TSlideShowFeature::TreeView1DragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
    Accept = Source == Form.NavShList1;
}

void TSlideShowFeature::TreeView1DragDrop(TObject*, TObject* Source, int, int) {
    if (Source != Form.NavShList1) return;
    std::vector<std::string> Paths;
    TListItems* Items = Form.NavShList1->Items();
    for (int I = 0; I < Items->Count(); ++I)
        if (Items->Item(I)->Selected()) Paths.push_back(Form.NavShList1->GetItemPathName(I));
    AddShowFiles(Form.TreeView1, Paths);
}

void TSlideShowFeature::SlideAutoBtnClick(TObject*) {
    SwitchAutoAdd(Form, AutoAddToSlideShow, Form.SlideAutoBtn);
}
