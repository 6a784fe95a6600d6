// What the library's objects store in form data: a list item as its byte block "Internal", a
// gradient's colour list.
#include "buttons/KitGradient.h"
#include "buttons/KitTextLists.h"

#include "rtl/Streams.h"
#include "rtl/StringList.h"
#include "ui/Filer.h"

#include <gtest/gtest.h>

namespace {

// Writes one object's properties to a memory stream and reads them back into a second object, so
// the tests compare what survives storage. The stream must be rewound between the two steps,
// because writing leaves the position at the end.
template <class T>
void CopyThroughFormData(T& Source, T& Dest) {
    TMemoryStream Stream;
    TWriter Writer(Stream);
    Writer.WriteProperties(&Source);
    Stream.SetPosition(0);
    TReader Reader(Stream);
    Reader.ReadProperties(&Dest);
}

TEST(KitFormData, ListItemStoresItselfAsInternal) {
    TKitStringListItem Source(nullptr), Dest(nullptr);
    Source.Ident = 4;
    Source.Description = "Tips";
    Source.Items()->Add("one");
    CopyThroughFormData(Source, Dest);
    EXPECT_EQ(Dest.Ident, 4);
    EXPECT_EQ(Dest.Description, "Tips");
    EXPECT_EQ(Dest.Items()->Text(), "one\r\n");
}

TEST(KitFormData, GradientStoresItsColourListOnlyWhenItHasOne) {
    TKitGradient Source, Dest;
    Source.SetColorList({clRed, clLime, clBlue});
    // The different starting list shows that reading replaces it; the counter attached afterwards
    // sees only the read, which must notify once.
    Dest.SetColorList({clWhite});
    int Fired = 0;
    Dest.OnChange = [&](TObject*) { ++Fired; };
    CopyThroughFormData(Source, Dest);
    EXPECT_EQ(Dest.ColorList(), Source.ColorList());
    EXPECT_EQ(Fired, 1);

    // Plain has no colour list, so none is stored, and reading must leave the destination's own
    // list alone instead of clearing it.
    TKitGradient Plain, Untouched;
    Untouched.SetColorList({clWhite});
    CopyThroughFormData(Plain, Untouched);
    EXPECT_EQ(Untouched.ColorList(), std::vector<TColor>{clWhite});
}

} // namespace
