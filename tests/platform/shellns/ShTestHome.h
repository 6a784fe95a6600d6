// The home folder the namespace tests run with (made by TestMain, removed at exit), and a
// temporary folder below it for one test.
#pragma once

#include "platform/shellns/ShIdList.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern std::string GTestHome;

class TShTestFolder {
public:
    TShTestFolder() {
        static int Counter = 0;
        FPath = GTestHome + "/work" + std::to_string(++Counter);
        std::filesystem::create_directories(FPath);
    }
    ~TShTestFolder() {
        std::error_code Ignored;
        std::filesystem::remove_all(FPath, Ignored);
    }
    TShTestFolder(const TShTestFolder&) = delete;
    TShTestFolder& operator=(const TShTestFolder&) = delete;

    const std::string& Path() const { return FPath; }
    std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }
    void MakeFile(const std::string& Name, size_t Size = 0) const {
        std::ofstream(FPath + "/" + Name, std::ios::binary) << std::string(Size, 'x');
    }
    void MakeFolder(const std::string& Name) const { std::filesystem::create_directories(FPath + "/" + Name); }

private:
    std::string FPath;
};

// Writes Text as the file Path, making its folders.
inline void Write(const std::string& Path, const std::string& Text) {
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
    std::ofstream(Path, std::ios::binary) << Text;
}

// The contents of the file Path ("" when it cannot be read).
inline std::string Slurp(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}
