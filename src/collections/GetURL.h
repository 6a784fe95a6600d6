// TGetURL1: the internet address window and its address history.
// Made hidden at start, owned by the application; shown by the command that uses it, where the
// window layer places a dialog, and it stays there at its size while a picture loads. It opens a
// picture from an address in the main window's picture (which loads it in the background) and
// hands media and web pages to the desktop; the addresses that opened are kept in PictList.Ini in
// the user's folder.
#pragma once

#include "app/UserStore.h"

#include "ui/Form.h"

#include <cstdint>

#include <string>
#include <vector>

class TButton;
class TEdit;
class TGradientLabel;
class TGradientPanel;
class TListBox;

class TGetURL1 : public TForm {
public:
    explicit TGetURL1(TComponent* AOwner);
    // Clears GetURL1 when it is this window, so that a finished picture load never reaches it.
    ~TGetURL1() override;
    const char* ClassName() const override { return "TGetURL1"; }

    TGradientPanel* Frame1 = nullptr;
    TGradientLabel* Label1 = nullptr;
    TEdit* Text1 = nullptr;
    TListBox* ListBox1 = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;

    // PictList.Ini's full path, set when the window is shown.
    std::string ListFileName;

    // The list emptied and filled from the file; a file that cannot be read is reported, leaves
    // the list empty and is not written over unless the user agrees (a missing file is an
    // empty list).
    void LoadList();
    // Writes the list, also an empty one, replacing the file in one step; a failure is reported
    // and leaves the old file. True when written. After a failed read the user is asked first.
    bool SaveURLList();
    // Writes the list when it holds changes not written yet (the window's close and the
    // program's).
    void SaveChangedURLList();
    // True when some line of the list is Address, compared without regard to case.
    bool ChkURLList(const std::string& Address) const;
    // Opens the address field's address (the list's double click, OK, Enter in the field).
    void ListBox1DblClick(TObject* Sender);
    // The main window's picture finished loading from Address: Error is empty when the picture
    // arrived, else why not. When this window started that load, the address is remembered (and
    // the list written), or the user is told why it failed.
    void PictureLoaded(const std::string& Address, const std::string& Error);

private:
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void InitColors();
    void ListBox1Click(TObject* Sender);
    void ListBox1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void Text1KeyPress(TObject* Sender, char& Key);
    void HelpBtnClick(TObject* Sender);
    // Stops the picture load this window started, else closes the window.
    void CancelBtnClick(TObject* Sender);
    // Appends Address to the list unless it holds it, and writes the list.
    void Remember(const std::string& Address);
    // The address whose picture the main window is loading for this window, until it arrives,
    // and the text the user gave for it.
    std::string FLoading;
    std::string FLoadingTyped;
    // Whether the list holds changes the file does not.
    bool FChanged = false;
    TUserStore FStore{"The list of internet addresses"};
};

extern TGetURL1* GetURL1;
