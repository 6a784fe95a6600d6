// Feeds arbitrary bytes to the string list's text readers: SetText and LoadFromStream must
// agree, and the text they make reads back to the same strings.
#include "rtl/StringList.h"
#include "rtl/Streams.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    TStringList FromText;
    FromText.SetText(Text);
    TStringStream Stream(Text);
    TStringList FromStream;
    FromStream.LoadFromStream(Stream);
    if (FromText.Text() != FromStream.Text()) std::abort();
    TStringList Again;
    Again.SetText(FromText.Text());
    if (Again.Count() != FromText.Count()) std::abort();
    for (int I = 0; I < Again.Count(); ++I)
        if (Again[I] != FromText[I]) std::abort();
    FromText.SetCommaText(Text);
    Again.SetCommaText(FromText.CommaText());
    if (Again.Count() != FromText.Count()) std::abort();
    return 0;
}
