// The raw text of a message on its way in: kept in one anonymous mapping of the largest size a
// message may have, whose pages are taken only as the text fills them, so that a large message
// does not have to fit in the heap nor be copied as it grows. The mail reader writes no file.
#pragma once

#include "platform/mail/MailClient.h"

#include <cstddef>
#include <string>

class TMessageFile {
public:
    TMessageFile();
    ~TMessageFile();
    TMessageFile(const TMessageFile&) = delete;
    TMessageFile& operator=(const TMessageFile&) = delete;

    // Empty when the room could be made; otherwise why not.
    const std::string& Failure() const { return FFailure; }
    // Adds the next bytes; false when the text would pass IMailClient::MaxMessageSize (Failure
    // says so) or there is no room.
    bool Append(const char* Data, size_t Size);
    // Empties the text for a new start.
    void Restart();
    size_t Size() const { return FSize; }
    // The whole text (valid while the object lives); null when empty.
    const char* Map();

private:
    char* FText = nullptr;
    size_t FSize = 0;
    std::string FFailure;
};
