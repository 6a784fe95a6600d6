// The distribution list on the main window's Distribution page: choosing the operation, filling
// the list (Add, Add All, drops, automatic adding while browsing), emptying it, opening a listed
// file and choosing the location. A path is listed once; the duplicate check is a hash set kept
// beside the list's nodes.
#include "app/LumivexM.h"

#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "buttons/KitSpeedButton.h"
#include "collections/DistributionRules.h"
#include "collections/DistributeZipRun.h"
#include "collections/DistributionState.h"
#include "imaging/PixMain.h"
#include "platform/shellns/ShIdList.h"
#include "platform/win/Input.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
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
    static TFileKinds Kinds = [] {
        TFileKinds K;
        K.FillExtTables();
        return K;
    }();
    return Kinds;
}

// Appends Path to the list when the rules take it. Only a Path that MayBeFolder is looked up on
// the disk (last, when the other rules took it).
void AddToList(TLumivex1& Form, const std::string& Path, bool MayBeFolder) {
    TDistributionState& State = *Form.Distribution;
    if (State.Listed.contains(Path)) return;
    const int Image = DistributionImage(ListKinds(), Path, Form.DistributeOp == "V");
    if (Image < 0 || (MayBeFolder && DirectoryExists(Path))) return;
    TTreeNode* Node = Form.TreeView3->Items()->Add(nullptr, Path);
    Node->SetImageIndex(Image);
    Node->SetSelectedIndex(Image);
    State.Listed.insert(Path);
}

void RemoveNode(TLumivex1& Form, TTreeNode* Node) {
    Form.Distribution->Listed.erase(Node->Text());
    Node->Delete();
}

// The list's pictures in ImageList1: transparent up to the last kind's place, with the glyph of
// each kind in its place.
void FillKindImages(TImageList& Images) {
    if (Images.Count() > 0) return;
    TBitmap Blank;
    Blank.SetSize(Images.Width() * (DistributeImageOther + 1), Images.Height());
    Blank.Canvas()->Brush()->SetColor(clFuchsia);
    Blank.Canvas()->FillRect(TRect(0, 0, Blank.Width(), Blank.Height()));
    Images.AddMasked(&Blank, clFuchsia);
    const std::pair<int, const char*> Kinds[] = {{DistributeImagePicture, "FPictBtn.bmp"},
                                                 {DistributeImageMedia, "FVideoBtn.bmp"},
                                                 {DistributeImageText, "FTextBtn.bmp"},
                                                 {DistributeImageOther, "TOpenBtn.bmp"}};
    for (auto [Index, File] : Kinds) Images.ReplaceMasked(Index, LoadBmpsFile(File).get(), clDefault);
}

void Tell(const std::string& Text) {
    Application->MessageBox(Text, Application->Title(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace DistributionImpl

void TLumivex1::ConnectDistribution() {
    Distribution = std::make_shared<TDistributionState>();
    Features.AddToDistribution = [this](const std::string& Path) { AddFiletoDistribution(Path); };
    DistributionImpl::FillKindImages(*ImageList1);
    FillConvertLists();
    const std::pair<TButton*, char> Ops[] = {
        {DSCopyBtn, 'C'}, {DSMoveBtn, 'M'}, {DSRenameBtn, 'R'}, {DSConvBtn, 'V'}, {DSZipBtn, 'Z'}};
    for (auto [Button, Op] : Ops) Button->OnClick = [this, Op = Op](TObject*) { ChooseDistributeOp(Op); };
    DSAutoBtn->OnClick = [this](TObject* Sender) { DSAutoBtnClick(Sender); };
    DSAddBtn->OnClick = [this](TObject* Sender) { DSAddBtnClick(Sender); };
    DSAddAllBtn->OnClick = [this](TObject* Sender) { DSAddAllBtnClick(Sender); };
    DSDelFileBtn->OnClick = [this](TObject* Sender) { DSDelFileBtnClick(Sender); };
    DSDelAllBtn->OnClick = [this](TObject* Sender) { DSDelAllBtnClick(Sender); };
    TreeView3->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { TreeView3KeyDown(Sender, Key, Shift); };
    TreeView3->OnDblClick = [this](TObject* Sender) { TreeView3DblClick(Sender); };
    DSText1->OnDblClick = [this](TObject* Sender) { DSText1DblClick(Sender); };
    DSCancelBtn->OnClick = [this](TObject* Sender) { CancelBtnIBCHCButtonEvents_Click(Sender); };
    DSOKBtn->OnClick = [this](TObject* Sender) { DSOKBtnClick(Sender); };
    ConnectDistributionDrops();
}

bool TLumivex1::ChkFiletoDistribute(const std::string& Path) const { return Distribution->Listed.contains(Path); }

std::vector<std::string> TLumivex1::DistributionPaths() const {
    std::vector<std::string> Paths;
    Paths.reserve(Distribution->Listed.size());
    for (TTreeNode* Node = TreeView3->Items()->GetFirstNode(); Node; Node = Node->getNextSibling())
        Paths.push_back(Node->Text());
    return Paths;
}

void TLumivex1::AddFiletoDistribution(const std::string& Path) { DistributionImpl::AddToList(*this, Path, true); }

void TLumivex1::ChooseDistributeOp(char Op) {
    static constexpr std::pair<char, const char*> Captions[] = {{'C', " - Copy -"},
                                                                 {'M', " - Move -"},
                                                                 {'R', " - Rename / Move -"},
                                                                 {'V', " - Convert -"},
                                                                 {'Z', " - Create Zip File -"}};
    if (Busy) return;
    Busy = true;
    for (auto [Letter, Caption] : Captions)
        if (Letter == Op) DSLabel2->SetCaption(Caption);
    Busy = false;
    DSLabel4->SetVisible(false);
    DistributeOp = std::string(1, Op);
    CMBCNVTYPE->SetVisible(Op == 'V');
    CMBCNVBIT->SetVisible(Op == 'V');
    if (Op != 'V') Image6->SetVisible(false);
}

void TLumivex1::DSAutoBtnClick(TObject*) { SwitchAutoAdd(AutoAddToDistribution, DSAutoBtn); }

void TLumivex1::DSAddBtnClick(TObject*) {
    constexpr const char* NoneSelected = "Please Select File to Add for Distribution";
    TNavShListData* Data = NavShList1->GetSelectedShData();
    if (!Data) return DistributionImpl::Tell(NoneSelected);
    Busy = true;
    try {
        AddFiletoDistribution(Data->GetPathName());
        TListItems* Items = NavShList1->Items();
        if (ShellItemIndex >= 0 && ShellItemIndex < Items->Count()) {
            Items->Item(ShellItemIndex)->SetSelected(false);
            if (ShellItemIndex < Items->Count() - 1) {
                ++ShellItemIndex;
                Items->Item(ShellItemIndex)->SetSelected(true);
            }
        }
    } catch (const std::exception&) {
        Busy = false;
        return DistributionImpl::Tell(NoneSelected);
    }
    Busy = false;
}

void TLumivex1::DSAddAllBtnClick(TObject*) {
    try {
        const std::string Folder = NavShList1->Folder()->GetPathName();
        if (Folder != NavShTree1->SelectedPath()) return;
        const std::string Prefix = IncludeTrailingPathDelimiter(Folder);
        TTreeNodes* Nodes = TreeView3->Items();
        Nodes->BeginUpdate();
        try {
            const int Count = NavShList1->Items()->Count();
            for (int I = 0; I < Count; ++I) {
                // The item's own name and kind, as the list holds them: no look at the disk but
                // for a link, which may lead to a folder.
                TNavShListData* Data = NavShList1->GetItemShData(I);
                TShItemKind Kind;
                std::string_view Name;
                if (!Data || !ILDecodeItemView(Data->RelativeIdList(), Kind, Name) || Kind == TShItemKind::Folder)
                    continue;
                if (UpperCase(ExtractFileExt(Name)) != ".ZIP")
                    DistributionImpl::AddToList(*this, Prefix + std::string(Name), Kind == TShItemKind::Link);
            }
        } catch (...) {
            Nodes->EndUpdate();
            throw;
        }
        Nodes->EndUpdate();
    } catch (const std::exception&) {
        DistributionImpl::Tell("Could not Add Files to Distribution List");
    }
}

void TLumivex1::TreeView3DropFiles(const std::vector<std::string>& Files) {
    TreeView3->Items()->BeginUpdate();
    for (const std::string& File : Files) AddFiletoDistribution(File);
    TreeView3->Items()->EndUpdate();
}

void TLumivex1::DSDelFileBtnClick(TObject*) {
    if (TTreeNode* Node = TreeView3->Selected()) DistributionImpl::RemoveNode(*this, Node);
}

void TLumivex1::DSDelAllBtnClick(TObject*) {
    TreeView3->Items()->Clear();
    Distribution->Listed.clear();
}

void TLumivex1::TreeView3KeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key != VK_DELETE) return;
    TTreeNode* Node = TreeView3->Selected();
    if (!Node) return;
    if (Application->MessageBox("Do You want to Delete the File from the Distribution List - " + Node->Text() + "?",
                                Application->Title(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        DistributionImpl::RemoveNode(*this, Node);
}

void TLumivex1::TreeView3DblClick(TObject*) {
    TTreeNode* Node = TreeView3->Selected();
    if (!Node) return;
    CurrentFile = Node->Text();
    OpenFile(CurrentFile);
}

void TLumivex1::DSText1DblClick(TObject*) {
    if (DistributeOp == "R") {
        SaveDialog1->SetTitle("Find Location and Enter Name of Files to be Renamed");
        SaveDialog1->SetOptions(ofHideReadOnly | ofEnableSizing);
        if (SaveDialog1->Execute()) DSText1->SetText(SaveDialog1->FileName());
        return;
    }
    if (NavFolderBrowseDlg1->Execute()) DSText1->SetText(NavFolderBrowseDlg1->GetFolderPath());
}

void TLumivex1::CancelBtnIBCHCButtonEvents_Click(TObject*) {
    Distribution->Cancel = true;
    StopConversion();
    if (ZipRun) ZipRun->Terminate();
}
