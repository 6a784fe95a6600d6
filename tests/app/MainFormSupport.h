// The main form built with the generated glyphs of the build folder as its resource folder.
#pragma once

#include "app/LumivexM.h"
#include "rtl/ProgramFolders.h"

#include <memory>
#include <string>

// Points the resource folder at Folder (the build folder with its generated Bmps) while it lives.
class TResourceHome {
public:
    explicit TResourceHome(const std::string& Folder = LUMIVEX_RESOURCE_FOLDER) { SetResourceFolder(Folder); }
    ~TResourceHome() { SetResourceFolder(""); }
    TResourceHome(const TResourceHome&) = delete;
    TResourceHome& operator=(const TResourceHome&) = delete;
};

// The form as it is built, without the set-up its first showing does (settings files, folders
// and colours of the user's folder).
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
