// The inbox over IMAP: the INBOX selected once after the log-on; envelopes, flags and messages
// are fetched with PEEK, so reading marks nothing read.
#include "platform/mail/module/MailIncoming.h"

#include "platform/mail/MailWire.h"
#include "platform/mail/module/ImapCodeCheck.h"
#include "platform/mail/module/MailReasons.h"
#include "platform/mail/module/MailText.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string AddressOf(const mailimap_address* Address) {
    if (!Address->ad_mailbox_name) return {};
    return std::string(Address->ad_mailbox_name) +
           (Address->ad_host_name ? std::string("@") + Address->ad_host_name : "");
}

void ReadEnvelope(const mailimap_envelope* Source, TMailEnvelope& Envelope) {
    if (!Source) return;
    Envelope.Subject = MailText::Decoded(Source->env_subject);
    Envelope.Date = MailText::ParseTime(Source->env_date);
    if (Source->env_from && Source->env_from->frm_list)
        if (clistiter* First = clist_begin(Source->env_from->frm_list)) {
            const auto* From = static_cast<const mailimap_address*>(clist_content(First));
            Envelope.FromName = MailText::Decoded(From->ad_personal_name);
            Envelope.FromAddress = AddressOf(From);
        }
    if (Source->env_to && Source->env_to->to_list)
        for (clistiter* At = clist_begin(Source->env_to->to_list); At; At = clist_next(At)) {
            const auto* To = static_cast<const mailimap_address*>(clist_content(At));
            // Group starts and ends have no host.
            if (To->ad_mailbox_name && To->ad_host_name) Envelope.To.push_back(AddressOf(To));
        }
}

bool HasSeen(const mailimap_msg_att_dynamic* Dynamic) {
    if (!Dynamic || !Dynamic->att_list) return false;
    for (clistiter* At = clist_begin(Dynamic->att_list); At; At = clist_next(At)) {
        const auto* Flag = static_cast<const mailimap_flag_fetch*>(clist_content(At));
        if (Flag->fl_type == MAILIMAP_FLAG_FETCH_OTHER && Flag->fl_flag &&
            Flag->fl_flag->fl_type == MAILIMAP_FLAG_SEEN)
            return true;
    }
    return false;
}

// One fetched message's attributes: the envelope, flags, size and uid.
void ReadAttributes(const mailimap_msg_att* Attributes, TMailEnvelope& Envelope) {
    for (clistiter* At = clist_begin(Attributes->att_list); At; At = clist_next(At)) {
        const auto* Item = static_cast<const mailimap_msg_att_item*>(clist_content(At));
        if (Item->att_type == MAILIMAP_MSG_ATT_ITEM_DYNAMIC) {
            Envelope.Seen = HasSeen(Item->att_data.att_dyn);
            continue;
        }
        if (Item->att_type != MAILIMAP_MSG_ATT_ITEM_STATIC || !Item->att_data.att_static) continue;
        const mailimap_msg_att_static* Static = Item->att_data.att_static;
        switch (Static->att_type) {
        case MAILIMAP_MSG_ATT_UID:
            Envelope.Uid = std::to_string(Static->att_data.att_uid);
            break;
        case MAILIMAP_MSG_ATT_RFC822_SIZE:
            Envelope.Size = Static->att_data.att_rfc822_size;
            break;
        case MAILIMAP_MSG_ATT_ENVELOPE:
            ReadEnvelope(Static->att_data.att_env, Envelope);
            break;
        default:
            break;
        }
    }
}

// The bytes of Envelope's strings.
uint64_t StringBytes(const TMailEnvelope& Envelope) {
    uint64_t Bytes = Envelope.Uid.size() + Envelope.FromName.size() + Envelope.FromAddress.size() +
                     Envelope.Subject.size();
    for (const std::string& To : Envelope.To) Bytes += To.size();
    return Bytes;
}

// A message's UID as a number; false when Uid is none.
bool UidNumber(const std::string& Uid, uint32_t& Number) {
    if (Uid.empty() || Uid.size() > 10 || Uid.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long Value = std::stoull(Uid);
    Number = static_cast<uint32_t>(Value);
    return Value > 0 && Value <= UINT32_MAX;
}

// A range of message numbers; Last 0: to the last message there is ("First:*").
struct TRange {
    uint32_t First, Last;
};

// Writes a listing's FETCH of Range, tagged Tag, to Imap's stream without sending it
// (mailstream_flush does) or waiting for its answer. False when the stream failed.
bool AskRange(mailimap* Imap, const TRange& Range, int Tag) {
    // libetpan writes the tag after the one it holds.
    Imap->imap_tag = Tag - 1;
    if (mailimap_send_current_tag(Imap) != MAILIMAP_NO_ERROR) return false;
    const std::string Command = "FETCH " + std::to_string(Range.First) + ":" +
                                (Range.Last ? std::to_string(Range.Last) : std::string("*")) +
                                " (UID FLAGS RFC822.SIZE ENVELOPE)\r\n";
    return mailstream_write(Imap->imap_stream, Command.data(), Command.size()) ==
           static_cast<ssize_t>(Command.size());
}

// Reads the answer to the command tagged Tag, sent ahead, and hands the messages' attributes it
// holds to Handle (a server may answer several ranges asked for together before the first one's
// completion: their attributes come with that answer). libetpan's result.
template <class F>
int ReadAnswer(mailimap* Imap, int Tag, F Handle) {
    Imap->imap_tag = Tag;
    if (!mailimap_read_line(Imap)) return MAILIMAP_ERROR_STREAM;
    mailimap_response* Response = nullptr;
    if (const int Result = mailimap_parse_response(Imap, &Response); Result != MAILIMAP_NO_ERROR) return Result;
    clist* List = nullptr;
    if (Imap->imap_response_info) std::swap(List, Imap->imap_response_info->rsp_fetch_list);
    const mailimap_response_done* Done = Response->rsp_resp_done;
    const bool Ok = Done->rsp_type == MAILIMAP_RESP_DONE_TYPE_TAGGED && Done->rsp_data.rsp_tagged &&
                    Done->rsp_data.rsp_tagged->rsp_cond_state->rsp_type == MAILIMAP_RESP_COND_STATE_OK;
    mailimap_response_free(Response);
    if (List) {
        for (clistiter* At = clist_begin(List); At; At = clist_next(At))
            Handle(static_cast<const mailimap_msg_att*>(clist_content(At)));
        mailimap_fetch_list_free(List);
    }
    return Ok ? MAILIMAP_NO_ERROR : MAILIMAP_ERROR_FETCH;
}

// Makes sure Imap keeps a list of its server's abilities, an empty one while the server has named
// none: libetpan reads the list it keeps after the reply to CAPABILITY, and a reply that names
// none would leave it nothing to read. False when there is no memory for it.
bool KeepAbilities(mailimap* Imap) {
    mailimap_connection_info* Info = Imap->imap_connection_info;
    if (!Info) return false;
    if (Info->imap_capability) return true;
    clist* None = clist_new();
    if (None && (Info->imap_capability = mailimap_capability_data_new(None))) return true;
    if (None) clist_free(None);
    return false;
}

class TImapIncoming : public IMailIncoming {
public:
    TImapIncoming(const TMailPeer& Peer, const std::string& User, const std::string& Password)
        : FPeer(Peer), FUser(User), FPassword(Password) {}
    ~TImapIncoming() override {
        LogOff();
        Wipe(FPassword);
    }

    TMailStatus LogOn() override;
    void LogOff() override;
    bool LoggedOn() const override { return FImap != nullptr; }
    TMailStatus Envelopes(std::vector<TMailEnvelope>& Result) override;
    TMailStatus Message(const std::string& Uid, TMessageFile& Into, TMailEnvelope& Envelope,
                        MailConnection::TTransferLimit& Limit) override;
    TMailStatus Delete(const std::string& Uid) override;

private:
    // Closes the connection without logging off.
    void LetGo();
    // Hands the arriving bytes of a message's text to its file.
    static bool BodyArrived(int Type, mailimap_msg_att_body_section* Section, const char* Bytes,
                            size_t Length, void* Into);
    // The failure of a command that answered Result: a broken connection is let go without a
    // word more (after a reply libetpan could not parse, the reply check no longer knows where
    // its lines stand).
    TMailStatus Failed(const std::string& What, int Result);
    // Fetches the attributes Type of Set (by UID when ByUid) into Handle, one message at a time.
    template <class F>
    TMailStatus FetchEach(mailimap_set* Set, bool ByUid, mailimap_fetch_type* Type, F Handle);

    TMailPeer FPeer;
    std::string FUser, FPassword;
    mailimap* FImap = nullptr;
};

TMailStatus TImapIncoming::Failed(const std::string& What, int Result) {
    const bool Cancelled = FPeer.Cancel && FPeer.Cancel->Requested();
    const std::string Cut = FImap ? MailConnection::Cut(FImap->imap_stream) : std::string();
    const bool Broken = !Cut.empty() || Result == MAILIMAP_ERROR_STREAM || Result == MAILIMAP_ERROR_PARSE;
    TMailStatus Status = TMailStatus::Failed(
        MailReasons::CommandFailed(What, Cancelled, Broken, Cut, FImap ? FImap->imap_response : nullptr));
    Status.ServerUnreadable = !Cancelled && Cut.empty() && Result == MAILIMAP_ERROR_PARSE;
    if (Cancelled || Broken) LetGo();
    return Status;
}

TMailStatus TImapIncoming::LogOn() {
    if (FImap) return {};
    std::string Why;
    const bool StartTls = FPeer.Server.Security == TMailSecurity::StartTls;
    mailstream* Stream = MailConnection::Open(FPeer, !StartTls, Why, NewImapCodeCheck());
    if (!Stream) return TMailStatus::Failed(Why);
    FImap = mailimap_new(0, nullptr);
    // Every failure from here on lets the connection go.
    auto Abandon = [this](TMailStatus Status) {
        LogOff();
        return Status;
    };
    int Result = mailimap_connect(FImap, Stream);
    if (Result != MAILIMAP_NO_ERROR_NON_AUTHENTICATED && Result != MAILIMAP_NO_ERROR_AUTHENTICATED) {
        return Abandon(Failed("The mail server does not answer as an IMAP server.", Result));
    }
    if (StartTls) {
        if (!KeepAbilities(FImap)) return Abandon(TMailStatus::Failed("Out of memory."));
        mailimap_capability_data* Abilities = nullptr;
        if ((Result = mailimap_capability(FImap, &Abilities)) != MAILIMAP_NO_ERROR)
            return Abandon(Failed("The mail server's abilities cannot be asked for.", Result));
        mailimap_capability_data_free(Abilities);
        if (!mailimap_has_extension(FImap, "STARTTLS"))
            return Abandon(
                TMailStatus::Failed("The mail server does not offer STARTTLS, so the password would "
                                    "travel unprotected: no log-on was tried."));
        if ((Result = mailimap_starttls(FImap)) != MAILIMAP_NO_ERROR)
            return Abandon(Failed("The mail server refused to start TLS.", Result));
        if (!MailConnection::StartTls(FImap->imap_stream, Why)) return Abandon(TMailStatus::Failed(Why));
    }
    if ((Result = mailimap_login(FImap, FUser.c_str(), FPassword.c_str())) != MAILIMAP_NO_ERROR) {
        TMailStatus Status = Failed("The log-on as " + FUser + " failed.", Result);
        Status.Refused = Result == MAILIMAP_ERROR_LOGIN;
        return Abandon(Status);
    }
    MailConnection::LoggedOn(FImap->imap_stream);
    if ((Result = mailimap_select(FImap, "INBOX")) != MAILIMAP_NO_ERROR)
        return Abandon(Failed("The inbox cannot be opened.", Result));
    return {};
}

void TImapIncoming::LogOff() {
    if (!FImap) return;
    if (!(FPeer.Cancel && FPeer.Cancel->Requested()) && FImap->imap_stream) mailimap_logout(FImap);
    LetGo();
}

void TImapIncoming::LetGo() {
    if (!FImap) return;
    // mailimap_free logs off over a stream it still has.
    if (FImap->imap_stream) {
        mailstream_close(FImap->imap_stream);
        FImap->imap_stream = nullptr;
    }
    mailimap_free(FImap);
    FImap = nullptr;
}

template <class F>
TMailStatus TImapIncoming::FetchEach(mailimap_set* Set, bool ByUid, mailimap_fetch_type* Type, F Handle) {
    clist* List = nullptr;
    const int Result =
        ByUid ? mailimap_uid_fetch(FImap, Set, Type, &List) : mailimap_fetch(FImap, Set, Type, &List);
    mailimap_fetch_type_free(Type);
    mailimap_set_free(Set);
    if (Result != MAILIMAP_NO_ERROR) return Failed("The inbox cannot be read.", Result);
    for (clistiter* At = clist_begin(List); At; At = clist_next(At))
        Handle(static_cast<const mailimap_msg_att*>(clist_content(At)));
    mailimap_fetch_list_free(List);
    return {};
}

TMailStatus TImapIncoming::Envelopes(std::vector<TMailEnvelope>& Result) {
    Result.clear();
    if (TMailStatus Status = LogOn(); !Status) return Status;
    // The count of messages, fresh (mail may have come since the log-on); an empty inbox has
    // no "1:*" to fetch.
    if (const int Answer = mailimap_noop(FImap); Answer != MAILIMAP_NO_ERROR)
        return Failed("The inbox cannot be read.", Answer);
    if (FImap->imap_selection_info && FImap->imap_selection_info->sel_exists == 0) return {};
    // In ranges of message numbers, the last one open ("n:*") so that mail come meanwhile is
    // listed too; past the most a listing may hold, the rest is that last range. The numbers
    // hold while the ranges are fetched: a server tells of messages gone (EXPUNGE) only after a
    // command, never during a FETCH.
    const uint32_t Count = FImap->imap_selection_info ? FImap->imap_selection_info->sel_exists : 0;
    std::vector<TRange> Ranges;
    for (uint32_t First = 1;; First += ImapListingBatch) {
        const bool Last = First > Count || Count - First < ImapListingBatch ||
                          First + ImapListingBatch > MailWire::MaxEnvelopes;
        Ranges.push_back({First, Last ? 0 : First + ImapListingBatch - 1});
        if (Last) break;
    }
    // The ranges are asked for ahead of the answers read (ImapListingAhead), each one written
    // just before an answer is read, so that each reply is still counted against
    // MailConnection::MaxReply from its own command on.
    const int FirstTag = FImap->imap_tag + 1;
    size_t Asked = 0, Answered = 0;
    const auto AskAhead = [&] {
        for (; Asked < Ranges.size() && Asked < Answered + ImapListingAhead; ++Asked)
            if (!AskRange(FImap, Ranges[Asked], FirstTag + static_cast<int>(Asked))) return false;
        return mailstream_flush(FImap->imap_stream) == 0;
    };
    std::vector<uint32_t> Numbers; // the message number of each envelope listed
    Result.reserve(std::min<uint64_t>(Count, MailWire::MaxEnvelopes));
    Numbers.reserve(Result.capacity());
    uint64_t Kept = 0; // the bytes of the listing's strings
    const auto List = [&](const mailimap_msg_att* Attributes) {
        TMailEnvelope Envelope;
        ReadAttributes(Attributes, Envelope);
        if (Envelope.Uid.empty()) return;
        Kept += StringBytes(Envelope);
        Result.push_back(std::move(Envelope));
        Numbers.push_back(Attributes->att_number);
    };
    TMailStatus Status;
    while (Status && Answered < Ranges.size()) {
        const bool Sent = AskAhead();
        const int Tag = FirstTag + static_cast<int>(Answered++);
        const int Answer = Sent ? ReadAnswer(FImap, Tag, List) : MAILIMAP_ERROR_STREAM;
        if (Answer != MAILIMAP_NO_ERROR) Status = Failed("The inbox cannot be read.", Answer);
        // Each reply is capped (MailConnection::MaxReply), the listing as a whole by what the
        // program takes of one.
        else if (Result.size() > MailWire::MaxEnvelopes || Kept > MailWire::MaxListing)
            Status = TMailStatus::Failed(MailWire::TooMuchListed);
    }
    if (FImap) FImap->imap_tag = FirstTag + static_cast<int>(Asked) - 1;
    // Answers still on their way would be read as those of the next command.
    if (!Status && Answered < Asked) LetGo();
    if (!Status) Result.clear();
    else ImapInMessageOrder(Result, Numbers);
    return Status;
}

TMailStatus TImapIncoming::Message(const std::string& Uid, TMessageFile& Into, TMailEnvelope& Envelope,
                                   MailConnection::TTransferLimit& Limit) {
    uint32_t Number = 0;
    if (!UidNumber(Uid, Number)) return TMailStatus::Failed("There is no message " + Uid + ".");
    if (TMailStatus Status = LogOn(); !Status) return Status;
    // The size and flags first, so that a huge message is refused before it travels.
    mailimap_fetch_type* Type = mailimap_fetch_type_new_fetch_att_list_empty();
    mailimap_fetch_type_new_fetch_att_list_add(Type, mailimap_fetch_att_new_uid());
    mailimap_fetch_type_new_fetch_att_list_add(Type, mailimap_fetch_att_new_flags());
    mailimap_fetch_type_new_fetch_att_list_add(Type, mailimap_fetch_att_new_rfc822_size());
    Envelope = {};
    if (TMailStatus Status =
            FetchEach(mailimap_set_new_single(Number), true, Type,
                      [&](const mailimap_msg_att* Attributes) { ReadAttributes(Attributes, Envelope); });
        !Status)
        return Status;
    if (Envelope.Uid != Uid) return TMailStatus::Failed("The message is no longer on the server.");
    if (Envelope.Size > IMailClient::MaxMessageSize)
        return TMailStatus::Failed(MailReasons::TooLarge(Envelope.Size));
    // The text goes into the file piece by piece as it arrives, within the time its size allows.
    Into.Restart();
    mailimap_set_msg_body_handler(FImap, &TImapIncoming::BodyArrived, &Into);
    MailConnection::LimitTime(FImap->imap_stream, Limit, Envelope.Size);
    Type = mailimap_fetch_type_new_fetch_att_list_empty();
    mailimap_fetch_type_new_fetch_att_list_add(Type, mailimap_fetch_att_new_uid());
    mailimap_fetch_type_new_fetch_att_list_add(
        Type, mailimap_fetch_att_new_body_peek_section(mailimap_section_new(nullptr)));
    TMailStatus Status =
        FetchEach(mailimap_set_new_single(Number), true, Type, [](const mailimap_msg_att*) {});
    if (FImap) {
        mailimap_set_msg_body_handler(FImap, nullptr, nullptr);
        MailConnection::Unlimit(FImap->imap_stream);
    }
    if (!Into.Failure().empty()) return TMailStatus::Failed(Into.Failure());
    if (Status && Into.Size() == 0) return TMailStatus::Failed("The message is no longer on the server.");
    return Status;
}

bool TImapIncoming::BodyArrived(int, mailimap_msg_att_body_section*, const char* Bytes, size_t Length,
                                void* Into) {
    static_cast<TMessageFile*>(Into)->Append(Bytes, Length);
    return true;
}

TMailStatus TImapIncoming::Delete(const std::string& Uid) {
    uint32_t Number = 0;
    if (!UidNumber(Uid, Number)) return TMailStatus::Failed("There is no message " + Uid + ".");
    if (TMailStatus Status = LogOn(); !Status) return Status;
    mailimap_flag_list* Flags = mailimap_flag_list_new_empty();
    mailimap_flag_list_add(Flags, mailimap_flag_new_deleted());
    mailimap_store_att_flags* Store = mailimap_store_att_flags_new_add_flags_silent(Flags);
    mailimap_set* Set = mailimap_set_new_single(Number);
    int Result = mailimap_uid_store(FImap, Set, Store);
    mailimap_store_att_flags_free(Store);
    if (Result != MAILIMAP_NO_ERROR) {
        mailimap_set_free(Set);
        return Failed("The message cannot be deleted.", Result);
    }
    // Only this message goes when the server can expunge by UID; otherwise every message
    // marked deleted goes, as any mail program would do.
    Result =
        mailimap_has_extension(FImap, "UIDPLUS") ? mailimap_uid_expunge(FImap, Set) : mailimap_expunge(FImap);
    mailimap_set_free(Set);
    if (Result != MAILIMAP_NO_ERROR) return Failed("The message cannot be deleted.", Result);
    return {};
}

} // namespace

std::unique_ptr<IMailIncoming> NewImapIncoming(const TMailPeer& Peer, const std::string& User,
                                               const std::string& Password) {
    return std::make_unique<TImapIncoming>(Peer, User, Password);
}
