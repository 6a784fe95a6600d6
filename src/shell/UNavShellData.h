// The shell data of one list item (TNavShListData) and of one tree node (TNavShTreeData),
// and the details provider of a list folder.
//
// The list and the tree own these objects; what the data needs of its owner list is the
// small interface INavShListDataOwner, which the shell list implements.
#pragma once

#include "platform/shellns/ShFolder.h"
#include "rtl/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// Answers GetDetailsOf for the columns a folder shows by default, so that a list that asks
// column after column until the first failure shows the leading run of default columns.
class TShellFolder2ToShellDetailsAdapter {
public:
    explicit TShellFolder2ToShellDetailsAdapter(TShellFolderPtr Folder) : FFolder(std::move(Folder)) {}
    // E_INVALIDARG for a column whose known default state is off; else the folder's answer.
    HRESULT GetDetailsOf(PCItemIDList List, int Column, TShellDetails& Details);
    HRESULT ColumnClick(int) { return E_NOTIMPL; }

private:
    TShellFolderPtr FFolder;
};
using TNavDetailsProviderPtr = std::shared_ptr<TShellFolder2ToShellDetailsAdapter>;

// The details provider of a folder: an adapter when the folder answers the header of column
// 0, else none.
TNavDetailsProviderPtr NavGetDetailsProvider(const TShellFolderPtr& Folder);

// What list data asks of the list that owns it.
class INavShListDataOwner {
public:
    virtual ~INavShListDataOwner() = default;
    // The absolute list of the folder shown (nullptr: the desktop).
    virtual PCItemIDList ShFolderIdList() = 0;
    // The folder shown.
    virtual IShellFolder* ShFolder() = 0;
    // The folder's details provider, nullptr when it has none.
    virtual TShellFolder2ToShellDetailsAdapter* ShDetailsProvider() = 0;
    // Whether folder items that are also files open as folders (navsloFilesCanBeFolders).
    virtual bool ShFilesCanBeFolders() = 0;
};

// The attributes list items ask for (copy, move, link, rename, delete, link, share, read-only,
// hidden, file-system ancestor, folder, file system, stream).
inline constexpr uint32_t NavListDataAttributeMask = 0x700F0037u | SFGAO_STREAM;

class TListItem;
class TNavShListData;
// The shell data a list item carries, null for none (or no item).
TNavShListData* NavShListDataOf(TListItem* Item);

class TNavShListData : public TObject {
public:
    explicit TNavShListData(INavShListDataOwner* Owner) : FOwner(Owner) {}
    ~TNavShListData() override;
    const char* ClassName() const override { return "TNavShListData"; }

    // The item's absolute list, joined from the owner's folder list on first request.
    PCItemIDList AbsoluteIdList();
    PCItemIDList RelativeIdList() const { return FRelativeIdList; }
    // Takes List (ownership passes) and drops the absolute list, the name and the texts.
    void SetRelativeIdList(PItemIDList List);
    // The item's file-system path, "" when it has none.
    std::string GetPathName();
    // Attribute flags asked from the owner's folder each time (NavListDataAttributeMask).
    uint32_t Attributes();
    bool IsFolder();
    // A symbolic link.
    bool IsLink();
    bool CanRename();
    // The normal display name, cached until the relative list changes.
    std::string DisplayName();
    // Column 0: ""; with a details provider its text; without: 1 size, 2 type, 3 modified.
    // Each text is made when first asked for and kept until ForgetTexts or a new list.
    std::string ColumnText(int Column);
    // Drops the kept column texts: the next request reads the file again.
    void ForgetTexts();
    // The small icon's index in the system image list, looked up when first asked for and kept
    // until the relative list changes.
    int IconIndex();

private:
    std::string MakeColumnText(int Column);
    INavShListDataOwner* FOwner;
    PItemIDList FAbsoluteIdList = nullptr;
    PItemIDList FRelativeIdList = nullptr;
    std::string FDisplayName;
    std::map<int, std::string> FTexts; // kept column texts, by column
    int FIconIndex = -1;                       // -1: not looked up yet
};

class TNavShTreeData : public TObject {
public:
    TNavShTreeData() = default;
    ~TNavShTreeData() override;
    const char* ClassName() const override { return "TNavShTreeData"; }

    // With Parent, List is relative to the parent's folder (copied); without, List is the
    // absolute list of a root node (copied).
    void Initialise(TNavShTreeData* Parent, PCItemIDList List);
    TNavShTreeData* Parent() const { return FParent; }
    PCItemIDList RelativeIdList() const { return FRelativeIdList; }
    // Built on first request from the parent's absolute list and the relative list.
    PCItemIDList AbsoluteIdList();
    std::string GetPathName();
    // The folder holding the node's item (a root's is found by splitting its list).
    IShellFolder* ParentFolder();
    // The node's own folder, bound on first request (nullptr when it cannot be bound).
    IShellFolder* OwnFolder();
    bool CanRename();
    // Stores a copy of List, drops the own folder and rebuilds the absolute list at once.
    void SetRelativeIdList(PCItemIDList List);
    // Drops the absolute list and the own folder so that they are made again.
    void Reset();

private:
    TNavShTreeData* FParent = nullptr;
    PItemIDList FRelativeIdList = nullptr;
    PItemIDList FAbsoluteIdList = nullptr;
    TShellFolderPtr FOwnFolder;
    TShellFolderPtr FRootParentFolder;
};

// The drop effects (DROPEFFECT_COPY 1, MOVE 2, LINK 4) that every item of "Shell IDList
// Array" data allows (ShIdListArray.h); 7 when the data cannot be read.
uint32_t NavAllowedDropEffects(const std::string& ShellIdListArray);
