// A program for ReaderLifeTest that a test kills: it starts a mail reader through the proxy, as
// the program does, and has it log on to the server at 127.0.0.1:<port>, which never answers.
// It prints the reader's pid as the call begins, then waits in the call until it is killed.
#include "platform/mail/MailReader.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    MailReader::SetObserver({[](pid_t Reader) {
                                 std::printf("%d\n", static_cast<int>(Reader));
                                 std::fflush(stdout);
                             },
                             {}});
    TMailAccount Account;
    Account.Incoming = {"127.0.0.1", static_cast<uint16_t>(std::atoi(argv[1])), TMailSecurity::Tls};
    Account.Outgoing = Account.Incoming;
    Account.User = "tester";
    const std::unique_ptr<IMailClient> Client = NewMailClient(Account, "secret");
    Client->LogOn();
    return 1;
}
