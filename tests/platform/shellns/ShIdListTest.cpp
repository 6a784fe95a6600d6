/*
 * Pins down the byte format of item lists and the functions that copy, join, split and decode
 * them. A list is a run of items, each led by a 16-bit length that counts itself, and ends with a
 * zero length. Two separate gates are tested: ILIsWellFormed checks the structure of a sized
 * buffer, while ILDecodeItem receives no size and judges the kind and name of an item.
 */
#include "platform/shellns/ShIdList.h"

#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// ILGetSize counts the two terminator bytes, so they are part of the copy; a null list gives an
// empty vector.
std::vector<uint8_t> BytesOf(PCItemIDList List) {
    const auto* P = reinterpret_cast<const uint8_t*>(List);
    return std::vector<uint8_t>(P, P + ILGetSize(List));
}

// The two source items are freed on return, so the combined list has to be a copy of its own.
TItemIdListPtr Two(const char* A, const char* B) {
    TItemIdListPtr First(ILCreateItem(TShItemKind::Folder, A));
    TItemIdListPtr Second(ILCreateItem(TShItemKind::File, B));
    return TItemIdListPtr(ILCombine(First.get(), Second.get()));
}

} // namespace

TEST(ShIdList, NoListAndEmptyListAreDifferentThings) {
    // Cloning null yields a real list holding nothing but its terminator. The two count as equally
    // empty, yet differ in size (0 against 2) and are not equal bytes.
    TItemIdListPtr Empty(ILClone(nullptr));
    EXPECT_EQ(ILGetSize(nullptr), 0u);
    EXPECT_EQ(ILGetSize(Empty.get()), 2u);
    EXPECT_EQ(BytesOf(Empty.get()), (std::vector<uint8_t>{0, 0}));
    EXPECT_TRUE(ILIsEmpty(nullptr));
    EXPECT_TRUE(ILIsEmpty(Empty.get()));
    EXPECT_EQ(ILGetCount(nullptr), 0);
    EXPECT_EQ(ILGetCount(Empty.get()), 0);
    EXPECT_FALSE(ILIsEqualBytes(nullptr, Empty.get()));
    EXPECT_TRUE(ILIsEqualBytes(nullptr, nullptr));
}

TEST(ShIdList, ItemByteFormatIsLengthKindName) {
    TItemIdListPtr Item(ILCreateItem(TShItemKind::File, "ab"));
    // Length 5 is 2 for the length field, 1 for the kind and 2 for "ab". The last two zeros are
    // the list's terminator and are not counted.
    EXPECT_EQ(BytesOf(Item.get()), (std::vector<uint8_t>{5, 0, 6, 'a', 'b', 0, 0}));
    TShItem Decoded;
    ASSERT_TRUE(ILDecodeItem(Item.get(), Decoded));
    EXPECT_EQ(Decoded.Kind, TShItemKind::File);
    EXPECT_EQ(Decoded.Name, "ab");
}

TEST(ShIdList, CopyJoinAndSplit) {
    auto List = Two("dir", "é.jpg");
    EXPECT_EQ(ILGetCount(List.get()), 2);
    // "dir" takes 2 + 1 + 3 = 6 bytes. "é.jpg" is 6 bytes in UTF-8, which makes 9, and the
    // terminator adds 2.
    EXPECT_EQ(ILGetSize(List.get()), 6u + 9u + 2u);
    TItemIdListPtr Copy(ILClone(List.get()));
    EXPECT_TRUE(ILIsEqualBytes(List.get(), Copy.get()));
    EXPECT_NE(List.get(), Copy.get());

    TItemIdListPtr JoinedNone(ILCombine(nullptr, List.get()));
    TItemIdListPtr JoinedEmpty(ILCombine(List.get(), TItemIdListPtr(ILClone(nullptr)).get()));
    EXPECT_TRUE(ILIsEqualBytes(JoinedNone.get(), List.get()));
    EXPECT_TRUE(ILIsEqualBytes(JoinedEmpty.get(), List.get()));
    TItemIdListPtr BothNone(ILCombine(nullptr, nullptr));
    EXPECT_EQ(ILGetSize(BothNone.get()), 2u);

    TItemIdListPtr First(ILCloneFirst(List.get()));
    TShItem Item;
    ASSERT_TRUE(ILDecodeItem(First.get(), Item));
    EXPECT_EQ(Item.Name, "dir");
    ASSERT_TRUE(ILDecodeItem(ILFindLastID(List.get()), Item));
    EXPECT_EQ(Item.Name, "é.jpg");
    EXPECT_EQ(ILFindLastID(nullptr), nullptr);
    // Asking for more items than there are gives the whole list, and asking for none gives the
    // empty list.
    EXPECT_EQ(ILGetCount(TItemIdListPtr(ILCloneFirstN(List.get(), 5)).get()), 2);
    EXPECT_EQ(ILGetSize(TItemIdListPtr(ILCloneFirstN(List.get(), 0)).get()), 2u);
}

TEST(ShIdList, DecodeRefusesItemsThatAreNotOurs) {
    struct TCase {
        std::vector<uint8_t> Bytes;
        bool Ok;
    };
    const TCase Cases[] = {
        {{4, 0, 5, 'a', 0, 0}, true},
        {{4, 0, 9, 'a', 0, 0}, false},            // unknown kind
        {{3, 0, 5, 0, 0}, false},                 // folder without a name
        {{5, 0, 5, '.', '.', 0, 0}, false},       // ".."
        {{5, 0, 6, 'a', '/', 0, 0}, false},       // "/" inside a name
        {{4, 0, 1, 'x', 0, 0}, false},            // Computer with a name
        {{5, 0, 4, 'a', 'b', 0, 0}, false},       // volume that is not absolute
        {{5, 0, 6, 'a', 0, 0, 0}, false},         // NUL inside a name
    };
    for (const auto& C : Cases) {
        TShItem Item;
        EXPECT_EQ(ILDecodeItem(reinterpret_cast<PCItemIDList>(C.Bytes.data()), Item), C.Ok);
    }
}

TEST(ShIdList, WellFormednessOfOutsideBytes) {
    struct TCase {
        std::vector<uint8_t> Bytes;
        bool Ok;
    };
    const TCase Cases[] = {
        {{0, 0}, true},
        {{4, 0, 5, 'a', 0, 0}, true},
        {{4, 0, 5, 'a'}, false},          // no terminator
        {{9, 0, 5, 'a', 0, 0}, false},    // item longer than the buffer
        {{1, 0, 0, 0}, false},            // item shorter than its length field
        {{0, 0, 0, 0}, false},            // bytes after the terminator
        {{}, false},
    };
    // Only the structure counts here; kind and name are left to ILDecodeItem.
    for (const auto& C : Cases) EXPECT_EQ(ILIsWellFormed(C.Bytes.data(), C.Bytes.size()), C.Ok);
}

TEST(ShIdList, LongNamesFitAnItem) {
    const std::string Name(255 * 4 / 4, 'n');
    TItemIdListPtr Item(ILCreateItem(TShItemKind::File, Name));
    TShItem Decoded;
    ASSERT_TRUE(ILDecodeItem(Item.get(), Decoded));
    EXPECT_EQ(Decoded.Name, Name);
    // The length field has 16 bits and holds at most 65535, so a 70000-byte name cannot be stored
    // and must throw.
    EXPECT_THROW(ILCreateItem(TShItemKind::File, std::string(70000, 'x')), Exception);
}
