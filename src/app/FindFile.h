// TFindFile1: the find dialog. The user picks one of 34 kinds of file (or types a name or a
// pattern of their own) and may ask for the search to start again from the beginning; OK hands
// the pattern and the file-list filter that goes with it to the main window (FindPattern,
// FindFilterIndex) and ends the dialog with mrOk. A typed choice left blank is refused and the
// dialog stays open; Cancel changes nothing.
// Made hidden at start, owned by the application; the choice and the check box keep their
// states between showings.
#pragma once

#include "ui/Events.h"
#include "ui/Form.h"

#include <array>
#include <cstdint>
#include <string_view>

class TButton;
class TEdit;
class TGradientPanel;
class TSSCheck;
class TSSOption;

class TFindFile1 : public TForm {
public:
    static constexpr int32_t ChoiceCount = 34;
    // The choice whose pattern is the text typed in Text1.
    static constexpr int32_t TypedChoice = 34;

    // The pattern choice Choice (1 to ChoiceCount) looks for; empty for the typed choice.
    static std::string_view ChoicePattern(int32_t Choice);

    explicit TFindFile1(TComponent* AOwner);
    const char* ClassName() const override { return "TFindFile1"; }

    TGradientPanel* Frame1 = nullptr;
    // RDFIND01 to RDFIND34: choice N is RDFIND[N - 1]; they act as one radio group.
    std::array<TSSOption*, ChoiceCount> RDFIND{};
    TEdit* Text1 = nullptr;
    TSSCheck* CHKBEGINFOLDER = nullptr;
    TButton* OKBtn1 = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;

    void FormShow(TObject* Sender);
    void InitColors();
    // The click handler of all 34 options.
    void RDFIND01DSSOptionEvents_Click(TObject* Sender, int Value);
    void OKBtn1Click(TObject* Sender);
    // Enter acts as OK.
    void Text1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void CancelBtnClick(TObject* Sender);
    void HelpBtnClick(TObject* Sender);

    // Guards the option handler against the clicks its own switching fires.
    bool InOptionClick = false;
    int32_t PrevOption = 1;
    int32_t CurOption = 1;
};

extern TFindFile1* FindFile1;
