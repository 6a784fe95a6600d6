/*
 * Drives TPixImage's download of a picture from an address against a local HTTP server. Setting
 * the address only starts the work; blocks, progress and the closing event arrive through the
 * event loop, so tests wait for the closed count before they look at the result. The server sends
 * its answer in pieces on request, which lets a test stop, drop or abort a transfer at a known
 * point. Events are recorded as text, with the control's last error in the closing entry, so that
 * order and outcome are compared together.
 */
#include "ImagingTestSupport.h"

#include "../support/HttpTestServer.h"
#include "imaging/PixBindStatus.h"
#include "platform/pix/PixBitmapList.h"
#include "platform/pix/PixFileFormats.h"
#include "platform/win/ManualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// A control on a form that records its download events, and a server with a two-page picture.
struct TDownloadFixture {
    // The handlers capture this, so a fixture must stay where it was built and cannot be copied or
    // moved. LastError is read inside the closing handler, which records the code as it stands at
    // that moment.
    TDownloadFixture() {
        WriteTestTiff(Folder.Path("two.tif"), 2, 40, 30);
        Picture = ReadBytes(Folder.Path("two.tif"));
        I.SetName("Image1");
        I.OnReadyStateChanged = [this](TObject*, TReadyState S) {
            Events.push_back(S == rsLoading ? "loading" : "complete");
        };
        I.OnBitmapDataPathClosed = [this](TObject*) {
            Events.push_back("closed " + std::to_string(I.LastError()));
            ++Closed;
        };
    }
    // Count is a total since the counter was last reset, not a number of further closings: after
    // an aborted download, waiting for the next one takes 2.
    bool WaitClosed(int Count = 1) {
        return THttpTestServer::WaitFor([&] { return Closed >= Count; });
    }
    // One sample pixel per page is enough to tell the pages apart, as TestColor depends on the
    // page number. Without a page list the result is empty.
    std::vector<uint32_t> PageColors() {
        std::vector<uint32_t> Out;
        uint32_t Count = 0;
        if (I.PageList()) Pix_GetBitmapListCount(I.PageList(), &Count);
        for (uint32_t K = 0; K < Count; ++K) {
            TBitmapHandleRecord B;
            Pix_GetBitmapListItem(I.PageList(), static_cast<int32_t>(K), &B, PIX_BITMAP_RECORD_SIZE);
            Out.push_back(PixelOf(B, 5, 7));
        }
        return Out;
    }

    TTempFolder Folder;
    std::string Picture;
    THttpTestServer Server;
    TPixImage I{nullptr};
    std::vector<std::string> Events;
    int Closed = 0;
};

}  // namespace

TEST(PixMainDataPath, PictureArrivesInSmallBlocksWithProgress) {
    TDownloadFixture F;
    F.Server.Answer("/two.tif", 200, F.Picture, 200);
    std::vector<int> Percents;
    F.I.SetEnableProgressEvent(true);
    // The next piece leaves the server only after the control reported the last one.
    F.I.OnStatus = [&](TObject*, int Percent) {
        Percents.push_back(Percent);
        F.Server.SendNext();
    };
    F.I.SetBitmapDataPath(F.Server.Url("/two.tif"));
    EXPECT_EQ(F.I.LastError(), PIX_SUCCESS);
    EXPECT_EQ(F.I.BitmapDataPath(), F.Server.Url("/two.tif"));
    // No event may fire inside the call itself, so a caller still has time to act after setting
    // the address.
    EXPECT_TRUE(F.Events.empty());  // everything else comes from the event loop
    ASSERT_TRUE(F.WaitClosed());
    // The 1 is PIX_SUCCESS. The ready state turns complete before the closing event.
    EXPECT_EQ(F.Events, (std::vector<std::string>{"loading", "complete", "closed 1"}));
    EXPECT_EQ(F.I.ReadyState(), rsComplete);
    EXPECT_EQ(F.PageColors(), (std::vector<uint32_t>{TestColor(0, 5, 7), TestColor(1, 5, 7)}));
    ASSERT_TRUE(F.I.ImageAllocated());
    EXPECT_EQ(F.I.BitmapWidth(), 40);
    // The data that arrived is the picture's file, described as a file that was read.
    EXPECT_EQ(F.I.FileInfoFormat(), FILE_TIF);
    EXPECT_EQ(F.I.FileInfoWidth(), 40);
    EXPECT_EQ(F.I.FileInfoSizeDisk(), static_cast<int32_t>(F.Picture.size()));
    // One progress report per block, rising to 100.
    const size_t Blocks = (F.Picture.size() + 199) / 200;
    // The block count is rounded up: 1000 bytes make 5 blocks of 200, 1001 make 6. More reports
    // than blocks are allowed, so only the first ones, one per block, are checked for order and
    // for reaching 100.
    ASSERT_GE(Percents.size(), Blocks);
    EXPECT_TRUE(std::is_sorted(Percents.begin(), Percents.begin() + static_cast<long>(Blocks)));
    EXPECT_EQ(Percents[Blocks - 1], 100);
    EXPECT_LT(Percents[0], 100);
}

TEST(PixMainDataPath, AddressesThatAreNotHttpAreRefusedAtOnce) {
    TDownloadFixture F;
    // Cutting the known prefix off leaves the port, so the ftp address points at the running
    // server and a wrongly sent request would reach it.
    const std::string Port = F.Server.Url("").substr(std::string("http://127.0.0.1:").size());
    for (const std::string& Address : std::vector<std::string>{"file://" + F.Folder.Path("two.tif"),
                                                               "ftp://127.0.0.1:" + Port + "/two.tif",
                                                               F.Folder.Path("two.tif"), ""}) {
        SCOPED_TRACE(Address);
        // Each round starts with a picture, so the empty control afterwards is the work of the
        // refused address.
        TBitmapHandleRecord B = TestPage(4, 3);
        Assign(F.I, B);
        F.Events.clear();
        F.Closed = 0;
        F.I.SetEnableMethodErrors(true);
        EXPECT_THROW(F.I.SetBitmapDataPath(Address), EPixImageError);
        EXPECT_EQ(F.I.LastError(), PIX_FAILURE);
        EXPECT_EQ(F.I.DownloadErrorText(), Address.empty() ? PixErrorText(PIX_FAILURE)
                                                           : "Only complete http and https addresses can be downloaded.");
        // The 0 is PIX_FAILURE. A refused address gets its closing event but no loading event,
        // because no download was started.
        EXPECT_EQ(F.Events, std::vector<std::string>{"closed 0"});
        EXPECT_FALSE(F.I.ImageAllocated());
        F.I.SetEnableMethodErrors(false);
        F.I.SetBitmapDataPath(Address);
        EXPECT_EQ(F.I.LastError(), PIX_FAILURE);
        EXPECT_EQ(F.I.ReadyState(), rsComplete);
    }
    // Gives a request that was queued by mistake the chance to go out before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(F.Server.Requests(), 0);
}

TEST(PixMainDataPath, FailedDownloadsEndEmptyWithTheirCode) {
    struct TCase {
        const char* Name;
        int Status;
        std::string Body;
        bool AnnounceLength;
        uint64_t Limit;
        int32_t Code;
        std::string Text;  // why, in words
    };
    // The lambda reads the file into memory before its temporary folder goes out of scope.
    const std::string Picture = [] {
        TTempFolder T;
        WriteTestTiff(T.Path("p.tif"), 1, 40, 30);
        return ReadBytes(T.Path("p.tif"));
    }();
    // The two cases over the limit take different routes: with an announced length the size is
    // known before the body, without one it shows only as the bytes are counted. The last case
    // arrives complete and fails only when it is read as a picture.
    const TCase Cases[] = {
        {"not found", 404, "<html>gone</html>", true, TNetDownload::DefaultLimit, PIX_ERROR_FILENOTFOUND,
         "The server has nothing at that address."},
        {"server error", 500, "<html>oops</html>", true, TNetDownload::DefaultLimit, PIX_ERROR_FILE_READ,
         "The server could not answer the request."},
        {"announced too large", 200, Picture, true, 1000, PIX_ERROR_MEMORY, "The data is larger than allowed."},
        {"sent too large", 200, Picture, false, 1000, PIX_ERROR_MEMORY, "The data is larger than allowed."},
        {"not a picture", 200, std::string(3000, 'x'), true, TNetDownload::DefaultLimit, PIX_ERROR_FILE_FORMAT,
         PixErrorText(PIX_ERROR_FILE_FORMAT)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDownloadFixture F;
        F.I.SetEnableMethodErrors(false);
        // Answer returns the stored reply, so its settings can still be changed before the
        // download begins.
        F.Server.Answer("/p", C.Status, C.Body, 300).AnnounceLength = C.AnnounceLength;
        F.I.SetDownloadSizeLimit(C.Limit);
        F.I.SetEnableProgressEvent(true);
        // Each report releases the next piece of 300 bytes. With progress events off, nothing
        // would ask for more and the longer answers would stall.
        F.I.OnStatus = [&](TObject*, int) { F.Server.SendNext(); };
        F.I.SetBitmapDataPath(F.Server.Url("/p"));
        ASSERT_TRUE(F.WaitClosed());
        EXPECT_EQ(F.I.LastError(), C.Code);
        EXPECT_EQ(F.I.DownloadErrorText(), C.Text);
        EXPECT_EQ(F.Events.back(), "closed " + std::to_string(C.Code));
        EXPECT_EQ(F.Events.front(), "loading");
        EXPECT_EQ(F.I.ReadyState(), rsComplete);
        EXPECT_FALSE(F.I.ImageAllocated());
    }
}

TEST(PixMainDataPath, ConnectionLostMidwayEndsWithAReadError) {
    TDownloadFixture F;
    // Announces the full size but holds only the first 600 bytes, so the control is still
    // expecting data when the connection drops.
    F.Server.Answer("/two.tif", 200, F.Picture.substr(0, 600)).AnnouncedLength = std::to_string(F.Picture.size());
    F.I.SetEnableProgressEvent(true);
    F.I.OnStatus = [&](TObject*, int) { F.Server.Drop(); };
    F.I.SetBitmapDataPath(F.Server.Url("/two.tif"));
    ASSERT_TRUE(F.WaitClosed());
    EXPECT_EQ(F.I.LastError(), PIX_ERROR_FILE_READ);
    // The -7 is PIX_ERROR_FILE_READ. Even a broken transfer passes through complete before it
    // closes.
    EXPECT_EQ(F.Events, (std::vector<std::string>{"loading", "complete", "closed -7"}));
}

// A server that never answers holds the control no longer than the download's idle time, and the
// control says so.
TEST(PixMainDataPath, ASilentServerEndsTheDownloadAfterTheIdleTimeAndSaysSo) {
    // Created before the fixture, so that manual time is in force for the whole life of the
    // control and its download.
    TManualTime Time;
    TDownloadFixture F;
    F.Server.Answer("/two.tif", 200, F.Picture).Silent = true;
    F.I.SetBitmapDataPath(F.Server.Url("/two.tif"));
    // Time may move only once the request has reached the server; before that, the wait for an
    // answer would not be what is tested.
    ASSERT_TRUE(THttpTestServer::WaitFor([&] { return F.Server.Requests() == 1; }));
    Time.Advance(TNetDownload::DefaultIdleTimeout);
    // Checked without waiting, as the timeout has to take effect within Advance.
    ASSERT_EQ(F.Closed, 1);
    EXPECT_EQ(F.I.LastError(), PIX_ERROR_FILE_READ);
    EXPECT_EQ(F.I.DownloadErrorText(), "Nothing arrived from the server for 30 seconds.");
    EXPECT_EQ(F.I.ReadyState(), rsComplete);
}

TEST(PixMainDataPath, ASecondAddressAbortsTheRunningDownloadFirst) {
    TDownloadFixture F;
    // Pieces of 100 bytes and no call to SendNext keep this download unfinished, so it is still
    // loading when the second address is set.
    F.Server.Answer("/slow.tif", 200, F.Picture, 100);
    F.Server.Answer("/two.tif", 200, F.Picture);
    int Statuses = 0;
    F.I.OnStatus = [&](TObject*, int) { ++Statuses; };  // progress events are off
    F.I.SetBitmapDataPath(F.Server.Url("/slow.tif"));
    ASSERT_TRUE(THttpTestServer::WaitFor([&] { return !F.Events.empty(); }));
    ASSERT_EQ(F.I.ReadyState(), rsLoading);
    F.I.SetBitmapDataPath(F.Server.Url("/two.tif"));
    // The old download is closed, with -100 as its code, before the call returns. The new one has
    // reported nothing yet, so the two sets of events cannot mix.
    EXPECT_EQ(F.Events, (std::vector<std::string>{"loading", "complete", "closed -100"}));
    EXPECT_FALSE(F.I.ImageAllocated());
    ASSERT_TRUE(F.WaitClosed(2));
    EXPECT_EQ(F.Events.back(), "closed 1");
    EXPECT_EQ(F.PageColors(), (std::vector<uint32_t>{TestColor(0, 5, 7), TestColor(1, 5, 7)}));
    EXPECT_EQ(Statuses, 0);
}

TEST(PixMainDataPath, AnExceptionInAHandlerEndsTheDownloadInsteadOfEscaping) {
    struct TCase {
        const char* Name;
        bool InStatus;  // thrown by OnStatus (a data block), else by OnReadyStateChanged (the start)
        bool PixError;
        int32_t Code;
    };
    for (const TCase& C : {TCase{"start, foreign exception", false, false, PIX_FAILURE},
                           TCase{"block, foreign exception", true, false, PIX_FAILURE},
                           TCase{"block, control error", true, true, PIX_ERROR_INV_PARAMETER}}) {
        SCOPED_TRACE(C.Name);
        TDownloadFixture F;
        F.Server.Answer("/two.tif", 200, F.Picture, 500);
        F.I.SetEnableProgressEvent(true);
        // InvalidValue raises the control's own error, whose code must survive as the result. An
        // exception of a foreign type carries no such code and ends as PIX_FAILURE.
        auto Throw = [&] {
            if (C.PixError) F.I.InvalidValue("Anything");
            throw std::runtime_error("handler failed");
        };
        F.I.OnStatus = [&](TObject*, int) {
            if (C.InStatus) Throw();
        };
        // Replaces the fixture's handler, so it has to record the events itself. It throws only on
        // loading; the complete event that follows the failure passes normally.
        F.I.OnReadyStateChanged = [&](TObject*, TReadyState S) {
            F.Events.push_back(S == rsLoading ? "loading" : "complete");
            if (S == rsLoading && !C.InStatus) Throw();
        };
        F.I.SetBitmapDataPath(F.Server.Url("/two.tif"));
        ASSERT_TRUE(F.WaitClosed());
        EXPECT_EQ(F.I.LastError(), C.Code);
        EXPECT_EQ(F.I.ReadyState(), rsComplete);
        EXPECT_FALSE(F.I.ImageAllocated());
        EXPECT_TRUE(F.I.EnableMethodErrors());  // put back after the failed step
        // Nothing more arrives from the ended download.
        while (F.Server.SendNext()) {
        }
        // With the remaining pieces sent, any late data is handled now. A closed count still at 1
        // shows that the ended download ignored it.
        QCoreApplication::processEvents();
        EXPECT_EQ(F.Closed, 1);
    }
}

TEST(PixMainDataPath, ProgressPercentHoldsPastFourGigabytes) {
    constexpr uint64_t GB = uint64_t(1) << 30;
    constexpr uint64_t Max = std::numeric_limits<uint64_t>::max();
    struct TCase {
        uint64_t Progress, Maximum;
        int Percent;
    };
    for (const TCase& C : {TCase{0, 0, 0}, TCase{5, 0, 0}, TCase{1, 3, 33}, TCase{2, 3, 66}, TCase{3, 3, 100},
                           TCase{4, 3, 100}, TCase{5 * GB, 10 * GB, 50}, TCase{9 * GB, 10 * GB, 90},
                           TCase{(uint64_t(1) << 32) + 1, uint64_t(1) << 33, 50}, TCase{1, uint64_t(1) << 40, 0},
                           TCase{Max - 1, Max, 99}, TCase{Max / 2, Max, 49}, TCase{Max, Max, 100}}) {
        SCOPED_TRACE(std::to_string(C.Progress) + " of " + std::to_string(C.Maximum));
        // The percentage is rounded down, so 2 of 3 gives 66 and one byte short of the maximum
        // gives 99. A maximum of 0 gives 0, and progress beyond the maximum is held at 100. Near
        // the top of the range, multiplying by 100 first would overflow 64 bits. In the case of
        // 2^32 + 1 of 2^33, the low 32 bits alone would read as 1 of 0, while the right answer is
        // 50.
        EXPECT_EQ(TBindStatusCallBack::ProgressPercent(C.Progress, C.Maximum), C.Percent);
    }
}
