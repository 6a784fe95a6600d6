// Feeds arbitrary bytes, as a received message's HTML form, to what the mail window makes of it:
// the readable text it shows (EMailHtmlText, QTextDocument's HTML reader over a document that loads
// nothing). Whatever the HTML, nothing may crash, leak or run away, and the text holds no picture's
// stand-in character.
#include "support/FuzzSupport.h"

#include "collections/EMailHtmlText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzSupport::EnsureGuiApplication();
    const std::string Text = EMailHtmlText(std::string(reinterpret_cast<const char*>(Data), Size));
    // U+FFFC, the object replacement character, in UTF-8.
    if (Text.find("\xEF\xBF\xBC") != std::string::npos) std::abort();
    return 0;
}
