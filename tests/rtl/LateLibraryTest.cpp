#include "rtl/LateLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr char SampleModule[] = "liblumivex_rtl_sample.so";
constexpr char OnSearchPathModule[] = "liblumivex_rtl_sample_on_path.so";

struct TSampleApi {
    int (*Answer)() = nullptr;
};

bool BindAnswer(void* Library, TSampleApi& F) {
    return LateLibrary::Bind(Library, "LateLibrarySampleAnswer", F.Answer);
}

bool BindMissing(void* Library, TSampleApi& F) {
    return LateLibrary::Bind(Library, "NoSuchFunction", F.Answer);
}

std::string BesideTest(const std::string& Name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / Name).string();
}

} // namespace

// The installed program finds its modules in its own folder, not on the library search path.
TEST(LateLibrary, ModuleBesideTheExecutableGivesItsFunction) {
    auto* Answer = LateLibrary::ModuleFunction<int()>(SampleModule, "LateLibrarySampleAnswer");
    ASSERT_NE(Answer, nullptr);
    EXPECT_EQ(Answer(), 42);
}

// A module is taken from the module folder only: in a process whose library search path
// (LD_LIBRARY_PATH, read as the process starts) holds one, that one is not opened, though a plain
// dlopen finds it there.
TEST(LateLibraryDeathTest, ModuleOnTheLibrarySearchPathIsNotOpened) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* Old = std::getenv("LD_LIBRARY_PATH");
    const std::string Saved = Old ? Old : "";
    setenv("LD_LIBRARY_PATH", LUMIVEX_SEARCH_PATH_MODULES, 1);
    EXPECT_EXIT(
        {
            const bool Taken = LateLibrary::ModuleFunction<int()>(OnSearchPathModule, "LateLibrarySampleAnswer");
            const bool OnPath = dlopen(OnSearchPathModule, RTLD_NOW | RTLD_LOCAL) != nullptr;
            std::_Exit((Taken ? 1 : 0) | (OnPath ? 0 : 2));
        },
        ::testing::ExitedWithCode(0), "");
    if (Old) setenv("LD_LIBRARY_PATH", Saved.c_str(), 1);
    else unsetenv("LD_LIBRARY_PATH");
}

TEST(LateLibrary, WhatCannotBeOpenedOrLacksAFunctionGivesNull) {
    EXPECT_EQ(LateLibrary::ModuleFunction<int()>("liblumivex_no_such_module.so", "LateLibrarySampleAnswer"),
              nullptr);
    EXPECT_EQ(LateLibrary::ModuleFunction<int()>(SampleModule, "NoSuchFunction"), nullptr);
    EXPECT_EQ(LateLibrary::Load<TSampleApi>("libno_such_library.so.1", BindAnswer), nullptr);
    EXPECT_EQ(LateLibrary::Load<TSampleApi>(BesideTest(SampleModule), BindMissing), nullptr);
}

TEST(LateLibrary, LoadBindsTheLibrarysFunctions) {
    const TSampleApi* Api = LateLibrary::Load<TSampleApi>(BesideTest(SampleModule), BindAnswer);
    ASSERT_NE(Api, nullptr);
    EXPECT_EQ(Api->Answer(), 42);
}
