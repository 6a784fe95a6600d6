// TAddVidClps1: joining video clips into one file. The user picks clips from a folder view into
// an ordered list (add, remove, clear, move up and down) and OK asks for the new video's name and
// writes every listed clip into it in order, on a worker thread with its progress shown; Cancel
// or closing the window stops a join and leaves no file behind.
// Made hidden at start, owned by the application; shown modeless by the main window's button.
#pragma once

#include "rtl/FileKind.h"
#include "ui/Form.h"

#include <memory>
#include <string>
#include <vector>

class TButton;
class TClipJoiner;
class TComboBox;
class TGradientPanel;
class TKitSpeedButton;
class TLabel;
class TListBox;
class TNavShellList;
class TNavShellTree;
class TProgressBar;
class TSaveDialog;

class TAddVidClps1 : public TForm {
public:
    explicit TAddVidClps1(TComponent* AOwner);
    ~TAddVidClps1() override;
    const char* ClassName() const override { return "TAddVidClps1"; }

    TGradientPanel* Frame1 = nullptr;
    TNavShellTree* NavShTree1 = nullptr;
    TNavShellList* NavShList1 = nullptr;
    TComboBox* CMBFILTER = nullptr;
    TLabel* Label1 = nullptr;
    TListBox* ListBox1 = nullptr;  // the clips, one full path each, in joining order
    TKitSpeedButton* SSAddFileBtn = nullptr;
    TKitSpeedButton* SSDelFileBtn = nullptr;
    TKitSpeedButton* SSDelAllBtn = nullptr;
    TKitSpeedButton* SSUpBtn = nullptr;
    TKitSpeedButton* SSDownBtn = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TButton* OKBtn1 = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

    void FormShow(TObject* Sender);
    void InitColors();
    void CMBFILTERClick(TObject* Sender);
    void SSAddFileBtnClick(TObject* Sender);
    void SSDelFileBtnClick(TObject* Sender);
    void SSDelAllBtnClick(TObject* Sender);
    void SSUpBtnClick(TObject* Sender);
    void SSDownBtnClick(TObject* Sender);
    void OKBtn1Click(TObject* Sender);
    // Stops a join under way and closes the window.
    void CancelBtnClick(TObject* Sender);
    void HelpBtnClick(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    // Starts joining the listed clips into Target, which the user has agreed to when it led to
    // Asked (only that is replaced); true when it started (at least two clips listed, the target
    // none of them).
    bool JoinClips(const std::string& Target, const TWriteIdentity& Asked);
    // The listed clips in order.
    std::vector<std::string> Clips() const;
    // While a join runs.
    bool Joining() const;

private:
    // The list's buttons and OK are off while a join runs, and the progress bar is shown.
    void ShowJoining(bool On);
    void JoinComplete(const std::string& Target);
    void JoinFailed(const std::string& Target, const std::string& Reason);
    // Moves the selected clip by Step places when it stays inside the list.
    void MoveSelected(int Step);

    std::unique_ptr<TClipJoiner> FJoiner;
};

extern TAddVidClps1* AddVidClps1;
