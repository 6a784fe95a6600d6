// Printing the picture and setting the printer up.
#include "app/LumivexM.h"

#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "app/PrintImg.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/Menus.h"
#include "rtl/StringList.h"
#include "ui/Printers.h"

void TLumivex1::ConnectPrinting() {
    MenuItem(this, "PrintFile1")->OnClick = [this](TObject* Sender) { TPrintFile2Click(Sender); };
    TPrintFile->OnClick = [this](TObject* Sender) { TPrintFile2Click(Sender); };
    MenuItem(this, "PrintSetup1")->OnClick = [this](TObject* Sender) { PrintSetup1Click(Sender); };
}

void TLumivex1::TPrintFile2Click(TObject*) {
    if (!PrintImg1) return;
    // The window prints what the page in front shows: the Pictures page's picture, never one
    // hidden behind a medium or a text, nor one closed.
    const bool Shown = PageControl1->ActivePage() == TabSheet1 && Image1->ImageAllocated() && Image1->Visible();
    Globals().CurrentPicture = Shown ? PictureName : std::string();
    // Already open: it takes the current picture as a new showing would.
    if (PrintImg1->Visible()) PrintImg1->FormShow(PrintImg1);
    PrintImg1->Show();
}

void TLumivex1::PrintSetup1Click(TObject*) {
    // The notice is the command's first window: Cancel (or Escape) there ends the command.
    if (Printer()->Printers()->Count() == 0 &&
        Application->MessageBox("No printer is installed. Pages can still be printed into PDF files: Print File "
                                "offers one when there is no printer.",
                                "Printer Setup", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return;
    PrinterSetupDialog1->Execute();
}
