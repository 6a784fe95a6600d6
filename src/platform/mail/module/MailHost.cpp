#include "platform/mail/module/MailHost.h"

#include <atomic>

namespace {

std::atomic<TMailConnector> HostConnector{nullptr};
std::atomic<TMailPartTaker> HostParts{nullptr};

} // namespace

namespace MailHost {

int Connect(const TMailServer& Server, std::string& Why) {
    if (const TMailConnector Connector = HostConnector.load()) return Connector(Server, Why);
    Why = "Cannot connect to the mail server " + Server.Host + ": this program does not connect here.";
    return -1;
}

TMailPartTaker Parts() {
    return HostParts.load();
}

} // namespace MailHost

extern "C" __attribute__((visibility("default"))) void MailModuleHost(TMailConnector Connector, TMailPartTaker Parts) {
    HostConnector = Connector;
    HostParts = Parts;
}
