#include "platform/mail/MailClient.h"

#include "platform/mail/MailModule.h"
#include "platform/mail/MailReader.h"

#include "rtl/Clock.h"
#include "rtl/LateLibrary.h"
#include "rtl/SystemErrors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace {

std::mutex AuthoritiesLock;
std::string Authorities;

} // namespace

const IMailModule* MailModule() {
    static const IMailModule* Loaded =
        LateLibrary::ModuleObject<TMailModuleFactory>(MailModuleName, MailModuleObjectName);
    return Loaded;
}

// The client's calls run in a mail reader of its own (MailReader.h); one that cannot be started
// fails each call and says so.
std::unique_ptr<IMailClient> NewMailClient(const TMailAccount& Account, const std::string& Password) {
    std::lock_guard Hold(AuthoritiesLock);
    return MailReader::Module()->NewClient(Account, Password, Authorities, &GetTickCount64);
}

std::string MailCacheRoot() {
    const char* Xdg = std::getenv("XDG_CACHE_HOME");
    if (Xdg && Xdg[0] == '/') return std::string(Xdg) + "/lumivex/mail";
    const char* Home = std::getenv("HOME");
    return std::string(Home && Home[0] == '/' ? Home : "/tmp") + "/.cache/lumivex/mail";
}

bool MakeMailCacheRoot(std::string& Error) {
    const std::filesystem::path Folder = MailCacheRoot();
    std::error_code Ec;
    std::filesystem::create_directories(Folder.parent_path(), Ec);
    if (::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Error = Folder.string() + ": " + SystemErrorWords(errno);
        return false;
    }
    return true;
}

void SetMailAuthorities(const std::string& PemFile) {
    std::string Text;
    if (!PemFile.empty()) {
        std::ifstream File(PemFile, std::ios::binary);
        Text.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
        // A file that cannot be read trusts no authority (never the system's store instead).
        if (!File || Text.empty()) Text = "unreadable: " + PemFile;
    }
    std::lock_guard Hold(AuthoritiesLock);
    Authorities = std::move(Text);
}
