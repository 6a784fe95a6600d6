// TORPrint1: printing the organizer's reports. One option prints the list of every photo album
// and play list with their entries, the other the picture report of the album chosen in the list.
// OK starts the report on the print thread (the window keeps answering; OK is off until the job
// ends); with no printer installed the user is offered a PDF file; a failure is reported.
// Made hidden at start, owned by the application; shown modeless from the Organize menu.
#pragma once

#include "ui/Form.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class TButton;
class TComboBox;
class TGradientLabel;
class TGradientPanel;
class TPrintJobThread;
class TSSOption;
struct TOrganizerReport;

class TORPrint1 : public TForm {
public:
    explicit TORPrint1(TComponent* AOwner);
    ~TORPrint1() override;
    const char* ClassName() const override { return "TORPrint1"; }

    TGradientPanel* Panel1 = nullptr;
    TGradientLabel* Label1 = nullptr;
    TGradientLabel* Label2 = nullptr;
    // What the report is doing, or why the last one failed.
    TGradientLabel* Label3 = nullptr;
    TSSOption* RDOPTION1 = nullptr;
    TSSOption* RDOPTION2 = nullptr;
    TComboBox* CMBALBUMS = nullptr;
    TButton* OKBtn1 = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;

    void FormShow(TObject* Sender);
    void InitColors();
    // Fills the album list with the photo albums' names and selects the first.
    void LoadPhotoAlbums();
    void RDOPTION1Click(TObject* Sender, int Value);
    void RDOPTION2Click(TObject* Sender, int Value);
    // Starts the chosen report; the window stays open.
    void OKBtn1Click(TObject* Sender);
    // Stops a report being printed and closes the window.
    void CancelBtnClick(TObject* Sender);
    // True while a report is being printed.
    bool Printing() const { return FPrinting; }
    // Called on the print thread before the report is laid out (tests hold the job there).
    std::function<void(const std::atomic<bool>& Stop)> OnReportPrinting;

private:
    // The chosen report, copied from the organizer's tree.
    TOrganizerReport ChosenReport() const;
    // Called on the GUI thread when the print thread ends.
    void ReportDone();
    void ShowState(const std::string& State);

    bool FSwitching = false;
    bool FPrinting = false;
    // The PDF file the report being printed goes into; empty when it goes to a printer.
    std::string FPdfFile;
    // The last report's thread, kept until the next report or the window goes.
    std::unique_ptr<TPrintJobThread> FThread;
};

extern TORPrint1* ORPrint1;
