#include "platform/media/MpvCore.h"

#include "rtl/Exceptions.h"

#include <mpv/client.h>

#include <clocale>

mpv_handle* NewMpv(const TMpvOptions& Options) {
    // mpv reads and writes numbers in the C locale only.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* Mpv = mpv_create();
    if (!Mpv) throw Exception("The media player could not be started.");
    const TMpvOptions Own = {
        {"config", "no"},  {"load-scripts", "no"},           {"ytdl", "no"},
        {"osc", "no"},     {"terminal", "no"},               {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
    };
    for (const TMpvOptions* List : {&Own, &Options})
        for (const auto& [Name, Value] : *List)
            if (!Value.empty()) mpv_set_option_string(Mpv, Name, Value.c_str());
    if (mpv_initialize(Mpv) < 0) {
        mpv_terminate_destroy(Mpv);
        throw Exception("The media player could not be started.");
    }
    return Mpv;
}
