// Takes arbitrary bytes apart as a received mail message, as every fetch does. Whatever the
// message holds, every attachment must land as a plain file inside the attachment folder, and
// nothing may crash or leak.
#include "support/FuzzWorkFolder.h"
#include "platform/mail/MailModule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const IMailModule* Module = MailModule();
    if (!Module) std::abort();
    const fs::path Into = FuzzSupport::WorkFolder("mail-fuzz") / "attachments";
    fs::create_directory(Into);
    TMailMessage Message;
    Module->ReadMessage(reinterpret_cast<const char*>(Data), Size, Into.string(), Message);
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
