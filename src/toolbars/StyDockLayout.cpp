// The dock panel's layout in its store: the toolbars of each row, in row order, then the hidden
// ones, each with its row, bounds and visibility.
#include "toolbars/StyDockPanel.h"

#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "toolbars/StyDockRows.h"
#include "toolbars/StyToolBar.h"
#include "ui/Form.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The i of every "Name" + i key with 1 <= i <= Count, ascending. A load reads only these (a
// missing name is skipped anyway), so a huge stored count costs nothing.
std::vector<int> StoredEntryNumbers(const TCustomIniFile& Store, const std::string& Section, int Count) {
    TStringList Keys;
    Store.ReadSection(Section, Keys);
    std::vector<int> Result;
    for (int K = 0; K < Keys.Count(); ++K) {
        const std::string Key = Keys[K];
        if (Key.size() <= 4 || !SameText(std::string_view(Key).substr(0, 4), "Name")) continue;
        int I = 0;
        const char* First = Key.data() + 4;
        const char* Last = Key.data() + Key.size();
        const auto [End, Error] = std::from_chars(First, Last, I);
        if (Error != std::errc() || End != Last || *First == '0' || I > Count) continue;
        Result.push_back(I);
    }
    std::sort(Result.begin(), Result.end());
    Result.erase(std::unique(Result.begin(), Result.end()), Result.end());
    return Result;
}

// Every dock panel below Parent, not looking inside dock panels.
void CollectDockPanels(const TWinControl* Parent, std::vector<TStyDockPanel*>& Panels) {
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        TControl* C = Parent->Controls(I);
        if (auto* P = dynamic_cast<TStyDockPanel*>(C)) Panels.push_back(P);
        else if (auto* W = dynamic_cast<TWinControl*>(C)) CollectDockPanels(W, Panels);
    }
}

}  // namespace

void TStyDockPanel::PersistenceChanged(TObject*) {
    for (int R = 0; R < FRows->Count(); ++R)
        for (int I = 0; I < FRows->Items(R)->ToolBarCount(); ++I) CopyPersistenceTo(FRows->Items(R)->ToolBar(I));
}

void TStyDockPanel::CopyPersistenceTo(TStyCustomToolBar* ToolBar) const {
    TPersistence* P = ToolBar->Persistence();
    P->SetEnabled(FPersistence->Enabled());
    P->SetKey(FPersistence->Key());
    P->SetLocation(FPersistence->Location());
}

void TStyDockPanel::SaveLayoutOnGoing() {
    SaveOnGoing(*FPersistence, FLayoutSaved, [this] { SaveLayout(); });
}

void TStyDockPanel::SaveLayout() {
    const std::unique_ptr<TCustomIniFile> Store = OpenLayoutStore(*FPersistence);
    if (!Store) return;
    const std::string& S = FPersistence->Section();
    // Each toolbar with its row: a row's own index for the toolbars in it (a toolbar forgets its
    // row when it hears that the panel goes, before this save), the row it was in for the hidden.
    std::vector<std::pair<TStyCustomToolBar*, int>> Order;
    for (int R = 0; R < FRows->Count(); ++R)
        for (int I = 0; I < FRows->Items(R)->ToolBarCount(); ++I) Order.emplace_back(FRows->Items(R)->ToolBar(I), R);
    for (int I = 0; I < FHiddenToolBars.Count(); ++I) {
        auto* T = static_cast<TStyCustomToolBar*>(FHiddenToolBars.Items(I));
        Order.emplace_back(T, T->RowIndex());
    }
    Store->WriteInteger(S, "ToolBarCount", static_cast<int>(Order.size()));
    Store->WriteInteger(S, "RowCount", FRows->Count());
    for (size_t I = 0; I < Order.size(); ++I) {
        const auto [T, Row] = Order[I];
        const std::string& N = T->Name();
        Store->WriteString(S, "Name" + std::to_string(I + 1), N);
        Store->WriteInteger(S, N + ".Row", Row);
        Store->WriteInteger(S, N + ".Left", T->Left());
        Store->WriteInteger(S, N + ".Top", T->Top());
        Store->WriteInteger(S, N + ".Width", T->Width());
        Store->WriteInteger(S, N + ".Height", T->Height());
        Store->WriteInteger(S, N + ".Visible", T->Visible() ? 1 : 0);
    }
    Store->UpdateFile();
}

void TStyDockPanel::LoadLayout() {
    const std::unique_ptr<TCustomIniFile> Store = OpenLayoutStore(*FPersistence);
    if (!Store) return;
    const std::string& S = FPersistence->Section();
    // A toolbar that floated at the last save leaves the rows here.
    std::vector<TStyCustomToolBar*> InRows;
    for (int R = 0; R < FRows->Count(); ++R)
        for (int I = 0; I < FRows->Items(R)->ToolBarCount(); ++I) InRows.push_back(FRows->Items(R)->ToolBar(I));
    for (TStyCustomToolBar* T : InRows)
        if (!T->FloatingStateLoaded()) T->LoadFloatingState();
    // The toolbars in the rows now, by name, in row order.
    std::vector<std::pair<std::string, TStyCustomToolBar*>> Remaining;
    for (int R = 0; R < FRows->Count(); ++R)
        for (int I = 0; I < FRows->Items(R)->ToolBarCount(); ++I) {
            TStyCustomToolBar* T = FRows->Items(R)->ToolBar(I);
            Remaining.emplace_back(T->Name(), T);
        }
    const int Count = Store->ReadInteger(S, "ToolBarCount", 0);
    if (Count <= 0) return;

    std::vector<TStyDockPanel*> Others;
    if (const TCustomForm* Form = ::GetParentForm(this)) CollectDockPanels(Form, Others);
    std::erase(Others, this);
    int Candidates = static_cast<int>(Remaining.size());
    for (TStyDockPanel* P : Others) Candidates += P->GetToolBarCount();
    // No more rows than toolbars that could fill them.
    const int RowCount = std::clamp(Store->ReadInteger(S, "RowCount", FRows->Count()), 0, Candidates);
    // The rows are built again as in Loaded, also when the panel was loaded before: till the
    // end, a toolbar that no row lists yet is not given a row of its own when its bounds change.
    struct TRestoreLoaded {
        bool& Loaded;
        const bool Old;
        ~TRestoreLoaded() { Loaded = Old; }
    } RestoreLoaded{FLoaded, std::exchange(FLoaded, false)};
    FRows->Clear();
    for (int R = 0; R < RowCount; ++R) FRows->Add();

    auto Take = [&](const std::string& Name) -> TStyCustomToolBar* {
        for (auto At = Remaining.begin(); At != Remaining.end(); ++At)
            if (SameText(At->first, Name)) {
                TStyCustomToolBar* T = At->second;
                Remaining.erase(At);
                return T;
            }
        for (TStyDockPanel* P : Others)
            for (int I = 0; I < P->GetToolBarCount(); ++I) {
                TStyCustomToolBar* T = P->GetToolBar(I);
                if (!SameText(T->Name(), Name)) continue;
                T->SetParent(this);
                if (T->DockPanel() != this) return nullptr;  // this panel refused it
                if (const int Row = FRows->IndexOfToolBar(T); Row >= 0) FRows->Items(Row)->RemoveToolBar(T, true);
                return T;
            }
        return nullptr;
    };

    std::vector<TStyCustomToolBar*> Unplaced;
    for (const int I : StoredEntryNumbers(*Store, S, Count)) {
        TStyCustomToolBar* T = Take(Store->ReadString(S, "Name" + std::to_string(I), Name()));
        if (!T) continue;
        const std::string& N = T->Name();
        const int Row = Store->ReadInteger(S, N + ".Row", T->RowIndex());
        const int Left = ReadStoredCoordinate(*Store, S, N + ".Left", T->Left());
        const int Top = ReadStoredCoordinate(*Store, S, N + ".Top", T->Top());
        const int Width = std::max(0, ReadStoredCoordinate(*Store, S, N + ".Width", T->Width()));
        const int Height = std::max(0, ReadStoredCoordinate(*Store, S, N + ".Height", T->Height()));
        const bool Visible = Store->ReadInteger(S, N + ".Visible", T->Visible() ? 1 : 0) != 0;
        if (Row >= 0 && Row < FRows->Count()) {
            FRows->Items(Row)->AppendToolBar(T);
            T->SetRowIndex(Row);
        }
        {
            TDockPositioningScope Scope(T);
            if (T->Width() != Width) T->SetWidth(Width);
            if (T->Left() != Left) T->SetLeft(Left);
            if (T->Top() != Top) T->SetTop(Top);
            if (T->Height() != Height) T->SetHeight(Height);
        }
        if (Visible != T->Visible()) T->SetVisible(Visible);
        // A stored row that is not one of the rows: the toolbar, when shown, gets a row of its own.
        if (T->Visible() && FRows->IndexOfToolBar(T) < 0) Unplaced.push_back(T);
    }
    for (int R = FRows->Count() - 1; R >= 0; --R) FRows->DeleteIfEmpty(FRows->Items(R));
    for (TStyCustomToolBar* T : Unplaced) FRows->Add()->AddToolBar(T);
    for (const auto& Entry : Remaining) FRows->Add()->AddToolBar(Entry.second);
    FRows->LayoutRows();
    for (int I = 0; I < FToolBars.Count(); ++I)
        if (GetToolBar(I)->Visible()) GetToolBar(I)->SetToolBarSize(true);
}
