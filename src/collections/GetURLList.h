// The internet address list's file, PictList.Ini: one address a line (CR LF), in list order, and
// what the window needs to know about an address.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The addresses of the file's text: each line without its line end and surrounding blanks;
// empty lines are left out. Any bytes are accepted.
std::vector<std::string> ReadURLList(std::string_view Text);
// The file's text for List: each address followed by CR LF.
std::string URLListText(const std::vector<std::string>& List);
// True when List holds Address, compared without regard to case.
bool URLListHolds(const std::vector<std::string>& List, std::string_view Address);

// The address as the network module takes it: http and https addresses as they are, one starting
// with "www." as https; empty for any other scheme or text.
std::string WebAddress(std::string_view Address);
// The extension of the last part of the address's path, upper-cased with its dot (".JPG"), or
// empty when it has none: the query ("?...") and the fragment ("#...") are not part of the path,
// nor is the host ("http://example.com" has none).
std::string URLExtension(std::string_view Address);
