// Handing a file or a web address to the desktop: an http or https address goes to the desktop's
// browser, a file to the application the desktop sets for its type. The program never runs the
// file itself. When nothing takes it, the user is told the address and that nothing can open it.
#pragma once

#include <functional>
#include <string>

class QUrl;

// True when Text is an address rather than a file: it has a scheme ("://") or starts with "www.".
bool IsAddress(const std::string& Text);

// Hands Target (a file path, an http or https address, or an address starting with "www.") to the
// desktop. An address with any other scheme is refused. False, after telling the user, when it
// could not be handed over.
bool OpenWithDesktop(const std::string& Target);

// Replaces the desktop's opener (tests); the opener answers whether it took the URL. An empty
// opener restores the desktop's.
using TDesktopOpener = std::function<bool(const QUrl& Url)>;
void SetDesktopOpener(TDesktopOpener Opener);
