// Extracts arbitrary bytes as a zip archive into a fresh folder. Whatever the archive holds,
// every file the extraction makes must lie inside that folder, and nothing may crash or leak.
#include "support/FuzzWorkFolder.h"
#include "platform/zip/UnZipCtrl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const fs::path Archive = FuzzSupport::WorkFolder("unzip-fuzz") / "in.zip";
    const fs::path Dest = FuzzSupport::WorkFolder("unzip-fuzz") / "dest";
    std::ofstream(Archive, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    fs::create_directory(Dest);

    Tduzactxctrl Ctrl;
    Ctrl.SetZipFile(Archive.string());
    Ctrl.SetDestination(Dest.string());
    Ctrl.SetFilespec("*.*");
    Ctrl.SetActionDZ(Tduzactxctrl::ActionExtract);

    for (const auto& Item : fs::directory_iterator(FuzzSupport::WorkFolder("unzip-fuzz")))
        if (Item.path() != Archive && Item.path() != Dest) std::abort();
    for (const auto& Item : fs::recursive_directory_iterator(Dest))
        if (Item.is_symlink() || !(Item.is_regular_file() || Item.is_directory())) std::abort();
    fs::remove_all(Dest);
    return 0;
}
