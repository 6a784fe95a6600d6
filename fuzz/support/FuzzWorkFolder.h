// A private folder of the fuzz process for targets that write files: made at first use under the
// temporary folder, removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace FuzzSupport {

// The folder, named Prefix followed by a unique suffix.
inline const std::filesystem::path& WorkFolder(const char* Prefix) {
    struct TWorkFolder {
        explicit TWorkFolder(const char* Prefix) {
            std::string Template = (std::filesystem::temp_directory_path() / (std::string(Prefix) + "-XXXXXX")).string();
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
