#include "platform/mail/module/MailMimeWrite.h"

#include "platform/mail/module/MailHost.h"
#include "rtl/SystemErrors.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// A copy of Text that libetpan may own and free.
char* Owned(const std::string& Text) {
    return ::strdup(Text.c_str());
}

// The attachment's content type, known for the files the program sends most.
const char* ContentType(const std::string& Name) {
    static const struct {
        const char* Extension;
        const char* Type;
    } Known[] = {{".jpg", "image/jpeg"},     {".jpeg", "image/jpeg"},     {".png", "image/png"},
                 {".gif", "image/gif"},      {".bmp", "image/bmp"},       {".tif", "image/tiff"},
                 {".tiff", "image/tiff"},    {".zip", "application/zip"}, {".txt", "text/plain"},
                 {".pdf", "application/pdf"}};
    const size_t Dot = Name.rfind('.');
    if (Dot != std::string::npos)
        for (const auto& Entry : Known)
            if (strcasecmp(Name.c_str() + Dot, Entry.Extension) == 0) return Entry.Type;
    return "application/octet-stream";
}

struct TFreeMime {
    void operator()(mailmime* Mime) const { mailmime_free(Mime); }
};
using TMime = std::unique_ptr<mailmime, TFreeMime>;

// A mailbox of the bare Address; null when it is not one.
mailimf_mailbox* Mailbox(const std::string& Address) {
    size_t Index = 0;
    mailimf_mailbox* Box = nullptr;
    if (Address.empty() || Address.find_first_of("\r\n\t <>,;\"") != std::string::npos ||
        mailimf_mailbox_parse(Address.c_str(), Address.size(), &Index, &Box) != MAILIMF_NO_ERROR)
        return nullptr;
    if (Index != Address.size() || !Box->mb_addr_spec || std::strchr(Box->mb_addr_spec, '@') == nullptr) {
        mailimf_mailbox_free(Box);
        return nullptr;
    }
    return Box;
}

// An identity of a message fit to be written between angle brackets: printable ASCII without
// blanks or angle brackets, so no header text can come of it.
bool IsMessageId(const std::string& Identity) {
    if (Identity.empty()) return false;
    for (unsigned char C : Identity)
        if (C <= 0x20 || C >= 0x7F || C == '<' || C == '>') return false;
    return true;
}

// The list of Identities fit to be written, which libetpan may own; null when none is.
clist* MessageIds(const std::vector<std::string>& Identities) {
    clist* List = nullptr;
    for (const std::string& Identity : Identities) {
        if (!IsMessageId(Identity) || (!List && !(List = clist_new()))) continue;
        char* Copy = Owned(Identity);
        if (clist_append(List, Copy) < 0) std::free(Copy);
    }
    return List;
}

// Sixteen bytes of the kernel's randomness in hexadecimal: what makes a message's identity and
// its parts' boundary its own, whichever reader wrote it and when. libetpan's own (random(),
// never seeded) were the same in the first message of every reader. Empty when the kernel gives
// none.
std::string RandomDigits() {
    unsigned char Bytes[16];
    for (size_t Got = 0; Got < sizeof Bytes;) {
        const ssize_t Read = ::getrandom(Bytes + Got, sizeof Bytes - Got, 0);
        if (Read < 0 && errno != EINTR) return {};
        if (Read > 0) Got += static_cast<size_t>(Read);
    }
    static const char Hex[] = "0123456789abcdef";
    std::string Digits;
    for (const unsigned char Byte : Bytes)
        Digits += {Hex[Byte >> 4], Hex[Byte & 15]};
    return Digits;
}

const char* const NoRandomness =
    "The message cannot be made: the system gives no random numbers for its identity.";

mailimf_fields* Header(const TMailOutgoing& Mail, const std::string& Recipient, std::string& Why) {
    const std::string Random = RandomDigits();
    if (Random.empty()) {
        Why = NoRandomness;
        return nullptr;
    }
    mailimf_mailbox* From = Mailbox(Mail.From);
    if (!From) {
        Why = "The sender's address \"" + Mail.From + "\" is not a valid address.";
        return nullptr;
    }
    mailimf_mailbox* To = Mailbox(Recipient);
    if (!To) {
        mailimf_mailbox_free(From);
        Why = "\"" + Recipient + "\" is not a valid address.";
        return nullptr;
    }
    mailimf_mailbox_list* FromList = mailimf_mailbox_list_new_empty();
    mailimf_mailbox_list_add(FromList, From);
    mailimf_address_list* ToList = mailimf_address_list_new_empty();
    mailimf_address_list_add(ToList, mailimf_address_new(MAILIMF_ADDRESS_MAILBOX, To, nullptr));
    return mailimf_fields_new_with_data_all(mailimf_get_current_date(), FromList, nullptr, nullptr, ToList,
                                            nullptr, nullptr, Owned(Random + "@" + MailHost::ComputerName()),
                                            MessageIds({Mail.InReplyTo}), MessageIds(Mail.References),
                                            Owned(MailMimeWrite::HeaderText(Mail.Subject)));
}

// The header Fields as written by itself; null when it cannot be.
MailMimeWrite::TText HeaderAlone(mailimf_fields* Fields) {
    MailMimeWrite::TText Text(mmap_string_new(""));
    int Column = 0;
    if (Text && mailimf_fields_write_mem(Text.get(), &Column, Fields) != MAILIMF_NO_ERROR) Text.reset();
    return Text;
}

mailmime* TextPart(const std::string& Text) {
    mailmime_content* Content = mailmime_content_new_with_str("text/plain");
    // The parameter takes copies.
    clist_append(Content->ct_parameters,
                 mailmime_param_new_with_data(const_cast<char*>("charset"), const_cast<char*>("utf-8")));
    mailmime* Part =
        mailmime_new_empty(Content, mailmime_fields_new_encoding(MAILMIME_MECHANISM_QUOTED_PRINTABLE));
    mailmime_set_body_text(Part, const_cast<char*>(Text.data()), Text.size());
    return Part;
}

// An empty multipart/mixed part with a boundary of Random's digits; "=_" begins it, which neither
// quoted-printable nor base64 text can hold. (libetpan's own makers of such a part would add a
// boundary of their making.)
mailmime* MixedPart(const std::string& Random) {
    mailmime_content* Content = mailmime_content_new_with_str("multipart/mixed");
    clist_append(Content->ct_parameters,
                 mailmime_param_new_with_data(const_cast<char*>("boundary"),
                                              const_cast<char*>(("=_" + Random).c_str())));
    return mailmime_new(MAILMIME_MULTIPLE, nullptr, 0, mailmime_fields_new_empty(), Content, nullptr, nullptr,
                        nullptr, clist_new(), nullptr, nullptr);
}

// The contents of attachment At of Mail: read from the descriptor the caller opened for it, or
// from the file opened here by its path; false with the reason in Why. Only a regular file is
// read, and no further than the size it had when the reading began: a file that grows meanwhile
// is cut there.
bool ReadAttachment(const TMailOutgoing& Mail, size_t At, std::string& Contents, std::string& Why) {
    const std::string& Path = Mail.Attachments[At];
    const bool Given = At < Mail.AttachmentFiles.size();
    const int File =
        Given ? Mail.AttachmentFiles[At] : ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat Kind {};
    // The system call that takes the descriptor alone: glibc's fstat is newfstatat with an empty
    // path, which the mail reader's fence cannot tell from a look at any path, and refuses.
    if (File >= 0 && (::syscall(SYS_fstat, File, &Kind) != 0 || !S_ISREG(Kind.st_mode))) {
        if (!Given) ::close(File);
        Why = "The attachment " + Path + " is not a file that can be read.";
        return false;
    }
    ssize_t Got = File < 0 ? -1 : 0;
    for (off_t Offset = 0; File >= 0 && Offset < Kind.st_size;) {
        char Buffer[64 * 1024];
        Got = ::pread(File, Buffer, static_cast<size_t>(std::min<off_t>(sizeof Buffer, Kind.st_size - Offset)),
                      Offset);
        if (Got < 0 && errno == EINTR) continue;
        if (Got <= 0) break;
        Contents.append(Buffer, static_cast<size_t>(Got));
        Offset += Got;
    }
    const int Error = errno;
    if (!Given && File >= 0) ::close(File);
    if (Got < 0) Why = "The attachment " + Path + " cannot be read: " + SystemErrorWords(Error) + ".";
    return Got >= 0;
}

// The part of an attachment of file name Path holding Contents (which must outlive the part).
mailmime* FilePart(const std::string& Path, const std::string& Contents) {
    const size_t Slash = Path.rfind('/');
    const std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
    mailmime* Part = mailmime_new_empty(mailmime_content_new_with_str(ContentType(Name)),
                                        mailmime_fields_new_filename(MAILMIME_DISPOSITION_TYPE_ATTACHMENT,
                                                                     Owned(MailMimeWrite::HeaderText(Name)),
                                                                     MAILMIME_MECHANISM_BASE64));
    mailmime_set_body_text(Part, const_cast<char*>(Contents.data()), Contents.size());
    return Part;
}

} // namespace

namespace MailMimeWrite {

bool IsAddress(const std::string& Address) {
    mailimf_mailbox* Box = Mailbox(Address);
    if (Box) mailimf_mailbox_free(Box);
    return Box != nullptr;
}

std::string HeaderText(const std::string& Text) {
    bool Plain = true;
    for (unsigned char C : Text)
        Plain = Plain && C >= 0x20 && C < 0x7F;
    if (Plain) return Text;
    // Encoded words of at most 45 bytes each (60 characters in base64), never splitting a
    // character, the control characters left out.
    std::string Result, Piece;
    auto Flush = [&] {
        if (Piece.empty()) return;
        Result += (Result.empty() ? "" : " ") + std::string("=?UTF-8?B?") + Base64(Piece) + "?=";
        Piece.clear();
    };
    for (size_t At = 0; At < Text.size();) {
        size_t Length = 1;
        while (At + Length < Text.size() && (static_cast<unsigned char>(Text[At + Length]) & 0xC0) == 0x80)
            ++Length;
        if (Piece.size() + Length > 45) Flush();
        if (static_cast<unsigned char>(Text[At]) >= 0x20 && Text[At] != 0x7F) Piece.append(Text, At, Length);
        At += Length;
    }
    Flush();
    return Result;
}

TCopies::TCopies(const TMailOutgoing& Mail) : FMail(Mail), FText(mmap_string_new("")) {}

bool TCopies::Make(const std::string& Recipient, std::string& Why) {
    if (!FText) {
        Why = "There is not enough memory to make the message.";
        return false;
    }
    mailimf_fields* Fields = Header(FMail, Recipient, Why);
    if (!Fields) return false;
    if (FHeaderBytes > 0) {
        // The body is there from the copy before: only the header changes.
        const TText Written = HeaderAlone(Fields);
        const bool Ok = Written && mmap_string_erase(FText.get(), 0, FHeaderBytes) &&
                        mmap_string_prepend_len(FText.get(), Written->str, Written->len);
        mailimf_fields_free(Fields);
        if (!Ok) {
            FHeaderBytes = 0;
            Why = "There is not enough memory to make the message.";
            return false;
        }
        FHeaderBytes = Written->len;
        return true;
    }
    // The contents outlive the message's parts that point into them.
    std::vector<std::string> Contents(FMail.Attachments.size());
    for (size_t At = 0; At < Contents.size(); ++At)
        if (!ReadAttachment(FMail, At, Contents[At], Why)) {
            mailimf_fields_free(Fields);
            return false;
        }
    TMime Message(mailmime_new_message_data(nullptr));
    mailmime_set_imf_fields(Message.get(), Fields);
    if (FMail.Attachments.empty()) {
        mailmime_add_part(Message.get(), TextPart(FMail.Text));
    } else {
        const std::string Random = RandomDigits();
        if (Random.empty()) {
            Why = NoRandomness;
            return false;
        }
        mailmime* Mixed = MixedPart(Random);
        mailmime_smart_add_part(Mixed, TextPart(FMail.Text));
        for (size_t At = 0; At < Contents.size(); ++At)
            mailmime_smart_add_part(Mixed, FilePart(FMail.Attachments[At], Contents[At]));
        mailmime_add_part(Message.get(), Mixed);
    }
    mmap_string_truncate(FText.get(), 0);
    int Column = 0;
    if (mailmime_write_mem(FText.get(), &Column, Message.get()) != MAILIMF_NO_ERROR) {
        Why = "The message cannot be made (an attachment may have changed meanwhile).";
        return false;
    }
    // The copies after this one keep its body when the message begins with its header as the
    // header alone is written; otherwise each is made whole.
    const TText Alone = HeaderAlone(Fields);
    if (Alone && Alone->len > 0 && Alone->len < FText->len && std::memcmp(Alone->str, FText->str, Alone->len) == 0)
        FHeaderBytes = Alone->len;
    return true;
}

std::string Base64(const std::string& Data) {
    static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string Result;
    for (size_t At = 0; At < Data.size(); At += 3) {
        const size_t Left = Data.size() - At;
        uint32_t Bits = static_cast<unsigned char>(Data[At]) << 16;
        if (Left > 1) Bits |= static_cast<unsigned char>(Data[At + 1]) << 8;
        if (Left > 2) Bits |= static_cast<unsigned char>(Data[At + 2]);
        Result += Digits[Bits >> 18 & 63];
        Result += Digits[Bits >> 12 & 63];
        Result += Left > 1 ? Digits[Bits >> 6 & 63] : '=';
        Result += Left > 2 ? Digits[Bits & 63] : '=';
    }
    return Result;
}

} // namespace MailMimeWrite
