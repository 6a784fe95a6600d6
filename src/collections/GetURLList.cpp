/*
 * Turns PictList.Ini's text into a list of addresses and back, and picks single addresses apart.
 * Nothing here opens a file or keeps state, so reading, writing and opening are the caller's work.
 */
#include "collections/GetURLList.h"

#include "rtl/SysUtils.h"

std::vector<std::string> ReadURLList(std::string_view Text) {
    std::vector<std::string> List;
    while (!Text.empty()) {
        const size_t End = Text.find('\n');
        std::string Line = Trim(Text.substr(0, End));
        if (!Line.empty()) List.push_back(std::move(Line));
        if (End == std::string_view::npos) break;
        Text.remove_prefix(End + 1);
    }
    return List;
}

std::string URLListText(const std::vector<std::string>& List) {
    std::string Text;
    for (const std::string& Address : List)
        Text += Address + "\r\n";
    return Text;
}

bool URLListHolds(const std::vector<std::string>& List, std::string_view Address) {
    const std::string Wanted = UpperCase(std::string(Address));
    for (const std::string& Line : List)
        if (UpperCase(Line) == Wanted) return true;
    return false;
}

std::string WebAddress(std::string_view Address) {
    const std::string Lower = LowerCase(std::string(Address));
    // The scheme is matched on the lower-cased copy, but the address goes back as given, since the
    // case of a path can matter to the server.
    if (Lower.starts_with("http://") || Lower.starts_with("https://")) return std::string(Address);
    if (Lower.starts_with("www.")) return "https://" + std::string(Address);
    return {};
}

std::string URLExtension(std::string_view Address) {
    const size_t Scheme = Address.find("://");
    std::string_view Rest = Scheme == std::string_view::npos ? Address : Address.substr(Scheme + 3);
    Rest = Rest.substr(0, Rest.find_first_of("?#"));
    const size_t PathStart = Rest.find('/');
    if (PathStart == std::string_view::npos) return {};
    // Blanks and control characters at the name's ends are not part of its extension.
    const std::string Name = Trim(Rest.substr(Rest.rfind('/') + 1));
    const size_t Dot = Name.rfind('.');
    if (Dot == std::string::npos || Dot + 1 == Name.size()) return {};
    return UpperCase(Name.substr(Dot));
}
