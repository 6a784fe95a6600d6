// Takes arbitrary bytes apart as a received mail message, as every fetch does, on a thread made
// as the mail window's worker is (so with its stack). Whatever the message holds, every
// attachment must land as a plain file inside the attachment folder, and nothing may crash or
// leak. A message the shape walk (MimeShape) lets through must parse into parts nesting no deeper
// than the walk's bound: the walk may find more levels than the parser, never fewer.
#include "support/FuzzWorkFolder.h"
#include "platform/mail/MailModule.h"
#include "platform/mail/module/MimeShape.h"
#include "rtl/Threads.h"

#include <libetpan/libetpan.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs Work on a thread of its own, made as the mail window's worker (a TThread) is.
class TWorkerThread : public TThread {
public:
    explicit TWorkerThread(std::function<void()> Work) : FWork(std::move(Work)) {}
    ~TWorkerThread() override { WaitFor(); }

protected:
    void Execute() override { FWork(); }

private:
    std::function<void()> FWork;
};

// How deep the parts of the parsed Mime nest: the most multiparts and enclosed messages on one
// way down from the message itself, counted without recursion.
int Depth(const mailmime* Mime) {
    int Deepest = 0;
    std::vector<std::pair<const mailmime*, int>> Waiting{{Mime, 0}};
    const auto Below = [&](const mailmime* Part, int Level) {
        if (Part) Waiting.emplace_back(Part, Level + (Part->mm_type == MAILMIME_SINGLE ? 0 : 1));
    };
    while (!Waiting.empty()) {
        const auto [Part, Level] = Waiting.back();
        Waiting.pop_back();
        Deepest = std::max(Deepest, Level);
        if (Part->mm_type == MAILMIME_MULTIPLE)
            for (clistiter* At = clist_begin(Part->mm_data.mm_multipart.mm_mp_list); At; At = clist_next(At))
                Below(static_cast<const mailmime*>(clist_content(At)), Level);
        else if (Part->mm_type == MAILMIME_MESSAGE)
            Below(Part->mm_data.mm_message.mm_msg_mime, Level);
    }
    return Deepest;
}

// The message Data read as a fetch reads it; one the walk lets through is parsed once more for
// its depth.
void Read(const char* Data, size_t Size, const fs::path& Into, TMailMessage& Message) {
    MailModule()->ReadMessage(Data, Size, Into.string(), Message);
    if (!Message.TooComplex.empty()) return;
    size_t Index = 0;
    mailmime* Mime = nullptr;
    if (mailmime_parse(Data, Size, &Index, &Mime) != MAILIMF_NO_ERROR || !Mime) return;
    const int Levels = Depth(Mime);
    mailmime_free(Mime);
    if (Levels > MimeShape::MaxDepth) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (!MailModule()) std::abort();
    const fs::path Into = FuzzSupport::WorkFolder("mail-fuzz") / "attachments";
    fs::create_directory(Into);
    TMailMessage Message;
    {
        TWorkerThread Worker([&] { Read(reinterpret_cast<const char*>(Data), Size, Into, Message); });
        Worker.Start();
    }
    if (Message.Attachments.size() > IMailClient::MaxAttachments) std::abort();
    for (const auto& Item : fs::directory_iterator(FuzzSupport::WorkFolder("mail-fuzz")))
        if (Item.path() != Into) std::abort();
    size_t Files = 0;
    for (const auto& Item : fs::recursive_directory_iterator(Into)) {
        if (Item.is_symlink() || !Item.is_regular_file()) std::abort();
        ++Files;
    }
    if (Files != Message.Attachments.size()) std::abort();
    for (const TMailAttachment& Attachment : Message.Attachments)
        if (fs::path(Attachment.Path).parent_path() != Into || Attachment.Name.empty() ||
            Attachment.Name.find('/') != std::string::npos || Attachment.Name[0] == '.')
            std::abort();
    fs::remove_all(Into);
    return 0;
}
