// The mail module's client (see IMailClient).
#pragma once

#include "platform/mail/MailClient.h"
#include "platform/mail/MailModule.h"

#include <memory>
#include <string>

std::unique_ptr<IMailClient> NewMailSession(const TMailAccount& Account, const std::string& Password,
                                            const std::string& Authorities, TMailTicks Ticks);
