/*
 * Gathers a message's bytes in one fixed mapping: Append copies them to its end, Restart empties
 * it for another try, and Map lends the text out uncopied.
 */
#include "platform/mail/module/MailMessageFile.h"

#include "platform/mail/module/MailReasons.h"

#include <sys/mman.h>

#include <cstring>

TMessageFile::TMessageFile() {
    void* Room = ::mmap(nullptr, IMailClient::MaxMessageSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (Room == MAP_FAILED) FFailure = "There is no memory for the message.";
    else FText = static_cast<char*>(Room);
}

TMessageFile::~TMessageFile() {
    if (FText) ::munmap(FText, IMailClient::MaxMessageSize);
}

bool TMessageFile::Append(const char* Data, size_t Size) {
    if (!FText || !FFailure.empty()) return false;
    // FSize never passes the maximum, so the subtraction cannot wrap. With 10 bytes left, 11 are
    // refused whole, and FFailure then blocks further Appends until Restart.
    if (Size > IMailClient::MaxMessageSize - FSize) {
        FFailure = MailReasons::TooLarge(FSize + Size);
        return false;
    }
    std::memcpy(FText + FSize, Data, Size);
    FSize += Size;
    return true;
}

void TMessageFile::Restart() {
    // Without a mapping the constructor's failure stays.
    if (!FText) return;
    // The pages of the text before go back to the system.
    ::madvise(FText, IMailClient::MaxMessageSize, MADV_DONTNEED);
    FSize = 0;
    FFailure.clear();
}

const char* TMessageFile::Map() {
    return FText && FSize ? FText : nullptr;
}
