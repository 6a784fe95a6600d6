/*
 * Gathers one attachment at a time in memory, writes its file when the last piece comes, and
 * records which file name each arriving name got. Place then uses that record to rewrite a
 * message's attachment list, so it has to come after the last Take.
 */
#include "platform/mail/MailParts.h"

#include "platform/mail/MailWire.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SystemErrors.h"

#include <cerrno>

bool TMailParts::Take(const std::string& Name, const std::string& Piece, bool Last) {
    if (FName.empty()) {
        if (Name.empty() || FWritten.count(Name) || FWritten.size() >= IMailClient::MaxAttachments) return false;
        FName = Name;
    }
    // Pieces of two attachments cannot mix; the total runs on across all of them and is not reset
    // between two.
    if (Name != FName || (FTotal += Piece.size()) > MailWire::MaxParts) return false;
    FContent += Piece;
    if (!Last) return true;
    // Recorded even when the write failed, so the name still counts as used and Place still finds
    // it; only Failure tells.
    FWritten[FName] = Write();
    FName.clear();
    FContent = {};
    return true;
}

std::string TMailParts::Write() {
    // A name taken in the folder already gives way to the next one of its kind.
    for (int Tries = 0; Tries < 100; ++Tries) {
        const std::string File = FNames.Give(FName);
        try {
            AtomicWriteNewFile(FFolder + "/" + File, FContent);
            return File;
        } catch (const Exception& Error) {
            const auto* System = dynamic_cast<const EInOutError*>(&Error);
            if (System && System->ErrorCode == EEXIST) continue;
            // The first reason is kept; later ones do not replace it.
            if (FFailure.empty())
                FFailure = "The attachment " + FFolder + "/" + File + " cannot be written: " +
                           (System ? SystemErrorWords(System->ErrorCode) + "." : Error.Message());
            return File;
        }
    }
    if (FFailure.empty()) FFailure = "No free name for an attachment is left in " + FFolder + ".";
    return {};
}

bool TMailParts::Place(std::vector<TMailAttachment>& Attachments) const {
    // A name still set means its last piece never came.
    if (!FName.empty()) return false;
    for (TMailAttachment& Attachment : Attachments) {
        const auto Written = FWritten.find(Attachment.Name);
        if (Written == FWritten.end()) return false;
        Attachment.Name = Written->second;
        Attachment.Path = FFolder + "/" + Attachment.Name;
    }
    return true;
}
