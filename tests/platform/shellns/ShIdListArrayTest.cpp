/*
 * Checks the packing of a parent list and several item lists into one byte block, and the parser
 * that unpacks it. The first test compares the unpacked lists with the originals byte for byte;
 * the second damages a good block in one place at a time and expects a refusal with empty outputs.
 */
#include "platform/shellns/ShIdListArray.h"

#include <gtest/gtest.h>

namespace {

// Owns what the parser returns: the parent and each item are separate lists, freed together when
// the test leaves its scope.
struct TParsed {
    PItemIDList Parent = nullptr;
    std::vector<PItemIDList> Items;
    ~TParsed() {
        ILFree(Parent);
        for (auto* I : Items) ILFree(I);
    }
};

} // namespace

TEST(ShIdListArray, RoundTripAndByteLayout) {
    TItemIdListPtr Computer(ILCreateItem(TShItemKind::Computer, {}));
    TItemIdListPtr A(ILCreateItem(TShItemKind::File, "a.jpg"));
    TItemIdListPtr B(ILCreateItem(TShItemKind::Folder, "ü"));
    const std::string Bytes = ShMakeIdListArray(Computer.get(), {A.get(), B.get()});
    ASSERT_GE(Bytes.size(), 16u);
    EXPECT_EQ(Bytes[0], 2);
    EXPECT_EQ(static_cast<uint8_t>(Bytes[4]), 16); // the parent right after the header
    TParsed P;
    ASSERT_TRUE(ShParseIdListArray(Bytes.data(), Bytes.size(), P.Parent, P.Items));
    EXPECT_TRUE(ILIsEqualBytes(P.Parent, Computer.get()));
    ASSERT_EQ(P.Items.size(), 2u);
    EXPECT_TRUE(ILIsEqualBytes(P.Items[0], A.get()));
    EXPECT_TRUE(ILIsEqualBytes(P.Items[1], B.get()));
    // The desktop as parent is the empty list.
    const std::string Desktop = ShMakeIdListArray(nullptr, {A.get()});
    TParsed D;
    ASSERT_TRUE(ShParseIdListArray(Desktop.data(), Desktop.size(), D.Parent, D.Items));
    EXPECT_EQ(ILGetSize(D.Parent), 2u);
}

TEST(ShIdListArray, RefusesDataThatLies) {
    TItemIdListPtr A(ILCreateItem(TShItemKind::File, "a"));
    // Good is 20 bytes: a count, two 4-byte offsets, the 2-byte empty parent at 12 and the 6-byte
    // item list at 14. That makes byte 4 the parent's offset, byte 8 the item's, and size - 6 the
    // item's length field.
    const std::string Good = ShMakeIdListArray(nullptr, {A.get()});
    auto Patched = [&](size_t At, uint8_t Value) {
        std::string S = Good;
        S[At] = static_cast<char>(Value);
        return S;
    };
    const std::vector<std::string> Bad = {
        "",
        std::string("\x01\x00\x00", 3),
        Patched(0, 0xFF),                   // count far beyond the data
        Patched(4, 0xFF),                   // parent offset outside
        Patched(8, 2),                      // item offset inside the header
        Good.substr(0, Good.size() - 1),    // last list cut short
        Patched(Good.size() - 6, 0x40),     // item length beyond the data
    };
    for (const auto& B : Bad) {
        TParsed P;
        EXPECT_FALSE(ShParseIdListArray(B.data(), B.size(), P.Parent, P.Items)) << B.size();
        EXPECT_EQ(P.Parent, nullptr);
        EXPECT_TRUE(P.Items.empty());
    }
}
