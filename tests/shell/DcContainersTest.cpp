/*
 * Checks the shell containers: how their capacity grows and shrinks, how items are inserted,
 * searched, iterated and copied, and which byte layout they stream to. The helpers turn a call
 * into its error text, a container into its saved bytes and bytes back into a container, so most
 * tests compare plain values. Expected errors are compared as whole text, class name included, so
 * rewording a message in the containers breaks tests here. The vectors share item handlers, which
 * count the containers using them and refuse changes while that count is above zero.
 */
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"
#include "shell/DcAnsiStringCardinalVector.h"
#include "shell/DcAnsiStringVector.h"
#include "shell/DcStreams.h"
#include "shell/DcUtils.h"
#include "ui/Filer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Runs Fn and gives what it raised as "ClassName: Message", or "no error" when it returns, so a
// call that wrongly succeeds shows up as a text mismatch. An exception not derived from Exception
// passes through to the test framework.
std::string ErrorOf(const std::function<void()>& Fn) {
    try {
        Fn();
    } catch (const Exception& E) {
        return std::string(E.ClassName()) + ": " + E.Message();
    }
    return "no error";
}

// The bytes are copied into the result because the memory belongs to the stream, which is
// destroyed on return.
Bytes Saved(TDcContainer& C, int32_t Flags = dcAllFlags) {
    TMemoryStream S;
    C.SaveToStream(&S, Flags);
    const auto* P = static_cast<const uint8_t*>(S.Memory());
    return Bytes(P, P + S.Size());
}

void Load(TDcContainer& C, const Bytes& B, int32_t Flags = dcAllFlags) {
    TMemoryStream S;
    // Empty input leaves the stream untouched, so the container is then loaded from a stream of
    // size zero.
    if (!B.empty()) S.WriteBuffer(B.data(), static_cast<int64_t>(B.size()));
    // Writing leaves the position behind the last byte; without the rewind the load would start at
    // the end and find nothing to read.
    S.SetPosition(0);
    C.LoadFromStream(&S, Flags);
}

std::vector<std::string> Strings(const TDcAnsiStringVector& V) {
    std::vector<std::string> Out;
    for (int32_t I = 0; I < V.Count(); ++I)
        Out.push_back(V.GetString(I));
    return Out;
}

// Counts are grouped into capacity classes whose step widens with size: 15 and 16 share 16, 17 to
// 20 share 20, and 21 starts the class of 24. A vector needs a new block when its count moves to
// another class.
TEST(DcVector, CapacityClasses) {
    const int64_t Expected[] = {0,  1,  2,  4,  4,  6,  6,  8,  8,  10, 10,
                                12, 12, 14, 14, 16, 16, 20, 20, 20, 20, 24};
    for (int64_t N = 0; N < static_cast<int64_t>(std::size(Expected)); ++N)
        EXPECT_EQ(CapacityFor(N), Expected[N]) << N;
    EXPECT_EQ(CapacityFor(33), 40);
    EXPECT_EQ(CapacityFor(57), 64);
    EXPECT_EQ(CapacityFor(65), 80);
    // The capacity for the largest 32-bit count is 2147483648, one more than int32_t can hold, so
    // the calculation has to be done in 64 bits.
    EXPECT_EQ(CapacityFor(INT32_MAX), int64_t(1) << 31);
    // In these rows the threshold is the lowest count that still belongs to the argument's
    // capacity class. For 20 it is 17, as the table above gives 20 for 17 but 16 for 16.
    EXPECT_EQ(ShrinkThreshold(17), 17);
    EXPECT_EQ(ShrinkThreshold(20), 17);
    EXPECT_EQ(ShrinkThreshold(24), 21);
    EXPECT_EQ(ShrinkThreshold(40), 33);
    EXPECT_EQ(ShrinkThreshold(16), 15);
    EXPECT_EQ(ShrinkThreshold(1), 1);
    EXPECT_EQ(ShrinkThreshold(0), 0);
}

// Block addresses show whether SetCount reallocated. The checks for a changed address would fail
// if the vector resized its block in place.
TEST(DcVector, SetCountKeepsOrReallocatesTheBlockByCapacityClass) {
    TDcAnsiStringVector V;
    V.SetCount(17);
    uint8_t* Block = V.Items();
    V.SetCount(19);
    EXPECT_EQ(V.Items(), Block); // capacity 20 either way
    V.SetCount(21);
    EXPECT_NE(V.Items(), Block); // 24 items
    Block = V.Items();
    V.SetCount(17);
    EXPECT_NE(V.Items(), Block); // back to 20
    // Going from 17 to 20 and back stays in one class, so the address taken at 20 must survive the
    // shrink to 17.
    V.SetCount(20);
    Block = V.Items();
    V.SetCount(17);
    EXPECT_EQ(V.Items(), Block);
    for (int32_t I = 0; I < V.Count(); ++I)
        EXPECT_EQ(V.GetString(I), "");
    // A count of zero gives the block up altogether: Items is then null, not a pointer to an empty
    // block.
    V.SetCount(0);
    EXPECT_EQ(V.Items(), nullptr);
    EXPECT_EQ(ErrorOf([&] { V.SetCount(-1); }),
              "EDcContainerError: Class TDcAnsiStringVector: List index out of bounds (-1)");
}

// The strings have to survive each move to another block, in both directions. Shrinking drops
// items from the end, and growing again from 30 to 35 yields empty strings, not the old "item 30"
// to "item 34".
TEST(DcVector, GrowingAndShrinkingKeepsTheStrings) {
    TDcAnsiStringVector V;
    for (int I = 0; I < 100; ++I)
        V.Add("item " + std::to_string(I));
    V.SetCount(30);
    ASSERT_EQ(V.Count(), 30);
    for (int I = 0; I < 30; ++I)
        EXPECT_EQ(V.GetString(I), "item " + std::to_string(I));
    V.SetCount(35);
    EXPECT_EQ(V.GetString(34), "");
    while (V.Count() > 1)
        V.DeleteLast();
    EXPECT_EQ(Strings(V), std::vector<std::string>{"item 0"});
}

// Both insert calls return the address of the new first slot, after the existing items have moved
// up by one.
TEST(DcVector, InsertFirstShiftsTheItemsUp) {
    TDcAnsiStringVector V;
    V.Add("a");
    V.Add("b");
    V.Add("c");
    void* First = V.InsertFirst();
    EXPECT_EQ(First, V.FirstItem());
    EXPECT_EQ(Strings(V), (std::vector<std::string>{"", "a", "b", "c"}));
    // The string is assigned straight into the slot that InsertFirstRaw returns, so that slot must
    // already be in a state assignment can replace. The empty item from the earlier InsertFirst
    // moves to index 1.
    DcAssignItemString(V.InsertFirstRaw(), "z");
    EXPECT_EQ(Strings(V), (std::vector<std::string>{"z", "", "a", "b", "c"}));
    EXPECT_EQ(DcItemString(V.LastItem()), "c");
}

// On an empty vector FirstItem and LastItem both report index 0, while DeleteLast has a message of
// its own. With one item, -1 and 1 are the nearest indexes outside the valid range.
TEST(DcVector, ErrorsOnEmptyVectorsAndBadIndexes) {
    TDcAnsiStringVector V;
    EXPECT_EQ(ErrorOf([&] { V.DeleteLast(); }),
              "EDcContainerError: Class TDcAnsiStringVector: Container is empty");
    EXPECT_EQ(ErrorOf([&] { V.LastItem(); }),
              "EDcContainerError: Class TDcAnsiStringVector: List index out of bounds (0)");
    EXPECT_EQ(ErrorOf([&] { V.FirstItem(); }),
              "EDcContainerError: Class TDcAnsiStringVector: List index out of bounds (0)");
    V.Add("x");
    EXPECT_EQ(ErrorOf([&] { V.GetString(-1); }),
              "EDcContainerError: Class TDcAnsiStringVector: List index out of bounds (-1)");
    EXPECT_EQ(ErrorOf([&] { V.GetString(1); }),
              "EDcContainerError: Class TDcAnsiStringVector: List index out of bounds (1)");
    TDcAnsiStringCardinalVector P;
    EXPECT_EQ(ErrorOf([&] { P.GetCardinal(0); }),
              "EDcContainerError: Class TDcAnsiStringCardinalVector: List index out of bounds (0)");
    // The constructor itself raises, so no vector comes into being and its destructor does not
    // run. The message names TDcContainer although a TDcVector is being built.
    EXPECT_EQ(ErrorOf([] { TDcVector V2(nullptr); }),
              "EDcContainerError: Class TDcContainer: ItemHandler is nil");
    EXPECT_EQ(ErrorOf([&] { V.LoadFromStream(nullptr); }),
              "EDcContainerError: Class TDcAnsiStringVector: Stream is nil");
    EXPECT_EQ(ErrorOf([&] { V.SaveToStream(nullptr); }),
              "EDcContainerError: Class TDcAnsiStringVector: Stream is nil");
}

// Search with the string handler's own comparison as the test.
const TDcSameItemsFunc SameString = [](const void* Item, const void* Value) {
    // Item and Value both point to item slots, not to C strings, because the handler's comparison
    // works on two items. That is why the tests keep the values they look for in a vector of their
    // own.
    return AnsiStringItemHandler()->OnCompareItems()(Item, Value) == 0;
};

TEST(DcVector, SearchForwardAndBackwardFindsTheFirstAndLastDuplicate) {
    TDcAnsiStringVector V;
    for (const char* S : {"b", "dup", "a", "dup", "c"})
        V.Add(S);
    TDcAnsiStringVector Probe;
    Probe.Add("dup");
    Probe.Add("zz");
    // These pointers are taken after both Adds, since adding an item can move the block and leave
    // an earlier pointer dangling.
    const void* Dup = Probe.Items();
    const void* Missing = Probe.LastItem();
    EXPECT_TRUE(V.ContainsForward(Dup, SameString));
    EXPECT_TRUE(V.ContainsBackward(Dup, SameString));
    EXPECT_FALSE(V.ContainsForward(Missing, SameString));
    EXPECT_FALSE(V.ContainsBackward(Missing, SameString));
    // Matches are returned as addresses inside the block: "dup" sits at indexes 1 and 3, so the
    // forward search gives one item size past the start and the backward search three.
    EXPECT_EQ(V.FirstMatch(Dup, SameString), V.Items() + 1 * AnsiStringItemHandler()->ItemSize());
    EXPECT_EQ(V.LastMatch(Dup, SameString), V.Items() + 3 * AnsiStringItemHandler()->ItemSize());
    EXPECT_EQ(V.FirstMatch(Missing, SameString), nullptr);
    EXPECT_EQ(V.LastMatch(Missing, SameString), nullptr);
    TDcAnsiStringVector Empty;
    EXPECT_FALSE(Empty.ContainsForward(Dup, SameString));
    EXPECT_EQ(ErrorOf([&] { V.ContainsForward(Dup, nullptr); }),
              "EDcContainerError: Class TDcAnsiStringVector: SameItems not assigned");
    EXPECT_EQ(ErrorOf([&] { V.LastMatch(Dup, nullptr); }),
              "EDcContainerError: Class TDcAnsiStringVector: SameItems not assigned");
}

TEST(DcVector, IterateItemsVisitsInOrderAndCompareOrdersBytes) {
    TDcAnsiStringVector V;
    for (const char* S : {"b", "a", "ab"})
        V.Add(S);
    std::vector<std::string> Seen;
    V.IterateItems([&](void* Item) { Seen.push_back(DcItemString(Item)); });
    EXPECT_EQ(Seen, (std::vector<std::string>{"b", "a", "ab"}));
    EXPECT_EQ(ErrorOf([&] { V.IterateItems(nullptr); }),
              "EDcContainerError: Class TDcAnsiStringVector: IterateItems not assigned");
    const auto& Compare = AnsiStringItemHandler()->OnCompareItems();
    // Items are addressed by the handler's item size in bytes, because Items() is a byte pointer
    // and adding 1 to it would land inside the first item.
    const int32_t Size = AnsiStringItemHandler()->ItemSize();
    EXPECT_GT(Compare(V.Items(), V.Items() + Size), 0);            // "b" > "a"
    EXPECT_LT(Compare(V.Items() + Size, V.Items() + 2 * Size), 0); // "a" < "ab"
    // The pair handler has no comparison, so code that works with any handler must check for null
    // before calling it.
    EXPECT_EQ(AnsiStringCardinalItemHandler()->OnCompareItems(), nullptr);
}

// Assign replaces the target's old items and copies the strings, so the two vectors are
// independent afterwards.
TEST(DcVector, AssignCopiesItemsOfTheSameHandlerOnly) {
    TDcAnsiStringVector A;
    A.Add("one");
    A.Add("");
    A.Add("three");
    TDcAnsiStringVector B;
    B.Add("old");
    B.Assign(&A);
    EXPECT_EQ(Strings(B), Strings(A));
    A.Add("four");
    EXPECT_EQ(B.Count(), 3); // a copy, not shared
    TDcAnsiStringCardinalVector P;
    // P is still empty here, so the mismatch comes from comparing the handlers, not from trying to
    // copy an item.
    EXPECT_EQ(ErrorOf([&] { B.AssignVector(&P); }),
              "EDcContainerError: Class TDcAnsiStringVector: Itemhandlers do not match");
    EXPECT_EQ(ErrorOf([&] { B.Assign(nullptr); }),
              "EConvertError: Cannot assign a nil to a TDcAnsiStringVector");
    auto* Pair = static_cast<TDcAnsiStringCardinalItem*>(P.InsertLast());
    DcAssignItemString(Pair, "folder");
    Pair->Cardinal = 77;
    TDcAnsiStringCardinalVector Q;
    Q.AssignVector(&P);
    EXPECT_EQ(Q.GetString(0), "folder");
    EXPECT_EQ(Q.GetCardinal(0), 77u);
}

// Changing a handler under a live container would alter how existing items are laid out or
// treated, so its setters raise until the use count is back to zero.
TEST(DcVector, HandlerRefusesChangesWhileInUse) {
    TDcItemHandler Handler(4);
    // Allowed, as no container uses the handler yet.
    Handler.SetOnCopyItem(nullptr);
    {
        TDcVector V(&Handler);
        EXPECT_EQ(Handler.UseCount(), 1);
        EXPECT_EQ(ErrorOf([&] { Handler.SetOnCopyItem(nullptr); }),
                  "EDcContainerError: Class TDcItemHandler: ItemHandler in use while assigning OnCopyItem");
        EXPECT_EQ(ErrorOf([&] { Handler.SetItemSize(8); }),
                  "EDcContainerError: Class TDcItemHandler: ItemHandler in use while setting ItemSize");
        EXPECT_EQ(ErrorOf([&] { Handler.SetOnReadHeader(nullptr); }),
                  "EDcContainerError: Class TDcItemHandler: ItemHandler in use while assigning OnReadHeader");
        TDcVector W(&Handler);
        // V and W are both empty, yet assigning, saving and loading still raise: the needed
        // callback is checked before any item is handled. For the load it is also checked before
        // the empty stream could cause a read error.
        EXPECT_EQ(ErrorOf([&] { V.AssignVector(&W); }),
                  "EDcContainerError: Class TDcItemHandler: OnCopyItems not assigned");
        EXPECT_EQ(ErrorOf([&] { Saved(V); }),
                  "EDcContainerError: Class TDcItemHandler: OnWriteItem not assigned");
        EXPECT_EQ(ErrorOf([&] { Load(V, {}); }),
                  "EDcContainerError: Class TDcItemHandler: OnReadItem not assigned");
    }
    EXPECT_EQ(Handler.UseCount(), 0);
    Handler.SetItemSize(8);
    EXPECT_EQ(Handler.ItemSize(), 8);
    // Live is never read; it exists so that the shared string handler is in use. Without it the
    // next call could clear OnCopyItem for the other tests in this process.
    TDcAnsiStringVector Live;
    EXPECT_EQ(ErrorOf([] { AnsiStringItemHandler()->SetOnCopyItem(nullptr); }),
              "EDcContainerError: Class TDcItemHandler: ItemHandler in use while assigning OnCopyItem");
}

// The exact bytes are pinned because stored data must stay readable; a change that merely
// round-trips with itself would still fail here.
TEST(DcVector, StringVectorGoldenBytesAndRoundTrip) {
    TDcAnsiStringVector V;
    V.Add("*");
    V.Add("");
    const Bytes Expected = {0x44, 0x49, 0x56, 0x43, 0x02, 0x01, 0x02,
                            0x04, 0x02, 0x02, 0x1E, 0x01, 0x2A, 0x1D};
    EXPECT_EQ(Saved(V), Expected);
    TDcAnsiStringVector R;
    // Loading replaces the content instead of appending, so "gone" must not be in the result.
    R.Add("gone");
    Load(R, Expected);
    EXPECT_EQ(Strings(R), (std::vector<std::string>{"*", ""}));
    // Without signature, version and header only the count and items remain.
    EXPECT_EQ(Saved(V, 0), (Bytes{0x02, 0x02, 0x1E, 0x01, 0x2A, 0x1D}));
    TDcAnsiStringVector Empty;
    // An empty vector still writes everything that comes before the items, ten bytes in all, and
    // ends with a count of zero.
    EXPECT_EQ(Saved(Empty), (Bytes{0x44, 0x49, 0x56, 0x43, 0x02, 0x01, 0x02, 0x04, 0x02, 0x00}));
}

TEST(DcVector, PairVectorGoldenBytesAndRoundTrip) {
    TDcAnsiStringCardinalVector V;
    auto* A = static_cast<TDcAnsiStringCardinalItem*>(V.InsertLast());
    DcAssignItemString(A, "/a/");
    A->Cardinal = 3;
    // This item's string is left unset and must come back as empty. The number has all 32 bits
    // set, so a signed conversion on the way out or in would be noticed.
    auto* B = static_cast<TDcAnsiStringCardinalItem*>(V.InsertLast());
    B->Cardinal = 0xFFFFFFFFu;
    const Bytes Expected = {0x44, 0x49, 0x56, 0x43, 0x02, 0x01, 0x02, 0x08, 0x02, 0x02, 0x1E, 0x03,
                            '/',  'a',  '/',  0x02, 0x03, 0x1D, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Saved(V), Expected);
    TDcAnsiStringCardinalVector R;
    Load(R, Expected);
    ASSERT_EQ(R.Count(), 2);
    EXPECT_EQ(R.GetString(0), "/a/");
    EXPECT_EQ(R.GetCardinal(0), 3u);
    EXPECT_EQ(R.GetString(1), "");
    EXPECT_EQ(R.GetCardinal(1), 0xFFFFFFFFu);
}

// Complete but unacceptable values raise a container or element type error, while input that ends
// too early raises the stream's read error. Each error must surface as itself, not be wrapped or
// replaced by another.
TEST(DcVector, CorruptStreamsRaiseTheirErrors) {
    const struct {
        Bytes Input;
        const char* Error;
    } Cases[] = {
        {{'D', 'I', 'V', 'X', 0x02, 0x01}, "EDcContainerError: Class TDcItemHandler: Invalid stream format"},
        {{'D', 'I', 'V', 'C', 0x02, 0x02}, "EDcContainerError: Class TDcItemHandler: Invalid stream format"},
        {{'D', 'I', 'V', 'C', 0x01, 0xFF}, "EReadError: Invalid Element Type"},
        {{'D', 'I', 'V', 'C', 0x02, 0x01, 0x02, 0x08},
         "EDcContainerError: Class TDcAnsiStringVector: Invalid ItemSize (8)"},
        {{'D', 'I', 'V', 'C', 0x02, 0x01, 0x02, 0x04, 0x01, 0xFF},
         "EDcContainerError: Class TDcItemHandler: Invalid stream format"},
        {{'D', 'I', 'V'}, "EReadError: Stream read error"},
        {{'D', 'I', 'V', 'C', 0x02, 0x01, 0x02, 0x04}, "EReadError: Stream read error"},
        // A count of two billion over one item: a read error after the item, no huge block.
        {{'D', 'I', 'V', 'C', 0x02, 0x01, 0x02, 0x04, 0x0B, 0x00, 0x94, 0x35, 0x77, 0x1E, 0x01, 'x'},
         "EReadError: Stream read error"},
        {{'D', 'I', 'V', 'C', 0x02, 0x01, 0x02, 0x04, 0x02, 0x01, 0x1F, 0xFF, 0xFF, 'x'},
         "EReadError: Stream read error"},
    };
    for (const auto& C : Cases) {
        // A new vector for each row keeps items read before one failure from affecting the next.
        TDcAnsiStringVector V;
        EXPECT_EQ(ErrorOf([&] { Load(V, C.Input); }), C.Error);
    }
}

// Loading drops the old content first and then adds items as they are read. Of the three announced
// here, "a" and the empty string arrive; the third promises five characters but has one, so the
// count ends at 2, not 3.
TEST(DcVector, HalfReadStreamKeepsTheItemsReadSoFar) {
    TDcAnsiStringVector V;
    V.Add("replaced");
    EXPECT_EQ(ErrorOf([&] {
                  Load(V, {'D', 'I', 'V', 'C', 0x02, 0x01, 0x02, 0x04, 0x02, 0x03, 0x1E, 0x01, 'a', 0x1D,
                           0x1E, 0x05, 'b'});
              }),
              "EReadError: Stream read error");
    EXPECT_EQ(Strings(V), (std::vector<std::string>{"a", ""}));
}

TEST(DcVector, StoresItsItemsAsABinaryPropertyNamedAfterItsClass) {
    TDcAnsiStringVector V;
    V.Add("*.jpg");
    V.Add("*.png");
    TMemoryStream S;
    // The writer is a temporary, so it is destroyed at the end of this statement, before the
    // stream is looked at.
    TWriter(S).WriteProperties(&V);
    const std::string Data(static_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()));
    const std::string Name = "TDcAnsiStringVector";
    // Keeps the lookups below inside the data. The name has 19 characters, so the type byte is at
    // offset 23 and the payload starts at 28.
    ASSERT_GE(Data.size(), 4 + Name.size() + 5);
    EXPECT_EQ(Data.substr(4, Name.size()), Name);
    EXPECT_EQ(static_cast<uint8_t>(Data[4 + Name.size()]), vaBinary);
    const size_t Payload = 4 + Name.size() + 5;
    // The payload begins like the output of SaveToStream, so the property carries the same format
    // as a directly saved vector.
    EXPECT_EQ(Data.substr(Payload, 4), "DIVC");

    S.SetPosition(0);
    TDcAnsiStringVector R;
    TReader(S).ReadProperties(&R);
    EXPECT_EQ(Strings(R), (std::vector<std::string>{"*.jpg", "*.png"}));

    // An empty vector stores nothing: only the end of the property list.
    TMemoryStream E;
    TDcAnsiStringVector Empty;
    TWriter(E).WriteProperties(&Empty);
    EXPECT_EQ(E.Size(), 4);
}

} // namespace
