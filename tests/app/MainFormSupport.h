// The main form built with the generated glyphs of the build folder as its program folder.
#pragma once

#include "app/LumivexM.h"

#include <cstdlib>
#include <memory>
#include <string>

// Points LUMIVEX_HOME at the build folder while it lives.
class TResourceHome {
public:
    TResourceHome() {
        if (const char* Old = std::getenv("LUMIVEX_HOME")) FOld = Old, FHadOld = true;
        setenv("LUMIVEX_HOME", LUMIVEX_RESOURCE_FOLDER, 1);
    }
    ~TResourceHome() {
        if (FHadOld) setenv("LUMIVEX_HOME", FOld.c_str(), 1);
        else unsetenv("LUMIVEX_HOME");
    }
    TResourceHome(const TResourceHome&) = delete;
    TResourceHome& operator=(const TResourceHome&) = delete;

private:
    std::string FOld;
    bool FHadOld = false;
};

struct TMainFormFixture {
    TResourceHome Home;
    std::unique_ptr<TLumivex1> Form{new TLumivex1(nullptr)};
};
