// What the tests of the copy, move and rename run share: files written and read whole, and a
// scratch folder whose "home" is the user's folder, where the runs keep their records.
#pragma once

#include "../app/AppTestSupport.h"
#include "collections/DistributeRun.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace DistributeRunSupport {

inline void Write(const std::string& Path, const std::string& Bytes) {
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
    WriteBytes(Path, Bytes);
}

inline std::string Read(const std::string& Path) { return ReadBytes(Path); }

struct RunFixture : ::testing::Test {
    QTemporaryDir Root;
    std::string P(const std::string& Name) const { return Root.filePath(QString::fromStdString(Name)).toStdString(); }
    RunFixture() {
        std::filesystem::create_directories(P("home"));
        setenv("LUMIVEX_HOME", P("home").c_str(), 1);
    }
    static TDistributeOutcome Run(const TDistributeJob& Job) {
        return DistributeFiles(Job, [] { return false; });
    }
};

}  // namespace DistributeRunSupport
