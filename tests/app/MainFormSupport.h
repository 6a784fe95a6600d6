// The main form built with the generated glyphs of the build folder as its program folder.
#pragma once

#include "app/LumivexM.h"

#include <cstdlib>
#include <memory>
#include <string>

// Points LUMIVEX_HOME at Folder (the build folder with its generated Bmps) while it lives.
class TResourceHome {
public:
    explicit TResourceHome(const std::string& Folder = LUMIVEX_RESOURCE_FOLDER) {
        if (const char* Old = std::getenv("LUMIVEX_HOME")) FOld = Old, FHadOld = true;
        setenv("LUMIVEX_HOME", Folder.c_str(), 1);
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

// The form as it is built, without the set-up its first showing does (settings files, folders
// and colours of the program folder).
inline TLumivex1* ComposedMainForm() {
    auto* Form = new TLumivex1(nullptr);
    Form->OnShow = nullptr;
    Form->OnActivate = nullptr;
    return Form;
}

struct TMainFormFixture {
    TResourceHome Home;
    std::unique_ptr<TLumivex1> Form{ComposedMainForm()};
};
