/*
 * Makes, recognises and removes the private folders of the mail cache, and examines the files in
 * them. NewMailFolder makes a folder that this run holds; RemoveMailFolder deletes its tree and
 * only then lets go of it. Folders whose runs have ended are found by their name and the missing
 * holder, and removed on the thread of MailFolderRemoval. Cancellation goes through all of it as a
 * Stop flag, and a false result of a removal means that Stop ended it.
 */
#include "collections/EMailFolders.h"

#include "collections/EMailFolderRemoval.h"
#include "platform/mail/MailClient.h"
#include "rtl/FileUtils.h"
#include "rtl/HeldFolders.h"
#include "rtl/SystemErrors.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EMailFoldersImpl {

bool OwnFolder(const std::string& Path, std::string& Error) {
    struct stat St {};
    // lstat looks at the link itself, so a link to a folder is refused below as no folder.
    if (::lstat(Path.c_str(), &St) != 0) {
        Error = Path + ": " + SystemErrorWords(errno);
        return false;
    }
    if (!S_ISDIR(St.st_mode) || St.st_uid != ::geteuid()) {
        Error = Path + ": not a folder of the user's own";
        return false;
    }
    // Any right for group or others is taken away: 0755 & 077 is 055, so the mode becomes 0700,
    // while 0700 gives 0 and is left alone.
    if ((St.st_mode & 077) != 0 && ::chmod(Path.c_str(), 0700) != 0) {
        Error = Path + ": " + SystemErrorWords(errno);
        return false;
    }
    return true;
}

// Whether Name is one of the folders made here: "<prefix>-<pid>-<random>".
bool MailFolderName(const std::string& Name) {
    // "msg-4711-aB3xYz" has its dashes at 3 and 8, with four digits between. Only the first two
    // dashes count, so a prefix given to NewMailFolder must end in its only dash: with "a-b-" the
    // middle part would be "b", and the sweep would pass the folder over.
    const size_t Dash = Name.find('-');
    const size_t End = Dash == std::string::npos ? Dash : Name.find('-', Dash + 1);
    return End != std::string::npos && End > Dash + 1 && End - Dash - 1 <= 9 && End + 1 < Name.size() &&
           std::all_of(Name.begin() + static_cast<long>(Dash) + 1, Name.begin() + static_cast<long>(End),
                       [](char C) { return std::isdigit(static_cast<unsigned char>(C)); });
}

// Six random letters and digits.
std::string RandomTag() {
    static constexpr char Chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 Random{std::random_device{}()};
    // sizeof counts the closing zero: 62 characters make 63, and the last index is 61.
    std::uniform_int_distribution<size_t> Pick(0, sizeof Chars - 2);
    std::string Tag(6, ' ');
    for (char& C : Tag) C = Chars[Pick(Random)];
    return Tag;
}

// Removes Folder with everything in it, deepest first (links are removed, never followed); false
// when Stop ended it.
bool RemoveTree(const std::string& Folder, const std::atomic<bool>& Stop);

// Set once this run handed a sweep of the cache to the removal.
std::atomic<bool> SweepHanded{false};

void SweepLater(const std::string& Cache) {
    // Cache is captured by copy, since the job runs after this function has returned.
    MailFolderRemoval().AddSweep([Cache](const std::atomic<bool>& Stop) {
        // A cache that is missing, or not the user's own folder, holds nothing of this program's.
        struct stat St {};
        if (::lstat(Cache.c_str(), &St) == 0 && S_ISDIR(St.st_mode) && St.st_uid == ::geteuid())
            RemoveLeftoverMailFolders(Cache, Stop);
    });
}

}  // namespace EMailFoldersImpl

using namespace EMailFoldersImpl;

std::string MailCacheFolder(std::string& Error) {
    const std::string Folder = MailCacheRoot();
    return MakeMailCacheRoot(Error) && OwnFolder(Folder, Error) ? Folder : "";
}

void RemoveLeftoverMailFolders(const std::string& Cache, const std::atomic<bool>& Stop) {
    // O_NOFOLLOW with O_DIRECTORY makes the open fail when the cache itself is a link.
    const int Dir = ::open(Cache.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Dir < 0) return;
    RemoveUnheldFolders(
        Dir, MailFolderName, [&Cache, &Stop](const std::string& Name) { RemoveMailFolder(Cache + "/" + Name, Stop); },
        Stop);
    ::close(Dir);
}

std::string NewMailFolder(const std::string& Prefix, std::string& Error) {
    const std::string Cache = MailCacheFolder(Error);
    if (Cache.empty()) return "";
    // exchange gives the old value, so just one caller gets false and hands over the sweep, even
    // with several threads.
    if (!SweepHanded.exchange(true)) SweepLater(Cache);
    const int Dir = ::open(Cache.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Dir < 0) {
        Error = Cache + ": " + SystemErrorWords(errno);
        return "";
    }
    std::string Folder;
    // Names come from a function, so each call of it gives a fresh random tag.
    const int Code = MakeHeldFolder(
        Dir, Cache, [&Prefix](int) { return Prefix + std::to_string(::getpid()) + "-" + RandomTag(); }, Folder);
    ::close(Dir);
    if (Code != 0) Error = Cache + ": " + SystemErrorWords(Code);
    return Folder;
}

void RemoveLeftoverMailFoldersLater() {
    // Set first, so that a later NewMailFolder hands over no second sweep. MailCacheRoot is used
    // here rather than MailCacheFolder, which would create the cache.
    SweepHanded = true;
    SweepLater(MailCacheRoot());
}

void RemoveThisRunsMailFoldersLater() { RemoveMailFoldersLater(HeldFoldersIn(MailCacheRoot())); }

bool RemoveMailFolder(const std::string& Folder, const std::atomic<bool>& Stop) {
    if (!RemoveTree(Folder, Stop)) return false;
    // Comes last: a folder let go while half removed would look like a leftover to another run's
    // sweep.
    ReleaseHeldFolder(Folder);
    return true;
}

void RemoveMailFolder(const std::string& Folder) {
    static const std::atomic<bool> Never{false};
    RemoveMailFolder(Folder, Never);
}

bool EMailFoldersImpl::RemoveTree(const std::string& Folder, const std::atomic<bool>& Stop) {
    if (Folder.empty()) return true;
    namespace fs = std::filesystem;
    std::error_code Ec;
    // An entry just read may go while its folder is read on: the others still come once each.
    if (fs::symlink_status(Folder, Ec).type() == fs::file_type::directory)
        for (auto It = fs::directory_iterator(Folder, Ec); !Ec && It != fs::directory_iterator(); It.increment(Ec))
            if (!RemoveTree(It->path().string(), Stop)) return false;
    // Looked at after the entries and before each removal. The folder itself goes last, as remove
    // takes only an empty one. Errors go into Ec and do not change the result.
    if (Stop) return false;
    fs::remove(Folder, Ec);
    return true;
}

bool IsFileInFolder(const std::string& Path, const std::string& Folder) {
    // The '/' must follow the folder's name directly: "/c/m10/a" begins with "/c/m1" but has '0'
    // there and is refused. The size test comes first and keeps that index within Path.
    if (Folder.empty() || Path.size() <= Folder.size() + 1 || Path.compare(0, Folder.size(), Folder) != 0 ||
        Path[Folder.size()] != '/')
        return false;
    const std::string Name = Path.substr(Folder.size() + 1);
    if (Name.empty() || Name == "." || Name == ".." || Name[0] == '.') return false;
    for (const char C : Name)
        if (C == '/' || static_cast<unsigned char>(C) < ' ' || C == 0x7F) return false;
    struct stat St {};
    return ::lstat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}

std::vector<std::string> FilesUnder(const std::string& Folder, size_t Limit) {
    std::vector<std::string> Files;
    std::error_code Ec;
    // Limit cuts the walk before the sort, so in a larger folder the order of the directory
    // decides which files are kept. An error ends the walk with the files found so far.
    for (auto It = std::filesystem::recursive_directory_iterator(Folder, Ec);
         !Ec && It != std::filesystem::recursive_directory_iterator() && Files.size() < Limit; It.increment(Ec))
        if (It->is_regular_file(Ec) && !It->is_symlink(Ec)) Files.push_back(It->path().string());
    std::sort(Files.begin(), Files.end());
    return Files;
}
