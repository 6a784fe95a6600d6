// Feeds arbitrary bytes to the readers of the address book and the sent-mail log: the lines of
// the file, each split into name and address. A line read back and written again reads the same.
#include "collections/MailFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::vector<std::string> Lines = MailListLines(std::string_view(reinterpret_cast<const char*>(Data), Size));
    for (const std::string& Line : Lines) {
        if (Line.find_first_of(std::string_view("\n\0", 2)) != std::string::npos) std::abort();
        std::string Name, Address;
        SplitMailAddrLine(Line, Name, Address);
        if (Name.size() + Address.size() > Line.size()) std::abort();
    }
    if (MailListLines(MailListText(Lines)) != Lines) std::abort();
    return 0;
}
