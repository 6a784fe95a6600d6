/*
 * Takes the To text of a message apart into addresses, checks them and puts them together again.
 * SplitRecipients does the cutting, so the positions ParseToList returns count the same pieces
 * that a send goes to. The functions keep no state and show nothing; InvalidRecipientsText only
 * builds the words for its caller.
 */
#include "collections/EMailRecipients.h"

#include "rtl/SysUtils.h"

std::vector<std::string> SplitRecipients(std::string_view To) { return SplitTrimmed(To, ';'); }

bool IsMailAddress(std::string_view Address) {
    if (Address.empty() || Address.size() > 254) return false;
    const size_t At = Address.find('@');
    if (At == 0 || At == std::string_view::npos || At + 1 >= Address.size()) return false;
    if (Address.find('@', At + 1) != std::string_view::npos) return false;
    for (const char C : Address) {
        // Unsigned, so that bytes above 0x7F do not count as negative and fail the test for
        // blanks; they are let through.
        const auto U = static_cast<unsigned char>(C);
        if (U <= ' ' || U == 0x7F || std::string_view("\"<>(),;:[]\\").find(C) != std::string_view::npos) return false;
    }
    const std::string_view Domain = Address.substr(At + 1);
    // Domain has at least one character, since "ann@" was refused above, so front and back may be
    // read.
    return Domain.front() != '.' && Domain.back() != '.' && Domain.find("..") == std::string_view::npos;
}

int ParseToList(std::string_view To, std::string_view Arg) {
    const std::vector<std::string> Addresses = SplitRecipients(To);
    if (Arg == "9999") return static_cast<int>(Addresses.size());
    const std::string Wanted = Trim(Arg);
    for (size_t I = 0; I < Addresses.size(); ++I)
        if (AnsiSameText(Addresses[I], Wanted)) return static_cast<int>(I) + 1;
    return -1;
}

std::string JoinRecipients(const std::vector<std::string>& Addresses) {
    std::string Text;
    for (const std::string& A : Addresses) Text += (Text.empty() ? "" : "; ") + A;
    return Text;
}

std::string AppendRecipient(std::string_view To, std::string_view Address) {
    if (Trim(To).empty()) return std::string(Address);
    // A To that already ends in "; " gets a second ";", and SplitRecipients skips the empty piece
    // between them.
    return std::string(To) + ";" + std::string(Address);
}

std::string InvalidRecipientsText(const std::vector<std::string>& To) {
    std::string Bad;
    bool Joined = false;  // addresses run together, as with "," between them
    for (const std::string& Address : To)
        if (!IsMailAddress(Address)) {
            Bad += "\n" + Address;
            Joined = Joined || Address.find(',') != std::string::npos || Address.find('@') != Address.rfind('@');
        }
    if (Bad.empty()) return "";
    return "These EMail Addresses are not valid:" + Bad +
           (Joined ? "\n\nSeparate the addresses with \";\", as in \"ann@example.org; bob@example.org\"." : "");
}
