// File names for the attachments of a received message: the name the message gives is only a
// wish of its sender, so it is cleaned before a file of that name is made.
#pragma once

#include <set>
#include <string>

class TAttachmentNames {
public:
    // The longest name given, in bytes.
    static constexpr size_t MaxLength = 120;

    // A plain file name for the wish Wanted, unlike every name given before (case ignored):
    // only its last part after "/" or "\", without control characters, without leading dots
    // and blanks or trailing dots and blanks, cut at MaxLength bytes (keeping the extension and
    // whole UTF-8 characters); "attachment" when nothing is left; a repeated name becomes
    // "name (2).ext", "name (3).ext" and so on.
    std::string Give(const std::string& Wanted);

private:
    std::set<std::string> FGiven;  // upper-cased
};
