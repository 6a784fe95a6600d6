#include "shell/UNavShellLocator.h"
#include "shell/UNavShellUtils.h"
#include "ui/Filer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <vector>

namespace {

// Counts OnChange of a locator.
struct TWatched {
    TNavShellLocator Locator;
    int Changes = 0;
    TWatched() {
        Locator.OnChange = [this](TObject* Sender) {
            EXPECT_EQ(Sender, &Locator);
            ++Changes;
        };
    }
};

std::vector<uint8_t> PidlBytesOf(TNavShellLocator& Locator) {
    TMemoryStream Stream;
    TWriter Writer(Stream);
    Writer.WriteProperties(&Locator);
    std::vector<uint8_t> Bytes(static_cast<size_t>(Stream.Size()));
    Stream.SetPosition(0);
    Stream.ReadBuffer(Bytes.data(), Stream.Size());
    return Bytes;
}

void ReadInto(TNavShellLocator& Locator, const std::vector<uint8_t>& Bytes) {
    TMemoryStream Stream;
    Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TReader Reader(Stream);
    Reader.ReadProperties(&Locator);
}

// The property record of a "Pidl" value: name, binary tag, length, data; then the end marker.
std::vector<uint8_t> PidlRecord(const std::vector<uint8_t>& Data) {
    std::vector<uint8_t> R = {4, 0, 0, 0, 'P', 'i', 'd', 'l', 8};
    const auto N = static_cast<uint32_t>(Data.size());
    for (int I = 0; I < 4; ++I) R.push_back(static_cast<uint8_t>(N >> (8 * I)));
    R.insert(R.end(), Data.begin(), Data.end());
    for (int I = 0; I < 4; ++I) R.push_back(0);
    return R;
}

} // namespace

TEST(NavShellLocator, PathsAndChangeNotices) {
    QTemporaryDir Dir;
    const std::string Path = Dir.path().toStdString();
    std::filesystem::create_directories(Path + "/sub dïr");
    TWatched W;
    EXPECT_EQ(W.Locator.GetIdList(), nullptr);
    EXPECT_EQ(W.Locator.GetPathName(), NavIdListToPath(nullptr)); // the desktop directory
    W.Locator.SetPathName(Path + "/sub dïr");
    EXPECT_EQ(W.Changes, 1);
    EXPECT_EQ(W.Locator.GetPathName(), Path + "/sub dïr");
    W.Locator.SetPathName(Path + "/sub dïr/"); // the same folder
    EXPECT_EQ(W.Changes, 1);
    TItemIdListPtr Same(ILClone(W.Locator.GetIdList()));
    W.Locator.SetIdList(Same.get());
    W.Locator.SetIdList(W.Locator.GetIdList()); // its own list
    EXPECT_EQ(W.Changes, 1);
    W.Locator.SetPathName(Path + "/missing");
    EXPECT_EQ(W.Changes, 2);
    EXPECT_EQ(W.Locator.GetIdList(), nullptr);
    TItemIdListPtr Empty(ILClone(nullptr));
    W.Locator.SetIdList(Empty.get()); // empty while already empty
    W.Locator.SetPathName("");
    EXPECT_EQ(W.Changes, 2);
    EXPECT_EQ(W.Locator.GetIdList(), nullptr); // an empty list is kept as none
    EXPECT_EQ(W.Locator.SpecialFolder(), TNavShellLocator::NoSpecialFolder);
}

TEST(NavShellLocator, UncomparableListsCountAsAChange) {
    TWatched W;
    const uint8_t Foreign[] = {4, 0, 99, 'x', 0, 0};
    W.Locator.SetIdList(reinterpret_cast<PCItemIDList>(Foreign));
    EXPECT_EQ(W.Changes, 1);
    W.Locator.SetIdList(reinterpret_cast<PCItemIDList>(Foreign));
    EXPECT_EQ(W.Changes, 2);
}

TEST(NavShellLocator, PidlStreamRoundTrips) {
    QTemporaryDir Dir;
    const std::string Path = Dir.path().toStdString() + "/Фото";
    std::filesystem::create_directories(Path);
    TNavShellLocator Source;
    Source.SetPathName(Path);
    const auto Bytes = PidlBytesOf(Source);
    const size_t L = ILGetSize(Source.GetIdList());
    ASSERT_EQ(Bytes.size(), 4 + 4 + 1 + 4 + 1 + 4 + L + 4);
    EXPECT_EQ(Bytes[13], 0); // kind: ID list
    EXPECT_EQ(Bytes[14] | (Bytes[15] << 8) | (Bytes[16] << 16) | (Bytes[17] << 24), static_cast<int>(L));
    TWatched Target;
    ReadInto(Target.Locator, Bytes);
    EXPECT_EQ(Target.Changes, 0); // nothing fires while reading
    EXPECT_EQ(Target.Locator.GetPathName(), Path);
    EXPECT_TRUE(Target.Locator.IsEqual(&Source));

    // A desktop locator is not written at all.
    TNavShellLocator Desktop;
    EXPECT_EQ(PidlBytesOf(Desktop), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(NavShellLocator, SpecialFoldersInTheStream) {
    TWatched W;
    ReadInto(W.Locator, PidlRecord({1, CSIDL_DRIVES}));
    EXPECT_EQ(W.Locator.Kind(), TNavShellLocator::lkSpecialFolder);
    EXPECT_EQ(W.Locator.SpecialFolder(), CSIDL_DRIVES);
    ASSERT_NE(W.Locator.GetIdList(), nullptr);
    EXPECT_EQ(W.Locator.GetPathName(), ""); // Computer has no path
    EXPECT_EQ(PidlBytesOf(W.Locator), PidlRecord({1, CSIDL_DRIVES}));

    TWatched Same;
    ReadInto(Same.Locator, PidlRecord({1, CSIDL_DRIVES}));
    EXPECT_TRUE(Same.Locator.IsEqual(&W.Locator));
    Same.Locator.Assign(&W.Locator);
    EXPECT_EQ(Same.Changes, 0);
    TWatched Other;
    ReadInto(Other.Locator, PidlRecord({1, CSIDL_SENDTO}));
    EXPECT_EQ(Other.Locator.GetIdList(), nullptr); // no Linux counterpart
    Other.Locator.Assign(&W.Locator);
    EXPECT_EQ(Other.Changes, 1);
    EXPECT_EQ(Other.Locator.SpecialFolder(), CSIDL_DRIVES);

    // Any SetIdList after a special folder is a change, even to the same place.
    TItemIdListPtr Drives(ILClone(W.Locator.GetIdList()));
    W.Locator.SetIdList(Drives.get());
    EXPECT_EQ(W.Changes, 1);
    EXPECT_EQ(W.Locator.Kind(), TNavShellLocator::lkIdList);

    // Kind 0 with length 0 loads as the desktop special folder.
    TWatched Zero;
    ReadInto(Zero.Locator, PidlRecord({0, 0, 0, 0, 0}));
    EXPECT_EQ(Zero.Locator.Kind(), TNavShellLocator::lkSpecialFolder);
    EXPECT_EQ(Zero.Locator.SpecialFolder(), 0);
    // A list that is only the terminator is kept as none.
    TWatched Terminator;
    ReadInto(Terminator.Locator, PidlRecord({0, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Terminator.Locator.Kind(), TNavShellLocator::lkIdList);
    EXPECT_EQ(Terminator.Locator.GetIdList(), nullptr);
}

TEST(NavShellLocator, BadStreamsAreRefused) {
    const std::vector<std::vector<uint8_t>> Bad = {
        {0, 200, 0, 0, 0, 4, 0},             // longer than the data
        {0, 0xFF, 0xFF, 0xFF, 0xFF},         // absurd length
        {0, 4, 0, 0, 0, 9, 0, 0, 0},         // item length beyond the list
        {0, 4, 0, 0, 0, 3, 0, 5, 0},         // no terminator where the length says
        {1},                                 // special folder without its number
    };
    for (const auto& Data : Bad) {
        TNavShellLocator L;
        EXPECT_THROW(ReadInto(L, PidlRecord(Data)), EStreamError);
        EXPECT_EQ(L.GetIdList(), nullptr);
    }
}

TEST(NavShellLocator, AssignAndEquality) {
    QTemporaryDir Dir;
    TWatched A, B;
    A.Locator.SetPathName(Dir.path().toStdString());
    EXPECT_FALSE(B.Locator.IsEqual(&A.Locator));
    B.Locator.Assign(&A.Locator);
    EXPECT_EQ(B.Changes, 1);
    EXPECT_TRUE(B.Locator.IsEqual(&A.Locator));
    B.Locator.Assign(&A.Locator);
    EXPECT_EQ(B.Changes, 1);
    B.Locator.Assign(nullptr);
    EXPECT_EQ(B.Changes, 2);
    EXPECT_EQ(B.Locator.GetIdList(), nullptr);
    B.Locator.Assign(nullptr); // nothing held: nothing happens
    EXPECT_EQ(B.Changes, 2);
    // Assigning a desktop locator stores the empty 2-byte list, still the desktop.
    TNavShellLocator Desktop;
    A.Locator.Assign(&Desktop);
    ASSERT_NE(A.Locator.GetIdList(), nullptr);
    EXPECT_EQ(ILGetSize(A.Locator.GetIdList()), 2u);
    EXPECT_FALSE(A.Locator.IsEqual(&Desktop)); // an empty list is not no list
    TPersistent Plain;
    EXPECT_THROW(A.Locator.Assign(&Plain), EConvertError);
}
