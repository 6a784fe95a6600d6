// What the module's host does for it (see MailModuleHost in MailModule.h).
#pragma once

#include "platform/mail/MailModule.h"

namespace MailHost {

// A connected socket to Server from the host's connector, or -1 with the reason in Why.
int Connect(const TMailServer& Server, std::string& Why);
// The host's taker of attachments; null: they are written into the caller's folder.
TMailPartTaker Parts();
// The computer's name the host gave (MailModuleComputerName), else the system's.
std::string ComputerName();

} // namespace MailHost
