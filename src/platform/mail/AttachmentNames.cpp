#include "platform/mail/AttachmentNames.h"

#include <algorithm>
#include <cctype>

namespace {

// The name of an attachment whose wish leaves nothing.
constexpr const char* Fallback = "attachment";

// The text without its leading and trailing dots and blanks.
std::string TrimDotsAndBlanks(const std::string& Text) {
    const size_t First = Text.find_first_not_of(". ");
    if (First == std::string::npos) return {};
    return Text.substr(First, Text.find_last_not_of(". ") - First + 1);
}

// The first Size bytes of Text or fewer, never ending inside a UTF-8 character; bytes that are
// not UTF-8 are cut where they stand (a character has at most three bytes after its first).
std::string CutUtf8(const std::string& Text, size_t Size) {
    if (Text.size() <= Size) return Text;
    size_t Cut = Size;
    while (Cut > 0 && Size - Cut < 3 && (static_cast<unsigned char>(Text[Cut]) & 0xC0) == 0x80)
        --Cut;
    return Text.substr(0, (static_cast<unsigned char>(Text[Cut]) & 0xC0) == 0x80 ? Size : Cut);
}

std::string Upper(std::string Text) {
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return std::toupper(C); });
    return Text;
}

// Name cut to Size bytes; its extension (up to 16 bytes) kept whole. A stem cut to nothing
// becomes "attachment", so the name never starts with the extension's dot.
std::string Shorten(const std::string& Name, size_t Size) {
    if (Name.size() <= Size) return Name;
    const size_t Dot = Name.rfind('.');
    const std::string Extension =
        Dot != std::string::npos && Dot > 0 && Name.size() - Dot <= 16 ? Name.substr(Dot) : "";
    const std::string Stem =
        TrimDotsAndBlanks(CutUtf8(Name.substr(0, Name.size() - Extension.size()), Size - Extension.size()));
    return (Stem.empty() ? Fallback : Stem) + Extension;
}

} // namespace

std::string TAttachmentNames::Give(const std::string& Wanted) {
    const size_t Slash = Wanted.find_last_of("/\\");
    std::string Name;
    for (char C : Slash == std::string::npos ? Wanted : Wanted.substr(Slash + 1))
        if (static_cast<unsigned char>(C) >= 0x20 && C != 0x7F) Name += C;
    Name = Shorten(TrimDotsAndBlanks(Name), MaxLength);
    if (Name.empty()) Name = Fallback;
    std::string Result = Name;
    for (int Number = 2; FGiven.count(Upper(Result)); ++Number) {
        const std::string Suffix = " (" + std::to_string(Number) + ")";
        const std::string Short = Shorten(Name, MaxLength - Suffix.size());
        const size_t Dot = Short.rfind('.');
        Result = Dot == std::string::npos || Dot == 0 ? Short + Suffix
                                                      : Short.substr(0, Dot) + Suffix + Short.substr(Dot);
    }
    FGiven.insert(Upper(Result));
    return Result;
}
