// A received message taken apart with libetpan's MIME parser: its header into the envelope, its
// text into the message, its attachments decoded into files of the caller's folder.
#pragma once

#include "platform/mail/MailClient.h"
#include "platform/mail/module/MailConnection.h"

#include <cstddef>
#include <string>

namespace MailMimeRead {

// Reads the whole message Data (header and body, as the server keeps it). Attachments go into
// Folder under cleaned names (never outside it, never over an existing file); at most
// IMailClient::MaxAttachments are saved. A message beyond MimeShape's bounds is not handed to the
// parser: only its header is read (see TMailMessage::TooComplex). Fails when the message cannot
// be parsed, an attachment cannot be written, or Cancel asks to stop (between parts).
TMailStatus Read(const char* Data, size_t Size, const std::string& Folder, TMailMessage& Message,
                 const TMailCancel* Cancel = nullptr);

} // namespace MailMimeRead
