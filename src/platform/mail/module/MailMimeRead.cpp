#include "platform/mail/module/MailMimeRead.h"

#include "platform/mail/AttachmentNames.h"
#include "platform/mail/module/MailCharsets.h"
#include "platform/mail/module/MailHost.h"
#include "platform/mail/module/MailSteps.h"
#include "platform/mail/module/MailText.h"
#include "platform/mail/module/MimeSections.h"
#include "platform/mail/module/MimeShape.h"
#include "rtl/SystemErrors.h"

#include <libetpan/libetpan.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// Deeper nesting than this is not looked into: the message itself and the levels of its parts
// (MimeShape refuses deeper ones before they are parsed).
constexpr int MaxDepth = MimeShape::MaxDepth + 1;
// The zero bytes after a copy of a part's content: the decoders read a little past an encoded
// text that ends early (quoted-printable after a last "=").
constexpr size_t DecoderSlack = 8;

// The line put before a text that could not be converted from its character set Charset (its
// name cut, as a message may name anything there).
std::string Unconverted(const char* Charset) {
    return "[This text could not be converted from its character set \"" + std::string(Charset).substr(0, 64) +
           "\"; it is shown as its bytes.]\n\n";
}

// A name written in sections, in UTF-8: converted from the character set its first section
// names (UTF-8 when none); as written, percent signs and all, when it cannot be, as an encoded
// word that cannot be is kept as written.
std::string SectionsText(const MimeSections::TValue& Value) {
    std::string Text;
    return MailCharsets::ToUtf8(Value.Charset.empty() ? "utf-8" : Value.Charset, Value.Bytes, Text) ? Text
                                                                                                     : Value.Written;
}

// The name a part's fields give it, in UTF-8: Content-Disposition's filename before Content-Type's
// name, each as one parameter (with encoded words in it) or in sections; empty when none.
std::string NameOf(const mailmime* Part, const mailmime_single_fields& Fields) {
    if (Fields.fld_disposition_filename) return MailText::Decoded(Fields.fld_disposition_filename);
    if (Fields.fld_disposition)
        if (const MimeSections::TValue Name = MimeSections::Joined(Fields.fld_disposition->dsp_parms, "filename", true);
            !Name.Bytes.empty())
            return SectionsText(Name);
    if (Fields.fld_content_name) return MailText::Decoded(Fields.fld_content_name);
    return Part->mm_content_type ? SectionsText(MimeSections::Joined(Part->mm_content_type->ct_parameters, "name"))
                                 : std::string();
}

std::string MimeType(const mailmime_content* Content) {
    if (!Content || !Content->ct_type) return "application/octet-stream";
    std::string Type = "application";
    if (Content->ct_type->tp_type == MAILMIME_TYPE_DISCRETE_TYPE &&
        Content->ct_type->tp_data.tp_discrete_type) {
        const mailmime_discrete_type* Discrete = Content->ct_type->tp_data.tp_discrete_type;
        switch (Discrete->dt_type) {
        case MAILMIME_DISCRETE_TYPE_TEXT:
            Type = "text";
            break;
        case MAILMIME_DISCRETE_TYPE_IMAGE:
            Type = "image";
            break;
        case MAILMIME_DISCRETE_TYPE_AUDIO:
            Type = "audio";
            break;
        case MAILMIME_DISCRETE_TYPE_VIDEO:
            Type = "video";
            break;
        case MAILMIME_DISCRETE_TYPE_EXTENSION:
            Type = Discrete->dt_extension ? Discrete->dt_extension : "application";
            break;
        default:
            break;
        }
    }
    std::string Result = Type + "/" + (Content->ct_subtype ? Content->ct_subtype : "octet-stream");
    for (char& C : Result)
        C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    return Result;
}

class TReader {
public:
    TReader(const std::string& Folder, TMailMessage& Message, const TMailCancel* Cancel)
        : FFolder(Folder), FMessage(Message), FCancel(Cancel) {}

    TMailStatus Walk(mailmime* Part, int Depth);

private:
    TMailStatus Single(mailmime* Part);
    // The decoded content of Part; false when it has none.
    static bool Decode(mailmime* Part, int Encoding, std::string& Content);
    TMailStatus Save(const std::string& Wanted, const std::string& Type, const std::string& Content);

    const std::string& FFolder;
    TMailMessage& FMessage;
    const TMailCancel* FCancel;
    TAttachmentNames FNames;
    bool FPlainText = false;
};

TMailStatus TReader::Walk(mailmime* Part, int Depth) {
    if (!Part || Depth > MaxDepth) return {};
    if (FCancel && FCancel->Requested()) return TMailStatus::Failed(IMailClient::Stopped);
    switch (Part->mm_type) {
    case MAILMIME_SINGLE:
        return Single(Part);
    case MAILMIME_MULTIPLE:
        for (clistiter* At = clist_begin(Part->mm_data.mm_multipart.mm_mp_list); At; At = clist_next(At))
            if (TMailStatus Status = Walk(static_cast<mailmime*>(clist_content(At)), Depth + 1); !Status)
                return Status;
        return {};
    case MAILMIME_MESSAGE:
        if (Depth == 0) MailText::ReadEnvelope(Part->mm_data.mm_message.mm_fields, FMessage.Envelope);
        return Walk(Part->mm_data.mm_message.mm_msg_mime, Depth + 1);
    default:
        return {};
    }
}

bool TReader::Decode(mailmime* Part, int Encoding, std::string& Content) {
    const mailmime_data* Data = Part->mm_data.mm_single;
    if (!Data || Data->dt_type != MAILMIME_DATA_TEXT) return false;
    const size_t Size = Data->dt_data.dt_text.dt_length;
    std::vector<char> Text(Size + DecoderSlack, '\0');
    std::copy_n(Data->dt_data.dt_text.dt_data, Size, Text.data());
    size_t Index = 0, Length = 0;
    char* Decoded = nullptr;
    if (mailmime_part_parse(Text.data(), Size, &Index, Encoding, &Decoded, &Length) != MAILIMF_NO_ERROR)
        return false;
    Content.assign(Decoded, Length);
    mailmime_decoded_part_free(Decoded);
    return true;
}

TMailStatus TReader::Single(mailmime* Part) {
    mailmime_single_fields Fields;
    mailmime_single_fields_init(&Fields, Part->mm_mime_fields, Part->mm_content_type);
    const int Encoding = Fields.fld_encoding ? Fields.fld_encoding->enc_type : MAILMIME_MECHANISM_8BIT;
    const std::string Type = MimeType(Part->mm_content_type);
    const std::string Wanted = NameOf(Part, Fields);
    const bool Attached =
        !Wanted.empty() || (Fields.fld_disposition && Fields.fld_disposition->dsp_type &&
                            Fields.fld_disposition->dsp_type->dsp_type == MAILMIME_DISPOSITION_TYPE_ATTACHMENT);
    std::string Content;
    if (!Decode(Part, Encoding, Content)) return {};
    const bool Plain = Type == "text/plain", Html = Type == "text/html";
    if (!Attached && (Plain || Html)) {
        // The first plain text is the message's text; the first HTML part stands in until one
        // comes. Further HTML parts are other forms of the text; further plain ones are kept.
        if (Html && (FPlainText || !FMessage.Text.empty())) return {};
        if (Plain && FPlainText) return Save("", Type, Content);
        const char* Charset = Fields.fld_content_charset;
        if (Charset && strcasecmp(Charset, "utf-8") != 0 && strcasecmp(Charset, "us-ascii") != 0) {
            // A text that cannot be converted (no table knows its character set, or its bytes
            // are not of it) is shown as it came, and says so.
            if (std::string Converted; MailCharsets::ToUtf8(Charset, Content, Converted)) Content = std::move(Converted);
            else Content = Unconverted(Charset) + Content;
        }
        FMessage.Text = Content;
        FMessage.Html = Html;
        FPlainText = Plain;
        return {};
    }
    return Save(Wanted, Type, Content);
}

TMailStatus TReader::Save(const std::string& Wanted, const std::string& Type, const std::string& Content) {
    if (FMessage.Attachments.size() >= IMailClient::MaxAttachments) return {};
    // The host (the mail reader) hands it to the program, which writes it into the folder.
    if (const TMailPartTaker Parts = MailHost::Parts()) {
        TMailAttachment Attachment{FNames.Give(Wanted), "", Content.size(), Type};
        if (std::string Why; !Parts(Attachment.Name, Content, Why)) return TMailStatus::Failed(Why);
        FMessage.Attachments.push_back(std::move(Attachment));
        return {};
    }
    for (int Tries = 0; Tries < 100; ++Tries) {
        TMailAttachment Attachment{FNames.Give(Wanted), "", Content.size(), Type};
        Attachment.Path = FFolder + "/" + Attachment.Name;
        const int File =
            ::open(Attachment.Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (File < 0 && errno == EEXIST) continue;
        if (File < 0)
            return TMailStatus::Failed("The attachment " + Attachment.Path +
                                       " cannot be written: " + SystemErrorWords(errno) + ".");
        size_t Done = 0;
        while (Done < Content.size()) {
            const ssize_t Written = ::write(File, Content.data() + Done, Content.size() - Done);
            if (Written < 0 && errno == EINTR) continue;
            if (Written <= 0) {
                const std::string Why = SystemErrorWords(errno);
                ::close(File);
                ::unlink(Attachment.Path.c_str());
                return TMailStatus::Failed("The attachment " + Attachment.Path +
                                           " cannot be written: " + Why + ".");
            }
            Done += static_cast<size_t>(Written);
        }
        ::close(File);
        FMessage.Attachments.push_back(std::move(Attachment));
        return {};
    }
    return TMailStatus::Failed("No free name for an attachment is left in " + FFolder + ".");
}

} // namespace

namespace MailMimeRead {

TMailStatus Read(const char* Data, size_t Size, const std::string& Folder, TMailMessage& Message,
                 const TMailCancel* Cancel) {
    if (std::string Why = MailSteps::ShapeGuard() ? MimeShape::Excess(Data, Size) : std::string(); !Why.empty()) {
        const std::string Header(Data, std::min(MimeShape::HeaderLength(Data, Size), MimeShape::MaxHeader));
        MailText::ReadEnvelope(Header.data(), Header.size(), Message.Envelope);
        Message.Text = Header;
        Message.TooComplex = std::move(Why);
        return {};
    }
    // From here on libetpan reads what a stranger wrote: a watcher learns that an end now is
    // this message's doing.
    MailSteps::Begin(TMailStep::Parse, Size);
    size_t Index = 0;
    mailmime* Mime = nullptr;
    if (mailmime_parse(Data, Size, &Index, &Mime) != MAILIMF_NO_ERROR || !Mime)
        return TMailStatus::Failed("The message cannot be read: it is not in the mail format.");
    TReader Reader(Folder, Message, Cancel);
    TMailStatus Status = Reader.Walk(Mime, 0);
    mailmime_free(Mime);
    return Status;
}

} // namespace MailMimeRead
