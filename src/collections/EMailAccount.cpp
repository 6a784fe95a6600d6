/*
 * Keeps the mail account in an ini file, judges whether it is complete, and routes two replaceable
 * steps: making the client and asking the user. LoadMailAccount passes what it read through
 * MailAccountProblem, the same test the dialog's OK button uses. SaveMailAccount makes no such
 * test and writes what it is given. The password only passes through as an argument and has no key
 * in the ini file.
 */
#include "collections/EMailAccount.h"

#include "collections/EMailAccountDlg.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/ProgramFolders.h"
#include "rtl/SysUtils.h"

namespace EMailAccountImpl {

constexpr const char* Section = "Account";

// A local static is made at the first call, so a setter may run this early, even while other
// globals are still being set up.
TMailClientFactory& Factory() {
    static TMailClientFactory F;
    return F;
}

TMailAccountAsker& Asker() {
    static TMailAccountAsker A;
    return A;
}

void ReadServer(const TIniFile& Ini, const std::string& Prefix, TMailServer& Server) {
    Server.Host = Ini.ReadString(Section, Prefix + "Server", "");
    const int32_t Port = Ini.ReadInteger(Section, Prefix + "Port", 0);
    // The range is tested before the cast: 70000 would otherwise wrap to 4464 and look valid. Port
    // 0 means none, which MailAccountProblem refuses.
    Server.Port = Port > 0 && Port <= 65535 ? static_cast<uint16_t>(Port) : 0;
    Server.Security = SameText(Ini.ReadString(Section, Prefix + "Security", "TLS"), "STARTTLS")
                          ? TMailSecurity::StartTls
                          : TMailSecurity::Tls;
}

void WriteServer(TIniFile& Ini, const std::string& Prefix, const TMailServer& Server) {
    Ini.WriteString(Section, Prefix + "Server", Server.Host);
    Ini.WriteInteger(Section, Prefix + "Port", Server.Port);
    Ini.WriteString(Section, Prefix + "Security", Server.Security == TMailSecurity::StartTls ? "STARTTLS" : "TLS");
}

bool HasBadCharacter(const std::string& S) {
    for (const char C : S)
        if (static_cast<unsigned char>(C) < ' ') return true;
    return false;
}

}  // namespace EMailAccountImpl

using namespace EMailAccountImpl;

std::string MailAccountFileName() { return JoinPath(UserFolder(), "MailAccount.Ini"); }

bool LoadMailAccount(TMailAccount& Account) {
    try {
        TIniFile Ini(MailAccountFileName());
        // Filled apart from Account, so the caller's account stays as it was whenever false is
        // returned.
        TMailAccount Read;
        Read.Protocol = SameText(Ini.ReadString(Section, "Protocol", "IMAP"), "POP3") ? TMailProtocol::Pop3
                                                                                        : TMailProtocol::Imap;
        ReadServer(Ini, "Incoming", Read.Incoming);
        ReadServer(Ini, "Outgoing", Read.Outgoing);
        Read.User = Ini.ReadString(Section, "User", "");
        Read.From = Ini.ReadString(Section, "From", "");
        if (!MailAccountProblem(Read).empty()) return false;
        Account = Read;
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool SaveMailAccount(const TMailAccount& Account, std::string& Error) {
    try {
        TIniFile Ini(MailAccountFileName());
        Ini.WriteString(Section, "Protocol", Account.Protocol == TMailProtocol::Pop3 ? "POP3" : "IMAP");
        WriteServer(Ini, "Incoming", Account.Incoming);
        WriteServer(Ini, "Outgoing", Account.Outgoing);
        Ini.WriteString(Section, "User", Account.User);
        Ini.WriteString(Section, "From", Account.From);
        Ini.UpdateFile();
        return true;
    } catch (const Exception& E) {
        Error = E.Message();
    }
    return false;
}

std::string MailAccountProblem(const TMailAccount& Account) {
    // The first problem found is the one told: incoming server, outgoing server, then user. From
    // is not looked at, so an account that has never sent still loads.
    for (const TMailServer* Server : {&Account.Incoming, &Account.Outgoing}) {
        const char* Which = Server == &Account.Incoming ? "incoming" : "outgoing";
        if (Trim(Server->Host).empty() || HasBadCharacter(Server->Host))
            return std::string("Enter the ") + Which + " mail server.";
        if (Server->Port == 0) return std::string("Enter the port of the ") + Which + " mail server (1 to 65535).";
    }
    if (Account.User.empty() || HasBadCharacter(Account.User)) return "Enter the user name.";
    return "";
}

// The incoming host alone, which Client pairs with the user: another port or outgoing server still
// finds the same password.
std::string MailPasswordServer(const TMailAccount& Account) { return Account.Incoming.Host; }

void SetMailClientFactory(TMailClientFactory Value) { Factory() = std::move(Value); }

std::unique_ptr<IMailClient> MakeMailClient(const TMailAccount& Account, const std::string& Password) {
    return Factory() ? Factory()(Account, Password) : NewMailClient(Account, Password);
}

void SetMailAccountAsker(TMailAccountAsker Value) { Asker() = std::move(Value); }

bool AskMailAccount(TMailAccount& Account, std::string& Password, TComponent* Owner) {
    // A replacement asker gets no Owner, and its answer is not checked here.
    return Asker() ? Asker()(Account, Password) : ShowMailAccountDialog(Account, Password, Owner);
}
