/*
 * Implements the shell namespace with one folder class, which stands for the desktop, "Computer"
 * or a file-system folder depending on the small place record it holds. Lists coming in are
 * decoded item by item and walked from the folder's own place to a target place, and the answer is
 * then worked out from that target, from the kinds in the list or from the disk. Lists going out
 * are built by the parser, which appends one item per path part, or by two enumerators, one over
 * prepared items and one over an open directory. Folders keep no item data between calls, so files
 * that appear or vanish show up at the next call. Sorting goes by rank, then column, then name and
 * kind, so that two different items of a folder do not compare equal.
 */
#include "platform/shellns/ShFolder.h"

#include "platform/shellns/ShFileInfo.h"
#include "platform/shellns/ShMounts.h"
#include "platform/shellns/ShSpecialFolders.h"
#include "rtl/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace ShFoldersImpl {

// Works in both directions: the desktop's ParseDisplayName accepts exactly this text, and
// CtxParsingName gives it back for Computer.
constexpr std::string_view ComputerParsingName = "computer:///";

enum class TCtxType { Desktop, Computer, Fs };

// Where a folder is: the desktop, Computer, or a file-system folder at Path.
struct TCtx {
    // The default matters: SHGetPathFromIDList starts its walk from a plain TCtx{} and relies on
    // that being the desktop.
    TCtxType Type = TCtxType::Desktop;
    // Filled only for Fs. The desktop's directory is asked for when needed, and Computer has no
    // path.
    std::string Path;
};

// Avoids a doubled slash below the root: "/" and "etc" give "/etc", "/home" and "user" give
// "/home/user". An empty folder gives the name alone.
std::string Join(const std::string& Folder, const std::string& Name) {
    if (Folder.empty() || Folder.back() == '/') return Folder + Name;
    return Folder + "/" + Name;
}

// True for the kinds whose name is a plain file name inside their parent. Home, Root and Volume
// lead to paths too, but are not named that way and cannot be renamed here.
bool IsFsKind(TShItemKind Kind) {
    return Kind == TShItemKind::Folder || Kind == TShItemKind::File || Kind == TShItemKind::Link;
}

// Whether an item of that kind can be a child of a place of that type.
bool IsChildKind(TCtxType Parent, TShItemKind Kind) {
    // Must accept the same pairs as ChildCtx. It exists beside it so that CompareIDs can check a
    // kind without building a path.
    switch (Parent) {
    case TCtxType::Desktop: return Kind == TShItemKind::Computer || Kind == TShItemKind::Home || IsFsKind(Kind);
    case TCtxType::Computer: return Kind == TShItemKind::Root || Kind == TShItemKind::Volume;
    case TCtxType::Fs: return IsFsKind(Kind);
    }
    return false;
}

// The place an item of Parent leads to; false when the item cannot be a child of Parent.
bool ChildCtx(const TCtx& Parent, const TShItem& Item, TCtx& Child) {
    // Works on the list alone: nothing here looks at the disk, so the resulting path may be
    // missing or may be a file. BindToObject checks that before it makes a folder.
    switch (Parent.Type) {
    case TCtxType::Desktop:
        if (Item.Kind == TShItemKind::Computer) { Child = {TCtxType::Computer, {}}; return true; }
        if (Item.Kind == TShItemKind::Home) { Child = {TCtxType::Fs, ShHomeDirectory()}; return true; }
        if (IsFsKind(Item.Kind)) { Child = {TCtxType::Fs, Join(ShDesktopDirectory(), Item.Name)}; return true; }
        return false;
    case TCtxType::Computer:
        if (Item.Kind == TShItemKind::Root) { Child = {TCtxType::Fs, "/"}; return true; }
        // A volume item carries its whole mount point as its name, so the name is the path and is
        // not joined to anything.
        if (Item.Kind == TShItemKind::Volume) { Child = {TCtxType::Fs, Item.Name}; return true; }
        return false;
    case TCtxType::Fs:
        if (IsFsKind(Item.Kind)) { Child = {TCtxType::Fs, Join(Parent.Path, Item.Name)}; return true; }
        return false;
    }
    return false;
}

// Walks a relative list from Start: Parent = the place holding the last item, Last = that
// item, Target = where the last item leads. False for an empty or malformed list.
bool Resolve(const TCtx& Start, PCItemIDList List, TCtx& Parent, TShItem& Last, TCtx& Target) {
    // From the desktop, the items Computer, Root and Folder "etc" give Parent = "/", Last = "etc"
    // and Target = "/etc". The three results are written only on success.
    std::vector<TShItem> Items;
    if (!ILDecodeList(List, Items) || Items.empty()) return false;
    TCtx Ctx = Start;
    for (size_t I = 0; I < Items.size(); ++I) {
        TCtx Next;
        if (!ChildCtx(Ctx, Items[I], Next)) return false;
        if (I + 1 == Items.size()) {
            // Next has to be worked out before this point, because the current place and the item
            // are moved from here.
            Parent = std::move(Ctx);
            Last = std::move(Items[I]);
            Target = std::move(Next);
            return true;
        }
        Ctx = std::move(Next);
    }
    return false;
}

bool IsDirectory(const std::string& Path) {
    struct stat St {};
    return stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

// File systems whose folders count their sub-folders in their link count (2 + sub-folders).
bool CountsSubFolders(const std::string& Path) {
    struct statfs Fs {};
    // When the file system cannot be asked, "does not count" is the careful answer: HasSubFolder
    // then reads the folder instead of trusting a number.
    if (statfs(Path.c_str(), &Fs) != 0) return false;
    switch (static_cast<unsigned long>(Fs.f_type)) {
    case EXT4_SUPER_MAGIC: // ext2, ext3 and ext4 share it
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC: return true;
    default: return false;
    }
}

// Whether the folder at Path (Folder: its status) holds a sub-folder that can be listed. A
// folder of a file system that counts them tells by its link count without being read; a
// count of 1 (too many to count) or another file system reads the folder up to its first
// sub-folder. A folder that cannot be read has none to show.
bool HasSubFolder(const std::string& Path, const struct stat& Folder) {
    // An empty folder has 2 links and one with three sub-folders has 5, so more than 2 means there
    // is one. The link count can be had without read permission, so access() is needed to hide
    // sub-folders that could not be listed; on the other route opendir fails by itself.
    if (Folder.st_nlink >= 2 && CountsSubFolders(Path))
        return Folder.st_nlink > 2 && access(Path.c_str(), R_OK) == 0;
    DIR* Dir = opendir(Path.c_str());
    if (!Dir) return false;
    bool Found = false;
    while (dirent* Entry = readdir(Dir)) {
        const char* N = Entry->d_name;
        // "." and ".." are directories as well; without this skip every folder would seem to hold
        // a sub-folder.
        if (N[0] == '.' && (N[1] == 0 || (N[1] == '.' && N[2] == 0))) continue;
        unsigned char Type = Entry->d_type;
        // Some file systems leave the entry type unset, so the entry is asked for itself. Not
        // following links keeps a link to a folder from counting as a sub-folder.
        if (Type == DT_UNKNOWN) {
            struct stat St {};
            if (fstatat(dirfd(Dir), N, &St, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(St.st_mode)) Type = DT_DIR;
        }
        if (Type == DT_DIR) { Found = true; break; }
    }
    closedir(Dir);
    return Found;
}

// Gives "/a" for "/a/b", "/" for "/a" and "." for a name without a slash. It expects no trailing
// slash: "/a/" would give "/a".
std::string ParentOf(const std::string& Path) {
    const size_t Slash = Path.rfind('/');
    if (Slash == std::string::npos) return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

// Reads the volume list anew on each call, so ItemAttributes calls it only when the mask asks for
// SFGAO_REMOVABLE. A mount point that is not in the list counts as not removable.
bool IsVolumeRemovable(const std::string& MountPoint) {
    for (const auto& Volume : ShVolumes())
        if (Volume.MountPoint == MountPoint) return Volume.Removable;
    return false;
}

// The attributes of Item, which leads to Target (as Resolve gives them), within Mask.
HRESULT ItemAttributes(const TShItem& Item, const TCtx& Target, uint32_t Mask, uint32_t& Out) {
    // Collects bits in A, some of them beyond what was asked, and trims them at the end. Out is
    // left alone on failure.
    uint32_t A = 0;
    if (Item.Kind == TShItemKind::Computer) {
        // No SFGAO_FILESYSTEM here: Computer has no path of its own, it only leads to places that
        // have one.
        A = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_DROPTARGET;
    } else if (!IsFsKind(Item.Kind)) { // home, root, volume
        A = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_CANLINK |
            SFGAO_DROPTARGET;
        // Both tests below cost a system call or a read of the volume list, so they run only when
        // their bit is asked for.
        if ((Mask & SFGAO_READONLY) && access(Target.Path.c_str(), W_OK) != 0) A |= SFGAO_READONLY;
        if ((Mask & SFGAO_REMOVABLE) && Item.Kind == TShItemKind::Volume && IsVolumeRemovable(Item.Name))
            A |= SFGAO_REMOVABLE;
    } else {
        // The kind the item was listed or parsed as answers for folders, links and files; the
        // file is looked at only for what it alone can tell, or when asked to validate.
        TShItemKind Kind = Item.Kind;
        // A folder's sub-folder test needs its status too.
        struct stat St {};
        // These bits decide whether the disk is touched at all. A mask of only SFGAO_FOLDER or
        // SFGAO_LINK is answered from the list, even for an item that has since gone; with one of
        // the bits here a vanished item fails with its errno code.
        if (((Mask & SFGAO_HASSUBFOLDER) && Kind == TShItemKind::Folder) ||
            (Mask & (SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_READONLY | SFGAO_VALIDATE))) {
            if (lstat(Target.Path.c_str(), &St) != 0) return HResultFromErrno(errno);
            // The kind found on disk replaces the one in the list, so an item that changed from a
            // file to a folder is described as it is now. lstat keeps a link a link.
            Kind = S_ISLNK(St.st_mode)  ? TShItemKind::Link
                   : S_ISDIR(St.st_mode) ? TShItemKind::Folder
                                         : TShItemKind::File;
        }
        A = SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANLINK;
        if (Kind == TShItemKind::Link) {
            A |= SFGAO_LINK | SFGAO_STREAM;
        } else if (Kind == TShItemKind::Folder) {
            A |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_DROPTARGET;
            // St is always filled here: a listed Folder with this bit in the mask went through
            // lstat above, and another kind can only have become Folder there.
            if ((Mask & SFGAO_HASSUBFOLDER) && HasSubFolder(Target.Path, St)) A |= SFGAO_HASSUBFOLDER;
        } else {
            A |= SFGAO_STREAM;
        }
        // Moving, renaming and deleting change the entry in the containing folder, so write access
        // to that folder is tested and not access to the item. The three bits are set together;
        // the final mask drops those not asked for.
        if ((Mask & (SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE)) &&
            access(ParentOf(Target.Path).c_str(), W_OK) == 0)
            A |= SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
        // access() follows links and would answer for the link's target, so links are left out.
        if ((Mask & SFGAO_READONLY) && Kind != TShItemKind::Link && access(Target.Path.c_str(), W_OK) != 0)
            A |= SFGAO_READONLY;
        if (Item.Name[0] == '.') A |= SFGAO_HIDDEN | SFGAO_GHOSTED;
    }
    Out = A & Mask;
    return S_OK;
}

// Case-blind order of two names (ASCII letters folded), then exact bytes.
int CompareNames(std::string_view A, std::string_view B) {
    // Example: "B" sorts after "a" because both are folded first, and "file" sorts before "file1"
    // because it is shorter. "A.txt" and "a.txt" tie in the folded pass, and the exact bytes then
    // put "A.txt" first. The result is 0 only for identical names.
    const size_t N = std::min(A.size(), B.size());
    for (size_t I = 0; I < N; ++I) {
        // Bytes are compared unsigned, so names with bytes above 127 sort after ASCII rather than
        // before it.
        unsigned char X = static_cast<unsigned char>(A[I]), Y = static_cast<unsigned char>(B[I]);
        if (X >= 'A' && X <= 'Z') X = static_cast<unsigned char>(X + 32);
        if (Y >= 'A' && Y <= 'Z') Y = static_cast<unsigned char>(Y + 32);
        if (X != Y) return X < Y ? -1 : 1;
    }
    if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
    const int Exact = A.compare(B);
    return Exact < 0 ? -1 : (Exact > 0 ? 1 : 0);
}

// Lower ranks come first whatever column is sorted by. This is what keeps folders above files, and
// the virtual items above the desktop's own files.
int Rank(TShItemKind Kind) {
    switch (Kind) {
    case TShItemKind::Home: return 0;
    case TShItemKind::Computer: return 1;
    case TShItemKind::Root: return 2;
    case TShItemKind::Volume: return 3;
    case TShItemKind::Folder: return 4;
    default: return 5; // files and links together, ordered by name
    }
}

// Reduces a difference to -1, 0 or 1, because a compare result has only 16 bits for its answer and
// a raw difference of file sizes would not fit.
int Sign(long double V) { return V < 0 ? -1 : (V > 0 ? 1 : 0); }

// Returns 0 for "not decided by this column", and CompareItems then goes on to the name. For size
// and modified time both items are read from disk at each call.
int CompareColumn(const TCtx& Parent, const TShItem& A, const TShItem& B, int Column) {
    if (Column == SHCOL_NAME || !IsFsKind(A.Kind) || !IsFsKind(B.Kind)) return 0;
    TCtx TA, TB;
    // The results need no test: CompareIDs has already checked both kinds against the parent's
    // type.
    ChildCtx(Parent, A, TA);
    ChildCtx(Parent, B, TB);
    if (Column == SHCOL_TYPE) {
        const bool FA = A.Kind == TShItemKind::Folder, FB = B.Kind == TShItemKind::Folder;
        return CompareNames(ShTypeName(A.Name, FA), ShTypeName(B.Name, FB));
    }
    struct stat SA {}, SB {};
    const bool OkA = lstat(TA.Path.c_str(), &SA) == 0, OkB = lstat(TB.Path.c_str(), &SB) == 0;
    // An item that cannot be read sorts before one that can; two unreadable ones are left to the
    // name.
    if (OkA != OkB) return OkA ? 1 : -1;
    if (!OkA) return 0;
    if (Column == SHCOL_SIZE) {
        // Testing A is enough, since CompareItems gets here only with equal ranks: either both are
        // folders or neither is.
        if (A.Kind == TShItemKind::Folder) return 0; // folders have no size
        return Sign(static_cast<long double>(SA.st_size) - static_cast<long double>(SB.st_size));
    }
    if (Column == SHCOL_MODIFIED) {
        // Whole seconds decide first; the nanoseconds count only within the same second.
        if (SA.st_mtim.tv_sec != SB.st_mtim.tv_sec) return SA.st_mtim.tv_sec < SB.st_mtim.tv_sec ? -1 : 1;
        return Sign(static_cast<long double>(SA.st_mtim.tv_nsec) - static_cast<long double>(SB.st_mtim.tv_nsec));
    }
    return 0;
}

int CompareRanks(TShItemKind A, TShItemKind B) {
    const int RA = Rank(A), RB = Rank(B);
    return RA == RB ? 0 : (RA < RB ? -1 : 1);
}

// The last keys of every order: the name, then the kind.
int CompareNamesThenKinds(TShItemKind KA, std::string_view A, TShItemKind KB, std::string_view B) {
    // Files and links share a rank, so a list made for "x" as a file and one made for "x" as a
    // link would tie on everything but the kind. Comparing it keeps 0 for the same item.
    if (const int C = CompareNames(A, B)) return C;
    return KA == KB ? 0 : (KA < KB ? -1 : 1);
}

// The rank goes first, which also saves the disk reads of CompareColumn for a folder against a
// file.
int CompareItems(const TCtx& Parent, const TShItem& A, const TShItem& B, int Column) {
    if (const int C = CompareRanks(A.Kind, B.Kind)) return C;
    if (const int C = CompareColumn(Parent, A, B, Column)) return C;
    return CompareNamesThenKinds(A.Kind, A.Name, B.Kind, B.Name);
}

// "/media/usb" gives "usb". "/" gives an empty text, which is why CtxName handles the root by
// itself.
std::string BaseName(const std::string& Path) {
    const size_t Slash = Path.rfind('/');
    return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::string ItemName(const TShItem& Item) {
    switch (Item.Kind) {
    case TShItemKind::Computer: return "Computer";
    case TShItemKind::Home: return "Home";
    case TShItemKind::Root: return "File System";
    case TShItemKind::Volume: return BaseName(Item.Name);
    default: return Item.Name;
    }
}

// The desktop answers with its directory, although it is a virtual folder. Parsing that path again
// gives a list through Computer, not the desktop itself.
std::string CtxParsingName(const TCtx& Ctx) {
    switch (Ctx.Type) {
    case TCtxType::Desktop: return ShDesktopDirectory();
    case TCtxType::Computer: return std::string(ComputerParsingName);
    case TCtxType::Fs: return Ctx.Path;
    }
    return {};
}

// Splits a path into its parts, dropping empty parts and "."; ".." removes the part before
// it (lexically). False when ".." climbs above the start.
bool SplitPath(std::string_view Path, std::vector<std::string>& Parts) {
    // "/a//b/./../c" gives "a" and "c". An empty path or "/" succeeds with no parts, so callers
    // that need a part must test for that.
    Parts.clear();
    size_t I = 0;
    while (I <= Path.size()) {
        size_t End = Path.find('/', I);
        if (End == std::string_view::npos) End = Path.size();
        const std::string_view Part = Path.substr(I, End - I);
        I = End + 1;
        if (Part.empty() || Part == ".") continue;
        if (Part == "..") {
            // Removing a part by text alone means "link/.." is the folder holding the link, not
            // the parent of what the link points to.
            if (Parts.empty()) return false;
            Parts.pop_back();
            continue;
        }
        Parts.emplace_back(Part);
    }
    return true;
}

// Appends an item per part below the folder at Path; each part must exist.
HRESULT AppendParts(std::string Path, const std::vector<std::string>& Parts, size_t From, PItemIDList& List) {
    // Takes over the list passed in and clears the caller's pointer. On failure the partly built
    // list is freed and List stays null; on success List is the extended list. With no parts left
    // from From on, the list comes back as it was.
    TItemIdListPtr Result(List);
    List = nullptr;
    for (size_t I = From; I < Parts.size(); ++I) {
        Path = Join(Path, Parts[I]);
        struct stat St {};
        // Only the last part of the path so far is kept from being followed. In "link/a.jpg" the
        // link becomes a Link item, and a.jpg is then found through it.
        if (lstat(Path.c_str(), &St) != 0) return HResultFromErrno(errno);
        const TShItemKind Kind = S_ISLNK(St.st_mode)  ? TShItemKind::Link
                                 : S_ISDIR(St.st_mode) ? TShItemKind::Folder
                                                       : TShItemKind::File;
        TItemIdListPtr Item(ILCreateItem(Kind, Parts[I]));
        // The combined list is made before reset() frees the old one, so the old list is still
        // valid while it is being read.
        Result.reset(ILCombine(Result.get(), Item.get()));
    }
    List = Result.release();
    return S_OK;
}

// Hands out items collected beforehand, for the places whose children do not come from a single
// directory. Each call makes a new list that the caller frees; past the end it keeps answering
// S_FALSE.
class TVectorEnum final : public IEnumIDList {
public:
    explicit TVectorEnum(std::vector<TShItem> Items) : FItems(std::move(Items)) {}
    HRESULT Next(PItemIDList& Item) override {
        Item = nullptr;
        if (FNext >= FItems.size()) return S_FALSE;
        const TShItem& I = FItems[FNext++];
        Item = ILCreateItem(I.Kind, I.Name);
        return S_OK;
    }

private:
    std::vector<TShItem> FItems;
    size_t FNext = 0;
};

// Reads a directory as it goes, so that no item is looked at before it is asked for.
class TDirEnum final : public IEnumIDList {
public:
    // Takes over an open, non-null directory stream; the destructor closes it.
    TDirEnum(DIR* Dir, uint32_t Flags) : FDir(Dir), FFlags(Flags) {}
    ~TDirEnum() override { closedir(FDir); }
    HRESULT Next(PItemIDList& Item) override {
        Item = nullptr;
        for (;;) {
            // readdir returns null both at the end and on an error, and only errno tells them
            // apart. It is cleared in each round because the fstatat below may have left an old
            // error in it.
            errno = 0;
            dirent* Entry = readdir(FDir);
            if (!Entry) return errno ? HResultFromErrno(errno) : S_FALSE;
            const char* N = Entry->d_name;
            if (N[0] == '.' && (N[1] == 0 || (N[1] == '.' && N[2] == 0))) continue;
            if (N[0] == '.' && !(FFlags & SHCONTF_INCLUDEHIDDEN)) continue;
            unsigned char Type = Entry->d_type;
            if (Type == DT_UNKNOWN) {
                struct stat St {};
                if (fstatat(dirfd(FDir), N, &St, AT_SYMLINK_NOFOLLOW) != 0) continue; // vanished
                // Whatever is neither a link nor a folder, such as a socket or a device, is listed
                // as a file.
                Type = S_ISLNK(St.st_mode) ? DT_LNK : (S_ISDIR(St.st_mode) ? DT_DIR : DT_REG);
            }
            const TShItemKind Kind = Type == DT_DIR   ? TShItemKind::Folder
                                     : Type == DT_LNK ? TShItemKind::Link
                                                      : TShItemKind::File;
            const bool IsFolder = Kind == TShItemKind::Folder;
            // Links count as non-folders even when they point to a folder, so a caller asking only
            // for SHCONTF_FOLDERS does not get them. With neither flag set nothing is listed.
            if (IsFolder ? !(FFlags & SHCONTF_FOLDERS) : !(FFlags & SHCONTF_NONFOLDERS)) continue;
            Item = ILCreateItem(Kind, N);
            return S_OK;
        }
    }

private:
    DIR* FDir;
    uint32_t FFlags;
};

HRESULT OpenDirEnum(const std::string& Path, uint32_t Flags, std::unique_ptr<IEnumIDList>& Enum) {
    DIR* Dir = opendir(Path.c_str());
    if (!Dir) return HResultFromErrno(errno);
    Enum = std::make_unique<TDirEnum>(Dir, Flags);
    return S_OK;
}

// A slash would move the item into another folder instead of renaming it, and a NUL byte would end
// the name early when it reaches a system call.
bool ValidNewName(std::string_view Name) {
    return !Name.empty() && Name != "." && Name != ".." && Name.find('/') == std::string_view::npos &&
           Name.find('\0') == std::string_view::npos;
}

class TShFolder final : public IShellFolder {
public:
    explicit TShFolder(TCtx Ctx) : FCtx(std::move(Ctx)) {}

    HRESULT ParseDisplayName(std::string_view Name, PItemIDList& List, uint32_t* Attributes) override {
        // Hr starts as E_INVALIDARG and stays so for each form the place does not take: a relative
        // path on the desktop, an absolute one in a file-system folder, any name on Computer.
        // "a/.." below a file-system folder is refused too, as no part is left to name an item.
        List = nullptr;
        std::vector<std::string> Parts;
        PItemIDList Result = nullptr;
        HRESULT Hr = E_INVALIDARG;
        if (FCtx.Type == TCtxType::Desktop) {
            if (Name == ComputerParsingName) {
                Result = ILCreateItem(TShItemKind::Computer, {});
                Hr = S_OK;
            } else if (!Name.empty() && Name[0] == '/' && SplitPath(Name, Parts)) {
                Hr = ParseAbsolute(Parts, Result);
            }
        } else if (FCtx.Type == TCtxType::Fs && !Name.empty() && Name[0] != '/' && SplitPath(Name, Parts) &&
                   !Parts.empty()) {
            Hr = AppendParts(FCtx.Path, Parts, 0, Result);
        }
        if (FAILED(Hr)) {
            ILFree(Result);
            return Hr;
        }
        if (Attributes) {
            TCtx Parent, Target;
            TShItem Last;
            // The mask is copied before the caller's value is set to 0. Attributes that cannot be
            // read leave 0 there, but the parse still succeeds with its list.
            uint32_t Mask = *Attributes;
            *Attributes = 0;
            if (Resolve(FCtx, Result, Parent, Last, Target) && SUCCEEDED(ItemAttributes(Last, Target, Mask, Mask)))
                *Attributes = Mask;
        }
        List = Result;
        return S_OK;
    }

    HRESULT EnumObjects(uint32_t Flags, std::unique_ptr<IEnumIDList>& Enum) override {
        Enum.reset();
        std::vector<TShItem> Items;
        switch (FCtx.Type) {
        case TCtxType::Desktop: {
            if (Flags & SHCONTF_FOLDERS) {
                Items.push_back({TShItemKind::Home, {}});
                Items.push_back({TShItemKind::Computer, {}});
            }
            const std::string Dir = ShDesktopDirectory();
            // When the desktop directory is the home folder itself, its files are left out here;
            // they are reached through the Home item.
            if (Dir != ShHomeDirectory()) {
                std::unique_ptr<IEnumIDList> Files;
                // A desktop directory that cannot be opened is no failure: Home and Computer are
                // still listed.
                if (SUCCEEDED(OpenDirEnum(Dir, Flags, Files))) {
                    PItemIDList Item = nullptr;
                    // Stops at the end or at a read error alike, keeping what was read so far.
                    // Each list is decoded and freed here, since TVectorEnum makes new ones when
                    // asked.
                    while (Files->Next(Item) == S_OK) {
                        TShItem Decoded;
                        if (ILDecodeItem(Item, Decoded)) Items.push_back(std::move(Decoded));
                        ILFree(Item);
                    }
                }
            }
            break;
        }
        case TCtxType::Computer:
            if (Flags & SHCONTF_FOLDERS) {
                Items.push_back({TShItemKind::Root, {}});
                for (const auto& Volume : ShVolumes()) Items.push_back({TShItemKind::Volume, Volume.MountPoint});
            }
            break;
        case TCtxType::Fs:
            // Unlike the two virtual places, this one reads the directory while the caller
            // enumerates, and a failure to open it goes back to the caller.
            return OpenDirEnum(FCtx.Path, Flags, Enum);
        }
        Enum = std::make_unique<TVectorEnum>(std::move(Items));
        return S_OK;
    }

    HRESULT BindToObject(PCItemIDList List, TShellFolderPtr& Folder) override {
        Folder.reset();
        TCtx Parent, Target;
        TShItem Last;
        if (!Resolve(FCtx, List, Parent, Last, Target)) return E_INVALIDARG;
        if (Target.Type == TCtxType::Fs) {
            struct stat St {};
            // stat follows links, so a link to a folder binds like a folder. A link to a file
            // gives ENOTDIR and a broken one ENOENT.
            if (stat(Target.Path.c_str(), &St) != 0) return HResultFromErrno(errno);
            if (!S_ISDIR(St.st_mode)) return HResultFromErrno(ENOTDIR);
        }
        Folder = std::make_shared<TShFolder>(std::move(Target));
        return S_OK;
    }

    HRESULT CompareIDs(int Column, PCItemIDList A, PCItemIDList B) override {
        if (Column < 0 || Column >= SHCOL_COUNT) return E_INVALIDARG;
        // One item each, as when a folder's items are sorted: compared without copying lists.
        if (!ILIsEmpty(A) && !ILIsEmpty(B) && ILIsEmpty(ILGetNext(A)) && ILIsEmpty(ILGetNext(B))) {
            TShItemKind KA, KB;
            std::string_view NA, NB;
            // The names are views into A and B, valid only as long as those lists are.
            if (!ILDecodeItemView(A, KA, NA) || !ILDecodeItemView(B, KB, NB) || !IsChildKind(FCtx.Type, KA) ||
                !IsChildKind(FCtx.Type, KB))
                return E_INVALIDARG;
            // By name (the usual order) the names are compared where they lie.
            if (Column == SHCOL_NAME) {
                if (const int C = CompareRanks(KA, KB)) return MakeCompareResult(C);
                return MakeCompareResult(CompareNamesThenKinds(KA, NA, KB, NB));
            }
            const TShItem One{KA, std::string(NA)}, Other{KB, std::string(NB)};
            return MakeCompareResult(CompareItems(FCtx, One, Other, Column));
        }
        // Longer lists, or an empty one, are compared level by level: "a/x" and "a/y" tie on "a",
        // the place moves on to "a", and "x" against "y" decides.
        std::vector<TShItem> IA, IB;
        if (!ILDecodeList(A, IA) || !ILDecodeList(B, IB)) return E_INVALIDARG;
        TCtx Ctx = FCtx;
        const size_t N = std::min(IA.size(), IB.size());
        for (size_t I = 0; I < N; ++I) {
            if (!IsChildKind(Ctx.Type, IA[I].Kind) || !IsChildKind(Ctx.Type, IB[I].Kind)) return E_INVALIDARG;
            if (const int C = CompareItems(Ctx, IA[I], IB[I], Column)) return MakeCompareResult(C);
            // Equal so far: both lists go on below the same item.
            if (I + 1 < N) {
                TCtx Next;
                ChildCtx(Ctx, IA[I], Next);
                Ctx = std::move(Next);
            }
        }
        // One list is the start of the other, and the shorter goes first: "sub" before "sub/a".
        if (IA.size() != IB.size()) return MakeCompareResult(IA.size() < IB.size() ? -1 : 1);
        return MakeCompareResult(0);
    }

    HRESULT GetAttributesOf(int Count, const PCItemIDList* Lists, uint32_t& InOut) override {
        // Each item is asked with the full mask and the answers are combined with AND: for a
        // folder and a file, SFGAO_FOLDER drops out and SFGAO_CANCOPY stays. The first item that
        // fails ends the call with InOut unchanged.
        const uint32_t Mask = InOut;
        uint32_t Shared = Mask;
        for (int I = 0; I < Count; ++I) {
            TCtx Parent, Target;
            TShItem Last;
            if (!Resolve(FCtx, Lists[I], Parent, Last, Target)) return E_INVALIDARG;
            uint32_t A = 0;
            if (const HRESULT Hr = ItemAttributes(Last, Target, Mask, A); FAILED(Hr)) return Hr;
            Shared &= A;
        }
        InOut = Count > 0 ? Shared : 0;
        return S_OK;
    }

    HRESULT GetDisplayNameOf(PCItemIDList List, uint32_t Flags, std::string& Name) override {
        Name.clear();
        // SHGDN_INFOLDER wins over SHGDN_FORPARSING: with both set, the short name is given and
        // not the path.
        const bool Parsing = (Flags & SHGDN_FORPARSING) && !(Flags & SHGDN_INFOLDER);
        if (ILIsEmpty(List)) { // the folder itself
            Name = Parsing ? CtxParsingName(FCtx) : CtxName();
            return S_OK;
        }
        TCtx Parent, Target;
        TShItem Last;
        if (!Resolve(FCtx, List, Parent, Last, Target)) return E_INVALIDARG;
        Name = Parsing ? CtxParsingName(Target) : ItemName(Last);
        return S_OK;
    }

    HRESULT SetNameOf(PCItemIDList List, std::string_view Name, uint32_t, PItemIDList* NewList) override {
        if (NewList) *NewList = nullptr;
        TShItem Item;
        // Only a single file, folder or link can be renamed; Home, Computer, the root and volumes
        // are refused.
        if (ILGetCount(List) != 1 || !ILDecodeItem(List, Item) || !IsFsKind(Item.Kind)) return E_INVALIDARG;
        if (!ValidNewName(Name)) return E_INVALIDARG;
        TCtx From;
        if (!ChildCtx(FCtx, Item, From)) return E_INVALIDARG;
        // The folder is taken from the item's resolved path, so the same line serves for the
        // desktop, whose items lie in the desktop directory.
        const std::string To = Join(ParentOf(From.Path), std::string(Name));
        // An unchanged name is already taken by the item itself, so the rename is skipped and the
        // call succeeds.
        if (To != From.Path) {
            if (const int Error = RenameNoReplace(From.Path, To)) return HResultFromErrno(Error);
        }
        if (NewList) *NewList = ILCreateItem(Item.Kind, Name);
        return S_OK;
    }

    HRESULT GetDetailsOf(PCItemIDList List, int Column, TShellDetails& Details) override {
        // Indexed by the SHCOL_* numbers: the rows must stay in that order, one for each column.
        static const TShellDetails Headers[SHCOL_COUNT] = {
            {LVCFMT_LEFT, 20, "Name"}, {LVCFMT_RIGHT, 10, "Size"}, {LVCFMT_LEFT, 20, "Type"},
            {LVCFMT_LEFT, 20, "Modified"}};
        if (Column < 0 || Column >= SHCOL_COUNT) return E_INVALIDARG;
        // An item starts from its column's header to get the alignment and width; only the text is
        // replaced afterwards.
        Details = Headers[Column];
        if (!List) return S_OK;
        TCtx Parent, Target;
        TShItem Last;
        if (!Resolve(FCtx, List, Parent, Last, Target)) return E_INVALIDARG;
        if (Column == SHCOL_NAME) {
            Details.Text = ItemName(Last);
            return S_OK;
        }
        uint32_t Attributes = 0;
        // The result needs no test: neither of these two bits makes ItemAttributes look at the
        // disk, so it cannot fail here.
        ItemAttributes(Last, Target, SFGAO_FOLDER | SFGAO_FILESYSTEM, Attributes);
        const bool VolumeRoot = Last.Kind == TShItemKind::Root || Last.Kind == TShItemKind::Volume;
        Details.Text = ShDetailColumnText(Target.Path, Attributes, VolumeRoot, Column);
        return S_OK;
    }

    HRESULT GetDefaultColumnState(int Column, uint32_t& State) override {
        if (Column < 0 || Column >= SHCOL_COUNT) return E_INVALIDARG;
        State = SHCOLSTATE_ONBYDEFAULT;
        return S_OK;
    }

    std::string Path() const override {
        // Only Computer gives an empty path. The desktop gives its directory.
        return FCtx.Type == TCtxType::Computer ? std::string() : CtxParsingName(FCtx);
    }

private:
    std::string CtxName() const {
        switch (FCtx.Type) {
        case TCtxType::Desktop: return "Desktop";
        case TCtxType::Computer: return "Computer";
        // A folder bound through the Home item is an ordinary Fs place, so it is named after its
        // directory here, while the item itself shows as "Home".
        case TCtxType::Fs: return FCtx.Path == "/" ? "File System" : BaseName(FCtx.Path);
        }
        return {};
    }

    static HRESULT ParseAbsolute(const std::vector<std::string>& Parts, PItemIDList& List) {
        // With a volume at "/media/usb", "/media/usb/a.jpg" becomes Computer, Volume "/media/usb",
        // File "a.jpg": two parts belong to the mount point, so From is 2. "/etc/fstab" becomes
        // Computer, Root, Folder "etc", File "fstab". Each absolute path goes through Computer,
        // even one inside the home folder.
        const auto Volumes = ShVolumes();
        std::string Path = "/";
        // The path is put together again from the cleaned parts, so that ".." or doubled slashes
        // do not mislead the search for the volume.
        for (const auto& Part : Parts) Path = Join(Path, Part);
        // Volume points into Volumes, which must therefore live until the end of this function.
        const TShMount* Volume = ShVolumeOfPath(Volumes, Path);
        TItemIdListPtr Computer(ILCreateItem(TShItemKind::Computer, {}));
        TItemIdListPtr Top(Volume ? ILCreateItem(TShItemKind::Volume, Volume->MountPoint)
                                  : ILCreateItem(TShItemKind::Root, {}));
        List = ILCombine(Computer.get(), Top.get());
        std::string Start = "/";
        size_t From = 0;
        if (Volume) {
            std::vector<std::string> VolumeParts;
            SplitPath(Volume->MountPoint, VolumeParts);
            Start = Volume->MountPoint;
            From = VolumeParts.size();
        }
        return AppendParts(Start, Parts, From, List);
    }

    // Set once by the constructor and not changed by any method.
    TCtx FCtx;
};

} // namespace ShFoldersImpl

HRESULT SHGetDesktopFolder(TShellFolderPtr& Folder) {
    Folder = ShDesktopFolder();
    return S_OK;
}

TShellFolderPtr ShDesktopFolder() {
    // Made on the first call and then shared by every caller; the language guarantees that this
    // happens once even with several threads.
    static const TShellFolderPtr Desktop =
        std::make_shared<ShFoldersImpl::TShFolder>(ShFoldersImpl::TCtx{ShFoldersImpl::TCtxType::Desktop, {}});
    return Desktop;
}

HRESULT SHBindToFolder(PCItemIDList AbsoluteList, TShellFolderPtr& Folder) {
    // The empty list must be caught here, because BindToObject refuses it.
    if (ILIsEmpty(AbsoluteList)) return SHGetDesktopFolder(Folder);
    return ShDesktopFolder()->BindToObject(AbsoluteList, Folder);
}

bool SHGetPathFromIDList(PCItemIDList AbsoluteList, std::string& Path) {
    using namespace ShFoldersImpl;
    Path.clear();
    if (ILIsEmpty(AbsoluteList)) {
        Path = ShDesktopDirectory();
        return true;
    }
    TCtx Parent, Target;
    TShItem Last;
    // Only the list is examined, so a path is also given for an item that no longer exists. On
    // false, Path is empty.
    if (!Resolve(TCtx{}, AbsoluteList, Parent, Last, Target) || Target.Type != TCtxType::Fs) return false;
    Path = Target.Path;
    return true;
}

HRESULT SHParseDisplayName(std::string_view Path, PItemIDList& List, uint32_t* Attributes) {
    return ShDesktopFolder()->ParseDisplayName(Path, List, Attributes);
}
