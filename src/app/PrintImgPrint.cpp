// Printing the picture-printing window's page: the picture where the preview places it, the title
// an inch from the top, the description under the picture, line by line and wrapped to the page.
// With no printer installed the user is offered a PDF file instead; a printer error aborts the job
// and is reported.
#include "app/PrintImg.h"

#include "app/PrintImgPage.h"
#include "app/PrintPdfTarget.h"
#include "imaging/PixMain.h"
#include "platform/win/Gdi.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "rtl/Math.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Panel.h"
#include "ui/Printers.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsMemo.h"

#include <vector>

namespace PrintImgPrintImpl {

constexpr char PrintCaption[] = "Print Pictures and Images";

// The printer's font: Look's name, style and colour at Size points.
void SetPrintFont(TCanvas* Canvas, const TFont* Look, int32_t Size) {
    TFont* F = Canvas->Font();
    F->SetName(Look->Name());
    F->SetStyle(Look->Style());
    F->SetColor(Look->Color());
    F->SetSize(Size);
}

// Text centred across the page model's width at Top.
void CentredText(TPrinterCanvas* Canvas, int DpiX, int Top, const std::string& Text) {
    const double Left = (PageModelWidth * static_cast<float>(DpiX) - Canvas->TextWidth(Text)) / 2.0;
    Canvas->TextOut(static_cast<int32_t>(Round(Left)), Top, Text);
}

} // namespace PrintImgPrintImpl

bool TPrintImg1::PrintPicture() {
    using namespace PrintImgPrintImpl;
    if (!PictureLoaded) return false;
    TPrinter* P = Printer();
    std::string PdfFile;
    if (P->FileName().empty() && P->Printers()->Count() == 0) {
        PdfFile = OfferPdfFile(PrintCaption, ChangeFileExt(Image1->FileName(), ".pdf"));
        if (PdfFile.empty()) return false;
    }
    TPdfTarget Target(PdfFile);
    // The printer prints on its own again once the file is done.
    struct TFileReset {
        TPrinter* P;
        bool Set;
        ~TFileReset() {
            if (Set) P->SetFileName("");
        }
    } Reset{P, !PdfFile.empty()};
    try {
        Target.Begin();
        if (!PdfFile.empty()) P->SetFileName(Target.File());
        P->SetTitle(Label1->Caption());
        P->BeginDoc();
        TPrinterCanvas* Canvas = P->Canvas();
        const HDC DC = Canvas->Handle();
        const int DpiX = GetDeviceCaps(DC, LOGPIXELSX), DpiY = GetDeviceCaps(DC, LOGPIXELSY);
        const int PreviewWidth = Panel1->Width(), PreviewHeight = Panel1->Height();
        const TRect Box = PrintedBox(Image1->BoundsRect(), PreviewWidth, PreviewHeight, DpiX, DpiY);
        if (Box.Width() > 0 && Box.Height() > 0) Image1->Render(DC, Box.Left, Box.Top, Box.Width(), Box.Height());
        Canvas->Brush()->SetStyle(bsClear);

        SetPrintFont(Canvas, Label1->Font(), Text1->Font()->Size());
        if (!Text1->Text().empty()) CentredText(Canvas, DpiX, DpiY, Text1->Text());

        // The description wraps where the preview's label does, scaled to the page.
        SetPrintFont(Canvas, Label2->Font(), Memo1->Font()->Size());
        const float Width = PageModelWidth * static_cast<float>(Label2->Width()) / static_cast<float>(PreviewWidth);
        std::vector<std::string> Paragraphs;
        for (int I = 0; I < Memo1->Lines()->Count(); ++I) Paragraphs.push_back(Memo1->Lines()->Strings(I));
        while (!Paragraphs.empty() && Trim(Paragraphs.back()).empty()) Paragraphs.pop_back();
        const std::vector<std::string> Lines =
            WrapLines(Paragraphs, static_cast<int>(Width * static_cast<float>(DpiX)),
                      [Canvas](std::string_view Text) { return Canvas->TextWidth(Text); });
        const float Top = static_cast<float>(Label2->Top()) / static_cast<float>(PreviewHeight) * PageModelHeight;
        int Y = static_cast<int>(Round(static_cast<double>((Top + 0.25f) * static_cast<float>(DpiY))));
        const int LineHeight = Canvas->TextHeight("Mg");
        for (const std::string& Line : Lines) {
            if (!Line.empty()) CentredText(Canvas, DpiX, Y, Line);
            Y += LineHeight;
        }
        P->EndDoc();
        Target.Commit();
        return true;
    } catch (const std::exception& E) {
        if (P->Printing()) P->Abort();
        Application->MessageBox(std::string("The page was not printed: ") + E.what(), PrintCaption,
                                MB_OK | MB_ICONERROR);
        return false;
    }
}
