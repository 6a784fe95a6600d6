// What the collection tests share: the main form with a scratch folder, message boxes answered
// by a script and recorded, and the distribution list filled directly.
#pragma once

#include "../app/MainFormSupport.h"
#include "../platform/zip/ZipTestSupport.h"

#include "ui/ComCtrls.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace CollectionsTest {

// Holds a worker at one place until released (or, should a fault leave nobody to release it,
// for ten seconds).
struct TGate {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Inside = false;
    bool Released = false;
    void Enter() {
        std::unique_lock Guard(Lock);
        Inside = true;
        Changed.notify_all();
        Changed.wait_for(Guard, std::chrono::seconds(10), [this] { return Released; });
    }
    void WaitInside() {
        std::unique_lock Guard(Lock);
        Changed.wait_for(Guard, std::chrono::seconds(10), [this] { return Inside; });
    }
    void Release() {
        std::lock_guard Guard(Lock);
        Released = true;
        Changed.notify_all();
    }
};

} // namespace CollectionsTest

class TCollectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = ZipTest::fs::temp_directory_path() /
              ("lumivex-coll-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ZipTest::fs::remove_all(Dir);
        ZipTest::fs::create_directories(Dir);
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request.Text);
            if (OnBox) OnBox();
            if (Answers.empty()) return IDOK;
            const int Answer = Answers.front();
            Answers.pop_front();
            return Answer;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(nullptr);
        Main.Form.reset();
        ZipTest::fs::remove_all(Dir);
    }
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
    // The distribution list holds exactly Paths (each node's text is the full path).
    void List(const std::vector<std::string>& Paths) {
        Main.Form->TreeView3->Items()->Clear();
        for (const std::string& P : Paths)
            Main.Form->TreeView3->Items()->Add(nullptr, P);
    }
    std::string Status() const { return Main.Form->DSLabel4->Caption(); }

    TMainFormFixture Main;
    ZipTest::fs::path Dir;
    std::vector<std::string> Boxes;
    std::deque<int> Answers; // the answers the next boxes get; IDOK when none is left
    std::function<void()> OnBox;  // called as each box is answered, when set
};
