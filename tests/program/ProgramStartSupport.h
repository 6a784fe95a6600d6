// The real program start in a user's folder of its own, for the tests of what the first
// showing of the main form does.
#pragma once

#include "../app/MainFormSupport.h"
#include "app/About.h"
#include "app/AddShape.h"
#include "app/AddText.h"
#include "app/AddVidClps.h"
#include "app/CopyImg.h"
#include "app/FindFile.h"
#include "app/LoadForm.h"
#include "app/LumivexM.h"
#include "app/NewImage.h"
#include "app/NewValue.h"
#include "app/PrintImg.h"
#include "app/Propert1.h"
#include "app/QuikTips.h"
#include "app/ReSize.h"
#include "app/SetConf.h"
#include "app/SetFolder.h"
#include "collections/BkUpRest.h"
#include "collections/EMail.h"
#include "collections/EMailFolderRemoval.h"
#include "collections/GetURL.h"
#include "collections/MailAddr.h"
#include "collections/ORPrint.h"
#include "collections/SLSRun.h"
#include "program/Lumivex.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A user's folder of its own (LUMIVEX_HOME), the build folder as the resource folder, message
// boxes answered No and recorded, and the application's windows freed afterwards, with the
// variables that named them cleared.
class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* Old = std::getenv("LUMIVEX_HOME")) OldHome = Old;
        setenv("LUMIVEX_HOME", Home.path().toUtf8().constData(), 1);
        // The start sweeps the mail cache: this one's own, never the tester's.
        if (const char* Old = std::getenv("XDG_CACHE_HOME")) OldCache = Old;
        setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request.Text);
            if (OnBox) OnBox();
            return IDNO;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(nullptr);
        setenv("LUMIVEX_HOME", OldHome.c_str(), 1);
        // The start's sweep of this cache ends before the folder goes.
        MailFolderRemoval().Await(std::chrono::minutes(1));
        if (OldCache) setenv("XDG_CACHE_HOME", OldCache->c_str(), 1);
        else unsetenv("XDG_CACHE_HOME");
        for (int I = Application->ComponentCount() - 1; I >= 0; --I)
            if (auto* Form = dynamic_cast<TCustomForm*>(Application->Components(I))) Form->Free();
        LoadForm1 = nullptr;
        Lumivex1 = nullptr;
        for (const TOtherForm& F : OtherForms()) F.Forget();
    }
    std::string Path(const std::string& Name) const { return Home.path().toStdString() + "/" + Name; }
    // The program up to its message loop, the main form's first showing, and the other forms,
    // which the program makes once the main form has painted.
    void Start(const std::vector<std::string>& Arguments = {}) {
        StartProgram(Arguments);
        Lumivex1->Show();
        CreateOtherForms();
    }
    void CloseMainForm() {
        bool CanClose = true;
        Lumivex1->OnCloseQuery(Lumivex1, CanClose);
        TCloseAction Action = caHide;
        Lumivex1->OnClose(Lumivex1, Action);
    }

    TResourceHome Resources;
    std::string OldHome;
    std::optional<std::string> OldCache;
    QTemporaryDir Home;
    std::vector<std::string> Boxes;
    std::function<void()> OnBox;
};
