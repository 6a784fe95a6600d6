#include "program/Lumivex.h"

#include "app/About.h"
#include "app/AddShape.h"
#include "app/AddText.h"
#include "app/AddVidClps.h"
#include "app/CopyImg.h"
#include "app/FindFile.h"
#include "app/FirstPaint.h"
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
#include "app/WorkProgress.h"
#include "collections/BkUpRest.h"
#include "collections/EMail.h"
#include "collections/EMailFolders.h"
#include "collections/GetURL.h"
#include "collections/MailAddr.h"
#include "collections/ORPrint.h"
#include "collections/SLSRun.h"
#include "platform/win/Window.h"
#include "program/Composition.h"
#include "ui/Application.h"
#include "ui/Screen.h"

namespace {

// Whether this start's other forms are still to be made.
bool OtherFormsDue = false;

template <auto& Global>
constexpr TOtherForm OtherForm() {
    return {[] { Application->CreateForm(Global); }, []() -> TForm* { return Global; }, [] { Global = nullptr; }};
}

constexpr TOtherForm OtherFormList[] = {
    OtherForm<FindFile1>(),  OtherForm<NewValue1>(), OtherForm<AddText1>(),    OtherForm<AddShape1>(),
    OtherForm<SLSRun1>(),    OtherForm<GetURL1>(),   OtherForm<PrintImg1>(),   OtherForm<EMail1>(),
    OtherForm<MailAddr1>(),  OtherForm<Properties1>(), OtherForm<About1>(),    OtherForm<ORPrint1>(),
    OtherForm<BkUpRest1>(),  OtherForm<CopyImg1>(),  OtherForm<SetConf1>(),    OtherForm<SetFolder1>(),
    OtherForm<QuikTips1>(),  OtherForm<NewImage1>(), OtherForm<ReSize1>(),     OtherForm<AddVidClps1>(),
};

}  // namespace

std::span<const TOtherForm> OtherForms() {
    return OtherFormList;
}

bool IsMainFormWindow(const QWidget* Window) {
    return Lumivex1 && Lumivex1->HandleAllocated() && Window == GetWindowWidget(Lumivex1->Handle());
}

void CreateForms() {
    Application->CreateForm(Lumivex1);
    OtherFormsDue = true;
    // Hidden until a command shows them, the other forms wait until the main window is on the
    // screen, behind whatever else the event loop has to do then.
    AfterFirstPaint(IsMainFormWindow, CreateOtherForms, Qt::LowEventPriority);
}

void CreateOtherForms() {
    if (!OtherFormsDue) return;
    OtherFormsDue = false;
    for (const TOtherForm& F : OtherFormList) F.Create();
    // What the mail windows of ended runs left in the cache goes on a thread of its own, off the
    // start's way.
    RemoveLeftoverMailFoldersLater();
}

void StartProgram(const std::vector<std::string>& Arguments) {
    ProgramArguments = Arguments;
    Application->Initialize();
    Screen->SetCursor(crHourGlass);
    Application->SetTitle("Lumivex");
    // Made directly, so that the main form is the first one the application makes.
    LoadForm1 = new TLoadForm1(Application);
    LoadForm1->AfterConstruction();
    LoadForm1->Show();
    Application->ProcessMessages();
    LoadForm1->Update();
    ConnectCollectionFeatures();
    CreateForms();
}

void RunProgram() {
    Application->Run();
    Screen->SetCursor(crDefault);
}
