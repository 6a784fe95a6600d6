/*
 * Builds the context menu of file-system items, runs its commands and turns paths into clipboard
 * data and back. GetUIObjectOf resolves the item lists and gives the result to a TShItemsMenu,
 * which then owns it. Listing, describing and running a command all pass the same Has test, so
 * what the menu would not offer cannot be invoked. Cut and copy write through ShMakeFilesData,
 * paste reads through ShDataFiles, and deleting and pasting end in ShRunFileOperation.
 */
#include "platform/shellns/ShContextMenu.h"

#include "platform/shellns/ShFileOperation.h"
#include "platform/shellns/ShIdListArray.h"
#include "platform/shellns/ShUIObjects.h"
#include "rtl/UriList.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace ShContextMenuImpl {

struct TVerb {
    uint32_t Offset;
    const char* Verb;
    const char* Caption;
    const char* Help;
};
// Every offset that Has can accept needs a row here, because the menu code uses the result of
// FindVerb without a null test. The row order does not set the menu order; QueryContextMenu does.
constexpr TVerb Verbs[] = {
    {ShCmdOpen, "open", "&Open", "Opens the selected items."},
    {ShCmdCut, "cut", "Cu&t", "Removes the selected items and copies them onto the Clipboard."},
    {ShCmdCopy, "copy", "&Copy", "Copies the selected items to the Clipboard."},
    {ShCmdPaste, "paste", "&Paste", "Inserts the items you have copied or cut into the selected location."},
    {ShCmdDelete, "delete", "&Delete", "Deletes the selected items."},
    {ShCmdRename, "rename", "Rena&me", "Renames the selected item."},
};

const TVerb* FindVerb(uint32_t Offset) {
    for (const TVerb& V : Verbs)
        if (V.Offset == Offset) return &V;
    return nullptr;
}

constexpr const char* UriListMimeType = "text/uri-list";
constexpr const char* GnomeCopiedFiles = "x-special/gnome-copied-files";

// Passes the length along, so binary data with zero bytes in it is not cut short.
QByteArray Bytes(const std::string& S) {
    return QByteArray(S.data(), static_cast<qsizetype>(S.size()));
}
constexpr const char* KdeCutSelection = "application/x-kde-cutselection";

TShOpenHook& OpenHook() {
    static TShOpenHook Hook;
    return Hook;
}

bool OpenPath(const std::string& Path) {
    if (OpenHook()) return OpenHook()(Path);
    return QDesktopServices::openUrl(ShFileUrl(Path));
}

QClipboard* SystemClipboard() {
    // The clipboard needs a QGuiApplication; under a plain QCoreApplication, or with no
    // application object, the cast gives null and callers must test for it.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

std::string Quoted(const std::string& Path) {
    // "/home/docs/a.txt" gives "'a.txt'"; a path without a slash is quoted whole.
    const size_t Slash = Path.rfind('/');
    return "'" + (Slash == std::string::npos ? Path : Path.substr(Slash + 1)) + "'";
}

std::string Printf(const char* Format, const std::string& Text) {
    // The first call only measures; the second gets Out.size() + 1 so that the closing zero lands
    // on the string's own terminator. Format must hold exactly one %s.
    const int N = std::snprintf(nullptr, 0, Format, Text.c_str());
    std::string Out(static_cast<size_t>(N), '\0');
    std::snprintf(Out.data(), Out.size() + 1, Format, Text.c_str());
    return Out;
}

// "'name'" for one path, "these n items" for several.
std::string ItemsText(const std::vector<std::string>& Paths) {
    return Paths.size() == 1 ? Quoted(Paths[0]) : "these " + std::to_string(Paths.size()) + " items";
}

// Asks, trashes, then asks again before removing for good what the trash refused.
HRESULT DeleteItems(const std::vector<std::string>& Paths) {
    if (!ShConfirm(Printf("Are you sure you want to move %s to the Trash?", ItemsText(Paths)), "Confirm Delete"))
        return E_ABORT;
    const TShFileOpResult Trashed = ShRunFileOperation({TShFileOpKind::Trash, Paths, {}});
    if (Trashed.Result == E_ABORT) return E_ABORT;
    std::vector<std::string> Refused;
    struct stat St;
    // lstat looks at the link itself, so a dangling link still counts as present. Only ENOENT
    // drops a path; after another error, such as a denied search, the item may still exist and is
    // asked about.
    for (const std::string& P : Trashed.Failed)
        if (::lstat(P.c_str(), &St) == 0 || errno != ENOENT) Refused.push_back(P);
    // Nothing is left to remove for good, yet the trash run's result is still reported if some
    // paths had failed and since vanished.
    if (Refused.empty()) return Trashed.Failed.empty() ? S_OK : Trashed.Result;
    const std::string Text =
        Refused.size() == 1
            ? Printf("%s cannot be moved to the Trash. Do you want to delete it permanently?", Quoted(Refused[0]))
            : Printf("%s cannot be moved to the Trash. Do you want to delete them permanently?",
                     std::to_string(Refused.size()) + " items");
    if (!ShConfirm(Text, "Confirm Delete")) return E_ABORT;
    return ShRunFileOperation({TShFileOpKind::Delete, Refused, {}}).Result;
}

HRESULT PasteInto(const std::string& Folder) {
    QClipboard* Clipboard = SystemClipboard();
    if (!Clipboard) return E_FAIL;
    const QMimeData* Data = Clipboard->mimeData();
    bool Cut = false;
    const std::vector<std::string> Files = Data ? ShDataFiles(*Data, &Cut) : std::vector<std::string>();
    if (Files.empty()) return S_FALSE;
    const TShFileOpResult Done = ShRunFileOperation({Cut ? TShFileOpKind::Move : TShFileOpKind::Copy, Files, Folder});
    // Moved files are gone from where the clipboard names them.
    if (Cut && Done.Failed.empty()) Clipboard->clear();
    return Done.Result;
}

HRESULT CopyToClipboard(const std::vector<std::string>& Paths, bool Cut) {
    QClipboard* Clipboard = SystemClipboard();
    if (!Clipboard) return E_FAIL;
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    Clipboard->setMimeData(ShMakeFilesData(Paths, Cut));
    return S_OK;
}

// The context menu of file-system items.
class TShItemsMenu final : public IContextMenu {
public:
    explicit TShItemsMenu(std::vector<TShUIItem> Items) : FItems(std::move(Items)) {}

    HRESULT QueryContextMenu(uint32_t Flags, std::vector<TShMenuEntry>& Entries) override {
        Entries.clear();
        Add(Entries, ShCmdOpen, true);
        if (Flags & CMF_DEFAULTONLY) return S_OK;
        // A separator's offset 0 equals ShCmdOpen, so only the caption "-" tells the two apart.
        Entries.push_back({0, "-"});
        Add(Entries, ShCmdCut);
        Add(Entries, ShCmdCopy);
        if (Has(ShCmdPaste)) {
            // Paste stays visible but disabled while the clipboard has no files. Add cannot
            // express that, as it always enables its entry.
            Entries.push_back({ShCmdPaste, FindVerb(ShCmdPaste)->Caption, false, ClipboardHasFiles()});
        }
        // If neither delete nor rename follows, this separator ends the list and the loop below
        // removes it; with cut, copy and paste missing too, it removes both and leaves open alone.
        Entries.push_back({0, "-"});
        Add(Entries, ShCmdDelete);
        if (Flags & CMF_CANRENAME) Add(Entries, ShCmdRename);
        while (!Entries.empty() && Entries.back().Caption == "-") Entries.pop_back();
        return S_OK;
    }

    HRESULT GetCommandString(uint32_t Offset, uint32_t Kind, std::string& Text) override {
        Text.clear();
        const TVerb* Verb = FindVerb(Offset);
        if (!Verb || !Has(Offset)) return E_INVALIDARG;
        if (Kind == GCS_VERBA)
            Text = Verb->Verb;
        else if (Kind == GCS_HELPTEXTA)
            Text = Verb->Help;
        else
            return E_INVALIDARG;
        return S_OK;
    }

    HRESULT InvokeCommand(const TCMInvokeCommandInfo& Info) override {
        // Tests the items again, since a caller may pass an offset the menu never listed.
        if (!Has(Info.Offset)) return E_INVALIDARG;
        switch (Info.Offset) {
        case ShCmdOpen:
            // Stops at the first item that fails to open; those before it have been opened
            // already.
            for (const TShUIItem& I : FItems)
                if (!OpenPath(I.Path)) return E_FAIL;
            return S_OK;
        case ShCmdCut:
        case ShCmdCopy: return CopyToClipboard(Paths(), Info.Offset == ShCmdCut);
        // Has has just required exactly one item, so FItems[0] exists.
        case ShCmdPaste: return PasteInto(FItems[0].Path);
        case ShCmdDelete: return DeleteItems(Paths());
        default: return E_NOTIMPL; // rename: the control edits the name in place
        }
    }

private:
    bool All(uint32_t Attribute) const {
        return std::all_of(FItems.begin(), FItems.end(),
                           [Attribute](const TShUIItem& I) { return (I.Attributes & Attribute) != 0; });
    }
    // Whether the menu offers a command for these items.
    bool Has(uint32_t Offset) const {
        // Attributes must hold for the whole selection: one file that cannot be deleted removes
        // delete for all of it.
        switch (Offset) {
        case ShCmdOpen: return true;
        case ShCmdCut: return All(SFGAO_CANMOVE);
        case ShCmdCopy: return All(SFGAO_CANCOPY);
        case ShCmdPaste: return FItems.size() == 1 && All(SFGAO_FOLDER);
        case ShCmdDelete: return All(SFGAO_CANDELETE);
        case ShCmdRename: return FItems.size() == 1 && All(SFGAO_CANRENAME);
        default: return false;
        }
    }
    void Add(std::vector<TShMenuEntry>& Entries, uint32_t Offset, bool Default = false) const {
        if (Has(Offset)) Entries.push_back({Offset, FindVerb(Offset)->Caption, Default, true});
    }
    // Parses the data instead of testing the format, so a URI list with only web links leaves
    // paste disabled.
    static bool ClipboardHasFiles() {
        const QClipboard* Clipboard = SystemClipboard();
        const QMimeData* Data = Clipboard ? Clipboard->mimeData() : nullptr;
        return Data && !ShDataFiles(*Data).empty();
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> Out;
        for (const TShUIItem& I : FItems) Out.push_back(I.Path);
        return Out;
    }

    std::vector<TShUIItem> FItems;
};

// The absolute lists of Paths split into their common parent and one-item lists; false when
// a path cannot be parsed or the paths have different parents.
bool SplitCommonParent(const std::vector<std::string>& Paths, TItemIdListPtr& Parent,
                       std::vector<TItemIdListPtr>& Items) {
    // The first path sets Parent and the others must match it: /a/x and /a/y give the parent /a
    // and two items, while /a/x and /b/y give false.
    for (const std::string& P : Paths) {
        PItemIDList List = nullptr;
        if (FAILED(SHParseDisplayName(P, List))) return false;
        TItemIdListPtr Owned(List);
        const int Count = ILGetCount(List);
        if (Count < 1) return false;
        TItemIdListPtr Head(ILCloneFirstN(List, Count - 1));
        if (!Parent)
            Parent = std::move(Head);
        else if (!ILIsEqualBytes(Parent.get(), Head.get()))
            return false;
        // Cloned because List is freed at the end of this pass.
        Items.emplace_back(ILClone(ILFindLastID(List)));
    }
    return Parent != nullptr;
}

} // namespace ShContextMenuImpl

using namespace ShContextMenuImpl;

void ShSetOpenHook(TShOpenHook Hook) { OpenHook() = std::move(Hook); }

QUrl ShFileUrl(const std::string& Path) {
    const std::string Uri = FileUriOf(Path);
    return QUrl::fromEncoded(QByteArray(Uri.data(), static_cast<qsizetype>(Uri.size())), QUrl::StrictMode);
}

std::vector<std::string> ShDataFiles(const QMimeData& Data, bool* Cut) {
    const QByteArray List = Data.data(UriListMimeType);
    std::vector<std::string> Files = ParseUriList(std::string_view(List.constData(), static_cast<size_t>(List.size())));
    if (Files.empty() && Data.hasFormat(ShIdListArrayMimeType)) {
        const QByteArray Bytes = Data.data(ShIdListArrayMimeType);
        PItemIDList Parent = nullptr;
        std::vector<PItemIDList> Items;
        if (ShParseIdListArray(Bytes.constData(), static_cast<size_t>(Bytes.size()), Parent, Items)) {
            for (PItemIDList Item : Items) {
                TItemIdListPtr Absolute(ILCombine(Parent, Item));
                std::string Path;
                if (SHGetPathFromIDList(Absolute.get(), Path) && !Path.empty()) Files.push_back(Path);
                // ShParseIdListArray leaves the item lists and the parent to this function to
                // free.
                ILFree(Item);
            }
            ILFree(Parent);
        }
    }
    // Either marker is enough to mean cut. The paths in the GNOME marker are ignored, as Files is
    // already settled.
    if (Cut) {
        const QByteArray Marker = Data.data(GnomeCopiedFiles);
        std::vector<std::string> Marked;
        ParseCopiedFilesMarker(std::string_view(Marker.constData(), static_cast<size_t>(Marker.size())), Marked, *Cut);
        *Cut = *Cut || Data.data(KdeCutSelection).startsWith('1');
    }
    return Files;
}

// The caller owns the result until it passes it on. The item-list format is added only when all
// paths share one parent, since it stores one parent for all items; the other three are set in any
// case.
QMimeData* ShMakeFilesData(const std::vector<std::string>& Paths, bool Cut) {
    auto* Data = new QMimeData();
    Data->setData(UriListMimeType, Bytes(MakeUriList(Paths)));
    Data->setData(GnomeCopiedFiles, Bytes(MakeCopiedFilesMarker(Paths, Cut)));
    Data->setData(KdeCutSelection, Cut ? "1" : "0");
    TItemIdListPtr Parent;
    std::vector<TItemIdListPtr> Items;
    if (SplitCommonParent(Paths, Parent, Items)) {
        // Lists only borrows the pointers, so Items must stay alive until the array is made.
        std::vector<PCItemIDList> Lists;
        for (const auto& I : Items) Lists.push_back(I.get());
        const std::string Bytes = ShMakeIdListArray(Parent.get(), Lists);
        Data->setData(ShIdListArrayMimeType, ShContextMenuImpl::Bytes(Bytes));
    }
    return Data;
}

// Menu is cleared first, so it is null after a failure.
HRESULT IShellFolder::GetUIObjectOf(int Count, const PCItemIDList* Lists, std::unique_ptr<IContextMenu>& Menu) {
    Menu.reset();
    std::vector<TShUIItem> Items;
    if (const HRESULT Hr = ShResolveUIItems(*this, Count, Lists, Items); FAILED(Hr)) return Hr;
    Menu = std::make_unique<TShItemsMenu>(std::move(Items));
    return S_OK;
}
