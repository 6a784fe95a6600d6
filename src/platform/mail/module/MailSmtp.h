// Sending over SMTP: one connection, one transaction per recipient.
#pragma once

#include "platform/mail/module/MailConnection.h"

#include <string>
#include <vector>

namespace MailSmtp {

// Sends Mail through Peer, logging on as User with Password when User is not empty; see
// IMailClient::Send.
TMailStatus Send(const TMailPeer& Peer, const std::string& User, const std::string& Password,
                 const TMailOutgoing& Mail, std::vector<TMailDelivery>& Result);

} // namespace MailSmtp
