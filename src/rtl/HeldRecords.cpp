#include "rtl/HeldRecords.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/HeldFolders.h"
#include "rtl/SystemErrors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace HeldRecordsImpl {

// More than any record holds: a larger file is no record of ours.
constexpr size_t MostBytes = 64u << 20;
constexpr std::string_view KeptExt = ".kept";
// Names taken by others while a free one is looked for.
constexpr int NameAttempts = 10;

// Name in Folder (not JoinPath, which takes a backslash in a name for a separator).
std::string In(const std::string& Folder, const std::string& Name) {
    return Folder + "/" + Name;
}

[[noreturn]] void Raise(const std::string& Path, int Code) {
    throw EInOutError(Format(SFCreateError, {Path, SystemErrorSentence(Code)}), Code);
}

int WriteAll(int Fd, std::string_view Bytes) {
    while (!Bytes.empty()) {
        const ssize_t Done = ::write(Fd, Bytes.data(), Bytes.size());
        if (Done < 0 && errno == EINTR) continue;
        if (Done <= 0) return Done < 0 ? errno : EIO;
        Bytes.remove_prefix(static_cast<size_t>(Done));
    }
    return 0;
}

// The whole of the regular file Fd; false when it cannot be read or is larger than a record.
bool ReadAll(int Fd, std::string& Bytes) {
    Bytes.clear();
    char Buffer[65536];
    for (;;) {
        const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) return false;
        if (Got == 0) return true;
        Bytes.append(Buffer, static_cast<size_t>(Got));
        if (Bytes.size() > MostBytes) return false;
    }
}

// Why the folder of records St describes is not to be trusted ("" when it is).
std::string FolderProblem(const struct stat& St) {
    if (S_ISLNK(St.st_mode)) return "it is a symbolic link";
    if (!S_ISDIR(St.st_mode)) return "it is not a folder";
    if (St.st_uid != ::geteuid()) return "it belongs to another user";
    if (St.st_mode & (S_IWGRP | S_IWOTH)) return "other users may write to it";
    return {};
}

// Moves the entry Name of the open folder Dir (a link stays a link) to a free name ending in
// ".kept"; returns the new name, or "" when it could not be moved.
std::string SetAside(int Dir, const std::string& Name) {
    for (int Attempt = 0; Attempt < NameAttempts; ++Attempt) {
        const std::string New = Name + (Attempt == 0 ? "" : "." + TempEntryTag()) + std::string(KeptExt);
        if (::renameat2(Dir, Name.c_str(), Dir, New.c_str(), RENAME_NOREPLACE) == 0) return New;
        if (errno == EINVAL || errno == ENOSYS) {
            // The file system cannot refuse to replace: a link fails on an existing name.
            if (::linkat(Dir, Name.c_str(), Dir, New.c_str(), 0) == 0) {
                ::unlinkat(Dir, Name.c_str(), 0);
                return New;
            }
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

// The names in the open folder Dir that end in Ext (hidden ones, such as records being written, left out).
std::vector<std::string> RecordNames(int Dir, std::string_view Ext) {
    std::vector<std::string> Names;
    for (std::string& Name : EntryNamesAt(Dir))
        if (!Name.starts_with('.') && Name.size() > Ext.size() && Name.ends_with(Ext)) Names.push_back(std::move(Name));
    return Names;
}

// The contents of the entry Name of Dir when it is a regular file that can be read ("" else).
std::string ReadForReport(int Dir, const std::string& Name) {
    std::string Bytes;
    const int Fd = ::openat(Dir, Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) return Bytes;
    struct stat St;
    if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode) || !ReadAll(Fd, Bytes)) Bytes.clear();
    ::close(Fd);
    return Bytes;
}

// The records of a folder that failed the checks: the folder goes aside and each record in it is
// told of, unread by anything but the message.
void DistrustFolder(const std::string& Folder, std::string_view Ext, const std::string& Why,
                    const std::function<void(const TDistrustedRecord&)>& Distrusted) {
    std::string Kept;
    for (int Attempt = 0; Attempt < NameAttempts && Kept.empty(); ++Attempt) {
        const std::string New = Folder + (Attempt == 0 ? "" : "." + TempEntryTag()) + std::string(KeptExt);
        const int Code = RenameNoReplace(Folder, New);
        if (Code == 0) Kept = New;
        else if (Code != EEXIST) break;
    }
    const std::string Reason = "the folder of the records, " + Folder + ", is not to be trusted: " + Why;
    if (!Distrusted) return;
    const int Dir = ::open((Kept.empty() ? Folder : Kept).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Dir < 0) {
        Distrusted({Kept.empty() ? Folder : Kept, {}, Reason});
        return;
    }
    const std::vector<std::string> Names = RecordNames(Dir, Ext);
    for (const std::string& Name : Names)
        Distrusted({In(Kept.empty() ? Folder : Kept, Name), ReadForReport(Dir, Name), Reason});
    if (Names.empty()) Distrusted({Kept.empty() ? Folder : Kept, {}, Reason});
    ::close(Dir);
}

// Acts on the record Name of the trusted open folder Dir (at Folder) when no process holds it.
void TakeRecord(const std::string& Folder, int Dir, const std::string& Name,
                const std::function<TRecordVerdict(const std::string& Bytes)>& Dead,
                const std::function<void(const TDistrustedRecord&)>& Distrusted) {
    const std::string Path = In(Folder, Name);
    const auto Distrust = [&](std::string Bytes, const std::string& Why) {
        const std::string Kept = SetAside(Dir, Name);
        if (Distrusted) Distrusted({Kept.empty() ? Path : In(Folder, Kept), std::move(Bytes), Why});
    };
    const int Fd = ::openat(Dir, Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) {
        if (errno == ELOOP) Distrust({}, "the record is a symbolic link");
        else if (errno != ENOENT)
            Distrust({}, "the record cannot be read: " + SystemErrorWords(errno));
        return;
    }
    std::string Bytes;
    struct stat St, Now;
    if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
        Distrust({}, "the record is not a plain file");
    } else if (St.st_uid != ::geteuid()) {
        ReadAll(Fd, Bytes);
        Distrust(Bytes, "the record belongs to another user");
    } else if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        // Its run is at work.
    } else if (::fstatat(Dir, Name.c_str(), &Now, AT_SYMLINK_NOFOLLOW) != 0 || Now.st_dev != St.st_dev ||
               Now.st_ino != St.st_ino) {
        // Rewritten or removed meanwhile: the next look takes what is there then.
    } else if (!ReadAll(Fd, Bytes)) {
        Distrust({}, "the record cannot be read");
    } else {
        TRecordVerdict Verdict = Dead(Bytes);
        if (Verdict.Act == TRecordVerdict::Remove) {
            ::unlinkat(Dir, Name.c_str(), 0);
        } else if (Verdict.Act == TRecordVerdict::Keep) {
            THeldRecord Left(Path);
            try {
                Left.Save(Verdict.Bytes);
            } catch (const Exception&) {
                // The whole record stays: a name it holds that is gone now is passed over next time.
            }
        } else {
            Distrust(std::move(Bytes), Verdict.Bytes);
        }
    }
    ::close(Fd);
}

}  // namespace HeldRecordsImpl

THeldRecord::~THeldRecord() { Release(); }

void THeldRecord::Save(std::string_view Bytes) {
    using namespace HeldRecordsImpl;
    const std::string Folder = ExtractFileDir(FPath);
    if (::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) Raise(Folder, errno);
    std::string Temp;
    int Fd = -1;
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        Temp = TempNameBeside(FPath);
        Fd = ::open(Temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (Fd >= 0 || errno != EEXIST) break;
    }
    if (Fd < 0) Raise(FPath, errno);
    // Locked before it takes the record's name: no reader ever finds the record free while its
    // process lives.
    int Code = ::flock(Fd, LOCK_EX) == 0 ? 0 : errno;
    if (Code == 0) Code = WriteAll(Fd, Bytes);
    if (Code == 0 && ::fsync(Fd) != 0) Code = errno;
    if (Code == 0 && ::rename(Temp.c_str(), FPath.c_str()) != 0) Code = errno;
    if (Code != 0) {
        ::close(Fd);
        ::unlink(Temp.c_str());
        Raise(FPath, Code);
    }
    if (const int Dir = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); Dir >= 0) {
        ::fsync(Dir);
        ::close(Dir);
    }
    Release();
    FFd = Fd;
}

int THeldRecord::Append(std::string_view Bytes) {
    if (FFd < 0) return EBADF;
    if (::lseek(FFd, 0, SEEK_END) < 0) return errno;
    return HeldRecordsImpl::WriteAll(FFd, Bytes);
}

int THeldRecord::Clear() {
    if (FFd < 0) return EBADF;
    return ::ftruncate(FFd, 0) == 0 ? 0 : errno;
}

void THeldRecord::Remove() {
    if (FFd >= 0) ::unlink(FPath.c_str());
    Release();
}

void THeldRecord::Release() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
}

void TakeDeadRecords(const std::string& Folder, std::string_view Ext,
                     const std::function<TRecordVerdict(const std::string& Bytes)>& Dead,
                     const std::function<void(const TDistrustedRecord&)>& Distrusted) {
    using namespace HeldRecordsImpl;
    struct stat St;
    if (::lstat(Folder.c_str(), &St) != 0) return;  // no record was ever written
    if (const std::string Why = FolderProblem(St); !Why.empty()) {
        DistrustFolder(Folder, Ext, Why, Distrusted);
        return;
    }
    const int Dir = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat Opened;
    if (Dir < 0) return;
    // The folder checked is the one opened (it was not swapped meanwhile).
    if (::fstat(Dir, &Opened) == 0 && Opened.st_dev == St.st_dev && Opened.st_ino == St.st_ino &&
        FolderProblem(Opened).empty())
        for (const std::string& Name : RecordNames(Dir, Ext)) TakeRecord(Folder, Dir, Name, Dead, Distrusted);
    ::close(Dir);
}

bool PlainAbsolutePath(std::string_view Path) {
    if (!Path.starts_with('/') || Path.size() < 2 || Path.ends_with('/')) return false;
    for (size_t At = 1; At <= Path.size();) {
        const size_t End = std::min(Path.find('/', At), Path.size());
        const std::string_view Part = Path.substr(At, End - At);
        if (Part.empty() || Part == "." || Part == "..") return false;
        At = End + 1;
    }
    return true;
}
