/*
 * Holds what the host passes in through the two exported functions and serves it to the module;
 * with no connector set, Connect gives -1 and a reason.
 */
#include "platform/mail/module/MailHost.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<TMailConnector> HostConnector{nullptr};
std::atomic<TMailPartTaker> HostParts{nullptr};
std::mutex NameLock;
std::string HostComputerName; // empty: none given

} // namespace

namespace MailHost {

int Connect(const TMailServer& Server, std::string& Why) {
    // Loaded once, so the pointer tested is the one called even if the host stores another
    // meanwhile.
    if (const TMailConnector Connector = HostConnector.load()) return Connector(Server, Why);
    Why = "Cannot connect to the mail server " + Server.Host + ": this program does not connect here.";
    return -1;
}

TMailPartTaker Parts() {
    return HostParts.load();
}

std::string ComputerName() {
    {
        // Held only while the name is copied out; MailComputerName runs after the lock is
        // released.
        std::lock_guard Hold(NameLock);
        if (!HostComputerName.empty()) return HostComputerName;
    }
    return MailComputerName();
}

} // namespace MailHost

extern "C" __attribute__((visibility("default"))) void MailModuleHost(TMailConnector Connector, TMailPartTaker Parts) {
    HostConnector = Connector;
    HostParts = Parts;
}

extern "C" __attribute__((visibility("default"))) void MailModuleComputerName(const char* Name) {
    std::lock_guard Hold(NameLock);
    HostComputerName = Name;
}
