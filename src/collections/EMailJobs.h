// What the e-mail window does on its worker thread: fetching one message with its attachments
// into a private folder (archives among them unpacked beside them) and sending files, packed into
// one archive or one by one, a copy to each recipient. Each job blocks on the network and the
// disk; the window hands the results to its controls on the GUI thread.
#pragma once

#include "platform/mail/MailClient.h"
#include "rtl/FileUtils.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// A message as the window shows it.
struct TShownMessage {
    TMailEnvelope Envelope;
    std::string Text;
    std::string Folder;                 // the private folder holding its files
    std::vector<std::string> Files;     // its attachments, archives replaced by what they held when unpacked
    std::vector<std::string> Received;  // its attachments as they came (archives packed), for Forward
    std::vector<std::string> Problems;  // what was refused, one line each
    bool Stopped = false;               // an archive was left packed because Stop came
    // Text is the program's own account of the message (too complex to take apart, or not read
    // at all), not the sender's words: a reply quotes none of it.
    bool TextIsNotice = false;
    // The mail reader stopped while taking the message apart: only its listing is known.
    bool Unreadable = false;
};

// The most files listed of one unpacked archive.
inline constexpr size_t MaxListedFiles = 1000;
// A message's text is shown (and quoted, and forwarded) with no line longer than this many bytes:
// a longer one is broken into lines of at most this length.
inline constexpr size_t MostShownLineBytes = 2000;

// Fetches the message Uid into a new private folder of the mail cache; a message with only an HTML
// text is shown by the text that HTML shows (see EMailHtmlText), its long lines broken
// (MostShownLineBytes). An attachment the client
// reports outside that folder or under an unclean name is refused; an archive (".zip") is
// unpacked with the unzip control's limits into a new folder beside it and its files listed.
// Once Stop is set (from any thread) no archive is unpacked further: each one not unpacked
// whole is listed itself, with a line in Problems, and the message is marked Stopped.
TMailStatus FetchShownMessage(IMailClient& Client, const std::string& Uid, TShownMessage& Result,
                              const std::atomic<bool>& Stop);

struct TSendRequest {
    TMailOutgoing Mail;                  // From, To, Subject and Text; Attachments are filled here
    std::vector<std::string> Files;      // the files the user chose
    bool Zip = true;                     // pack them into one archive
    std::string ZipName;                 // the archive's file name as the recipients see it
    // Where the user chose to keep the archive too (Name "" none), and what that name led to when
    // the user was asked about it: only that is replaced.
    TAskedFile KeepZip;
};

struct TSendResult {
    TMailStatus Status;
    std::vector<TMailDelivery> Deliveries;
    std::vector<std::string> Problems;  // packing and keeping the archive, one line each
    TWriteIdentity Kept;                // the archive kept (Request.KeepZip), as it was written
};

// Packs the files (when asked) in a new private folder of the mail cache, sends, and removes
// that folder. The files themselves and what lies beside them are never changed.
TSendResult SendFiles(IMailClient& Client, const TSendRequest& Request);

// The archive's default name for the files: the first one's name without its last extension,
// then ".zip" ("beach.jpg" gives "beach.zip").
std::string DefaultZipName(const std::vector<std::string>& Files);
