// What several fuzz targets share: a GUI application on the offscreen platform for readers that
// make pixmaps or cursors, and a scratch file for readers that only take file names.
#pragma once

#include <QGuiApplication>

#include "support/FuzzWorkFolder.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzSupport {

// Creates the application on first use; it lives until the process ends.
inline void EnsureGuiApplication() {
    static QGuiApplication* App = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int Argc = 1;
        static char Name[] = "fuzz";
        static char* Argv[] = {Name, nullptr};
        return new QGuiApplication(Argc, Argv);
    }();
    (void)App;
}

// The path of this process's scratch file with the extension Ext (e.g. ".cur"), in the scratch
// folder.
inline std::string ScratchPath(const std::string& Ext) {
    return (ScratchFolder() / ("lumivex-fuzz-" + std::to_string(getpid()) + Ext)).string();
}

// Writes Data into the scratch file with the extension Ext and returns its path.
inline std::string WriteScratch(const uint8_t* Data, size_t Size, const std::string& Ext) {
    const std::string Path = ScratchPath(Ext);
    FILE* F = std::fopen(Path.c_str(), "wb");
    if (!F) std::abort();
    if (Size && std::fwrite(Data, 1, Size, F) != Size) std::abort();
    std::fclose(F);
    return Path;
}

}  // namespace FuzzSupport
