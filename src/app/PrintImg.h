// TPrintImg1: the picture printing window. A small panel stands for the page: the title above,
// the current picture (TGlobals::CurrentPicture), the description below. Two scroll bars size or
// move the picture on it; the title and description take their own fonts and colours; OK prints
// the page at the preview's proportions on the current printer (or, with none installed, into a
// PDF file the user names) on the print thread: the window keeps answering, OK is off until the
// job ends, and closing the window stops the job. A picture that cannot be loaded disables OK and
// says why.
// Made hidden at start, owned by the application; shown modeless by the print command.
#pragma once

#include "ui/Form.h"
#include "ui/GraphicsObjects.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TButton;
class TColorDialog;
class TEdit;
class TFontDialog;
class TLabel;
class TMemo;
struct TPicturePage;
class TPanel;
class TPixImage;
class TPopupMenu;
class TPrintJobThread;
class TScrollBar;
class TSSFrame;
class TSSOption;

class TPrintImg1 : public TForm {
public:
    explicit TPrintImg1(TComponent* AOwner);
    ~TPrintImg1() override;
    const char* ClassName() const override { return "TPrintImg1"; }

    // The page and what lies on it.
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TPixImage* Image1 = nullptr;
    TLabel* Label2 = nullptr;
    TScrollBar* VScrollBar = nullptr;
    TScrollBar* HScrollBar = nullptr;
    TSSFrame* SSFrame1 = nullptr;
    TSSOption* RDSIZEPOS1 = nullptr;
    TSSOption* RDSIZEPOS2 = nullptr;
    TEdit* Text1 = nullptr;
    TMemo* Memo1 = nullptr;
    TButton* TFontBtn = nullptr;
    TButton* TextClrBtn = nullptr;
    TButton* DFontBtn = nullptr;
    TButton* DClrBtn = nullptr;
    // Why the picture cannot be printed (empty while it can).
    TLabel* PictureState = nullptr;
    TButton* OKBtn1 = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TFontDialog* FontDialog1 = nullptr;
    TColorDialog* ColorDialog1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;

    bool SizeMode = true;
    bool PositionMode = false;
    bool SettingUp = false;
    int VBarLength = 0;
    int HBarLength = 0;
    TColor TitleColor = clBlack;
    TColor DescriptionColor = clBlack;
    // True while the preview holds the picture asked for, which OK prints.
    bool PictureLoaded = false;
    // The file of the picture asked for (the PDF file proposed is named after it).
    std::string PicturePath;

    void FormShow(TObject* Sender);
    // Shows the window for the current picture with a title and a description of that picture
    // (the organizer's album picture). They are that picture's own: a later showing for another
    // picture starts without the title, and without the description where it is still as given.
    void ShowWithTextsOfPicture(const std::string& Title, const std::string& Description);
    void InitColors();
    // Loads Path into the preview; on failure the preview is emptied, OK disabled and the reason
    // shown.
    void OpenImage1(const std::string& Path);
    // The picture box takes the picture's size where it is smaller, centred across the page.
    void SetupImage();
    void RDSIZEPOS1Click(TObject* Sender, int Value);
    void RDSIZEPOS2Click(TObject* Sender, int Value);
    void VScrollBarChange(TObject* Sender);
    void HScrollBarChange(TObject* Sender);
    void Text1Change(TObject* Sender);
    void Memo1Change(TObject* Sender);
    void TFontBtnClick(TObject* Sender);
    void DFontBtnClick(TObject* Sender);
    void TClrBtnClick(TObject* Sender);
    void DClrBtnClick(TObject* Sender);
    void OKBtn1Click(TObject* Sender);
    // Starts printing the page on the print thread; a printer error aborts the job and is reported
    // (at once when the job cannot be opened). False when nothing is being printed. A page printed
    // closes the window; one printed into a PDF file names the file.
    bool PrintPicture();
    // True while the page is being printed.
    bool Printing() const { return FPrinting; }
    // Called on the print thread as the picture is about to be painted, with the job's stop flag
    // (empty normally; tests hold the job there).
    std::function<void(const std::atomic<bool>& Stop)> OnPrintRendering;
    void CancelBtnClick(TObject* Sender);
    // Closing the window stops the page being printed.
    void FormClose(TObject* Sender, TCloseAction& Action);
    // The main window's Copy, Cut and Paste are off while the window is active, so that their
    // shortcuts reach its edits.
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);

private:
    // The font dialog on Edit's font; on OK the edit takes name, style, size and colour, the
    // preview label name, style and colour, and Color the colour.
    void ChooseFont(TControl* Edit, TLabel* Label, TColor& Color);
    // The colour dialog from Color; on OK the edit's and the label's fonts take it.
    void ChooseColor(TControl* Edit, TLabel* Label, TColor& Color);
    void ShowPictureState(const std::string& Reason);
    void EnableMainEditEntries(bool Enabled);
    // What the page shows, copied and placed in dots for a printer of Dpi dots per inch.
    TPicturePage PageAt(int Dpi) const;
    // Called on the GUI thread when the print thread ends.
    void PrintDone();
    void StopPrinting();

    // The description ShowWithTextsOfPicture gave, and the picture it belongs to ("" when none).
    std::string FTextsPicture, FPictureDescription;
    // The picture the window was last shown for: the title in the window is that picture's.
    std::string FShownPicture;
    bool FPrinting = false;
    // The PDF file the page is printed into ("" on a printer).
    std::string FPdfFile;
    // The last page's thread, kept until the next page or the window goes.
    std::unique_ptr<TPrintJobThread> FThread;
};

extern TPrintImg1* PrintImg1;
