// The shell list on real temporary folders: the ";" file filter, the differential refresh after
// files appear, vanish and are renamed, sorting by every column both ways with column clicks,
// rename refusing to replace an existing file, and the list following changes on disk by itself.
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShConsts.h"

#include "ui/Forms.h"
#include "ui/ImgList.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/Timer.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Window.h"
#include "rtl/Exceptions.h"
#include "ui/MessageDialogs.h"

#include "../support/SystemTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace UNavShellListTestImpl {

class TTestShellList : public TNavShellList {
public:
    using TNavShellList::TNavShellList;
    using TNavShellList::ColClick;
    using TNavShellList::Edit;
    using TNavShellList::GetItemText;
    using TNavShellList::GetItemImage;
};

// Runs the event loop until Done holds (at most 10 s); Done's answer.
template <typename F>
bool PumpListEvents(F Done) {
    QElapsedTimer Timer;
    Timer.start();
    while (!Done() && Timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return Done();
}

void WriteFile(const std::string& Path, size_t Size) {
    std::ofstream F(Path, std::ios::binary);
    F << std::string(Size, 'x');
}

} // namespace UNavShellListTestImpl

using namespace UNavShellListTestImpl;
namespace fs = std::filesystem;

struct TNavShellListFixture : ::testing::Test {
    QTemporaryDir Temp;
    std::string Dir;
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TTestShellList* List = nullptr;
    int Fills = 0;
    void SetUp() override {
        ASSERT_TRUE(Temp.isValid());
        Dir = Temp.path().toStdString();
        Form->SetBounds(0, 0, 600, 400);
        List = new TTestShellList(Form.get());
        List->SetParent(Form.get());
        List->SetBounds(0, 0, 580, 380);
        List->SetViewStyle(vsReport);
        List->SetMultiSelect(true);
        List->OnFillStart = [this](TObject*) { ++Fills; };
        Form->Show();
        QApplication::processEvents();
    }
    void Make(const std::string& Name, size_t Size = 1) { WriteFile(Dir + "/" + Name, Size); }
    void Show() { List->Folder()->SetPathName(Dir); }
    std::vector<std::string> Names() {
        std::vector<std::string> Out;
        for (int I = 0; I < List->Items()->Count(); ++I)
            Out.push_back(List->GetItemText(List->Items()->Item(I), 0));
        return Out;
    }
    // The timer that refreshes the list a moment after a change notice.
    TTimer* RefreshTimer() {
        for (int I = 0; I < List->ComponentCount(); ++I)
            if (auto* T = dynamic_cast<TTimer*>(List->Components(I))) return T;
        return nullptr;
    }
    void Notice() { SendMessage(List->Handle(), NAVWM_CHANGENOTIFY, 0, 0); }
    std::vector<std::string> SortedNames() {
        std::vector<std::string> N = Names();
        std::sort(N.begin(), N.end());
        return N;
    }
};

TEST_F(TNavShellListFixture, FileFilterShowsFoldersAndFilesMatchingAnyPattern) {
    Make("a.jpg");
    Make("b.JPG");
    Make("c.png");
    Make("d.txt");
    fs::create_directory(Dir + "/sub");
    Show();
    EXPECT_EQ(SortedNames(), (std::vector<std::string>{"a.jpg", "b.JPG", "c.png", "d.txt", "sub"}));
    struct {
        const char* Filter;
        std::vector<std::string> Want;
    } Cases[] = {
        {"*.jpg;;*.png;", {"a.jpg", "b.JPG", "c.png", "sub"}},
        {"*.jpg; *.png ", {"a.jpg", "b.JPG", "c.png", "sub"}},  // as Find takes a typed pattern
        {";*.txt", {"d.txt", "sub"}},
        {"*.*", {"a.jpg", "b.JPG", "c.png", "d.txt", "sub"}},
        {"nothing", {"sub"}},
        {"../*", {"sub"}},
        {"[ab].jpg", {"sub"}}, // "[" and "]" are ordinary characters
        {"?.JPG", {"a.jpg", "b.JPG", "sub"}},
        {"", {"a.jpg", "b.JPG", "c.png", "d.txt", "sub"}},
    };
    for (const auto& C : Cases) {
        List->SetFileFilter(C.Filter);
        EXPECT_EQ(SortedNames(), C.Want) << C.Filter;
    }
    // The same text again does not refill.
    List->SetFileFilter("*.png");
    const int Before = Fills;
    List->SetFileFilter("*.png");
    EXPECT_EQ(Fills, Before);
}

TEST_F(TNavShellListFixture, FilterMatchesFilesAndLinksWhileFoldersAlwaysShow) {
    Make("a.jpg");
    fs::create_symlink(Dir + "/a.jpg", Dir + "/link.jpg");
    fs::create_directory(Dir + "/album.jpg");
    fs::create_directory(Dir + "/sub");
    Show();
    List->SetFileFilter("*.jpg");
    EXPECT_EQ(SortedNames(), (std::vector<std::string>{"a.jpg", "album.jpg", "link.jpg", "sub"}));
    List->SetFileFilter("*.png");
    EXPECT_EQ(SortedNames(), (std::vector<std::string>{"album.jpg", "sub"}));
}

TEST_F(TNavShellListFixture, FilterWildcardsAreOnlyStarAndQuestionMark) {
    for (const char* Name : {"a[1].jpg", "a1.jpg", "b\\c.jpg", "bc.jpg"}) Make(Name);
    Show();
    const struct {
        const char* Filter;
        std::vector<std::string> Want;
    } Cases[] = {
        {"a[1].jpg", {"a[1].jpg"}},
        {"a[?].JPG", {"a[1].jpg"}},
        {"b\\c.jpg", {"b\\c.jpg"}},
        {"b*c.jpg", {"b\\c.jpg", "bc.jpg"}},
    };
    for (const auto& C : Cases) {
        List->SetFileFilter(C.Filter);
        EXPECT_EQ(SortedNames(), C.Want) << C.Filter;
    }
}

TEST_F(TNavShellListFixture, FilterSetWhileLoadingWaitsForTheEndOfLoading) {
    Make("a.jpg");
    Make("b.txt");
    Show();
    const int Before = Fills;
    List->BeginLoading();
    List->SetFileFilter("*.jpg");
    EXPECT_EQ(Fills, Before);
    List->EndLoading();
    EXPECT_EQ(Fills, Before);
    EXPECT_EQ(SortedNames(), (std::vector<std::string>{"a.jpg", "b.txt"}));
    // The next fill applies it.
    List->Fill();
    EXPECT_EQ(SortedNames(), (std::vector<std::string>{"a.jpg"}));
}

TEST_F(TNavShellListFixture, AFilterSetBeforeTheFirstFillWaitsForItInsteadOfFillingTheOldFolder) {
    Make("a.jpg");
    Make("b.txt");
    // A list whose window was just made: its first fill is posted and has not come yet.
    auto* Fresh = new TTestShellList(Form.get());
    int FreshFills = 0;
    Fresh->OnFillStart = [&](TObject*) { ++FreshFills; };
    Fresh->SetParent(Form.get());
    Fresh->HandleNeeded();
    Fresh->SetFileFilter("*.jpg");
    EXPECT_EQ(FreshFills, 0);
    Fresh->Folder()->SetPathName(Dir);
    EXPECT_EQ(FreshFills, 1);
    ASSERT_EQ(Fresh->Items()->Count(), 1);
    EXPECT_EQ(Fresh->GetItemText(Fresh->Items()->Item(0), 0), "a.jpg");
    // The posted fill finds the list filled; once filled, a new filter fills at once.
    QApplication::processEvents();
    EXPECT_EQ(FreshFills, 1);
    Fresh->SetFileFilter("*.txt");
    EXPECT_EQ(FreshFills, 2);
    ASSERT_EQ(Fresh->Items()->Count(), 1);
    EXPECT_EQ(Fresh->GetItemText(Fresh->Items()->Item(0), 0), "b.txt");
}

TEST_F(TNavShellListFixture, RefreshPutsNewItemsInSortOrderAndRemovesVanishedOnesKeepingTheRest) {
    Make("a.txt");
    Make("b.txt");
    Make("c.txt");
    Make("d.txt");
    Show();
    ASSERT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
    TListItem* B = List->Items()->Item(1);
    B->SetSelected(true);
    Make("n.txt");
    Make("0.txt");
    Make("bb.txt");
    fs::remove(Dir + "/c.txt");
    fs::rename(Dir + "/d.txt", Dir + "/e.txt");
    List->RefreshItems();
    EXPECT_EQ(Names(), (std::vector<std::string>{"0.txt", "a.txt", "b.txt", "bb.txt", "e.txt", "n.txt"}));
    EXPECT_EQ(List->Items()->Item(2), B);
    EXPECT_TRUE(B->Selected());
    EXPECT_EQ(List->SelCount(), 1);
    // Sorted the other way round, new items go by that order too.
    List->SetSortKey(-1);
    Make("c.txt");
    Make("z.txt");
    List->RefreshItems();
    EXPECT_EQ(Names(), (std::vector<std::string>{"z.txt", "n.txt", "e.txt", "c.txt", "bb.txt", "b.txt", "a.txt", "0.txt"}));
    // A folder that is gone empties the list.
    Temp.remove();
    List->RefreshItems();
    EXPECT_EQ(List->Items()->Count(), 0);
}

TEST_F(TNavShellListFixture, DetailTextsShowTheFileWhenFirstAskedAndAgainAfterARefresh) {
    Make("a.txt");
    Make("b.txt");
    Show();
    ASSERT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
    // The fill read no size: the file as it is when its row is first asked for.
    WriteFile(Dir + "/b.txt", 3000);
    TListItem* B = List->Items()->Item(1);
    EXPECT_EQ(List->GetItemText(B, 1), "3KB");
    // Kept for the next paint, dropped by a refresh.
    WriteFile(Dir + "/b.txt", 5000);
    EXPECT_EQ(List->GetItemText(B, 1), "3KB");
    List->RefreshItems();
    ASSERT_EQ(List->Items()->Item(1), B);
    EXPECT_EQ(List->GetItemText(B, 1), "5KB");
}

TEST_F(TNavShellListFixture, SortsByEveryColumnBothWaysInTheFoldersOrder) {
    using namespace std::chrono_literals;
    Make("b.txt", 300);
    Make("A.png", 10);
    Make("c.jpg", 200);
    Make("d", 50);
    fs::create_directory(Dir + "/zdir");
    const auto Now = fs::file_time_type::clock::now();
    fs::last_write_time(Dir + "/b.txt", Now - 10h);
    fs::last_write_time(Dir + "/A.png", Now - 1h);
    fs::last_write_time(Dir + "/c.jpg", Now - 5h);
    Show();
    ASSERT_EQ(List->Columns()->Count(), 4);
    for (int Key : {1, -1, 2, -2, 3, -3, 4, -4}) {
        List->SetSortKey(Key);
        EXPECT_EQ(List->SortColumn(), std::abs(Key) - 1);
        EXPECT_EQ(List->SortAscending(), Key > 0);
        for (int I = 0; I + 1 < List->Items()->Count(); ++I) {
            const HRESULT R = List->ShFolder()->CompareIDs(std::abs(Key) - 1,
                                                           List->GetItemShData(I)->RelativeIdList(),
                                                           List->GetItemShData(I + 1)->RelativeIdList());
            ASSERT_TRUE(SUCCEEDED(R));
            const int Code = ShortFromResult(R);
            EXPECT_NE(Code, 0) << "key " << Key << " item " << I;
            EXPECT_EQ(Code < 0, Key > 0) << "key " << Key << " item " << I;
        }
    }
    List->SetSortKey(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"zdir", "A.png", "b.txt", "c.jpg", "d"}));
    // Size: a click sorts ascending, a second click descending, Name then ascending again.
    List->ColClick(List->Columns()->Items(1));
    EXPECT_EQ(List->SortKey(), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"zdir", "A.png", "d", "c.jpg", "b.txt"}));
    List->ColClick(List->Columns()->Items(1));
    EXPECT_EQ(List->SortKey(), -2);
    List->ColClick(List->Columns()->Items(0));
    EXPECT_EQ(List->SortKey(), 1);
    // A handler that sets the key itself decides.
    List->OnColumnClick = [&](TObject*, TListColumn*) { List->SetSortKey(-4); };
    List->ColClick(List->Columns()->Items(1));
    EXPECT_EQ(List->SortKey(), -4);
}

TEST_F(TNavShellListFixture, RenameNeverReplacesAnExistingFile) {
    Make("a.txt", 5);
    Make("b.txt", 7);
    Show();
    ASSERT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
    TListItem* A = List->Items()->Item(0);
    for (const char* Refused : {"b.txt", "x/y.txt", ""}) {
        std::string S = Refused;
        List->Edit(A, S);
        EXPECT_TRUE(fs::exists(Dir + "/a.txt")) << Refused;
        EXPECT_EQ(fs::file_size(Dir + "/b.txt"), 7u);
        EXPECT_EQ(List->GetItemText(A, 0), "a.txt");
    }
    std::string S = "  c.txt ";
    List->Edit(A, S);
    EXPECT_TRUE(fs::exists(Dir + "/c.txt"));
    EXPECT_FALSE(fs::exists(Dir + "/a.txt"));
    EXPECT_EQ(List->GetItemText(A, 0), "c.txt");
    EXPECT_EQ(List->GetItemShData(0)->GetPathName(), Dir + "/c.txt");
}

TEST_F(TNavShellListFixture, ABurstOfChangeNoticesEndsInOneRefreshAfterTheDelay) {
    Make("a.txt");
    Show();
    // The notices come from the test alone.
    List->SetOptions(List->Options() & ~NavListOption(navsloDynamicRefresh));
    TTimer* Timer = RefreshTimer();
    ASSERT_NE(Timer, nullptr);
    EXPECT_FALSE(Timer->Enabled());
    auto* Other = new TEdit(Form.get()); // takes the focus away from the list
    Other->SetParent(Form.get());
    size_t Shown = 1;
    for (const bool Focus : {false, true}) {
        if (Focus)
            List->SetFocus();
        else
            Other->SetFocus();
        ASSERT_EQ(List->Focused(), Focus);
        const int Before = Fills;
        for (int I = 0; I < 10; ++I) {
            Make("burst" + std::to_string(Focus) + "_" + std::to_string(I) + ".txt");
            Notice();
        }
        EXPECT_TRUE(Timer->Enabled());
        EXPECT_EQ(Timer->Interval(), Focus ? 400u : 2000u);
        EXPECT_EQ(Fills, Before);
        EXPECT_EQ(Names().size(), Shown);
        List->FlushPendingRefresh(false); // the delay is over
        EXPECT_FALSE(Timer->Enabled());
        EXPECT_EQ(Fills, Before + 1);
        Shown += 10;
        EXPECT_EQ(Names().size(), Shown);
    }
    // Through the timers: notices 60 ms apart, 600 ms in all, keep putting the refresh off; it
    // comes once, 400 ms after the last.
    TManualTime Time;
    const int Before = Fills;
    for (int I = 0; I < 10; ++I) {
        Notice();
        Time.Advance(60);
    }
    EXPECT_EQ(Fills, Before);
    Time.Advance(400 - 60 - 1);
    EXPECT_EQ(Fills, Before);
    Time.Advance(1);
    EXPECT_EQ(Fills, Before + 1);
    Time.Advance(2000);
    EXPECT_EQ(Fills, Before + 1);
}

TEST_F(TNavShellListFixture, SteadyChangeNoticesStillRefreshWithinTheLongestWait) {
    TManualTime Time;
    Make("a.txt");
    Show();
    List->SetOptions(List->Options() & ~NavListOption(navsloDynamicRefresh));
    List->SetFocus();
    const int Before = Fills;
    // A notice every 100 ms, never the pause of 400 ms that a refresh waits for.
    uint64_t Elapsed = 0;
    while (Fills == Before && Elapsed < 2 * NavRefreshMaxWait) {
        Notice();
        Time.Advance(100);
        Elapsed += 100;
    }
    EXPECT_EQ(Fills, Before + 1);
    EXPECT_EQ(Elapsed, NavRefreshMaxWait);
}

TEST_F(TNavShellListFixture, ItsOwnRenameSwallowsExactlyOneNotice) {
    Make("a.txt");
    Show();
    List->SetOptions(List->Options() & ~NavListOption(navsloDynamicRefresh));
    TTimer* Timer = RefreshTimer();
    std::string S = "b.txt";
    List->Edit(List->Items()->Item(0), S);
    ASSERT_TRUE(fs::exists(Dir + "/b.txt"));
    Notice();
    EXPECT_FALSE(Timer->Enabled());
    Notice();
    EXPECT_TRUE(Timer->Enabled());
    // A refused rename changes nothing on disk and swallows nothing.
    List->FlushPendingRefresh(false);
    Make("c.txt");
    S = "c.txt";
    List->Edit(List->Items()->Item(0), S);
    Notice();
    EXPECT_TRUE(Timer->Enabled());
}

TEST_F(TNavShellListFixture, ItemWithoutShellDataIsAnInvalidCast) {
    Make("a.txt");
    Show();
    EXPECT_NO_THROW(List->GetItemShData(0));
    List->Items()->Add()->SetCaption("plain");
    EXPECT_THROW(List->GetItemShData(1), EInvalidCast);
}

TEST_F(TNavShellListFixture, NavigatesIntoFoldersAndUp) {
    fs::create_directory(Dir + "/sub");
    Make("sub/inner.txt");
    Show();
    ASSERT_EQ(Names(), (std::vector<std::string>{"sub"}));
    List->OpenItem(List->Items()->Item(0));
    EXPECT_EQ(List->Folder()->GetPathName(), Dir + "/sub");
    EXPECT_EQ(Names(), (std::vector<std::string>{"inner.txt"}));
    int Opened = 0;
    List->OnDblClickOpen = [&](TObject*, bool& Handled) {
        ++Opened;
        Handled = true;
    };
    List->OpenItem(List->Items()->Item(0));
    EXPECT_EQ(Opened, 1);
    List->GoUp(1);
    EXPECT_EQ(List->Folder()->GetPathName(), Dir);
    // A link to a folder opens the folder it points at.
    fs::create_directory_symlink(Dir + "/sub", Dir + "/link");
    List->Fill();
    ASSERT_EQ(SortedNames(), (std::vector<std::string>{"link", "sub"}));
    for (int I = 0; I < List->Items()->Count(); ++I)
        if (List->GetItemText(List->Items()->Item(I), 0) == "link") {
            List->OpenItem(List->Items()->Item(I));
            break;
        }
    EXPECT_EQ(List->Folder()->GetPathName(), Dir + "/sub");
    List->SetOptions(List->Options() | NavListOption(navsloDontChangeFolder));
    List->GoUp(1);
    EXPECT_EQ(List->Folder()->GetPathName(), Dir + "/sub");
}

// A folder the user may not open is told by name once the list has gone to it, and the list stays
// empty (as root, the list goes there acting as another user, whom the permissions refuse).
TEST_F(TNavShellListFixture, AFolderTheUserMayNotOpenIsToldByName) {
    if (RunningAsRoot() && !CanSwitchUser()) GTEST_SKIP() << "root that may not act as another user reads every folder";
    const std::string Locked = Dir + "/locked";
    fs::create_directory(Locked);
    Make("locked/inner.txt");
    fs::permissions(Dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(Locked, fs::perms::none);
    std::vector<std::string> Told;
    SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
        Told.push_back(Request.Text);
        return IDOK;
    });
    {
        const TActingAsOtherUser Other;
        List->Folder()->SetPathName(Locked);
    }
    // Told once the fill has ended.
    EXPECT_TRUE(Told.empty());
    PumpListEvents([&] { return !Told.empty(); });
    SetMessageBoxHook(nullptr);
    fs::permissions(Locked, fs::perms::owner_all);
    EXPECT_EQ(Told, std::vector<std::string>{"The folder " + Locked +
                                             " cannot be read: you have no permission for it. Its files are not listed."});
    EXPECT_TRUE(Names().empty());
}

TEST_F(TNavShellListFixture, FollowsFilesCreatedAndDeletedOnDisk) {
    Make("a.txt");
    Make("b.txt");
    Show();
    ASSERT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
    TListItem* A = List->Items()->Item(0);
    A->SetSelected(true);
    // Created: the watch, the change thread and the refresh timer bring it in at the end.
    Make("new.txt");
    EXPECT_TRUE(PumpListEvents([&] { return Names().size() == 3; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt", "new.txt"}));
    EXPECT_EQ(List->Items()->Item(0), A);
    EXPECT_TRUE(A->Selected());
    // Deleted: only that item goes.
    fs::remove(Dir + "/b.txt");
    EXPECT_TRUE(PumpListEvents([&] { return Names().size() == 2; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "new.txt"}));
    EXPECT_EQ(List->Items()->Item(0), A);
    // With dynamic refresh off the list no longer follows the disk.
    List->SetOptions(List->Options() & ~NavListOption(navsloDynamicRefresh));
    Make("unseen.txt");
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    List->FlushPendingRefresh(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "new.txt"}));
}

TEST_F(TNavShellListFixture, LargeFolderFillsInSortedSlicesWhileTheWindowAnswers) {
    const int Files = static_cast<int>(2 * NavFillSliceSize + 5);
    for (int I = Files; I > 0; --I) Make("f" + std::to_string(I) + ".txt");
    fs::create_directory(Dir + "/Zfolder");
    int Completes = 0;
    List->OnFillComplete = [&](TObject*) { ++Completes; };
    Show();
    // Fill returns at once: the items come in slices from the event loop.
    EXPECT_TRUE(List->FillPending());
    EXPECT_LT(List->Items()->Count(), Files + 1);
    // A refresh asked for meanwhile runs once the last slice is in.
    Make("late.txt");
    List->RefreshItems();
    ASSERT_TRUE(PumpListEvents([&] { return !List->FillPending() && List->Items()->Count() == Files + 2; }));
    // The fill, then the refresh it had put off; on a slow machine the folder's change notice for
    // late.txt can add one more refresh once the quiet delay has passed.
    EXPECT_GE(Completes, 2);
    EXPECT_LE(Completes, 3);
    const std::vector<std::string> Shown = Names();
    EXPECT_EQ(Shown.front(), "Zfolder"); // folders first
    EXPECT_EQ(Shown[1], "f1.txt");
    EXPECT_EQ(Shown[2], "f10.txt");
    EXPECT_EQ(Shown.back(), "late.txt"); // appended by the refresh
    EXPECT_TRUE(std::is_sorted(Shown.begin() + 1, Shown.end() - 1,
                               [](const std::string& A, const std::string& B) { return strcasecmp(A.c_str(), B.c_str()) < 0; }));

    // Going elsewhere before the slices are in stops them: only the new folder shows.
    List->Fill();
    ASSERT_TRUE(List->FillPending());
    List->Folder()->SetPathName(Dir + "/Zfolder");
    Make("Zfolder/only.txt");
    List->Fill();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(List->FillPending());
    EXPECT_EQ(Names(), (std::vector<std::string>{"only.txt"}));
}

TEST_F(TNavShellListFixture, AfterItsFirstScreenALargeFolderReachesTheViewInBatchesThatAtLeastDoubleIt) {
    const int Files = static_cast<int>(3 * NavFillSliceSize + 10);
    for (int I = 0; I < Files; ++I) Make("f" + std::to_string(I) + ".txt");
    QAbstractItemView* View = qobject_cast<QAbstractItemView*>(List->Widget());
    if (!View) View = List->Widget()->findChild<QAbstractItemView*>();
    ASSERT_NE(View, nullptr);
    QAbstractItemModel* Model = View->model();
    int Resets = 0;
    std::vector<std::pair<int, int>> Batches;  // rows the view had, rows it got
    QObject::connect(Model, &QAbstractItemModel::modelReset, [&] { ++Resets; });
    QObject::connect(Model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int First, int Last) { Batches.emplace_back(First, Last - First + 1); });
    Show();
    ASSERT_TRUE(PumpListEvents([&] { return !List->FillPending(); }));
    ASSERT_EQ(List->Items()->Count(), Files);
    EXPECT_EQ(Model->rowCount(), Files);
    // Emptied and given its first screen by resets; every later item came in a batch at least
    // as large as what the view had, or in the last one.
    EXPECT_LE(Resets, 3);
    ASSERT_FALSE(Batches.empty());
    for (size_t I = 0; I < Batches.size(); ++I) {
        const auto [Had, Got] = Batches[I];
        EXPECT_TRUE(Got >= Had || I + 1 == Batches.size()) << Had << " + " << Got;
    }
    EXPECT_EQ(Batches.back().first + Batches.back().second, Files);
}

TEST_F(TNavShellListFixture, IconViewsDrawFromTheLargeSystemImages) {
    Make("a.txt");
    Show();
    List->SetViewStyle(vsIcon); // a new window, filled again when the loop turns
    ASSERT_TRUE(PumpListEvents([&] { return List->Items()->Count() == 1; }));
    ASSERT_NE(List->LargeImages(), nullptr);
    EXPECT_EQ(List->LargeImages()->Width(), 32);
    EXPECT_EQ(List->SmallImages()->Width(), 16);
    const int Index = List->GetItemImage(List->Items()->Item(0));
    EXPECT_GE(Index, 0);
    // Both lists hold every icon handed out, at the same index.
    EXPECT_GT(List->LargeImages()->Count(), Index);
    EXPECT_EQ(List->LargeImages()->Count(), List->SmallImages()->Count());
}
