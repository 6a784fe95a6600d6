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
#include "app/PictureDecodeRun.h"
#include "app/PrintImg.h"
#include "app/Propert1.h"
#include "app/QuikTips.h"
#include "app/ReSize.h"
#include "app/SetConf.h"
#include "app/SetFolder.h"
#include "collections/BkUpRest.h"
#include "collections/EMail.h"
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

}  // namespace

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
    Application->CreateForm(FindFile1);
    Application->CreateForm(NewValue1);
    Application->CreateForm(AddText1);
    Application->CreateForm(AddShape1);
    Application->CreateForm(SLSRun1);
    Application->CreateForm(GetURL1);
    Application->CreateForm(PrintImg1);
    Application->CreateForm(EMail1);
    Application->CreateForm(MailAddr1);
    Application->CreateForm(Properties1);
    Application->CreateForm(About1);
    Application->CreateForm(ORPrint1);
    Application->CreateForm(BkUpRest1);
    Application->CreateForm(CopyImg1);
    Application->CreateForm(SetConf1);
    Application->CreateForm(SetFolder1);
    Application->CreateForm(QuikTips1);
    Application->CreateForm(NewImage1);
    Application->CreateForm(ReSize1);
    Application->CreateForm(AddVidClps1);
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
    // A drawing's decode given up on may still be rendering: it ends before the program does.
    EndAbandonedDecodes();
    Screen->SetCursor(crDefault);
}
