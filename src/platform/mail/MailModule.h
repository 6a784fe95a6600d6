// What the mail module (module/, built apart as liblumivex_mail.so beside the executable) gives
// the program: it holds everything that calls libetpan and GnuTLS, so the program opens them at
// its first mail, not at its start (the passwords are the secrets module's, SecretModule.h).
#pragma once

#include "platform/mail/MailClient.h"

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>

// The program's clock: milliseconds that never go back (GetTickCount64, which tests drive).
using TMailTicks = uint64_t (*)();

// The time a transfer of Size bytes (as the server declared them) may take from its command to
// its last byte, in milliseconds: two minutes, and one more for each 2 MB (about 34 KB a second).
inline uint64_t MailTransferTime(uint64_t Size) {
    return (2 + Size / (uint64_t(2) << 20)) * 60000;
}
// The time one call gives the server for all its replies, in milliseconds, a message's transfer
// adding its own: four minutes. The program gives a call a minute more (MailReader's CallTime),
// so that a server too slow is said as such before the program ends the call.
inline constexpr uint64_t MailServerTime = 4 * 60000;

class IMailModule {
public:
    virtual ~IMailModule() = default;
    // A client of Account; Authorities: the PEM text of the authorities trusted instead of the
    // system's store, or empty; Ticks: the clock that times its transfers.
    virtual std::unique_ptr<IMailClient> NewClient(const TMailAccount& Account, const std::string& Password,
                                                   const std::string& Authorities, TMailTicks Ticks) const = 0;
    // Takes apart a whole received message as Fetch does (see IMailClient::Fetch).
    virtual TMailStatus ReadMessage(const char* Data, size_t Size, const std::string& Folder,
                                    TMailMessage& Message) const = 0;
};

// A step of the module's work that a watcher times and names when the work ends in it: the
// transfer of a message of Size bytes (as the server declared them) begins, or the module begins
// to take apart a received message of Size bytes (libetpan's MIME parser and what follows).
enum class TMailStep : uint8_t { Transfer, Parse };
using TMailStepHook = void (*)(TMailStep Step, uint64_t Size);

// Told at each step begun (Hook, or null for none). ShapeGuard false lets every message through
// to the parser, without MimeShape's quick refusal of the deep ones: the tests show with it that
// the mail reader's process holds on its own.
extern "C" void MailModuleWatch(TMailStepHook Hook, bool ShapeGuard);

// What the module's host (the mail reader) does for it, so that the module itself opens no
// connection and writes no file: Connector makes a connected socket to Server (the program
// resolves the name and connects, the reader gets the socket), or -1 with the reason in Why;
// Parts takes each attachment of a message taken apart (its cleaned name, unique within the
// message, and its bytes), true when taken, else false with the reason in Why. Without a
// connector the module cannot connect (the fuzz targets give their own streams); without Parts
// attachments are written into the caller's folder (the tests that take messages apart here).
using TMailConnector = int (*)(const TMailServer& Server, std::string& Why);
using TMailPartTaker = bool (*)(const std::string& Name, const std::string& Content, std::string& Why);
extern "C" void MailModuleHost(TMailConnector Connector, TMailPartTaker Parts);

// The name the module greets an SMTP server with (EHLO): the computer's name as the system gives
// it, or "localhost" when it has none a greeting may carry (letters, digits, '-' and '.').
inline std::string MailComputerName() {
    char Name[256] = {};
    if (::gethostname(Name, sizeof Name - 1) != 0 || !*Name) return "localhost";
    for (const char* At = Name; *At; ++At)
        if (!std::isalnum(static_cast<unsigned char>(*At)) && *At != '-' && *At != '.') return "localhost";
    return Name;
}

// Gives the module the computer's name (MailComputerName) to greet SMTP servers with: the mail
// reader gets it from the program, since it cannot ask the system behind its fence. Without it
// the module asks the system.
extern "C" void MailModuleComputerName(const char* Name);

// Reads the system's certificate authorities once, for every later connection that trusts them
// (the reader does it before its fence, so that its connections read no file for it).
extern "C" void MailModuleLoadSystemTrust();

// Makes ready the few character-set conversions that would open a file (module/MailCharsets.h):
// the reader does it before its fence, so that every character set a message names converts
// behind it.
extern "C" void MailModuleLoadCharsets();

// The module's factory: the one module object.
using TMailModuleFactory = const IMailModule*();
inline constexpr char MailModuleName[] = "liblumivex_mail.so";
inline constexpr char MailModuleObjectName[] = "MailModuleObject";

// The mail module opened in this process, once at the first call; null when it cannot be opened.
// The program itself runs the module in its mail reader (MailReader.h); the tests and fuzz
// targets that take messages apart directly call it here.
const IMailModule* MailModule();
