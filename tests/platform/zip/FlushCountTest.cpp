// Counts the flushes an extraction asks for: fsync is taken over here for the whole test program
// (the control's library calls this one) and passed on to the C library's.
#include "platform/zip/UnZipCtrl.h"

#include "ZipTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

std::atomic<int> FlushCount{0};

} // namespace

extern "C" int fsync(int Fd) {
    using TFsync = int (*)(int);
    static const auto Next = reinterpret_cast<TFsync>(::dlsym(RTLD_NEXT, "fsync"));
    ++FlushCount;
    return Next(Fd);
}

namespace {

using namespace ZipTest;

class UnZipFlushTest : public TScratch {};

TEST_F(UnZipFlushTest, ManyNewFilesCostOneFlushPerFolder) {
    std::vector<TEntry> Entries;
    for (int I = 0; I < 40; ++I)
        Entries.push_back({"f" + std::to_string(I), "x"});
    Entries.push_back({"sub/g", "y"});
    const fs::path Archive = Outer / "many.zip";
    MakeArchive(Archive, Entries);
    fs::create_directory(Outer / "dest");
    Tduzactxctrl Ctrl;
    Ctrl.SetZipFile(Archive.string());
    Ctrl.SetDestination((Outer / "dest").string());
    FlushCount = 0;
    Ctrl.SetActionDZ(Tduzactxctrl::ActionExtract);
    EXPECT_TRUE(Ctrl.Refused().empty());
    EXPECT_EQ(Listing(Outer / "dest").size(), 42u);
    EXPECT_EQ(FlushCount, 2); // the destination and "sub"
}

} // namespace
