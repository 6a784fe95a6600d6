// A temporary folder of a test's own, removed with it, and the files it puts there and reads
// back by name.
#pragma once

#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

struct TScratchFolder {
    QTemporaryDir Dir;
    std::string Path(const std::string& Name) const { return Dir.path().toStdString() + "/" + Name; }
    void Put(const std::string& Name, const std::string& Bytes) const { std::ofstream(Path(Name)) << Bytes; }
    std::string Read(const std::string& Name) const {
        std::stringstream S;
        S << std::ifstream(Path(Name)).rdbuf();
        return S.str();
    }
};
