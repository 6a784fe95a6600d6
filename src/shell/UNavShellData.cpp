/*
 * Answers what the shell list and tree want to know about an item, working from its item ID list:
 * path, attributes, names, column texts and folder objects. List data takes its folder from the
 * owner list and joins the item's relative list to it. Tree data climbs its parent nodes instead,
 * so one node's absolute list and folder rest on those of the nodes above. Most answers are worked
 * out on first request and kept, which is why replacing the relative list also drops what was
 * derived from it. The raw lists held in fields belong to the object and are freed by it.
 */
#include "shell/UNavShellData.h"

#include "ui/ComCtrlsListView.h"

#include "platform/shellns/ShFileInfo.h"
#include "platform/shellns/ShIdListArray.h"
#include "shell/UNavShellUtils.h"

HRESULT TShellFolder2ToShellDetailsAdapter::GetDetailsOf(PCItemIDList List, int Column, TShellDetails& Details) {
    uint32_t State = 0;
    if (SUCCEEDED(FFolder->GetDefaultColumnState(Column, State)) && !(State & SHCOLSTATE_ONBYDEFAULT))
        return E_INVALIDARG;
    return FFolder->GetDetailsOf(List, Column, Details);
}

TNavDetailsProviderPtr NavGetDetailsProvider(const TShellFolderPtr& Folder) {
    TShellDetails Header;
    // Without a provider, MakeColumnText falls back to the columns it works out from path and
    // attributes.
    if (!Folder || FAILED(Folder->GetDetailsOf(nullptr, 0, Header))) return nullptr;
    return std::make_shared<TShellFolder2ToShellDetailsAdapter>(Folder);
}

namespace UNavShellDataImpl {

bool IsVolumeRootItem(PCItemIDList AbsoluteList) {
    TShItem Item;
    return ILDecodeItem(ILFindLastID(AbsoluteList), Item) &&
           (Item.Kind == TShItemKind::Root || Item.Kind == TShItemKind::Volume);
}

} // namespace UNavShellDataImpl

// --- TNavShListData ---

TNavShListData::~TNavShListData() {
    ILFree(FAbsoluteIdList);
    ILFree(FRelativeIdList);
}

PCItemIDList TNavShListData::AbsoluteIdList() {
    // The join is kept, so a changed owner folder shows only after SetRelativeIdList. Callers must
    // not free the result.
    if (!FAbsoluteIdList) FAbsoluteIdList = ILCombine(FOwner->ShFolderIdList(), FRelativeIdList);
    return FAbsoluteIdList;
}

void TNavShListData::SetRelativeIdList(PItemIDList List) {
    // The old list is freed before the new one is stored, so List must not be the pointer already
    // held here.
    ILFree(FRelativeIdList);
    FRelativeIdList = List;
    ILFree(FAbsoluteIdList);
    FAbsoluteIdList = nullptr;
    FDisplayName.clear();
    FIconIndex = -1;
    ForgetTexts();
}

int TNavShListData::IconIndex() {
    // A negative value means not looked up, so a lookup that gave one would be repeated on the
    // next call.
    if (FIconIndex < 0) FIconIndex = NavGetIconIndex(AbsoluteIdList(), SHGFI_SMALLICON);
    return FIconIndex;
}

void TNavShListData::ForgetTexts() { FTexts.clear(); }

std::string TNavShListData::GetPathName() {
    std::string Path;
    return SHGetPathFromIDList(AbsoluteIdList(), Path) ? Path : std::string();
}

uint32_t TNavShListData::Attributes() {
    IShellFolder* Folder = FOwner->ShFolder();
    // The variable goes in as the mask of flags wanted and comes back as the flags found. A failed
    // question gives 0, which makes IsFolder, IsLink and CanRename all answer false.
    uint32_t Attributes = NavListDataAttributeMask;
    PCItemIDList Lists[] = {FRelativeIdList};
    if (!Folder || FAILED(Folder->GetAttributesOf(1, Lists, Attributes))) return 0;
    return Attributes;
}

bool TNavShListData::IsFolder() {
    const uint32_t A = Attributes();
    // An item with both the folder and the stream flag is a file that can be browsed, and counts
    // as a folder only if the owner list allows it.
    return (A & SFGAO_FOLDER) && (FOwner->ShFilesCanBeFolders() || !(A & SFGAO_STREAM));
}

bool TNavShListData::IsLink() { return (Attributes() & SFGAO_LINK) != 0; }

bool TNavShListData::CanRename() { return (Attributes() & SFGAO_CANRENAME) != 0; }

std::string TNavShListData::DisplayName() {
    if (FDisplayName.empty()) FDisplayName = NavGetDisplayName(FOwner->ShFolder(), FRelativeIdList, dnkNormal);
    return FDisplayName;
}

std::string TNavShListData::MakeColumnText(int Column) {
    // A provider decides alone: when it fails for a column the text is empty, and the fixed
    // columns below are not tried.
    if (TShellFolder2ToShellDetailsAdapter* Provider = FOwner->ShDetailsProvider()) {
        TShellDetails Details;
        return SUCCEEDED(Provider->GetDetailsOf(FRelativeIdList, Column, Details)) ? Details.Text : std::string();
    }
    if (Column < SHCOL_SIZE || Column > SHCOL_MODIFIED) return {};
    const bool VolumeRoot = UNavShellDataImpl::IsVolumeRootItem(AbsoluteIdList());
    return ShDetailColumnText(GetPathName(), Attributes(), VolumeRoot, Column);
}

std::string TNavShListData::ColumnText(int Column) {
    if (Column == 0) return {};
    // Empty texts are kept too, so a column that failed is not asked again until ForgetTexts or a
    // new list.
    if (const auto Kept = FTexts.find(Column); Kept != FTexts.end()) return Kept->second;
    return FTexts.emplace(Column, MakeColumnText(Column)).first->second;
}

// --- TNavShTreeData ---

TNavShTreeData::~TNavShTreeData() {
    ILFree(FRelativeIdList);
    ILFree(FAbsoluteIdList);
}

void TNavShTreeData::Initialise(TNavShTreeData* Parent, PCItemIDList List) {
    FParent = Parent;
    // The old lists are freed before List is copied, so List must not point into this node's own
    // lists.
    ILFree(FRelativeIdList);
    ILFree(FAbsoluteIdList);
    FAbsoluteIdList = nullptr;
    if (Parent) {
        FRelativeIdList = ILClone(List);
    } else {
        // For a root given A\B\C the relative list becomes C and the absolute list stays A\B\C. An
        // empty list has no last item to cut out and is copied whole.
        FRelativeIdList = ILIsEmpty(List) ? ILClone(List) : ILCloneFirst(ILFindLastID(List));
        FAbsoluteIdList = ILClone(List);
    }
    FOwnFolder.reset();
    FRootParentFolder.reset();
}

PCItemIDList TNavShTreeData::AbsoluteIdList() {
    // The call climbs to the root, and each ancestor keeps its own absolute list on the way.
    if (!FAbsoluteIdList)
        FAbsoluteIdList = FParent ? ILCombine(FParent->AbsoluteIdList(), FRelativeIdList) : ILClone(FRelativeIdList);
    return FAbsoluteIdList;
}

std::string TNavShTreeData::GetPathName() { return NavIdListToPath(AbsoluteIdList()); }

IShellFolder* TNavShTreeData::ParentFolder() {
    if (FParent) return FParent->OwnFolder();
    // A root's parent folder is bound anew on each call, so a pointer from an earlier call must
    // not be kept. Clearing it first makes a failed split give nullptr.
    FRootParentFolder.reset();
    PItemIDList ParentList = nullptr, Last = nullptr;
    if (!ILIsEmpty(AbsoluteIdList()) && SUCCEEDED(NavSplitIdList(AbsoluteIdList(), FRootParentFolder, ParentList, Last))) {
        ILFree(ParentList);
        ILFree(Last);
    }
    return FRootParentFolder.get();
}

IShellFolder* TNavShTreeData::OwnFolder() {
    if (FOwnFolder) return FOwnFolder.get();
    // The empty list is the desktop, which has no parent to bind from and so ends the climb
    // through ParentFolder.
    if (ILIsEmpty(AbsoluteIdList())) {
        FOwnFolder = NavDesktopFolder();
    } else if (IShellFolder* Parent = ParentFolder()) {
        PCItemIDList Relative = FParent ? FRelativeIdList : ILFindLastID(AbsoluteIdList());
        TShellFolderPtr Folder;
        // A failed bind leaves FOwnFolder empty, so the next call tries again.
        if (SUCCEEDED(Parent->BindToObject(Relative, Folder))) FOwnFolder = std::move(Folder);
    }
    return FOwnFolder.get();
}

bool TNavShTreeData::CanRename() {
    if (ILIsEmpty(AbsoluteIdList())) return false;
    IShellFolder* Parent = ParentFolder();
    if (!Parent) return false;
    // This is the mask going in and the flags coming out; it has to include SFGAO_CANRENAME for
    // the test below to work.
    uint32_t Attributes = 0x40000177u;
    PCItemIDList Lists[] = {FParent ? FRelativeIdList : ILFindLastID(AbsoluteIdList())};
    return SUCCEEDED(Parent->GetAttributesOf(1, Lists, Attributes)) && (Attributes & SFGAO_CANRENAME);
}

void TNavShTreeData::SetRelativeIdList(PCItemIDList List) {
    // The copy comes first because List may be one of the lists freed below.
    PItemIDList Copy = ILClone(List);
    // A root keeps the path above its last item: only that item is replaced.
    TItemIdListPtr Above(FParent ? nullptr : ILCloneFirstN(AbsoluteIdList(), ILGetCount(AbsoluteIdList()) - 1));
    ILFree(FRelativeIdList);
    ILFree(FAbsoluteIdList);
    FOwnFolder.reset();
    FRootParentFolder.reset();
    FRelativeIdList = Copy;
    // A root at X\Y that is given Z becomes X\Z. Child nodes keep the absolute lists and folders
    // they made from the old item until they are reset themselves.
    FAbsoluteIdList = ILCombine(FParent ? FParent->AbsoluteIdList() : Above.get(), FRelativeIdList);
}

void TNavShTreeData::Reset() {
    // A root's absolute list is the one it was given: it cannot be made again from its last item.
    if (FParent) {
        ILFree(FAbsoluteIdList);
        FAbsoluteIdList = nullptr;
    }
    // FRootParentFolder can stay, since ParentFolder replaces it on each call for a root.
    FOwnFolder.reset();
}

uint32_t NavAllowedDropEffects(const std::string& ShellIdListArray) {
    constexpr uint32_t All = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK;
    PItemIDList Parent = nullptr;
    std::vector<PItemIDList> Items;
    if (!ShParseIdListArray(ShellIdListArray.data(), ShellIdListArray.size(), Parent, Items)) return All;
    // Ownership is taken before the next early return, so the parsed lists are freed on each path
    // from here.
    TItemIdListPtr OwnParent(Parent);
    std::vector<TItemIdListPtr> OwnItems;
    for (PItemIDList Item : Items) OwnItems.emplace_back(Item);
    TShellFolderPtr Folder;
    if (FAILED(NavBindToIdList(Parent, Folder))) return All;
    std::vector<PCItemIDList> Lists(Items.begin(), Items.end());
    uint32_t Effects = All;
    if (FAILED(Folder->GetAttributesOf(static_cast<int>(Lists.size()), Lists.data(), Effects))) return All;
    // The folder may set other flags as well, so the result is cut to the three effects: copy (1)
    // and link (4) give 5.
    return Effects & All;
}

TNavShListData* NavShListDataOf(TListItem* Item) {
    // The first cast is unchecked, so Data must hold a TObject or null; the second gives null for
    // an object of another class.
    return Item ? dynamic_cast<TNavShListData*>(static_cast<TObject*>(Item->Data())) : nullptr;
}
