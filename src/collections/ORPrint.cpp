/*
 * Lets the user choose between two organizer reports and prints the chosen one through a
 * TPrintJobThread. OK first gathers the whole report from the main window, then hands it over, so
 * that printing works from its own data and not from the controls. FPrinting bars a second start
 * until ReportDone, called at the thread's end, clears it. Cancel tells a running thread to stop
 * and closes the window, and ReportDone then says what became of the report. FThread is kept after
 * a run until the next OK or the destructor releases it.
 */
#include "collections/ORPrint.h"

#include "app/ColorScheme.h"
#include "app/DialogButtons.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/PrintJobThread.h"
#include "app/PrintPdfTarget.h"
#include "collections/OrganizerReport.h"
#include "platform/print/PrintJob.h"
#include "platform/win/Gdi.h"
#include "rtl/DateTime.h"
#include "rtl/ExceptionText.h"
#include "rtl/FileUtils.h"
#include "ui/Application.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/GraphicsObjects.h"
#include "ui/MessageDialogs.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"
#include "ui/Printers.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsPushButton.h"

TORPrint1* ORPrint1 = nullptr;

namespace ORPrintImpl {

constexpr char ListReportTitle[] = "Organizer Photo Albums and Media Play Lists";
constexpr char AlbumReportTitle[] = "Pictures in Photo Album - ";
// Widths are taken from FormWidth: a label is 400 - 16 = 384 wide and, starting at 8, leaves 8
// free on the right.
constexpr int FormWidth = 400, PanelHeight = 176;

TGradientLabel* PlaceLabel(TORPrint1* Form, const char* Name, const char* Caption, int Top) {
    auto* Label = NewControl<TGradientLabel>(Form, Name, Form->Panel1, 8, Top, FormWidth - 16, 20);
    Label->SetCaption(Caption);
    return Label;
}

TSSOption* PlaceOption(TORPrint1* Form, const char* Name, const char* Caption, int Top, TOcxValueEvent Click) {
    auto* Option = NewControl<TSSOption>(Form, Name, Form->Panel1, 16, Top, FormWidth - 32, 20);
    Option->SetCaption(Caption);
    Option->OnClick = std::move(Click);
    return Option;
}

}  // namespace ORPrintImpl

TORPrint1::TORPrint1(TComponent* AOwner) : TForm(AOwner) {
    using namespace ORPrintImpl;
    SetName("ORPrint1");
    SetCaption("Print Photo Albums and Play Lists");
    SetClientWidth(FormWidth);
    SetClientHeight(PanelHeight + 40);
    Panel1 = NewControl<TGradientPanel>(this, "Panel1", this, 0, 0, FormWidth, PanelHeight);
    Label1 = PlaceLabel(this, "Label1", "Select the Report to Print", 8);
    RDOPTION1 = PlaceOption(this, "RDOPTION1", "Print Photo Album and Play List Report", 34,
                            [this](TObject* S, int V) { RDOPTION1Click(S, V); });
    RDOPTION2 = PlaceOption(this, "RDOPTION2", "Print Photo Album Picture Report", 58,
                            [this](TObject* S, int V) { RDOPTION2Click(S, V); });
    Label2 = PlaceLabel(this, "Label2", "Photo Album for the Picture Report", 88);
    CMBALBUMS = NewControl<TComboBox>(this, "CMBALBUMS", Panel1, 16, 114, FormWidth - 32, 22,
                                      [](TComboBox* List) { List->SetStyle(csDropDownList); });
    CMBALBUMS->SetHint("Select Photo Album to Print");
    CMBALBUMS->SetShowHint(true);
    Label3 = PlaceLabel(this, "Label3", "", 146);
    const TDialogButtons Buttons = PlaceDialogButtons(this, FormWidth - 247, PanelHeight + 8,
                                                      "printing photo albums and play lists.htm");
    OKBtn1 = Buttons.OKBtn;
    OKBtn1->SetName("OKBtn1");
    OKBtn1->SetHint("Print Photo Album or Play Lists");
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1Click(Sender); };
    CancelBtn = Buttons.CancelBtn;
    CancelBtn->SetHint("Close Print Photo Album or Play List Window");
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtnClick(Sender); };
    HelpBtn = Buttons.HelpBtn;
    HelpBtn->SetHint("Help with Print Photo Album or Play List Window");
    for (TButton* B : {OKBtn1, CancelBtn, HelpBtn}) B->SetShowHint(true);
    // Comes after the controls are placed because RDOPTION1Click uses RDOPTION2 and CMBALBUMS,
    // which must exist if setting the value calls it.
    RDOPTION1->SetValue(1);
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TORPrint1::~TORPrint1() {
    // A report still printing is stopped; its end is reported to nobody.
    if (FThread) FThread->OnTerminate = nullptr;
    // The handler has to be gone before the thread is released, as it would run ReportDone on a
    // window being destroyed.
    FThread.reset();
    if (ORPrint1 == this) ORPrint1 = nullptr;
}

void TORPrint1::FormShow(TObject*) {
    InitColors();
    LoadPhotoAlbums();
}

void TORPrint1::InitColors() {
    const TGlobals& G = Globals();
    TColorRoles Roles;
    Roles.Washes = {"Panel1", "Label1", "Label2", "Label3"};
    Roles.Lists = {"CMBALBUMS"};
    Roles.Buttons = {"OKBtn1", "CancelBtn", "HelpBtn"};
    Roles.Bold = {"Label1", "Label2", "Label3", "CMBALBUMS", "RDOPTION1", "RDOPTION2", "OKBtn1", "CancelBtn", "HelpBtn"};
    ApplyDialogColors(this, G, Roles);
    for (TSSOption* Option : {RDOPTION1, RDOPTION2}) {
        Option->SetBackColor(G.SelWindowColor);
        Option->SetForeColor(G.SelWindowTextColor);
    }
}

// The names are read anew at each showing, so albums added or renamed since then are picked up.
// Without an album nothing is selected, and OKBtn1Click tests for that before it prints the
// picture report.
void TORPrint1::LoadPhotoAlbums() {
    CMBALBUMS->Clear();
    if (!Lumivex1) return;
    for (const std::string& Name : PhotoAlbumNames(Lumivex1->TreeView2)) CMBALBUMS->Items()->Add(Name);
    if (CMBALBUMS->Items()->Count() > 0) CMBALBUMS->SetItemIndex(0);
}

void TORPrint1::RDOPTION1Click(TObject*, int Value) {
    // Values 1 and -1 both count as on. FSwitching is held while the other option is turned off,
    // so that a click event raised by that change does not run one handler inside the other.
    if (FSwitching || (Value != 1 && Value != -1)) return;
    FSwitching = true;
    RDOPTION2->SetValue(0);
    FSwitching = false;
    CMBALBUMS->SetEnabled(false);
}

void TORPrint1::RDOPTION2Click(TObject*, int Value) {
    if (FSwitching || (Value != 1 && Value != -1)) return;
    FSwitching = true;
    RDOPTION1->SetValue(0);
    FSwitching = false;
    CMBALBUMS->SetEnabled(true);
}

// Needs Lumivex1 and, for the picture report, a selected album; OKBtn1Click checks both before it
// calls. The date and time are taken here, so the report bears the moment of OK and not that of
// printing.
TOrganizerReport TORPrint1::ChosenReport() const {
    using namespace ORPrintImpl;
    TOrganizerReport Report;
    const TFont* Look = Lumivex1->Label10->Font();
    Report.FontName = MapFaceName(Look->Name());
    Report.Bold = Look->Style().Contains(fsBold);
    Report.Italic = Look->Style().Contains(fsItalic);
    Report.Date = DateToStr(Date());
    Report.Time = TimeToStr(Time());
    if (RDOPTION2->IsOn()) {
        const std::string Album = CMBALBUMS->Items()->Strings(CMBALBUMS->ItemIndex());
        Report.Kind = TOrganizerReport::AlbumReport;
        Report.Title = AlbumReportTitle + Album;
        Report.Rows = AlbumReportRows(Lumivex1->TreeView2, Album);
    } else {
        Report.Title = ListReportTitle;
        Report.Rows = ListReportRows(Lumivex1->TreeView2);
    }
    return Report;
}

void TORPrint1::ShowState(const std::string& State) { Label3->SetCaption(State); }

void TORPrint1::OKBtn1Click(TObject*) {
    if (FPrinting || !Lumivex1) return;
    if (RDOPTION2->IsOn() && CMBALBUMS->ItemIndex() < 0) {
        Application->MessageBox("There is no photo album to print.", Caption(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    TOrganizerReport Report = ChosenReport();
    TAskedFile PdfFile;
    // A PDF file is offered only when the printer has no output file set and no printer is listed.
    // An empty name ends the method before the window's state or an earlier thread is touched.
    if (Printer()->FileName().empty() && PrinterNames().empty()) {
        PdfFile = OfferPdfFile(Caption(), JoinPath(Lumivex1->UserFolder, "Organizer Report.pdf"));
        if (PdfFile.Name.empty()) return;
    }
    // Releases the thread of an earlier run, which has ended, since FPrinting was false above.
    // ReportDone cannot do this itself, as it is called through that thread's own OnTerminate and
    // still reads from it.
    FThread.reset();
    try {
        FThread = std::make_unique<TPrintJobThread>(Report.Title, PdfFile);
    } catch (const std::exception& E) {
        const std::string Why = "The report was not printed: " + ExceptionWords(E) + ".";
        ShowState(Why);
        Application->MessageBox(Why, Caption(), MB_OK | MB_ICONERROR);
        return;
    }
    // The handler, FPrinting and the disabled button are set before Print starts the work, so that
    // even a very short report finds them in place when it ends.
    FThread->OnTerminate = [this](TObject*) { ReportDone(); };
    FPrinting = true;
    FPdfFile = PdfFile.Name;
    OKBtn1->SetEnabled(false);
    ShowState("Printing the report ...");
    // The report is moved into the closure, so printing does not depend on the window's later
    // state; its title was already used above. Stop is passed on so that PrintOrganizerReport can
    // see a cancel while it works.
    FThread->Print([Report = std::move(Report), Printing = OnReportPrinting](TPrintJob& Job,
                                                                            const std::atomic<bool>& Stop) {
        if (Printing) Printing(Stop);
        return PrintOrganizerReport(Report, Job, Stop);
    });
}

void TORPrint1::ReportDone() {
    FPrinting = false;
    OKBtn1->SetEnabled(true);
    const std::string Failure = FThread->Outcome("The report was not printed: ");
    ShowState(Failure.empty() ? "The report was printed." : Failure);
    // Without a cancel the label tells the result, and a message box is added only for a failure.
    if (!FThread->Stopped()) {
        if (!Failure.empty()) Application->MessageBox(Failure, Caption(), MB_OK | MB_ICONERROR);
        return;
    }
    // The user pressed Cancel (the window is closed by now): they hear what became of the report,
    // above all whether a file was written or the printer prints part of it all the same.
    if (!Failure.empty() && FThread->PartlyPrinted()) {
        Application->MessageBox(Failure, Caption(), MB_OK | MB_ICONWARNING);
        return;
    }
    // Two cases are left: a cancelled report that put nothing out, and one that finished before
    // the cancel took effect. FPdfFile, kept since OKBtn1Click, tells a file from a printer.
    std::string Text;
    if (!Failure.empty())
        Text = FPdfFile.empty() ? "The report was cancelled: nothing was printed."
                                : "The report was cancelled: nothing was written to " + FPdfFile + ".";
    else
        Text = FPdfFile.empty() ? "The report was finished before it could be cancelled, and was printed."
                                : "The report was finished before it could be cancelled, and was written to " +
                                      FPdfFile + ".";
    Application->MessageBox(Text, Caption(), MB_OK | MB_ICONINFORMATION);
}

void TORPrint1::CancelBtnClick(TObject*) {
    // FThread is set whenever FPrinting is true. FPrinting is left for ReportDone to clear, so OK
    // cannot start another report while this one is still ending.
    if (FPrinting) FThread->Stop();
    Close();
}
