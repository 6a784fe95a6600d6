// The raw text of a message on its way in: written as it arrives into an unnamed file in the
// caller's folder (never visible there, gone when closed), then read back mapped, so a large
// message does not have to fit in the heap.
#pragma once

#include "platform/mail/MailClient.h"

#include <cstddef>
#include <string>

class TMessageFile {
public:
    explicit TMessageFile(const std::string& Folder);
    ~TMessageFile();
    TMessageFile(const TMessageFile&) = delete;
    TMessageFile& operator=(const TMessageFile&) = delete;

    // Empty when the file could be made; otherwise why not.
    const std::string& Failure() const { return FFailure; }
    // Adds the next bytes; false when they cannot be written or the text would pass
    // IMailClient::MaxMessageSize (Failure says which).
    bool Append(const char* Data, size_t Size);
    // Empties the file for a new start.
    void Restart();
    size_t Size() const { return FSize; }
    // The whole text, mapped (valid while the file lives); null when empty or not mappable.
    const char* Map();

private:
    std::string FFolder;
    int FFile = -1;
    size_t FSize = 0;
    void* FMapped = nullptr;
    size_t FMappedSize = 0;
    std::string FFailure;
};
