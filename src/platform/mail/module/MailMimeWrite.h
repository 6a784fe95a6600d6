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

// Mail's message as sent to Recipient (a bare address) alone, written over Into (whose room is
// kept, so the messages of many recipients reuse one buffer); false with the reason in Why when
// an address is not valid or an attachment cannot be read.
bool Build(const TMailOutgoing& Mail, const std::string& Recipient, MMAPString& Into, std::string& Why);
// Address is one bare mail address (local part "@" domain, nothing around it).
bool IsAddress(const std::string& Address);
// A header text as the header must carry it: as it is when plain printable ASCII, otherwise as
// UTF-8 encoded words (so no line break or control character reaches the header).
std::string HeaderText(const std::string& Text);

} // namespace MailMimeWrite
