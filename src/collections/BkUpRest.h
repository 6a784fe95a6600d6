// TBkUpRest1: backing up and restoring the organizer. A backup copies the organizer's two files
// (saving unsaved changes first) to a named pair <name>.Gex and <name>D.Gev; a restore copies such
// a pair back, both files or neither, and reloads the organizer. Each asks before it replaces a
// file and says what it did or why it did not.
// Made hidden at start, owned by the application; shown modeless from the Organize menu.
#pragma once

#include "ui/Form.h"

#include <string>

class TButton;
class TGradientPanel;
class TOpenDialog;
class TSaveDialog;
class TSSOption;

class TBkUpRest1 : public TForm {
public:
    explicit TBkUpRest1(TComponent* AOwner);
    ~TBkUpRest1() override;
    const char* ClassName() const override { return "TBkUpRest1"; }

    TGradientPanel* Panel1 = nullptr;
    TSSOption* RDOPTION1 = nullptr;
    TSSOption* RDOPTION2 = nullptr;
    TButton* OKBtn1 = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;

    void FormShow(TObject* Sender);
    void InitColors();
    void RDOPTION1Click(TObject* Sender, int Value);
    void RDOPTION2Click(TObject* Sender, int Value);
    // Backs up or restores, as the options say; the window stays open.
    void OKBtn1Click(TObject* Sender);
    void CancelBtnClick(TObject* Sender);
    void BackupOrganizer();
    void RestoreOrganizer();

private:
    // Asks Question (Yes/No); true on Yes.
    bool Ask(const std::string& Question) const;
    void Tell(const std::string& Text, bool Failure) const;

    bool FSwitching = false;
};

extern TBkUpRest1* BkUpRest1;
