#include "platform/media/MpvCore.h"

#include "rtl/Exceptions.h"
#include "rtl/UserFile.h"

#include <mpv/client.h>

#include <algorithm>
#include <clocale>
#include <string_view>

#include <cerrno>
#include <unistd.h>

namespace MpvCoreImpl {

constexpr uint64_t LoadHook = 0x4C4F4144; // the hook's reply number
// What a refused source becomes: a name that opens nothing, so that its loading fails.
constexpr const char* Nothing = "memory://";

// An absolute path, or a file URL without a host.
bool LocalFile(const std::string& Source) {
    return Source.starts_with('/') || Source.starts_with("file:///");
}

// How much of a file is looked at for the sources it names.
constexpr int64_t ReferenceHead = 64 * 1024;

bool IsCueSheet(std::string_view Text) {
    for (size_t Line = 0; Line < Text.size(); Line = Text.find('\n', Line) + 1) {
        const size_t Start = Text.find_first_not_of(" \t", Line);
        if (Start == std::string_view::npos) break;
        if (Text.substr(Start, 5) == "FILE " || Text.substr(Start, 5) == "file ") return true;
        if (Text.find('\n', Line) == std::string_view::npos) break;
    }
    return false;
}

// The first "scheme://..." in Text that is not a local file URL.
std::string FirstForeignAddress(std::string_view Text) {
    constexpr std::string_view SchemeChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-";
    for (size_t At = Text.find("://"); At != std::string_view::npos; At = Text.find("://", At + 3)) {
        size_t Start = At;
        while (Start > 0 && SchemeChars.find(Text[Start - 1]) != std::string_view::npos) --Start;
        const size_t End = std::min(Text.find_first_of(" \t\r\n\",", At), Text.size());
        const std::string Address(Text.substr(Start, End - Start));
        if (Start < At && !LocalFile(Address)) return Address;
    }
    return {};
}

} // namespace MpvCoreImpl

mpv_handle* NewMpv(const TMpvOptions& Options) {
    // mpv reads and writes numbers in the C locale only.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* Mpv = mpv_create();
    if (!Mpv) throw Exception("The media player could not be started.");
    const TMpvOptions Own = {
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"osc", "no"},
        {"terminal", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        // What the load hook does not see (a stream a demuxer opens itself) stays local too.
        {"load-unsafe-playlists", "no"},
        {"stream-lavf-o", "protocol_whitelist=file"},
        {"network-timeout", "5"},
    };
    for (const TMpvOptions* List : {&Own, &Options})
        for (const auto& [Name, Value] : *List)
            if (!Value.empty()) mpv_set_option_string(Mpv, Name, Value.c_str());
    if (mpv_hook_add(Mpv, MpvCoreImpl::LoadHook, "on_load", 0) < 0 || mpv_initialize(Mpv) < 0) {
        mpv_terminate_destroy(Mpv);
        throw Exception("The media player could not be started.");
    }
    return Mpv;
}

std::string AnswerLoadHook(mpv_handle* Mpv, const mpv_event& Event) {
    if (Event.event_id != MPV_EVENT_HOOK || Event.reply_userdata != MpvCoreImpl::LoadHook) return {};
    const auto* Hook = static_cast<const mpv_event_hook*>(Event.data);
    std::string Source;
    char* Name = nullptr;
    if (mpv_get_property(Mpv, "stream-open-filename", MPV_FORMAT_STRING, &Name) == 0 && Name) {
        Source = Name;
        mpv_free(Name);
    }
    const bool Refused = !MpvCoreImpl::LocalFile(Source);
    if (Refused) mpv_set_property_string(Mpv, "stream-open-filename", MpvCoreImpl::Nothing);
    mpv_hook_continue(Mpv, Hook->id);
    return Refused ? Source : std::string();
}

std::string ForeignReference(const std::string& FileName) {
    // Opened as every file the user names is: a named pipe given as a medium cannot hold the
    // caller, and what is not a regular file has no head to look at.
    const TUserFile File(FileName);
    if (!File.Ok()) return {};
    std::string Head(static_cast<size_t>(std::min<int64_t>(MpvCoreImpl::ReferenceHead, File.Size())), '\0');
    size_t Got = 0;
    while (Got < Head.size()) {
        const ssize_t N = ::pread(File.Fd(), Head.data() + Got, Head.size() - Got, static_cast<off_t>(Got));
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) break;
        Got += static_cast<size_t>(N);
    }
    Head.resize(Got);
    if (!Head.starts_with("# mpv EDL") && !MpvCoreImpl::IsCueSheet(Head)) return {};
    return MpvCoreImpl::FirstForeignAddress(Head);
}
