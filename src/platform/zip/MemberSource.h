// A file to pack as the zip packer looked at it, and the libzip source that reads it when the
// archive is written.
//
// The file is looked at once by the one reading rule (rtl/UserFile.h) and closed again; what was
// seen (device, inode and the file system's handle for it, size, time) is kept. When libzip
// opens the source, which it does for one member at a time while it writes, the name is opened
// again by the same rule and read only when it leads to the very file looked at (the same
// device, inode and handle: a new file given the number of a deleted one has another handle): a
// pipe, a device, a folder or another file put at the name meanwhile is refused, never read. The
// file is read no further than the size it had when looked at and is closed when libzip closes
// the source, so a list of any length holds at most one file open.
#pragma once

#include <zip.h>

#include <cstdint>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "rtl/UserFile.h"

class TMemberSource {
public:
    // Looks at Path; Problem() tells when it is refused.
    explicit TMemberSource(std::string Path);
    TMemberSource(const TMemberSource&) = delete;
    TMemberSource& operator=(const TMemberSource&) = delete;

    const std::string& Path() const { return FPath; }
    // The file as it was looked at (kind and permissions, device and inode).
    const struct stat& Looked() const { return FLooked; }
    // Why the file was refused, when looked at or when read for the archive, in the reading
    // rule's words ("<path> is a named pipe, not a file", "<path> cannot be read: <reason>"); empty
    // while nothing went wrong.
    const std::string& Problem() const { return FProblem; }

    // A libzip source that reads this file; this object outlives it.
    zip_source_t* Source(zip_t* Archive);

private:
    static zip_int64_t Call(void* Self, void* Data, zip_uint64_t Length, zip_source_cmd_t Command);
    zip_int64_t Open();
    zip_int64_t Read(void* Data, zip_uint64_t Length);
    zip_int64_t Fail(int ZipError, int SystemError, std::string Problem);

    std::string FPath;
    struct stat FLooked {};
    std::string FHandle;
    std::string FProblem;
    std::optional<TUserFile> FOpen;
    int64_t FLeft = 0;
    int FZipError = ZIP_ER_OK;
    int FSystemError = 0;
};
