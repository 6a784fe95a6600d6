#include "platform/mail/module/MailMessageFile.h"

#include "platform/mail/module/MailReasons.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

TMessageFile::TMessageFile(const std::string& Folder) : FFolder(Folder) {
    FFile = ::open(Folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (FFile < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system without unnamed files: a named one, unlinked at once.
        std::string Name = Folder + "/.incoming-XXXXXX";
        FFile = ::mkostemp(Name.data(), O_CLOEXEC);
        if (FFile >= 0) ::unlink(Name.c_str());
    }
    if (FFile < 0)
        FFailure = "The message cannot be written into " + Folder + ": " + std::strerror(errno) + ".";
}

TMessageFile::~TMessageFile() {
    if (FMapped) ::munmap(FMapped, FMappedSize);
    if (FFile >= 0) ::close(FFile);
}

bool TMessageFile::Append(const char* Data, size_t Size) {
    if (FFile < 0 || !FFailure.empty()) return false;
    if (FSize + Size > IMailClient::MaxMessageSize) {
        FFailure = MailReasons::TooLarge(FSize + Size);
        return false;
    }
    for (size_t Done = 0; Done < Size;) {
        const ssize_t Written = ::write(FFile, Data + Done, Size - Done);
        if (Written < 0 && errno == EINTR) continue;
        if (Written <= 0) {
            FFailure = "The message cannot be written into " + FFolder + ": " + std::strerror(errno) + ".";
            return false;
        }
        Done += static_cast<size_t>(Written);
    }
    FSize += Size;
    return true;
}

void TMessageFile::Restart() {
    if (FFile < 0) return;
    if (::ftruncate(FFile, 0) == 0 && ::lseek(FFile, 0, SEEK_SET) == 0) {
        FSize = 0;
        FFailure.clear();
    }
}

const char* TMessageFile::Map() {
    if (FFile < 0 || FSize == 0) return nullptr;
    if (FMapped) ::munmap(FMapped, FMappedSize);
    FMapped = ::mmap(nullptr, FSize, PROT_READ, MAP_PRIVATE, FFile, 0);
    if (FMapped == MAP_FAILED) {
        FMapped = nullptr;
        return nullptr;
    }
    FMappedSize = FSize;
    return static_cast<const char*>(FMapped);
}
