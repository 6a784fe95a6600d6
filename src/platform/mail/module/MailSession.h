// The mail module's client (see IMailClient).
#pragma once

#include "platform/mail/MailClient.h"
#include "platform/mail/MailModule.h"
#include "platform/mail/module/MailConnection.h"

#include <memory>
#include <string>

std::unique_ptr<IMailClient> NewMailSession(const TMailAccount& Account, const std::string& Password,
                                            const std::string& Authorities, TMailTicks Ticks);

// A client of Account whose every connection, incoming and outgoing, is a stream Connect makes
// (see TMailPeer::Connect), with no time limits: the fuzz targets play a server's side from
// memory through it, so it is seen from outside the module.
__attribute__((visibility("default"))) std::unique_ptr<IMailClient>
NewMailSessionOver(const TMailAccount& Account, const std::string& Password, TMailConnect Connect);
