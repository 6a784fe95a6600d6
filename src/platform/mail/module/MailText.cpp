/*
 * Turns parsed or raw header fields into the readable texts, times and addresses of a
 * TMailEnvelope. Raw headers and date texts first pass MimeShape::ShallowFields, which bounds
 * comment nesting before libetpan parses them. The raw ReadEnvelope then hands its parsed fields
 * to the other overload, which uses Decoded for names and subjects and TimeOf for the date. Values
 * are copied, so the parsed structures can be freed right afterwards.
 */
#include "platform/mail/module/MailText.h"

#include "platform/mail/module/EncodedWords.h"
#include "platform/mail/module/MimeShape.h"

#include <cstdlib>
#include <cstring>

namespace {

// Appends to Addresses without clearing it, and skips a mailbox that has no address.
void AddMailboxes(const mailimf_mailbox_list* List, std::vector<std::string>& Addresses) {
    if (!List) return;
    for (clistiter* At = clist_begin(List->mb_list); At; At = clist_next(At)) {
        const auto* Box = static_cast<const mailimf_mailbox*>(clist_content(At));
        if (Box->mb_addr_spec) Addresses.push_back(Box->mb_addr_spec);
    }
}

} // namespace

namespace MailText {

std::string Decoded(const char* Text) {
    if (!Text) return {};
    std::string Unfolded;
    // Drops the line break but keeps the blank after it, so "a\r\n b" becomes "a b". The CR and
    // the LF are judged separately, and the short-circuit tests stop at the terminating zero. This
    // comes before decoding, so encoded words split over lines are seen on one line.
    for (const char* At = Text; *At; ++At)
        if (!((*At == '\r' && At[1] == '\n' && (At[2] == ' ' || At[2] == '\t')) ||
              (*At == '\n' && (At[1] == ' ' || At[1] == '\t'))))
            Unfolded += *At;
    std::string Line = EncodedWords::Decoded(Unfolded);
    // Done after decoding because an encoded word can itself carry a line break. The unsigned cast
    // keeps UTF-8 bytes of 0x80 and above from counting as negative and being blanked.
    for (char& C : Line)
        if (static_cast<unsigned char>(C) < 0x20 || C == 0x7F) C = ' ';
    return Line;
}

std::time_t TimeOf(const mailimf_date_time* Date) {
    if (!Date) return 0;
    std::tm Moment{};
    // std::tm counts years from 1900 and months from 0.
    Moment.tm_year = Date->dt_year - 1900;
    Moment.tm_mon = Date->dt_month - 1;
    Moment.tm_mday = Date->dt_day;
    Moment.tm_hour = Date->dt_hour;
    Moment.tm_min = Date->dt_min;
    Moment.tm_sec = Date->dt_sec;
    // timegm reads the fields as UTC; mktime would add the computer's own time zone.
    const std::time_t Local = ::timegm(&Moment);
    if (Local == -1) return 0;
    // The zone is written as hours and minutes, +0130 being 130.
    const int Zone = std::abs(Date->dt_zone);
    // The sign is put back after splitting hours from minutes. Zone 130 gives 3600 + 1800 = 5400
    // seconds, so 12:00 +0130 becomes 10:30 UTC; a zone west of UTC has a negative offset and
    // moves the time forward.
    const long Offset = (Zone / 100 * 3600L + Zone % 100 * 60L) * (Date->dt_zone < 0 ? -1 : 1);
    return Local - Offset;
}

std::time_t ParseTime(const char* Text) {
    if (!Text) return 0;
    // A server hands the text as the header holds it, comments and all.
    const size_t Size = std::strlen(Text);
    // A shorter result means the comments nest too deep, so the text is refused before the parser
    // sees it.
    if (MimeShape::ShallowFields(Text, Size) < Size) return 0;
    size_t Index = 0;
    mailimf_date_time* Date = nullptr;
    if (mailimf_date_time_parse(Text, Size, &Index, &Date) != MAILIMF_NO_ERROR) return 0;
    const std::time_t Result = TimeOf(Date);
    mailimf_date_time_free(Date);
    return Result;
}

// A field missing from the header leaves its Envelope member as it was, so the caller should pass
// a fresh one when old values must not remain.
void ReadEnvelope(const mailimf_fields* Fields, TMailEnvelope& Envelope) {
    if (!Fields) return;
    mailimf_single_fields Single;
    // Single merely points into Fields and needs no freeing; the cast is there because the library
    // takes a non-const pointer.
    mailimf_single_fields_init(&Single, const_cast<mailimf_fields*>(Fields));
    if (Single.fld_from && Single.fld_from->frm_mb_list) {
        // With several senders the first one is taken; an empty list changes nothing.
        clistiter* First = clist_begin(Single.fld_from->frm_mb_list->mb_list);
        if (First) {
            const auto* Box = static_cast<const mailimf_mailbox*>(clist_content(First));
            Envelope.FromName = Decoded(Box->mb_display_name);
            Envelope.FromAddress = Box->mb_addr_spec ? Box->mb_addr_spec : "";
        }
    }
    if (Single.fld_to && Single.fld_to->to_addr_list) {
        Envelope.To.clear();
        for (clistiter* At = clist_begin(Single.fld_to->to_addr_list->ad_list); At; At = clist_next(At)) {
            const auto* Address = static_cast<const mailimf_address*>(clist_content(At));
            if (Address->ad_type == MAILIMF_ADDRESS_MAILBOX && Address->ad_data.ad_mailbox &&
                Address->ad_data.ad_mailbox->mb_addr_spec)
                Envelope.To.push_back(Address->ad_data.ad_mailbox->mb_addr_spec);
            else if (Address->ad_type == MAILIMF_ADDRESS_GROUP && Address->ad_data.ad_group)
                AddMailboxes(Address->ad_data.ad_group->grp_mb_list, Envelope.To);
        }
    }
    if (Single.fld_subject) Envelope.Subject = Decoded(Single.fld_subject->sbj_value);
    if (Single.fld_orig_date) Envelope.Date = TimeOf(Single.fld_orig_date->dt_date_time);
    if (Single.fld_message_id && Single.fld_message_id->mid_value)
        Envelope.MessageId = Single.fld_message_id->mid_value;
    if (Single.fld_references && Single.fld_references->mid_list) {
        Envelope.References.clear();
        for (clistiter* At = clist_begin(Single.fld_references->mid_list); At; At = clist_next(At))
            if (const auto* Identity = static_cast<const char*>(clist_content(At)))
                Envelope.References.push_back(Identity);
    }
}

void ReadEnvelope(const char* Header, size_t Size, TMailEnvelope& Envelope) {
    size_t Index = 0;
    mailimf_fields* Fields = nullptr;
    // Parsing stops before the first field nested too deep, so the fields ahead of it are still
    // read. When parsing fails, Envelope is left untouched.
    if (mailimf_envelope_fields_parse(Header, MimeShape::ShallowFields(Header, Size), &Index, &Fields) !=
        MAILIMF_NO_ERROR)
        return;
    ReadEnvelope(Fields, Envelope);
    mailimf_fields_free(Fields);
}

} // namespace MailText
