#include "LayoutTestSupport.h"

#include "platform/win/Registry.h"
#include "rtl/SysUtils.h"
#include "ui/Form.h"

#include <chrono>
#include <map>
#include <tuple>
#include <vector>

namespace {

using namespace std::string_literals;

struct TPlaced {
    std::string Name;
    int Length, Left, Top;
};

class DockLayoutTest : public LayoutTest {
protected:
    // A loaded panel holding the toolbars at the given places, its layout kept in section
    // "Dock" of the store (the INI file, unless Location says the registry).
    TStyDockPanel* LoadPanel(const std::vector<TPlaced>& Bars, TPersistenceLocation Location = plIniFile,
                             const std::string& Key = "") {
        std::vector<TStyToolBar*> Made;
        for (const TPlaced& B : Bars) Made.push_back(Named(B.Name, B.Length));
        TStyDockPanel* P = MakePanel(daTop, 400, 200);
        P->SetName("DockPanel");
        StoreIn(P->Persistence(), Key.empty() ? IniPath : Key, "Dock", Location);
        Root->BeginLoading();
        for (size_t I = 0; I < Bars.size(); ++I) {
            Made[I]->SetParent(P);
            Made[I]->SetBounds(Bars[I].Left, Bars[I].Top, Bars[I].Length, 26);
        }
        Root->EndLoading();
        return P;
    }
    // Frees everything: the panel saves its layout.
    void EndRun() { Root = std::make_unique<TComponent>(nullptr); }
    static TStyCustomToolBar* Find(TStyDockPanel* P, const std::string& Name) {
        for (int I = 0; I < P->GetToolBarCount(); ++I)
            if (P->GetToolBar(I)->Name() == Name) return P->GetToolBar(I);
        return nullptr;
    }
    // Every visible toolbar of the panel sits in exactly one row.
    static void ExpectEveryVisibleToolBarInARow(TStyDockPanel* P) {
        for (int I = 0; I < P->GetToolBarCount(); ++I) {
            TStyCustomToolBar* T = P->GetToolBar(I);
            if (!T->Visible()) continue;
            int Rows = 0;
            for (int R = 0; R < P->GetRowCount(); ++R) Rows += P->Rows()->Items(R)->IndexOf(T) >= 0;
            EXPECT_EQ(Rows, 1) << T->Name();
            EXPECT_EQ(T->RowIndex(), P->Rows()->IndexOfToolBar(T)) << T->Name();
        }
    }
};

TEST_F(LayoutTest, PersistenceWritersNotifyOnlyChanges) {
    TPersistence P(nullptr);
    int Changes = 0;
    P.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &P);
        ++Changes;
    };
    P.SetKey("a.ini");
    P.SetKey("a.ini");
    P.SetSection("S");
    P.SetLocation(plIniFile);
    P.SetLocation(plIniFile);
    P.SetEnabled(true);
    EXPECT_EQ(Changes, 4);
    TPersistence Q(nullptr);
    Q.OnChange = P.OnChange;
    Q.Assign(&P);
    EXPECT_EQ(Changes, 4);
    EXPECT_EQ(std::tuple(Q.Key(), Q.Section(), Q.Location(), Q.Enabled()),
              std::tuple(std::string("a.ini"), std::string("S"), plIniFile, true));
    EXPECT_THROW(Q.Assign(nullptr), EConvertError);
}

TEST_F(LayoutTest, StoreOpensOnlyWhenEnabledWithKeyAndSection) {
    struct TCase {
        bool Enabled;
        std::string Key, Section;
        bool Opens;
    };
    for (const TCase& C : std::vector<TCase>{{true, "k.ini", "S", true},
                                             {false, "k.ini", "S", false},
                                             {true, "", "S", false},
                                             {true, "k.ini", "", false}}) {
        TPersistence P(nullptr);
        P.SetLocation(plIniFile);
        P.SetKey(C.Key.empty() ? "" : IniPath);
        P.SetSection(C.Section);
        P.SetEnabled(C.Enabled);
        EXPECT_EQ(OpenLayoutStore(P) != nullptr, C.Opens) << C.Enabled << " '" << C.Key << "' '" << C.Section << "'";
    }
    TPersistence P(nullptr);
    StoreIn(&P, IniPath, "S");
    EXPECT_NE(dynamic_cast<TIniFile*>(OpenLayoutStore(P).get()), nullptr);
    P.SetLocation(plRegistry);
    EXPECT_NE(dynamic_cast<TRegistryIniFile*>(OpenLayoutStore(P).get()), nullptr);
}

// The panel's settings reach the toolbars in its rows (all but the section) when docking and
// whenever they change.
TEST_F(DockLayoutTest, ToolBarsTakeThePanelsStoreButKeepTheirSection) {
    TStyDockPanel* P = MakePanel();
    TStyToolBar* A = Named("A");
    A->SetParent(P);
    StoreIn(P->Persistence(), IniPath, "Dock");
    TStyToolBar* B = Named("B");
    B->SetParent(P);
    for (TStyToolBar* T : {A, B}) {
        EXPECT_TRUE(T->Persistence()->Enabled());
        EXPECT_EQ(T->Persistence()->Key(), IniPath);
        EXPECT_EQ(T->Persistence()->Location(), plIniFile);
        EXPECT_EQ(T->Persistence()->Section(), "UnDockedStyToolBars");
    }
}

TEST_F(DockLayoutTest, SaveWritesRowsInOrderThenHiddenToolBars) {
    TStyDockPanel* P = LoadPanel({{"One", 60, 3, 1}, {"Two", 60, 100, 1}, {"Three", 60, 3, 40}});
    ASSERT_EQ(RowNames(P), "One Two|Three");
    Find(P, "Three")->SetVisible(false);
    P->SaveLayout();
    EXPECT_EQ(StoredInt("Dock", "ToolBarCount"), 3);
    EXPECT_EQ(StoredInt("Dock", "RowCount"), 1);
    EXPECT_EQ(StoredString("Dock", "Name1"), "One");
    EXPECT_EQ(StoredString("Dock", "Name2"), "Two");
    EXPECT_EQ(StoredString("Dock", "Name3"), "Three");
    EXPECT_EQ(StoredInt("Dock", "Three.Visible"), 0);
    EXPECT_EQ(StoredInt("Dock", "Three.Row"), 1);
    EXPECT_EQ(StoredInt("Dock", "Two.Left"), Find(P, "Two")->Left());
    EXPECT_EQ(StoredInt("Dock", "Two.Width"), 60);
}

TEST_F(DockLayoutTest, LayoutSurvivesARestartInAnotherOrder) {
    TStyDockPanel* P = LoadPanel({{"A", 60, 3, 1}, {"B", 80, 150, 1}, {"C", 90, 3, 40}, {"D", 60, 3, 80}});
    ASSERT_EQ(RowNames(P), "A B|C|D");
    Find(P, "D")->SetVisible(false);
    std::map<std::string, TRect> Saved;
    for (const char* N : {"A", "B", "C"}) Saved[N] = Find(P, N)->BoundsRect();
    EndRun();
    P = LoadPanel({{"C", 90, 3, 1}, {"D", 60, 3, 40}, {"A", 60, 3, 80}, {"B", 80, 3, 120}});
    EXPECT_EQ(RowNames(P), "A B|C");
    EXPECT_FALSE(Find(P, "D")->Visible());
    EXPECT_TRUE(P->HiddenToolBarsContain(Find(P, "D")));
    for (const auto& [N, R] : Saved) EXPECT_EQ(Find(P, N)->BoundsRect(), R) << N;
    ExpectEveryVisibleToolBarInARow(P);
}

// A loaded panel reads its layout again to the same rows: no toolbar is listed twice.
TEST_F(DockLayoutTest, SavingAndLoadingAgainKeepsTheLayout) {
    TStyDockPanel* P = LoadPanel({{"A", 60, 3, 1}, {"B", 80, 150, 1}, {"C", 90, 3, 40}, {"D", 60, 3, 80}});
    ASSERT_EQ(RowNames(P), "A B|C|D");
    for (int I = 0; I < 3; ++I) {
        P->SaveLayout();
        P->LoadLayout();
    }
    EXPECT_EQ(StoredInt("Dock", "ToolBarCount"), 4);
    EXPECT_EQ(RowNames(P), "A B|C|D");
    ExpectEveryVisibleToolBarInARow(P);
}

TEST_F(DockLayoutTest, LayoutSurvivesARestartInTheRegistryStore) {
    const std::string Key = "Software\\Lumivex\\Layout";
    LoadPanel({{"A", 60, 3, 1}, {"B", 60, 3, 40}}, plRegistry, Key);
    EndRun();
    TRegistry Reg;
    ASSERT_TRUE(Reg.OpenKeyReadOnly(Key + "\\Dock"));
    EXPECT_EQ(Reg.ReadString("Name2"), "B");
    EXPECT_EQ(Reg.ReadString("RowCount"), "2");
    TStyDockPanel* P = LoadPanel({{"B", 60, 3, 1}, {"A", 60, 100, 1}}, plRegistry, Key);
    EXPECT_EQ(RowNames(P), "A|B");
}

// The form going frees what it made last first: toolbars made after their panel are still in
// their rows when the layout is written.
TEST_F(DockLayoutTest, TeardownOfTheOwnerSavesEveryToolBar) {
    TStyDockPanel* P = MakePanel();
    StoreIn(P->Persistence(), IniPath, "Dock");
    for (const char* N : {"A", "B"}) Named(N)->SetParent(P);
    ASSERT_EQ(RowNames(P), "A|B");
    EndRun();
    EXPECT_EQ(StoredInt("Dock", "ToolBarCount"), 2);
    EXPECT_EQ(StoredInt("Dock", "RowCount"), 2);
    EXPECT_EQ(StoredInt("Dock", "B.Row"), 1);
}

TEST_F(DockLayoutTest, StoredNamesMatchWithoutRegardToCaseAndUnnamedToolBarsGetTheLastRow) {
    WriteIni("[Dock]\r\nToolBarCount=2\r\nRowCount=1\r\nName1=stytoolbar2\r\nstytoolbar2.Row=0\r\n"
             "Name2=STYTOOLBAR1\r\nSTYTOOLBAR1.Row=0\r\n");
    TStyDockPanel* P = LoadPanel({{"StyToolBar1", 60, 3, 1}, {"Extra", 60, 3, 40}, {"StyToolBar2", 60, 3, 80}});
    EXPECT_EQ(RowNames(P), "StyToolBar2 StyToolBar1|Extra");
    ExpectEveryVisibleToolBarInARow(P);
}

// A toolbar the store names that is docked on another panel of the form comes over.
TEST_F(DockLayoutTest, StoredToolBarOfAnotherPanelMovesOver) {
    auto* Form = new TForm(Root.get());
    Form->SetBounds(0, 0, 500, 400);
    TStyDockPanel* Other = MakePanel(daBottom);
    Other->SetParent(Form);
    TStyToolBar* X = Named("X");
    X->SetParent(Other);
    TStyDockPanel* P = MakePanel();
    P->SetParent(Form);
    TStyToolBar* Y = Named("Y");
    StoreIn(P->Persistence(), IniPath, "Dock");
    WriteIni("[Dock]\r\nToolBarCount=2\r\nRowCount=1\r\nName1=Y\r\nY.Row=0\r\nName2=x\r\nX.Row=0\r\n");
    P->BeginLoading();
    Y->SetParent(P);
    P->EndLoading();
    EXPECT_EQ(RowNames(P), "Y X");
    EXPECT_EQ(X->DockPanel(), P);
    EXPECT_EQ(X->Parent(), P);
    EXPECT_EQ(Other->GetToolBarCount(), 0);
    EXPECT_EQ(Other->GetRowCount(), 0);
    ExpectEveryVisibleToolBarInARow(P);
}

TEST_F(DockLayoutTest, NothingIsReadOrWrittenWithoutASection) {
    WriteIni("[Dock]\r\nToolBarCount=2\r\nRowCount=1\r\nName1=B\r\nB.Row=0\r\nName2=A\r\nA.Row=0\r\n");
    TStyDockPanel* P = LoadPanel({{"A", 60, 3, 1}, {"B", 60, 3, 40}});
    ASSERT_EQ(RowNames(P), "B A");
    P->Persistence()->SetSection("");
    P->LoadLayout();
    P->SaveLayout();
    EXPECT_EQ(RowNames(P), "B A");
    EXPECT_EQ(StoredInt("Dock", "A.Left"), -999);
}

// Stored layouts come from outside: whatever they hold, the load ends quickly with every visible
// toolbar in one row and sane bounds.
TEST_F(DockLayoutTest, CorruptOrHostileStoresLeaveEveryToolBarInARow) {
    struct TCase {
        const char* What;
        std::string Ini;
        std::string Rows;
    };
    const std::vector<TCase> Cases{
        {"garbage", "\x01\xff\xfe[Dock\r\n=\r\n[Dock]\r\nToolBarCount=zz\r\n\0\0Name1=A\r\n"s, "A|B|C"},
        {"bad numbers", "[Dock]\r\nToolBarCount=2\r\nRowCount=x\r\nName1=C\r\nC.Row=q\r\nC.Left=1e9\r\nName2=A\r\n", "A|C|B"},
        {"huge counts",
         "[Dock]\r\nToolBarCount=2147483647\r\nRowCount=2147483647\r\nName1=C\r\nC.Row=0\r\n"
         "Name2147483647=B\r\nB.Row=0\r\n",
         "C B|A"},
        {"negative row count", "[Dock]\r\nToolBarCount=3\r\nRowCount=-4\r\nName1=C\r\nName2=B\r\nName3=A\r\n", "C|B|A"},
        {"rows outside",
         "[Dock]\r\nToolBarCount=3\r\nRowCount=1\r\nName1=A\r\nA.Row=-5\r\nName2=B\r\nB.Row=1\r\n"
         "Name3=C\r\nC.Row=0\r\n",
         "C|A|B"},
        {"bounds far off",
         "[Dock]\r\nToolBarCount=1\r\nRowCount=1\r\nName1=B\r\nB.Row=0\r\nB.Left=-2147483648\r\n"
         "B.Top=2147483647\r\nB.Width=2147483647\r\nB.Height=2147483647\r\n",
         "B|A|C"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        WriteIni(C.Ini);
        const auto Start = std::chrono::steady_clock::now();
        TStyDockPanel* P = LoadPanel({{"A", 60, 3, 1}, {"B", 60, 3, 40}, {"C", 60, 3, 80}});
        EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(5));
        EXPECT_EQ(RowNames(P), C.Rows);
        ExpectEveryVisibleToolBarInARow(P);
        for (int I = 0; I < P->GetToolBarCount(); ++I) {
            const TRect R = P->GetToolBar(I)->BoundsRect();
            EXPECT_TRUE(R.Left >= 0 && R.Right <= 400 && R.Top >= 0 && R.Bottom <= P->Height())
                << P->GetToolBar(I)->Name() << " " << R.Left << "," << R.Top << "," << R.Right << "," << R.Bottom;
        }
        EXPECT_LE(P->Height(), 3 * 28 + 1);
        Root = std::make_unique<TComponent>(nullptr);
        std::filesystem::remove(IniPath);
    }
}

// An INI file that cannot be written: the save called directly says so, the destructor drops it.
TEST_F(DockLayoutTest, UnwritableStoreRaisesFromSaveButNotFromTheDestructor) {
    TStyDockPanel* P = LoadPanel({{"A", 60, 3, 1}});
    P->Persistence()->SetKey((Dir / "missing" / "layout.ini").string());
    EXPECT_THROW(P->SaveLayout(), Exception);
    EXPECT_NO_THROW(P->Free());
}

}  // namespace
