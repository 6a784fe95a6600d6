/*
 * Checks folder watches against changes made in a real scratch folder. A test opens a watch, makes
 * a change and waits on the handle, then asks for the next change, which re-arms the handle before
 * the next round. The wait names the signalled handle by its place in the array, which lets an
 * event and a watch share one wait.
 */
#include "ShTestHome.h"

#include "platform/shellns/ShChangeNotify.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Generous bound for a change to be seen; the tests never depend on timing.
constexpr uint32_t Patience = 10000;

} // namespace

TEST(ShChangeNotify, ReportsCreatedAndRemovedFiles) {
    TShTestFolder T;
    const TChangeHandle H = FindFirstChangeNotification(T.Path(), false, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(H, INVALID_CHANGE_HANDLE);
    // A timeout of 0 polls, so a fresh watch must not report anything before the first change.
    EXPECT_EQ(WaitForMultipleObjects(1, &H, 0), WAIT_TIMEOUT);
    T.MakeFile("new.txt");
    EXPECT_EQ(WaitForMultipleObjects(1, &H, Patience), WAIT_OBJECT_0);
    EXPECT_TRUE(FindNextChangeNotification(H));
    EXPECT_EQ(WaitForMultipleObjects(1, &H, 0), WAIT_TIMEOUT); // re-armed
    std::filesystem::remove(T / "new.txt");
    EXPECT_EQ(WaitForMultipleObjects(1, &H, Patience), WAIT_OBJECT_0);
    EXPECT_TRUE(FindNextChangeNotification(H));
    EXPECT_TRUE(FindCloseChangeNotification(H));
    // Once closed, the handle is no longer known, and both calls answer false.
    EXPECT_FALSE(FindCloseChangeNotification(H));
    EXPECT_FALSE(FindNextChangeNotification(H));
}

TEST(ShChangeNotify, SubtreeWatchFollowsNewFoldersButNotLinks) {
    TShTestFolder T;
    T.MakeFolder("a/b");
    // The link points back at the watched root, so a watch that followed links would go round the
    // same tree again.
    ASSERT_EQ(symlink(T.Path().c_str(), (T / "a/loop").c_str()), 0);
    const TChangeHandle H =
        FindFirstChangeNotification(T.Path(), true, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
    ASSERT_NE(H, INVALID_CHANGE_HANDLE);
    T.MakeFile("a/b/deep.txt");
    EXPECT_EQ(WaitForMultipleObjects(1, &H, Patience), WAIT_OBJECT_0);
    EXPECT_TRUE(FindNextChangeNotification(H));
    T.MakeFolder("a/c");
    EXPECT_EQ(WaitForMultipleObjects(1, &H, Patience), WAIT_OBJECT_0);
    EXPECT_TRUE(FindNextChangeNotification(H)); // adds a/c
    // Made only after the re-arm above, because that call is what brings a/c under the watch.
    T.MakeFile("a/c/in-new-folder.txt");
    EXPECT_EQ(WaitForMultipleObjects(1, &H, Patience), WAIT_OBJECT_0);
    EXPECT_TRUE(FindNextChangeNotification(H));
    EXPECT_TRUE(FindCloseChangeNotification(H));
}

TEST(ShChangeNotify, WatchedFolderGoingAwayAndUnwatchablePaths) {
    TShTestFolder T;
    T.MakeFolder("gone");
    const TChangeHandle H = FindFirstChangeNotification(T / "gone", false, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(H, INVALID_CHANGE_HANDLE);
    std::filesystem::remove(T / "gone");
    EXPECT_EQ(WaitForMultipleObjects(1, &H, Patience), WAIT_OBJECT_0);
    // The removal itself is signalled, but nothing is left to re-arm. The handle still has to be
    // closed.
    EXPECT_FALSE(FindNextChangeNotification(H));
    EXPECT_TRUE(FindCloseChangeNotification(H));
    T.MakeFile("file");
    EXPECT_EQ(FindFirstChangeNotification(T / "file", false, FILE_NOTIFY_CHANGE_FILE_NAME), INVALID_CHANGE_HANDLE);
    EXPECT_EQ(FindFirstChangeNotification(T / "missing", false, FILE_NOTIFY_CHANGE_FILE_NAME), INVALID_CHANGE_HANDLE);
    EXPECT_EQ(FindFirstChangeNotification("", false, FILE_NOTIFY_CHANGE_FILE_NAME), INVALID_CHANGE_HANDLE);
}

TEST(ShChangeNotify, EventsAreAutoResetAndWaitableWithChangeHandles) {
    TShTestFolder T;
    TWaitableEvent Event;
    const TChangeHandle H = FindFirstChangeNotification(T.Path(), false, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(H, INVALID_CHANGE_HANDLE);
    // The order decides the results below: the event answers as WAIT_OBJECT_0, the watch as
    // WAIT_OBJECT_0 + 1.
    const int Handles[] = {Event.Handle(), H};
    EXPECT_EQ(WaitForMultipleObjects(2, Handles, 0), WAIT_TIMEOUT);
    Event.SetEvent();
    EXPECT_EQ(WaitForMultipleObjects(2, Handles, Patience), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, Handles, 0), WAIT_TIMEOUT); // reset by the wait
    T.MakeFile("x");
    EXPECT_EQ(WaitForMultipleObjects(2, Handles, Patience), WAIT_OBJECT_0 + 1);
    // A reset before any wait takes the signal back, so the poll finds nothing.
    Event.SetEvent();
    Event.ResetEvent();
    EXPECT_FALSE(Event.WaitFor(0));
    Event.SetEvent();
    EXPECT_TRUE(Event.WaitFor(Patience));
    FindCloseChangeNotification(H);
}
