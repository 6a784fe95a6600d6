// TMailAddr1: the address book. It keeps named e-mail addresses in MailAddr.MLS in the user's
// folder ("name | address" a line) and hands chosen addresses to the e-mail window's To text.
// OK adds the typed entry, or changes the entry selected in the list to it (a name holding "|", an
// address holding two "@", an entry the book holds already and an address it holds under another
// name are refused, saying why), and saves the book; a confirmed
// delete is saved at once; a book that cannot be saved says why and leaves the old file.
// Made hidden at start, owned by the application; shown by the main window's menu and by the
// e-mail window's address buttons.
#pragma once

#include "app/UserStore.h"
#include "ui/Events.h"
#include "ui/Form.h"

#include <string>

class TButton;
class TEdit;
class TGradientPanel;
class TGradientLabel;
class TListBox;
class TPopupMenu;

class TMailAddr1 : public TForm {
public:
    explicit TMailAddr1(TComponent* AOwner);
    const char* ClassName() const override { return "TMailAddr1"; }

    TGradientPanel* Panel1 = nullptr;
    TGradientLabel* Label1 = nullptr;
    TGradientLabel* Label2 = nullptr;
    TEdit* Text1 = nullptr;  // the name
    TEdit* Text2 = nullptr;  // the address
    TListBox* ListBox1 = nullptr;
    TButton* OKBtn1 = nullptr;
    TButton* SelectBtn_ = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn_ = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;

    void FormShow(TObject* Sender);
    void InitColors();
    // Reads the book into the list: false, after telling the user, when the file cannot be read
    // whole (a file that cannot be read leaves the list empty, a line holding a NUL byte is shown
    // up to it; a missing book is an empty one).
    bool LoadEMailList();
    // Writes the list to the book: false, after telling the user why, when it cannot. After a
    // failed read the user is asked first.
    bool SaveEMailList();
    // True when some line of the list but the one at Except (-1: none) equals Line, ignoring case.
    bool ChkDuplicates(const std::string& Line, int Except = -1) const;
    // Shows the book with Name and Address in the fields as a new entry: OK adds it.
    void ShowNewEntry(const std::string& Name, const std::string& Address);
    void OKBtn1Click(TObject* Sender);
    void SelectBtn_Click(TObject* Sender);
    void ListBox1Click(TObject* Sender);
    void ListBox1DblClick(TObject* Sender);
    void ListBox1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void CancelBtnClick(TObject* Sender);
    void HelpBtn_Click(TObject* Sender);
    // While the book is active the e-mail window's Copy, Cut and Paste give way to its own.
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);

private:
    TUserStore FStore{"The EMail Address Book"};
};

extern TMailAddr1* MailAddr1;
