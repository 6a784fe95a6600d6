// The distribution list on the main window's Distribution page: choosing the operation, filling
// the list (Add, Add All, drops, automatic adding while browsing), emptying it, opening a listed
// file and choosing the location. A path is listed once; the duplicate check is a hash set kept
// beside the list's nodes. The zip archives Add All leaves out and the folders dropped are named.
#include "app/LumivexM.h"

#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "buttons/KitSpeedButton.h"
#include "collections/AddAllRule.h"
#include "collections/AutoAdd.h"
#include "collections/FormFeatures.h"
#include "collections/DistributionRules.h"
#include "collections/DistributeConvertRun.h"
#include "collections/DistributeZipRun.h"
#include "collections/DistributionFeature.h"
#include "collections/DistributionState.h"
#include "collections/OutcomeLines.h"
#include "imaging/PixMain.h"
#include "platform/shellns/ShIdList.h"
#include "platform/win/Input.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "rtl/UserFile.h"
#include "shell/UNavFolderBrowseDlg.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellData.h"
#include "shell/UNavShellLocator.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/CommonDialogs.h"
#include "ui/GraphicsBitmap.h"
#include "ui/ImgList.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrls.h"

namespace DistributionImpl {

// Classifies extensions for the list without touching the kind flags of the file shown.
TFileKinds& ListKinds() {
    // The lambda runs once, at the first call, so the extension tables are filled a single time
    // and every later call shares them.
    static TFileKinds Kinds = [] {
        TFileKinds K;
        K.FillExtTables();
        return K;
    }();
    return Kinds;
}

// Appends Path to the list when the rules take it. Only a Path that MayBeFolder is looked up on
// the disk (last, when the other rules took it).
void AddToList(TDistributionFeature& Feature, const std::string& Path, bool MayBeFolder) {
    TDistributionState& State = *Feature.Distribution;
    // A path already listed is passed over without a word. This set lookup comes first because it
    // is the cheapest of the checks.
    if (State.Listed.contains(Path)) return;
    // A negative image means that the list does not take this kind of file. The last argument
    // makes the answer depend on whether Convert is the chosen operation, so the same path can be
    // taken for a copy and turned down for a conversion.
    const int Image = DistributionImage(ListKinds(), Path, Feature.DistributeOp == "V");
    if (Image < 0 || (MayBeFolder && DirectoryExists(Path))) return;
    TTreeNode* Node = Feature.Form.TreeView3->Items()->Add(nullptr, Path);
    Node->SetImageIndex(Image);
    Node->SetSelectedIndex(Image);
    // The set must hold the same text as the node, since RemoveNode later erases by the node's
    // text.
    State.Listed.insert(Path);
}

void RemoveNode(TDistributionFeature& Feature, TTreeNode* Node) {
    // The text is read before Delete, after which Node may not be used. A path left in the set
    // would count as listed and could not be added again.
    Feature.Distribution->Listed.erase(Node->Text());
    Node->Delete();
}

// The list's pictures in ImageList1: transparent up to the last kind's place, with the glyph of
// each kind in its place.
void FillKindImages(TImageList& Images) {
    // Pictures already there mean the list has been filled; filling it again would only append a
    // second set behind the first.
    if (Images.Count() > 0) return;
    TBitmap Blank;
    // One strip holds a blank for every index from 0 to DistributeImageOther. With pictures 16
    // wide and a last index of 3, for example, it would be 16 * 4 = 64 wide, which AddMasked cuts
    // into four pictures.
    Blank.SetSize(Images.Width() * (DistributeImageOther + 1), Images.Height());
    Blank.Canvas()->Brush()->SetColor(clFuchsia);
    Blank.Canvas()->FillRect(TRect(0, 0, Blank.Width(), Blank.Height()));
    Images.AddMasked(&Blank, clFuchsia);
    const std::pair<int, const char*> Kinds[] = {{DistributeImagePicture, "FPictBtn.bmp"},
                                                 {DistributeImageMedia, "FVideoBtn.bmp"},
                                                 {DistributeImageText, "FTextBtn.bmp"},
                                                 {DistributeImageOther, "TOpenBtn.bmp"}};
    // ReplaceMasked needs a picture already at the index, which is why the blank strip goes in
    // first. An index without a glyph here stays blank.
    for (auto [Index, File] : Kinds) Images.ReplaceMasked(Index, LoadBmpsFile(File).get(), clDefault);
}

void Tell(const std::string& Text) {
    Application->MessageBox(Text, Application->Title(), MB_OK | MB_ICONINFORMATION);
}

// Tells Heading and the Paths under it, when there are any.
void TellLeftOut(const std::string& Heading, const std::vector<std::string>& Paths) {
    std::string Text;
    AddOutcomeSection(Text, Heading, Paths);
    if (!Text.empty()) Tell(Text);
}

}  // namespace DistributionImpl

TDistributionFeature::TDistributionFeature(TLumivex1& AForm)
    : Form(AForm), Distribution(std::make_shared<TDistributionState>()) {}

TDistributionFeature::~TDistributionFeature() = default;

void ConnectDistribution(TLumivex1& Form) {
    AttachFormFeature<TDistributionFeature>(Form).Connect();
}

TDistributionFeature& DistributionOf(TLumivex1& Form) {
    return FormFeature<TDistributionFeature>(Form);
}

// The handlers set here capture this, so the feature has to live as long as the controls and the
// form's Features can still call them.
void TDistributionFeature::Connect() {
    Form.Features.AddToDistribution = [this](const std::string& Path) { AddFiletoDistribution(Path); };
    DistributionImpl::FillKindImages(*Form.ImageList1);
    FillConvertLists();
    const std::pair<TButton*, char> Ops[] = {{Form.DSCopyBtn, 'C'},
                                             {Form.DSMoveBtn, 'M'},
                                             {Form.DSRenameBtn, 'R'},
                                             {Form.DSConvBtn, 'V'},
                                             {Form.DSZipBtn, 'Z'}};
    // Op = Op copies the letter into each handler, so every button keeps its own after the loop
    // variable is gone.
    for (auto [Button, Op] : Ops) Button->OnClick = [this, Op = Op](TObject*) { ChooseDistributeOp(Op); };
    Form.DSAutoBtn->OnClick = [this](TObject* Sender) { DSAutoBtnClick(Sender); };
    Form.DSAddBtn->OnClick = [this](TObject* Sender) { DSAddBtnClick(Sender); };
    Form.DSAddAllBtn->OnClick = [this](TObject* Sender) { DSAddAllBtnClick(Sender); };
    Form.DSDelFileBtn->OnClick = [this](TObject* Sender) { DSDelFileBtnClick(Sender); };
    Form.DSDelAllBtn->OnClick = [this](TObject* Sender) { DSDelAllBtnClick(Sender); };
    Form.TreeView3->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) {
        TreeView3KeyDown(Sender, Key, Shift);
    };
    Form.TreeView3->OnDblClick = [this](TObject* Sender) { TreeView3DblClick(Sender); };
    Form.DSText1->OnDblClick = [this](TObject* Sender) { DSText1DblClick(Sender); };
    Form.DSCancelBtn->OnClick = [this](TObject* Sender) { CancelBtnIBCHCButtonEvents_Click(Sender); };
    Form.DSOKBtn->OnClick = [this](TObject* Sender) { DSOKBtnClick(Sender); };
    ConnectDistributionDrops();
}

// Asks the set and not the tree, so the cost does not grow with a walk over the nodes. That holds
// only while every change to the nodes is also made to the set.
bool TDistributionFeature::ChkFiletoDistribute(const std::string& Path) const {
    return Distribution->Listed.contains(Path);
}

std::vector<std::string> TDistributionFeature::DistributionPaths() const {
    std::vector<std::string> Paths;
    Paths.reserve(Distribution->Listed.size());
    // The nodes give the order in which the files were added, which the hash set does not keep.
    // The list is flat, so following the siblings of the first node reaches them all.
    for (TTreeNode* Node = Form.TreeView3->Items()->GetFirstNode(); Node; Node = Node->getNextSibling())
        Paths.push_back(Node->Text());
    return Paths;
}

void TDistributionFeature::AddFiletoDistribution(const std::string& Path) {
    // Only a path that FileExists finds is examined, and one that TUserFile refuses is told with
    // its reason. Any other path goes straight on to AddToList, whose true argument has it looked
    // up as a possible folder.
    if (FileExists(Path))
        if (const TUserFile File(Path); !File.Ok()) {
            DistributionImpl::Tell(File.Problem() + ".");
            return;
        }
    DistributionImpl::AddToList(*this, Path, true);
}

void TDistributionFeature::ChooseDistributeOp(char Op) {
    static constexpr std::pair<char, const char*> Captions[] = {{'C', " - Copy -"},
                                                                 {'M', " - Move -"},
                                                                 {'R', " - Rename / Move -"},
                                                                 {'V', " - Convert -"},
                                                                 {'Z', " - Create Zip File -"}};
    // While the form is busy the click is ignored altogether: caption, letter and visible controls
    // stay as they were, and so stay in agreement.
    if (Form.Busy) return;
    Form.Busy = true;
    for (auto [Letter, Caption] : Captions)
        if (Letter == Op) Form.DSLabel2->SetCaption(Caption);
    Form.Busy = false;
    Form.DSLabel4->SetVisible(false);
    // Kept as a one-letter string, since other methods compare it with "V" or "R". The files
    // already listed are not checked again under the new operation; the letter only affects what
    // is added from now on.
    DistributeOp = std::string(1, Op);
    Form.CMBCNVTYPE->SetVisible(Op == 'V');
    Form.CMBCNVBIT->SetVisible(Op == 'V');
    // Image6 is only ever hidden here; choosing Convert leaves it as it is.
    if (Op != 'V') Form.Image6->SetVisible(false);
}

void TDistributionFeature::DSAutoBtnClick(TObject*) {
    SwitchAutoAdd(Form, AutoAddToDistribution, Form.DSAutoBtn);
}

void TDistributionFeature::DSAddBtnClick(TObject*) {
    constexpr const char* NoneSelected = "Please Select File to Add for Distribution";
    TNavShListData* Data = Form.NavShList1->GetSelectedShData();
    if (!Data) return DistributionImpl::Tell(NoneSelected);
    // Busy stays set while the file is added and the selection moves, so both ways out of the try
    // block have to clear it.
    Form.Busy = true;
    try {
        AddFiletoDistribution(Data->GetPathName());
        TListItems* Items = Form.NavShList1->Items();
        // Steps the selection on, so that pressing Add repeatedly walks down the folder. With 10
        // items and index 3, item 3 is unselected and item 4 selected; at index 9 the item is only
        // unselected and the index stays. An index outside the list, such as -1, moves nothing.
        if (Form.ShellItemIndex >= 0 && Form.ShellItemIndex < Items->Count()) {
            Items->Item(Form.ShellItemIndex)->SetSelected(false);
            if (Form.ShellItemIndex < Items->Count() - 1) {
                ++Form.ShellItemIndex;
                Items->Item(Form.ShellItemIndex)->SetSelected(true);
            }
        }
    } catch (const std::exception&) {
        // Left set, Busy would make ChooseDistributeOp ignore every later click.
        Form.Busy = false;
        return DistributionImpl::Tell(NoneSelected);
    }
    Form.Busy = false;
}

void TDistributionFeature::DSAddAllBtnClick(TObject*) {
    std::vector<std::string> Archives;
    try {
        const std::string Folder = Form.NavShList1->Folder()->GetPathName();
        // Nothing is added, and nothing told, unless the file list and the folder tree show the
        // same folder.
        if (Folder != Form.NavShTree1->SelectedPath()) return;
        const std::string Prefix = IncludeTrailingPathDelimiter(Folder);
        TTreeNodes* Nodes = Form.TreeView3->Items();
        // Holds back redrawing while many nodes are added. Each BeginUpdate needs its EndUpdate,
        // which is what the inner try block is for.
        Nodes->BeginUpdate();
        try {
            const int Count = Form.NavShList1->Items()->Count();
            for (int I = 0; I < Count; ++I) {
                // The item's own name and kind, as the list holds them: no look at the disk but
                // for a link, which may lead to a folder.
                TNavShListData* Data = Form.NavShList1->GetItemShData(I);
                TShItemKind Kind;
                std::string_view Name;
                // Items without data, or whose id list cannot be decoded, are skipped like
                // folders. Name is only a view, so Path makes its own copy of the text.
                if (!Data || !ILDecodeItemView(Data->RelativeIdList(), Kind, Name) || Kind == TShItemKind::Folder)
                    continue;
                const std::string Path = Prefix + std::string(Name);
                // Add All takes no zip archive (Add takes one); those a conversion would take
                // neither are not named.
                if (UpperCase(ExtractFileExt(Name)) == ".ZIP") {
                    // An archive that Add has already put in the list is not left out, so it is
                    // not named either.
                    if (DistributeOp != "V" && !ChkFiletoDistribute(Path)) Archives.push_back(Path);
                    continue;
                }
                DistributionImpl::AddToList(*this, Path, Kind == TShItemKind::Link);
            }
        } catch (...) {
            // Ends the update before the exception goes on to the outer handler, which tells the
            // user.
            Nodes->EndUpdate();
            throw;
        }
        Nodes->EndUpdate();
    } catch (const std::exception&) {
        // Files added before the failure stay in the list, and the archives collected so far are
        // not named.
        DistributionImpl::Tell("Could not Add Files to Distribution List");
        return;
    }
    DistributionImpl::TellLeftOut("Add All leaves zip archives out; Add takes them one at a time. These were left out:",
                                  Archives);
}

void TDistributionFeature::TreeView3DropFiles(const std::vector<std::string>& Files) {
    std::vector<std::string> Folders, NotFiles;
    Form.TreeView3->Items()->BeginUpdate();
    for (const std::string& File : Files) {
        // Folders are tested for first so that they are told under their own heading and not among
        // the things that are no files. By the last branch the path is known to be no folder,
        // hence the false. Duplicates and kinds that AddToList turns down are dropped silently.
        if (DirectoryExists(File))
            Folders.push_back(File);
        else if (!TUserFile(File).Ok())
            NotFiles.push_back(File);
        else
            DistributionImpl::AddToList(*this, File, false);
    }
    // The update ends before the messages, so the tree already shows the new files while a message
    // box is open.
    Form.TreeView3->Items()->EndUpdate();
    DistributionImpl::TellLeftOut("The Distribution List takes files, not folders. These were left out:", Folders);
    DistributionImpl::TellLeftOut(AddAllLeftOutHeading(TAddAllFile::NotAFile), NotFiles);
}

void TDistributionFeature::DSDelFileBtnClick(TObject*) {
    // The button removes the selected file at once; only the Delete key asks first.
    if (TTreeNode* Node = Form.TreeView3->Selected()) DistributionImpl::RemoveNode(*this, Node);
}

void TDistributionFeature::DSDelAllBtnClick(TObject*) {
    Form.TreeView3->Items()->Clear();
    // Cleared together with the nodes: entries left behind would keep those files from being added
    // again.
    Distribution->Listed.clear();
}

void TDistributionFeature::TreeView3KeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key != VK_DELETE) return;
    TTreeNode* Node = Form.TreeView3->Selected();
    if (!Node) return;
    if (Application->MessageBox("Do You want to Delete the File from the Distribution List - " + Node->Text() + "?",
                                Application->Title(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        DistributionImpl::RemoveNode(*this, Node);
}

void TDistributionFeature::TreeView3DblClick(TObject*) {
    TTreeNode* Node = Form.TreeView3->Selected();
    if (!Node) return;
    Form.CurrentFile = Node->Text();
    Form.OpenFile(Form.CurrentFile);
}

void TDistributionFeature::DSText1DblClick(TObject*) {
    // A rename needs a base name as well as a folder, and a folder dialog cannot give one, so this
    // operation uses the save dialog.
    if (DistributeOp == "R") {
        Form.SaveDialog1->SetTitle("Find Location and Enter Name of Files to be Renamed");
        // The name given is the base of the new names, whatever the dialog last saved: every file
        // is shown and no extension is added to it.
        Form.SaveDialog1->SetFilter("All Files|*");
        // Filter indexes count from 1, so this picks the single filter set above.
        Form.SaveDialog1->SetFilterIndex(1);
        Form.SaveDialog1->SetDefaultExt(std::string());
        Form.SaveDialog1->SetFileName(Form.DSText1->Text());
        // The options are replaced as a whole and leave out the overwrite prompt: the name is only
        // a base for new names, so a file that bears it is no reason to ask.
        Form.SaveDialog1->SetOptions(ofHideReadOnly | ofEnableSizing);
        if (Form.SaveDialog1->Execute()) Form.DSText1->SetText(Form.SaveDialog1->FileName());
        return;
    }
    if (Form.NavFolderBrowseDlg1->Execute()) Form.DSText1->SetText(Form.NavFolderBrowseDlg1->GetFolderPath());
}

void TDistributionFeature::CancelBtnIBCHCButtonEvents_Click(TObject*) {
    // One button serves every kind of run: the flag, the conversion and the zip run are each told
    // to stop. Terminate only asks; the zip run sees it through its OnCancel callback and still
    // reports its outcome, upon which ZipEnded clears Zipping. ZipRun is null until a first
    // archive has been started.
    Distribution->Cancel = true;
    StopConversion();
    if (ZipRun) ZipRun->Terminate();
}
