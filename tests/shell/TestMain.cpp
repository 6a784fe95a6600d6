// Runs the shell tests inside a QApplication on the offscreen platform, with a data folder of
// their own so that what they send to the trash lands in a trash of their own.
#include "shell/UNavChangeThread.h"
#include "ui/MessageDialogs.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A box no test asked for (a volume mounted on the machine while a test runs makes the shell
// controls refresh in the background) must not wait for a click that never comes: it is
// written out and answered with Cancel where it offers that. Each test may set its own hook;
// the default comes back after it.
void AnswerUnexpectedBoxes() {
    SetMessageBoxHook([](const TMessageBoxRequest& Request) {
        std::fprintf(stderr, "message box no test asked for: %s\n", Request.Text.c_str());
        const auto& R = Request.Results;
        if (R.empty() || std::find(R.begin(), R.end(), IDCANCEL) != R.end()) return IDCANCEL;
        return R.front();
    });
}

struct TDefaultBoxAnswer : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { AnswerUnexpectedBoxes(); }
    void OnTestEnd(const testing::TestInfo&) override { AnswerUnexpectedBoxes(); }
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char Template[] = "/tmp/lumivex-shell-data-XXXXXX";
    const std::string Data = mkdtemp(Template);
    setenv("XDG_DATA_HOME", Data.c_str(), 1);
    QApplication App(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TDefaultBoxAnswer);
    const int Result = RUN_ALL_TESTS();
    // The device-change relay lives to the end, as in the program.
    TNavDeviceChangeHandler::FreeInstance();
    std::error_code Ignored;
    std::filesystem::remove_all(Data, Ignored);
    return Result;
}
