// Printing the picture-printing window's page: what it shows is copied and placed on the GUI
// thread, where the job is opened (with no printer installed, into a PDF file the user names); the
// print thread paints and prints it. OK stays off until the thread's end hands the outcome back; a
// failure is reported, a page printed closes the window and a PDF file printed into is named.
#include "app/PrintImg.h"

#include "app/PrintImgJob.h"
#include "app/PrintImgPage.h"
#include "app/PrintJobThread.h"
#include "app/PrintPdfTarget.h"
#include "imaging/PixMain.h"
#include "platform/print/PrintJob.h"
#include "rtl/ExceptionText.h"
#include "rtl/FileUtils.h"
#include "rtl/Math.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Panel.h"
#include "ui/Printers.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsMemo.h"
#include "ui/StdCtrlsPushButton.h"

namespace PrintImgPrintImpl {

constexpr char PrintCaption[] = "Print Pictures and Images";
constexpr char NotPrinted[] = "The page was not printed: ";

}  // namespace PrintImgPrintImpl

TPicturePage TPrintImg1::PageAt(int Dpi) const {
    TPicturePage Page;
    Page.Dpi = Dpi;
    const int PreviewWidth = Panel1->Width(), PreviewHeight = Panel1->Height();
    CopyPicture(Image1, Page);
    Page.Box = PrintedBox(Image1->BoundsRect(), PreviewWidth, PreviewHeight, Dpi, Dpi);
    Page.Title = Text1->Text();
    Page.TitleLook = PrintedLook(Label1->Font(), Text1->Font()->Size(), Dpi);
    for (int I = 0; I < Memo1->Lines()->Count(); ++I) Page.Paragraphs.push_back(Memo1->Lines()->Strings(I));
    while (!Page.Paragraphs.empty() && Trim(Page.Paragraphs.back()).empty()) Page.Paragraphs.pop_back();
    const float Width = PageModelWidth * static_cast<float>(Label2->Width()) / static_cast<float>(PreviewWidth);
    Page.DescriptionWidth = static_cast<int>(Width * static_cast<float>(Dpi));
    const float Top = static_cast<float>(Label2->Top()) / static_cast<float>(PreviewHeight) * PageModelHeight;
    Page.DescriptionTop = static_cast<int>(Round(static_cast<double>((Top + 0.25f) * static_cast<float>(Dpi))));
    Page.DescriptionLook = PrintedLook(Label2->Font(), Memo1->Font()->Size(), Dpi);
    return Page;
}

bool TPrintImg1::PrintPicture() {
    using namespace PrintImgPrintImpl;
    if (!PictureLoaded || FPrinting) return false;
    TAskedFile PdfFile;
    if (Printer()->FileName().empty() && PrinterNames().empty()) {
        PdfFile = OfferPdfFile(PrintCaption, ChangeFileExt(PicturePath, ".pdf"));
        if (PdfFile.Name.empty()) return false;
    }
    FThread.reset();
    FPdfFile = PdfFile.Name;
    TPicturePage Page;
    try {
        FThread = std::make_unique<TPrintJobThread>(Label1->Caption(), PdfFile);
        Page = PageAt(FThread->Resolution());
    } catch (const std::exception& E) {
        FThread.reset();
        Application->MessageBox(NotPrinted + ExceptionWords(E) + ".", PrintCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    FThread->OnTerminate = [this](TObject*) { PrintDone(); };
    FPrinting = true;
    OKBtn1->SetEnabled(false);
    PictureState->SetCaption("Printing the page ...");
    FThread->Print([Page = std::move(Page), Rendering = OnPrintRendering](TPrintJob& Job,
                                                                          const std::atomic<bool>& Stop) {
        return PrintPicturePage(Page, Job, Stop, Rendering);
    });
    return true;
}

void TPrintImg1::PrintDone() {
    using namespace PrintImgPrintImpl;
    FPrinting = false;
    const std::string Failure = FThread->Outcome(NotPrinted);
    // A picture that failed to load meanwhile keeps its reason, and OK off.
    if (PictureLoaded) ShowPictureState("");
    // A page the user stopped needs no word.
    if (FThread->Stopped()) return;
    if (!Failure.empty()) {
        Application->MessageBox(Failure, PrintCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // The page is done: the window goes, as a print dialog does, and a PDF file is named.
    Close();
    if (!FPdfFile.empty())
        Application->MessageBox("The page was printed into the PDF file\n" + FPdfFile, PrintCaption,
                                MB_OK | MB_ICONINFORMATION);
}

void TPrintImg1::StopPrinting() {
    if (FPrinting) FThread->Stop();
}
