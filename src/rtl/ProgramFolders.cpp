#include "rtl/ProgramFolders.h"

#include "rtl/FileUtils.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

// The build names where an installation puts the data and the modules, relative to the
// installed executable's folder.
#ifndef LUMIVEX_INSTALLED_DATA_DIR
#define LUMIVEX_INSTALLED_DATA_DIR "../share/lumivex"
#endif
#ifndef LUMIVEX_INSTALLED_MODULE_DIR
#define LUMIVEX_INSTALLED_MODULE_DIR "../lib/lumivex"
#endif

namespace {

std::mutex ResourceLock;
std::string ResourceOverride;

std::filesystem::path ExecutableFolder() {
    std::error_code Ec;
    const auto Exe = std::filesystem::read_symlink("/proc/self/exe", Ec);
    return Ec ? std::filesystem::path(GetCurrentDir()) : Exe.parent_path();
}

// The installed folder Relative to the executable's when it exists, else the executable's own.
// Its callers keep the answer: the program reads hundreds of resources while it starts.
std::string InstalledOrBesideExecutable(const char* Relative) {
    const std::filesystem::path Exe = ExecutableFolder();
    std::error_code Ec;
    const std::filesystem::path Installed = std::filesystem::weakly_canonical(Exe / Relative, Ec);
    if (!Ec && std::filesystem::is_directory(Installed, Ec)) return Installed.string();
    return Exe.string();
}

std::string HomeFolder() {
    if (const char* Home = std::getenv("HOME"); Home && *Home) return Home;
    if (const passwd* Entry = ::getpwuid(::getuid()); Entry && Entry->pw_dir) return Entry->pw_dir;
    return GetCurrentDir();
}

}  // namespace

std::string ResourceFolder() {
    {
        const std::lock_guard Guard(ResourceLock);
        if (!ResourceOverride.empty()) return ResourceOverride;
    }
    static const std::string Installed = InstalledOrBesideExecutable(LUMIVEX_INSTALLED_DATA_DIR);
    return Installed;
}

void SetResourceFolder(const std::string& Folder) {
    const std::lock_guard Guard(ResourceLock);
    ResourceOverride = Folder.empty() ? std::string() : ExcludeTrailingPathDelimiter(Folder);
}

std::string ModuleFolder() {
    static const std::string Installed = InstalledOrBesideExecutable(LUMIVEX_INSTALLED_MODULE_DIR);
    return Installed;
}

std::string UserFolder() {
    if (const char* Home = std::getenv("LUMIVEX_HOME"); Home && *Home) return ExcludeTrailingPathDelimiter(Home);
    // The base directory specification ignores a relative XDG_DATA_HOME.
    if (const char* Data = std::getenv("XDG_DATA_HOME"); Data && Data[0] == '/')
        return JoinPath(ExcludeTrailingPathDelimiter(Data), "lumivex");
    return JoinPath(HomeFolder(), ".local/share/lumivex");
}
