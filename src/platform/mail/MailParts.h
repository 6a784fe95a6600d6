// The attachments of a message the mail reader takes apart, written by the program: the reader
// writes no file, it sends each attachment in pieces (MailWire's Part frames), and the program
// writes it whole into the message's folder (the one the caller made and holds), atomically,
// private to the user and never over an existing file. What the reader says is checked first: an
// attachment's name is cleaned again and made unique in the folder (TAttachmentNames), a name
// comes once, and a call's attachments hold no more than a message can.
#pragma once

#include "platform/mail/AttachmentNames.h"
#include "platform/mail/MailClient.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TMailParts {
public:
    explicit TMailParts(std::string Folder) : FFolder(std::move(Folder)) {}
    // Takes the next piece of the attachment Name, written once its Last piece came; false when
    // the reader broke the rules above (a write that failed is not its fault: see Failure).
    bool Take(const std::string& Name, const std::string& Piece, bool Last);
    // Points each attachment at the file written for it (its name is the file's); false when one
    // names no attachment written whole.
    bool Place(std::vector<TMailAttachment>& Attachments) const;
    // Why an attachment could not be written; empty when all were.
    const std::string& Failure() const { return FFailure; }

private:
    // Writes the attachment that arrived whole; the name of its file.
    std::string Write();

    std::string FFolder;
    std::string FName;    // the attachment arriving as the reader names it, empty between two
    std::string FContent; // what arrived of it
    std::map<std::string, std::string> FWritten; // the reader's names and those of their files
    TAttachmentNames FNames;
    uint64_t FTotal = 0;
    std::string FFailure;
};
