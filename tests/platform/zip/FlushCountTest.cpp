// Counts the flushes an extraction asks for: fsync and syncfs are taken over here for the whole
// test program (the control's library calls these ones) and passed on to the C library's.
#include "platform/zip/UnZipCtrl.h"

#include "ZipTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::atomic<int> FlushCount{0};

template <typename TCall> TCall NextCall(const char* Name) {
    return reinterpret_cast<TCall>(::dlsym(RTLD_NEXT, Name));
}

} // namespace

extern "C" int fsync(int Fd) {
    static const auto Next = NextCall<int (*)(int)>("fsync");
    ++FlushCount;
    return Next(Fd);
}

extern "C" int syncfs(int Fd) {
    static const auto Next = NextCall<int (*)(int)>("syncfs");
    ++FlushCount;
    return Next(Fd);
}

namespace {

using namespace ZipTest;

class UnZipFlushTest : public TScratch {};

// However many files and folders an archive makes, the extraction flushes once: many files in
// two folders, and entries each with a chain of folders of its own.
TEST_F(UnZipFlushTest, AnExtractionFlushesOnce) {
    std::vector<TEntry> Files, Chains;
    for (int I = 0; I < 40; ++I)
        Files.push_back({"f" + std::to_string(I), "x", S_IFREG, ZIP_CM_STORE});
    Files.push_back({"sub/g", "y", S_IFREG, ZIP_CM_STORE});
    for (char Top = 'a'; Top < 'e'; ++Top) {
        std::string Name(1, Top);
        for (int Level = 1; Level < 20; ++Level)
            Name += "/d";
        Chains.push_back({Name + "/f", "", S_IFREG, ZIP_CM_STORE});
    }
    for (const auto& [What, Entries, Made] : {std::tuple{"many files", Files, size_t(42)},
                                              std::tuple{"chains of folders", Chains, size_t(4 * 21)}}) {
        SCOPED_TRACE(What);
        const fs::path Archive = Outer / "in.zip", Dest = Outer / "dest";
        fs::remove_all(Dest);
        fs::create_directory(Dest);
        MakeArchive(Archive, Entries);
        Tduzactxctrl Ctrl;
        Ctrl.SetZipFile(Archive.string());
        Ctrl.SetDestination(Dest.string());
        FlushCount = 0;
        Ctrl.SetActionDZ(Tduzactxctrl::ActionExtract);
        EXPECT_TRUE(Ctrl.Refused().empty());
        EXPECT_EQ(size_t(std::distance(fs::recursive_directory_iterator(Dest), {})), Made);
        EXPECT_EQ(FlushCount, 1);
    }
}

} // namespace
