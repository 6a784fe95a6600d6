/*
 * Fills two list boxes from the file system: one with a folder's entries, the other with a
 * folder's ancestors and subfolders. Both first bring the given path into one absolute form, then
 * read the folder through a shared helper that raises if it cannot be opened. When a file list is
 * attached, the directory list passes its new folder on, and a free notification drops the link if
 * the file list goes away first.
 */
#include "ui/FileCtrl.h"

#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace FileCtrlImpl {

namespace fs = std::filesystem;

// An absolute, normalised folder path without trailing "/" (except the root).
std::string FolderPath(const std::string& Value) {
    fs::path P = fs::path(Value).lexically_normal();
    // An empty Value gives the current folder. With /home as the current folder, "a/../src/"
    // becomes "src/", then "/home/src/", and loses its last slash below.
    if (P.is_relative()) P = (fs::current_path() / P).lexically_normal();
    std::string S = P.string();
    while (S.size() > 1 && S.back() == '/') S.pop_back();
    return S;
}

// The entries of Folder; raises EInOutError when it cannot be read.
std::vector<fs::directory_entry> ReadFolder(const std::string& Folder) {
    std::error_code Ec;
    // The error_code form does not throw by itself, so the failure can be raised as EInOutError
    // with the folder's name.
    fs::directory_iterator It(Folder, Ec);
    if (Ec) throw EInOutError(Format("Cannot read folder %s: %s", {Folder, Ec.message()}), Ec.value());
    std::vector<fs::directory_entry> List;
    for (; It != fs::directory_iterator(); It.increment(Ec)) {
        if (Ec) break;
        List.push_back(*It);
    }
    return List;
}

bool MatchesAnyMask(const std::string& Name, const std::string& Masks) {
    size_t Start = 0;
    while (Start <= Masks.size()) {
        size_t End = Masks.find(';', Start);
        // The last mask has no ";" after it. For "*.h;*.cpp" the pieces run from 0 to 3 and from 4
        // to 9; Start then becomes 10 and ends the loop. Blank pieces are skipped, so an empty
        // list matches nothing.
        if (End == std::string::npos) End = Masks.size();
        std::string M = Trim(Masks.substr(Start, End - Start));
        if (!M.empty() && MatchesMask(Name, M)) return true;
        Start = End + 1;
    }
    return false;
}

void SortNames(std::vector<std::string>& Names) {
    std::stable_sort(Names.begin(), Names.end(), [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; });
}

}  // namespace FileCtrlImpl

// ---- TFileListBox ----

TFileListBox::TFileListBox(TComponent* AOwner) : TCustomListBox(AOwner) { SetSorted(true); }

void TFileListBox::SetDirectory(const std::string& Value) {
    FDirectory = FileCtrlImpl::FolderPath(Value);
    Update();
}

void TFileListBox::SetMask(const std::string& Value) {
    FMask = Value.empty() ? "*.*" : Value;
    if (!FDirectory.empty()) Update();
}

void TFileListBox::SetFileType(TFileType Value) {
    FFileType = Value;
    if (!FDirectory.empty()) Update();
}

void TFileListBox::Update() {
    Items()->BeginUpdate();
    try {
        Items()->Clear();
        std::vector<std::string> Names;
        for (const auto& E : FileCtrlImpl::ReadFolder(FDirectory)) {
            const std::string Name = E.path().filename().string();
            std::error_code Ec;
            const bool IsDir = E.is_directory(Ec);
            if (Name.front() == '.' && !(FFileType & ftHidden)) continue;
            if (IsDir) {
                if (FFileType & ftDirectory) Names.push_back("[" + Name + "]");
                continue;
            }
            if (!(FFileType & (ftNormal | ftHidden))) continue;
            if (FileCtrlImpl::MatchesAnyMask(Name, FMask)) Names.push_back(Name);
        }
        for (const std::string& N : Names) Items()->Add(N);
    } catch (...) {
        // Balances BeginUpdate on failure too; otherwise the list would stay in its update state.
        Items()->EndUpdate();
        throw;
    }
    Items()->EndUpdate();
}

std::string TFileListBox::FileName() const {
    if (ItemIndex() < 0) return {};
    return IncludeTrailingPathDelimiter(FDirectory) + Items()->Get(ItemIndex());
}

// ---- TDirectoryListBox ----

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

void TDirectoryListBox::SetDirectory(const std::string& Value) {
    // The folder is read before any member or item changes, so a failure to read it leaves this
    // box as it was.
    const std::string Folder = FileCtrlImpl::FolderPath(Value);
    std::vector<std::string> Subs;
    for (const auto& E : FileCtrlImpl::ReadFolder(Folder)) {
        std::error_code Ec;
        const std::string Name = E.path().filename().string();
        if (E.is_directory(Ec) && Name.front() != '.') Subs.push_back(Name);
    }
    FileCtrlImpl::SortNames(Subs);
    FDirectory = Folder;
    Items()->BeginUpdate();
    Items()->Clear();
    Items()->Add("/");
    FDepth = 0;
    // For /home/src the chain is "/", "home" and "src" with FDepth 2, so the subfolders start at
    // index 3.
    for (const auto& Part : std::filesystem::path(Folder).relative_path()) {
        Items()->Add(Part.string());
        ++FDepth;
    }
    for (const std::string& S : Subs) Items()->Add(S);
    Items()->EndUpdate();
    SetItemIndex(FDepth);
    if (FFileList) FFileList->SetDirectory(Folder);
}

std::string TDirectoryListBox::GetItemPath(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(SListIndexError, {Index});
    std::string P;
    // With the chain "/", "home", "src", index 1 gives /home, while index 4 takes all of /home/src
    // and adds its own name. Index 0 adds nothing and ends as "/".
    const int Chain = std::min(Index, FDepth);
    for (int I = 1; I <= Chain; ++I) P += "/" + Items()->Get(I);
    if (Index > FDepth) P += "/" + Items()->Get(Index);
    return P.empty() ? "/" : P;
}

void TDirectoryListBox::SetFileList(TFileListBox* Value) {
    if (FFileList) FFileList->RemoveFreeNotification(this);
    FFileList = Value;
    if (Value) {
        Value->FreeNotification(this);
        if (!FDirectory.empty()) Value->SetDirectory(FDirectory);
    }
}

void TDirectoryListBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomListBox::Notification(AComponent, Operation);
    // Without this, the next SetDirectory would call a list box that is gone.
    if (Operation == opRemove && AComponent == FFileList) FFileList = nullptr;
}
