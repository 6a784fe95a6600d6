// TQuikTips1: the quick tips window. It shows the getting-started tips of the main window's page
// in front when it opens, one at a time, "Next" stepping through that page's tips in a cycle.
// The tips are the lines of StartTip.Txt in the resource folder, "|" breaking a tip into lines;
// a missing or unreadable file leaves the window empty.
// Made hidden at start, owned by the application; shown modeless by "Quick Tips".
#pragma once

#include "ui/Form.h"

#include <string>
#include <vector>

class TButton;
class TGradientLabel;
class TGradientPanel;
class TImage;
class TMemo;

// At most this many tips are read; further lines are ignored.
inline constexpr int MaxTips = 70;
// A longer tip line is cut to this many bytes.
inline constexpr size_t MaxTipLength = 4096;
// The pages of the main window that have tips.
inline constexpr int TipSectionCount = 7;

// The first MaxTips lines of FileName (line ends LF or CR LF), each cut to MaxTipLength; none when
// the file cannot be read.
std::vector<std::string> ReadTips(const std::string& FileName);

class TQuikTips1 : public TForm {
public:
    explicit TQuikTips1(TComponent* AOwner);
    const char* ClassName() const override { return "TQuikTips1"; }

    TGradientPanel* Frame1 = nullptr;
    TGradientLabel* Label1 = nullptr;  // the section's title
    TImage* Image1 = nullptr;
    TMemo* Memo1 = nullptr;
    TButton* OKBtn1 = nullptr;  // "Next"
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;

    void FormShow(TObject* Sender);
    void OKBtn1Click(TObject* Sender);
    void CancelBtnClick(TObject* Sender);
    void HelpBtnClick(TObject* Sender);

private:
    void InitColors();
    void GetTips();
    // Shows tip TipPos (nothing beyond the tips read) and moves to the next of the section.
    void SetTips();

    std::vector<std::string> Tips;  // Tips[0] is tip 1
    int TipSection = 1;
    int TipPos = 1;
    int TipEnd = 1;
};

extern TQuikTips1* QuikTips1;
