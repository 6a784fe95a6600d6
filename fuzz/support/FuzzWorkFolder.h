// Where the fuzz targets that write files write them. In memory (/dev/shm) where there is such a
// file system the process may write, else in the temporary folder: in memory a flush (an
// extraction ends with one of its file system, a settings file with one of itself) costs
// nothing, so that a run is timed by the reader's own work, never by what the rest of the machine
// has left to write to its disk.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace FuzzSupport {

inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path Folder =
        ::access("/dev/shm", W_OK | X_OK) == 0 ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    return Folder;
}

// A private folder of the process, named Prefix followed by a unique suffix: made at first use
// in the scratch folder, removed at exit.
inline const std::filesystem::path& WorkFolder(const char* Prefix) {
    struct TWorkFolder {
        explicit TWorkFolder(const char* Prefix) {
            std::string Template = (ScratchFolder() / (std::string(Prefix) + "-XXXXXX")).string();
            if (!::mkdtemp(Template.data())) std::abort();
            Path = Template;
        }
        ~TWorkFolder() {
            std::error_code Ignored;
            std::filesystem::remove_all(Path, Ignored);
        }
        std::filesystem::path Path;
    };
    static const TWorkFolder Folder(Prefix);
    return Folder.Path;
}

}  // namespace FuzzSupport
