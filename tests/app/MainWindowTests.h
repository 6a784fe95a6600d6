// The entry of the test programs that make main forms: a QApplication on the offscreen platform,
// the framework's application object and an empty user's folder, then every test, each finding
// the program's globals as a fresh start leaves them.
#pragma once

#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/ProgramArguments.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// Puts back after each test what the program keeps in globals, so that no test sees what an
// earlier one left (the tests run in any order: the test command shuffles them).
class TRestoreProgramGlobals : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        Home = std::getenv("LUMIVEX_HOME");
        Arguments = ProgramArguments;
        Unit = {StartingUp, FilterIndex, FilterPattern, OpenFilterIndex, AutoAddToSlideShow,
                AutoAddToOrganizer, AutoAddToDistribution, ThumbBrowsing, ThumbStopRequested.load()};
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        setenv("LUMIVEX_HOME", Home.c_str(), 1);
        ProgramArguments = Arguments;
        StartingUp = Unit.StartingUp;
        FilterIndex = Unit.FilterIndex;
        FilterPattern = Unit.FilterPattern;
        OpenFilterIndex = Unit.OpenFilterIndex;
        AutoAddToSlideShow = Unit.AutoAddToSlideShow;
        AutoAddToOrganizer = Unit.AutoAddToOrganizer;
        AutoAddToDistribution = Unit.AutoAddToDistribution;
        ThumbBrowsing = Unit.ThumbBrowsing;
        ThumbStopRequested = Unit.ThumbStopRequested;
        SetMessageBoxHook(nullptr);
        // TGlobals cannot be copied (it holds atomics), and every test program starts with a
        // new one: each test ends with a new one in its place.
        TGlobals& Shared = Globals();
        Shared.~TGlobals();
        ::new (&Shared) TGlobals;
    }

private:
    struct TUnitVariables {
        bool StartingUp;
        int32_t FilterIndex;
        std::string FilterPattern;
        int32_t OpenFilterIndex;
        bool AutoAddToSlideShow, AutoAddToOrganizer, AutoAddToDistribution, ThumbBrowsing, ThumbStopRequested;
    };
    std::string Home;
    std::vector<std::string> Arguments;
    TUnitVariables Unit{};
};

// Runs every test of the program given argc and argv; Prepare, when given, runs once the
// application is made, before the first test.
inline int RunMainWindowTests(int argc, char** argv, void (*Prepare)() = nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    // No test writes into the user's real folder: a test that starts the program names its own,
    // and the others find this empty one. Static, so that it also goes when a death test's child
    // (a run of this program of its own) ends with std::exit.
    static const QTemporaryDir UserFolder;
    setenv("LUMIVEX_HOME", UserFolder.path().toUtf8().constData(), 1);
    Application->Initialize();
    if (Prepare) Prepare();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TRestoreProgramGlobals);
    return RUN_ALL_TESTS();
}
