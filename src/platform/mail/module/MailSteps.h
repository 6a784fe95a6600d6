// The steps the module tells its watcher of (see MailModuleWatch in MailModule.h).
#pragma once

#include "platform/mail/MailModule.h"

namespace MailSteps {

// Tells the watcher, if any, that Step begins for Size bytes.
void Begin(TMailStep Step, uint64_t Size);
// Whether MimeShape refuses deep messages before they are parsed (the default).
bool ShapeGuard();

} // namespace MailSteps
