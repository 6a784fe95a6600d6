#include "collections/EMailJobs.h"

#include "collections/EMailFolders.h"
#include "collections/EMailHtmlText.h"
#include "platform/zip/ArchiveNames.h"
#include "platform/zip/UnZipCtrl.h"
#include "platform/zip/ZipCtrl.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <set>

namespace EMailJobsImpl {

bool IsArchive(const std::string& Path) { return SameText(ExtractFileExt(Path), ".zip"); }

// Unpacks Archive into a new folder beside it and lists what it held; when that cannot be done
// or was stopped, the archive itself is listed.
void UnpackAttachment(const std::string& Archive, TShownMessage& Result, const std::atomic<bool>& Stop) {
    const auto ListArchive = [&](const std::string& Why) {
        Result.Problems.push_back(ExtractFileName(Archive) + ": " + Why);
        Result.Files.push_back(Archive);
    };
    const auto Stopped = [&] {
        Result.Stopped = true;
        ListArchive("unpacking stopped, the archive is listed as it came");
    };
    if (Stop) return Stopped();
    const std::string Folder = MakeUnpackFolder(Archive);
    if (Folder.empty()) return ListArchive("no folder could be made to unpack it");
    Tduzactxctrl UnZip;
    UnZip.SetZipFile(Archive);
    UnZip.SetDestination(Folder);
    UnZip.SetFilespec("*");
    UnZip.OnCancel = [&Stop] { return Stop.load(); };
    UnZip.SetActionDZ(Tduzactxctrl::ActionExtract);
    for (const std::string& Refused : UnZip.Refused()) Result.Problems.push_back(ExtractFileName(Archive) + ": " + Refused);
    if (UnZip.Cancelled()) return Stopped();
    const std::vector<std::string> Files = FilesUnder(Folder, MaxListedFiles);
    Result.Files.insert(Result.Files.end(), Files.begin(), Files.end());
}

// Text with each line longer than MostShownLineBytes broken after that many bytes (between whole
// UTF-8 characters) into lines of its own. The message field lays a line out as one paragraph,
// whose wrapping costs the window time that grows with the square of its length: a message of
// one unbroken line of a megabyte held the window for half a minute.
std::string WithShortLines(const std::string& Text) {
    std::string Shown;
    Shown.reserve(Text.size());
    size_t Line = 0;
    for (const char C : Text) {
        if (C == '\n') {
            Line = 0;
        } else {
            // A continuation byte stays with the character it belongs to.
            if (Line >= MostShownLineBytes && (static_cast<unsigned char>(C) & 0xC0) != 0x80) {
                Shown += '\n';
                Line = 0;
            }
            ++Line;
        }
        Shown += C;
    }
    return Shown;
}

}  // namespace EMailJobsImpl

using namespace EMailJobsImpl;

TMailStatus FetchShownMessage(IMailClient& Client, const std::string& Uid, TShownMessage& Result,
                              const std::atomic<bool>& Stop) {
    std::string Error;
    Result.Folder = NewMailFolder("msg-", Error);
    if (Result.Folder.empty()) return TMailStatus::Failed("No private folder for the attachments: " + Error);
    TMailMessage Message;
    if (TMailStatus Status = Client.Fetch(Uid, Result.Folder, Message); !Status) return Status;
    Result.Envelope = Message.Envelope;
    Result.TextIsNotice = !Message.TooComplex.empty();
    if (Result.TextIsNotice)
        Result.Text = "This message is too complex to show: " + Message.TooComplex +
                      ".\n\nIts header as received:\n\n" + WithShortLines(Message.Text);
    else Result.Text = WithShortLines(Message.Html ? EMailHtmlText(Message.Text) : Message.Text);
    std::set<std::string> Seen;
    for (const TMailAttachment& Attachment : Message.Attachments) {
        if (!IsFileInFolder(Attachment.Path, Result.Folder)) {
            Result.Problems.push_back(Attachment.Name + ": refused, not a plain file of the message's folder");
            continue;
        }
        if (!Seen.insert(Attachment.Path).second) continue;
        Result.Received.push_back(Attachment.Path);
        if (IsArchive(Attachment.Path)) UnpackAttachment(Attachment.Path, Result, Stop);
        else Result.Files.push_back(Attachment.Path);
    }
    return {};
}

std::string DefaultZipName(const std::vector<std::string>& Files) {
    if (Files.empty()) return "Attachments.zip";
    const std::string Name = ExtractFileName(Files.front());
    const std::string Stem = Name.substr(0, Name.size() - ExtractFileExt(Name).size());
    return (Stem.empty() ? Name : Stem) + ".zip";
}

TSendResult SendFiles(IMailClient& Client, const TSendRequest& Request) {
    TSendResult Result;
    TMailOutgoing Mail = Request.Mail;
    std::string Folder;
    if (!Request.Files.empty() && Request.Zip) {
        std::string Error;
        Folder = NewMailFolder("out-", Error);
        if (Folder.empty()) {
            Result.Status = TMailStatus::Failed("No private folder for the archive: " + Error);
            return Result;
        }
        Tdzactxctrl Zip;
        Zip.SetNoDirectoryEntriesFlag(true);
        Zip.SetNoDirectoryNamesFlag(true);
        Zip.SetItemList(Request.Files);
        std::string Name = Request.ZipName.empty() ? DefaultZipName(Request.Files) : Request.ZipName;
        std::replace(Name.begin(), Name.end(), '\\', '_');
        Zip.SetZIPFile(Folder + "/" + Name);
        Zip.SetActionDZ(Tdzactxctrl::ActionAdd);
        Result.Problems = Zip.Outcome().Problems;
        if (!Zip.Outcome().Made) {
            RemoveMailFolder(Folder);
            Result.Status = TMailStatus::Failed("The archive could not be made.");
            return Result;
        }
        Mail.Attachments = {Zip.ZIPFile()};
        if (!Request.KeepZip.Name.empty()) try {
                // On this thread, what the user was asked about on the window's.
                const TAskedTarget Agreed(Request.KeepZip);
                CopyFileOrRaise(Zip.ZIPFile(), Request.KeepZip.Name, true);
                Result.Kept = TWriteEnd(Request.KeepZip.Name).Identity();
            } catch (const Exception& E) {
                // The copy's refusals name the archive kept themselves.
                Result.Problems.push_back(E.Message());
            }
    } else Mail.Attachments = Request.Files;
    Result.Status = Client.Send(Mail, Result.Deliveries);
    RemoveMailFolder(Folder);
    return Result;
}
