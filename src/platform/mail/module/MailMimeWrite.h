// Outgoing messages built by libetpan's MIME writer: the header, the text as UTF-8 and each
// attachment as a base64 part named after its file.
#pragma once

#include "platform/mail/MailClient.h"

#include <libetpan/libetpan.h>

#include <memory>
#include <string>

namespace MailMimeWrite {

struct TFreeText {
    void operator()(MMAPString* Text) const { mmap_string_free(Text); }
};
using TText = std::unique_ptr<MMAPString, TFreeText>;

// The copies of one message for its recipients, one at a time in one buffer: the first is made
// whole, and each one after it keeps the body (the text and the encoded attachments, tens of
// megabytes with a large attachment) and gets a header of its own (its recipient, date and
// message identity).
class TCopies {
public:
    explicit TCopies(const TMailOutgoing& Mail);
    // Mail's message as sent to Recipient (a bare address) alone, in Text(); false with the reason
    // in Why when an address is not valid, an attachment cannot be read or memory runs out.
    bool Make(const std::string& Recipient, std::string& Why);
    const MMAPString& Text() const { return *FText; }

private:
    const TMailOutgoing& FMail;
    TText FText;
    size_t FHeaderBytes = 0; // the header's length at the start of Text(), 0 while the body cannot be kept
};

// Address is one bare mail address (local part "@" domain, nothing around it).
bool IsAddress(const std::string& Address);
// A header text as the header must carry it: as it is when plain printable ASCII, otherwise as
// UTF-8 encoded words (so no line break or control character reaches the header).
std::string HeaderText(const std::string& Text);
// Data in base64, without line breaks.
std::string Base64(const std::string& Data);

} // namespace MailMimeWrite
