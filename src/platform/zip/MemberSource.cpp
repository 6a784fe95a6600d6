/*
 * Feeds one file to libzip through a callback. The constructor records the file's identity, size
 * and time; Call then passes libzip's commands to Open and Read, which work on FOpen and count
 * FLeft down. Failures go through Fail, which keeps the codes that libzip fetches afterwards with
 * ZIP_SOURCE_ERROR.
 */
#include "platform/zip/MemberSource.h"

#include "rtl/SystemErrors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The file system's own name for the open file (its handle: for ext4, tmpfs, btrfs, xfs the
// inode's number and generation, so a new file that gets a freed inode's number differs), empty
// where the file system gives none.
std::string FileHandle(int Fd) {
    // The handle's bytes follow the struct, so Room reserves space for the longest one.
    union {
        file_handle Handle;
        char Room[sizeof(file_handle) + MAX_HANDLE_SZ];
    } Buffer{};
    // Goes in as the room available and comes back as the length used, which bounds the string
    // below.
    Buffer.Handle.handle_bytes = MAX_HANDLE_SZ;
    int Mount = 0;
    if (::name_to_handle_at(Fd, "", &Buffer.Handle, &Mount, AT_EMPTY_PATH) != 0) return {};
    return std::to_string(Buffer.Handle.handle_type) + ":" +
           std::string(reinterpret_cast<const char*>(Buffer.Handle.f_handle), Buffer.Handle.handle_bytes);
}

} // namespace

TMemberSource::TMemberSource(std::string Path) : FPath(std::move(Path)) {
    const TUserFile File(FPath);
    if (!File.Ok())
        FProblem = File.Problem();
    else if (::fstat(File.Fd(), &FLooked) != 0)
        FProblem = FPath + " cannot be read: " + SystemErrorWords(errno);
    else
        FHandle = FileHandle(File.Fd());
}

zip_source_t* TMemberSource::Source(zip_t* Archive) {
    // libzip keeps the bare pointer, so this object must stay at its address while the source is
    // in use.
    return zip_source_function(Archive, &Call, this);
}

zip_int64_t TMemberSource::Call(void* Self, void* Data, zip_uint64_t Length, zip_source_cmd_t Command) {
    auto* Member = static_cast<TMemberSource*>(Self);
    switch (Command) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_READABLE;
    case ZIP_SOURCE_OPEN:
        return Member->Open();
    case ZIP_SOURCE_READ:
        return Member->Read(Data, Length);
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        // FREE may come after CLOSE; resetting an empty FOpen does nothing. The member itself is
        // not deleted, as libzip does not own it.
        Member->FOpen.reset();
        return 0;
    case ZIP_SOURCE_STAT: {
        if (Length < sizeof(zip_stat_t)) return Member->Fail(ZIP_ER_INVAL, 0, {});
        auto* Stat = static_cast<zip_stat_t*>(Data);
        // Answered from the first look, so the file need not be open, and the size matches the
        // limit Open sets for Read.
        Stat->size = static_cast<zip_uint64_t>(Member->FLooked.st_size);
        Stat->mtime = Member->FLooked.st_mtime;
        Stat->comp_method = ZIP_CM_STORE;
        Stat->encryption_method = ZIP_EM_NONE;
        Stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: {
        // Returns -1 directly, since Fail would overwrite the codes being asked for.
        if (Length < 2 * sizeof(int)) return -1;
        const int Codes[2] = {Member->FZipError, Member->FSystemError};
        std::memcpy(Data, Codes, sizeof Codes);
        return sizeof Codes;
    }
    default:
        return Member->Fail(ZIP_ER_OPNOTSUPP, 0, {});
    }
}

zip_int64_t TMemberSource::Open() {
    FOpen.emplace(FPath);
    if (!FOpen->Ok()) {
        // Error and text are copied out before reset destroys the object that holds them.
        const int Error = FOpen->Error();
        std::string Why = FOpen->Problem();
        FOpen.reset();
        return Fail(ZIP_ER_OPEN, Error, std::move(Why));
    }
    struct stat Now {};
    if (::fstat(FOpen->Fd(), &Now) != 0) {
        // Saved first, because closing the file may change errno.
        const int Error = errno;
        FOpen.reset();
        return Fail(ZIP_ER_OPEN, Error, FPath + " cannot be read: " + SystemErrorWords(Error));
    }
    // Where the file system gives no handle both strings are empty, and device and inode alone
    // decide.
    if (Now.st_dev != FLooked.st_dev || Now.st_ino != FLooked.st_ino || FileHandle(FOpen->Fd()) != FHandle) {
        FOpen.reset();
        return Fail(ZIP_ER_OPEN, ESTALE, FPath + ": another file took its place after it was looked at");
    }
    FLeft = FLooked.st_size;
    return 0;
}

zip_int64_t TMemberSource::Read(void* Data, zip_uint64_t Length) {
    if (!FOpen) return Fail(ZIP_ER_READ, EBADF, FPath + " cannot be read: " + SystemErrorWords(EBADF));
    // With 100 bytes left and a Length of 8192, Want is 100; so FLeft never drops below zero, and
    // bytes added to the file since the first look are not read.
    const size_t Want = static_cast<size_t>(std::min<zip_uint64_t>(Length, static_cast<zip_uint64_t>(FLeft)));
    if (Want == 0) return 0;
    ssize_t Got;
    do
        Got = ::read(FOpen->Fd(), Data, Want);
    while (Got < 0 && errno == EINTR);
    if (Got < 0) {
        const int Error = errno;
        return Fail(ZIP_ER_READ, Error, FPath + " cannot be read: " + SystemErrorWords(Error));
    }
    FLeft -= Got;
    return Got;
}

zip_int64_t TMemberSource::Fail(int ZipError, int SystemError, std::string Problem) {
    FZipError = ZipError;
    FSystemError = SystemError;
    // An empty Problem leaves the earlier words in place, so a refused command does not wipe out a
    // real reason.
    if (!Problem.empty()) FProblem = std::move(Problem);
    return -1;
}
