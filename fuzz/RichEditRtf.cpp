// Feeds arbitrary bytes to the rich-text reader of the rich edit. Whatever the input, the
// reader either refuses it or fills the document, never crashing or running away.
#include "support/FuzzSupport.h"

#include "ui/RichEditRtf.h"

#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzSupport::EnsureGuiApplication();
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    QTextDocument Document;
    if (ReadRtfDocument(Text, Document)) (void)Document.toPlainText();
    return 0;
}
