#include "rtl/LateLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr char SampleModule[] = "liblumivex_rtl_sample.so";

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
