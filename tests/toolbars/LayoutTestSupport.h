// Layout store fixture: a private folder that holds the INI stores and the user's registry store
// (XDG_CONFIG_HOME points into it for the test), and toolbars and panels that keep their layout
// there.
#pragma once

#include "DockTestSupport.h"
#include "rtl/IniFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

class LayoutTest : public DockTest {
protected:
    std::filesystem::path Dir;
    std::string IniPath;
    std::optional<std::string> OldConfigHome;

    void SetUp() override {
        char Template[] = "/tmp/lumivex-layout-XXXXXX";
        Dir = mkdtemp(Template);
        IniPath = (Dir / "layout.ini").string();
        if (const char* Old = std::getenv("XDG_CONFIG_HOME")) OldConfigHome = Old;
        setenv("XDG_CONFIG_HOME", (Dir / "config").c_str(), 1);
    }
    void TearDown() override {
        Root.reset();
        if (OldConfigHome) setenv("XDG_CONFIG_HOME", OldConfigHome->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(Dir);
    }

    static void StoreIn(TPersistence* P, const std::string& Key, const std::string& Section,
                        TPersistenceLocation Location = plIniFile) {
        P->SetLocation(Location);
        P->SetKey(Key);
        P->SetSection(Section);
        P->SetEnabled(true);
    }
    TStyToolBar* Named(const std::string& Name, int Length = 60) {
        TStyToolBar* T = MakeToolBar(Length, 26);
        T->SetName(Name);
        return T;
    }
    void WriteIni(const std::string& Text) const { std::ofstream(IniPath, std::ios::binary) << Text; }
    int StoredInt(const std::string& Section, const std::string& Key) const {
        return TIniFile(IniPath).ReadInteger(Section, Key, -999);
    }
    std::string StoredString(const std::string& Section, const std::string& Key) const {
        return TIniFile(IniPath).ReadString(Section, Key, "<none>");
    }
    // The names in each row, "A B|C".
    static std::string RowNames(TStyDockPanel* P) {
        std::string S;
        for (int R = 0; R < P->GetRowCount(); ++R) {
            if (R) S += '|';
            for (int I = 0; I < P->Rows()->Items(R)->ToolBarCount(); ++I)
                S += (I ? " " : "") + P->Rows()->Items(R)->ToolBar(I)->Name();
        }
        return S;
    }
};
