// The archive worker: progress reaches the main thread in rising whole percents, the end is
// told there too, and a stop leaves nothing half written.
#include "app/UnZipRun.h"

#include "rtl/Threads.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the archive worker on a real zip and checks what reaches the main thread and what lands on
// disk. SetUp packs three entries of 200000 bytes each into an archive beside an empty destination
// folder. Each test then sets its callbacks, starts the run, waits for the thread and pumps
// CheckSynchronize until the end has been told.
class UnZipRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Archive = Dir.filePath("in.zip").toStdString();
        Dest = Dir.filePath("dest").toStdString();
        std::filesystem::create_directory(Dest);
        int Error = 0;
        zip_t* Zip = zip_open(Archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &Error);
        ASSERT_NE(Zip, nullptr);
        for (const char* Name : {"a.bin", "b.bin", "c.bin"})
            zip_file_add(Zip, Name, zip_source_buffer(Zip, Data.data(), Data.size(), 0), ZIP_FL_ENC_UTF_8);
        ASSERT_EQ(zip_close(Zip), 0);
    }
    size_t Unpacked() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Dest), {}));
    }

    QTemporaryDir Dir;
    std::string Archive, Dest;
    // zip_source_buffer keeps a pointer to these bytes and reads them in zip_close, so they must
    // outlive that call; a member does.
    const std::string Data = std::string(200000, 'z');
};

TEST_F(UnZipRunTest, ProgressAndTheEndReachTheMainThread) {
    std::vector<int> Percents;
    bool Ended = false;
    TUnZipRun Run(Archive, Dest, nullptr);
    Run.OnProgress = [&Percents](int Percent) { Percents.push_back(Percent); };
    Run.OnEnd = [&Ended] { Ended = true; };
    Run.Start();
    Run.WaitFor();
    // The thread being over does not mean its callbacks have run: they run here, on the main
    // thread. A call that delivers nothing within a second ends the loop, so a lost OnEnd fails
    // the test rather than hanging it.
    while (!Ended && CheckSynchronize(1000)) {
    }
    EXPECT_TRUE(Ended);
    EXPECT_FALSE(Run.Cancelled());
    EXPECT_TRUE(Run.Refused().empty());
    ASSERT_FALSE(Percents.empty());
    EXPECT_TRUE(std::is_sorted(Percents.begin(), Percents.end()));
    // Sorted alone would let 40, 40 pass; with no equal neighbours the percents rise strictly.
    EXPECT_EQ(std::adjacent_find(Percents.begin(), Percents.end()), Percents.end());
    EXPECT_EQ(Percents.back(), 100);
    EXPECT_EQ(Unpacked(), 3u);
}

TEST_F(UnZipRunTest, AStoppedRunEndsCancelledWithNothingHalfWritten) {
    bool Ended = false;
    TUnZipRun Run(Archive, Dest, nullptr);
    Run.OnEnd = [&Ended] { Ended = true; };
    // Stopping before the start makes the outcome independent of how fast the worker unpacks.
    Run.Stop();
    Run.Start();
    Run.WaitFor();
    while (!Ended && CheckSynchronize(1000)) {
    }
    EXPECT_TRUE(Ended);
    EXPECT_TRUE(Run.Cancelled());
    EXPECT_TRUE(Run.Refused().empty());
    EXPECT_EQ(Unpacked(), 0u);
}

}  // namespace
