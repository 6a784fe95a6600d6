/*
 * Checks the sorter on its two outcomes: a folder read to its end and one whose reading breaks
 * off. Each test gives it some lists already read plus a fake enumerator for the rest, then pumps
 * events until it is done. Only after that are the read result and the sorted lists examined.
 */
#include "shell/UNavFillSorter.h"

#include "platform/shellns/ShIdList.h"
#include "platform/shellns/ShTypes.h"
#include "rtl/HResult.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

// Hands out files of the given names, then ends with End.
class TNamesEnum final : public IEnumIDList {
public:
    TNamesEnum(std::vector<std::string> Names, HRESULT End) : FNames(std::move(Names)), FEnd(End) {}
    HRESULT Next(PItemIDList& Item) override {
        Item = nullptr;
        // Once the names run out, every further call returns FEnd and leaves Item null.
        if (FNext >= FNames.size()) return FEnd;
        Item = ILCreateItem(TShItemKind::File, FNames[FNext++]);
        return S_OK;
    }

private:
    std::vector<std::string> FNames;
    HRESULT FEnd;
    size_t FNext = 0;
};

// Keeps the order of Lists and frees none of them; a list that cannot be decoded becomes "?", so
// it still counts in comparisons.
std::vector<std::string> NamesOf(const std::vector<PItemIDList>& Lists) {
    std::vector<std::string> Names;
    for (PCItemIDList L : Lists) {
        TShItem Item;
        Names.push_back(ILDecodeItem(L, Item) ? Item.Name : "?");
    }
    return Names;
}

// Gives up after 10 seconds, so a sorter that never finishes fails the test instead of hanging it.
bool PumpUntilDone(const TNavFillSorter& Sorter) {
    QElapsedTimer Timer;
    Timer.start();
    while (!Sorter.Done() && Timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return Sorter.Done();
}

} // namespace

TEST(NavFillSorter, ReadsTheRestOfTheFolderOnItsThreadAndSortsEveryItem) {
    std::vector<PItemIDList> First{ILCreateItem(TShItemKind::File, "d")};
    std::vector<std::string> Rest;
    for (int I = 2999; I >= 0; --I) Rest.push_back("n" + std::to_string(I));
    // No folder to compare with: the lists' bytes order them.
    TNavFillSorter Sorter(0, 0, nullptr, 1, First, std::make_unique<TNamesEnum>(Rest, S_FALSE));
    ASSERT_TRUE(PumpUntilDone(Sorter));
    EXPECT_EQ(Sorter.ReadResult(), S_FALSE);
    std::vector<PItemIDList> Sorted = Sorter.Take();
    std::vector<std::string> Names = NamesOf(Sorted);
    EXPECT_TRUE(std::is_sorted(Sorted.begin(), Sorted.end(), [](PCItemIDList A, PCItemIDList B) {
        return NavCompareBySortKey(nullptr, 1, A, B) < 0;
    }));
    // Order was checked above by the sorter's own comparison. Sorting both sides as strings now
    // checks content alone: 3000 names plus "d", none lost or doubled.
    std::sort(Names.begin(), Names.end());
    Rest.push_back("d");
    std::sort(Rest.begin(), Rest.end());
    EXPECT_EQ(Names, Rest);
    // Take handed the lists over, so they are freed here.
    for (PItemIDList L : Sorted) ILFree(L);
}

TEST(NavFillSorter, AFolderThatCannotBeReadToItsEndIsReportedAsAFailure) {
    std::vector<PItemIDList> First{ILCreateItem(TShItemKind::File, "b"), ILCreateItem(TShItemKind::File, "a")};
    // "c" is read successfully before the error, so the failure comes midway through the folder.
    TNavFillSorter Sorter(0, 0, nullptr, 1, First, std::make_unique<TNamesEnum>(std::vector<std::string>{"c"}, HResultFromErrno(EIO)));
    ASSERT_TRUE(PumpUntilDone(Sorter));
    EXPECT_EQ(Sorter.ReadResult(), HResultFromErrno(EIO));
    EXPECT_FALSE(NavEnumerationEnded(Sorter.ReadResult()));
    // Freeing the sorter frees the lists it read.
}
