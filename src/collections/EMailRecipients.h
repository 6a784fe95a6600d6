// The To text of the e-mail window: addresses separated by ";".
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The addresses of To in order: each piece between ";" trimmed of blanks, empty pieces skipped.
// Every address is kept, however many there are.
std::vector<std::string> SplitRecipients(std::string_view To);

// True for an address a mail server can take: one "@" with a local part and a domain, no
// blanks, control characters, quotes, angle brackets, commas or semicolons, at most 254 bytes.
bool IsMailAddress(std::string_view Address);

// With "9999" the number of addresses in To; otherwise the 1-based position of the address
// equal to Arg (ignoring case and blanks around it) or -1.
int ParseToList(std::string_view To, std::string_view Arg);

// The addresses joined into a To text, "; " between them.
std::string JoinRecipients(const std::vector<std::string>& Addresses);

// To with Address appended, after ";" unless To is blank.
std::string AppendRecipient(std::string_view To, std::string_view Address);

// What the user is told of the addresses of To that are not valid, "" when all are: each named,
// with how to separate two addresses when one looks like two run together.
std::string InvalidRecipientsText(const std::vector<std::string>& To);
