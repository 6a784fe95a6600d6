// Feeds arbitrary bytes to the rich-text reader of the rich edit. Whatever the input, the
// reader either refuses it or fills the document, never crashing or running away.
#include "ui/RichEditRtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static QGuiApplication* App = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int Argc = 1;
        static char Name[] = "fuzz_RichEditRtf";
        static char* Argv[] = {Name, nullptr};
        return new QGuiApplication(Argc, Argv);
    }();
    (void)App;
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    QTextDocument Document;
    if (ReadRtfDocument(Text, Document)) (void)Document.toPlainText();
    return 0;
}
