/*
 * Brings up the program's main window on a given folder and lets a benchmark open files in it. The
 * constructor sets the process-wide resources, message box hook and defaults before it makes the
 * form, then runs events until the file list shows the expected file. DoubleClickFile finds its
 * item through the same IndexOf search. The Qt application must exist before any of this is used.
 */
#include "MainWindow.h"

#include "app/Defaults.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "program/Composition.h"
#include "rtl/ProgramFolders.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellData.h"
#include "shell/UNavShellLocator.h"
#include "ui/ComCtrlsListView.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrls.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace BenchSupport {

TMainWindow::TMainWindow(const std::string& Folder, const std::string& TempFolder, const std::string& ShownFile) {
    // The program's own path loses two parts: /work/build/bench/Start gives /work/build.
    const std::filesystem::path Build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    SetResourceFolder(Build.string());
    SetMessageBoxHook([](const TMessageBoxRequest& Request) {
        std::fprintf(stderr, "message box during the benchmark: %s\n", Request.Text.c_str());
        return IDOK;
    });
    SetDefaultColors(Globals());
    SetDefaultOptions(Globals());
    ConnectCollectionFeatures();
    FForm.reset(new TLumivex1(nullptr));
    // Cleared before Show, so that the form's own handlers for the first showing do not run.
    FForm->OnShow = nullptr;
    FForm->OnActivate = nullptr;
    FForm->TempFolder = TempFolder;
    FForm->FillExtTables();
    FForm->SetBounds(0, 0, 1280, 900);
    FForm->Show();
    // As the first showing does with the first filter and Folder as the start folder: the tree
    // fills when its window is made and then drives the list.
    for (int N = 0; N < FilterCount; ++N) FForm->CMBFILTER->Items()->Add(FForm->FilterCaption(N));
    FForm->CMBFILTER->SetItemIndex(0);
    FForm->NavShList1->SetFileFilter(FForm->FilterPattern(0));
    FForm->NavShTree1->Folder()->SetPathName(Folder);
    FForm->NavShList1->Folder()->SetPathName(Folder);
    if (!RunEventsUntil([&] { return IndexOf(ShownFile) >= 0; }))
        throw std::runtime_error("the file list does not show " + ShownFile);
}

TMainWindow::~TMainWindow() {
    // The form goes while the hook is still set, so a message box raised during its destruction is
    // answered too.
    FForm.reset();
    SetMessageBoxHook(nullptr);
}

// Paths are compared as plain text, so Path must be spelled just as the list gives it. The index
// holds only until the list changes.
int TMainWindow::IndexOf(const std::string& Path) {
    TNavShellList* List = FForm->NavShList1;
    for (int I = 0; I < List->Items()->Count(); ++I)
        if (List->GetItemShData(I)->GetPathName() == Path) return I;
    return -1;
}

void TMainWindow::DoubleClickFile(const std::string& Path) {
    const int Index = IndexOf(Path);
    if (Index < 0) throw std::runtime_error("the file list does not show " + Path);
    TNavShellList* List = FForm->NavShList1;
    List->SetSelected(List->Items()->Item(Index));
    // What the list's double click does.
    List->OpenSelection();
}

bool RunEventsUntil(const std::function<bool()>& Done, int Seconds) {
    const auto Limit = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    // Wakes the waiting loop now and then, so the limit is seen when no event comes.
    QTimer Wake;
    Wake.start(5);
    // Done is asked before the limit is looked at, so a condition that already holds answers true
    // even with Seconds at 0. The limit can be overrun by the events being handled and the timer's
    // 5 ms.
    while (!Done()) {
        if (std::chrono::steady_clock::now() >= Limit) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace BenchSupport
