// The e-mail window's pickers: a text file loaded as the message, files chosen as attachments
// and an attachment taken off the list.
#include "collections/EMail.h"

#include "app/FileKinds.h"
#include "collections/MailFiles.h"
#include "platform/win/Input.h"
#include "rtl/FileUtils.h"
#include "rtl/OutcomeLines.h"
#include "rtl/SysUtils.h"
#include "rtl/UserFile.h"
#include "styled/StyGlowButton.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsListBox.h"

namespace EMailPickersImpl {

// The longest text file loaded into the message.
constexpr int64_t MaxMessageFileBytes = 4 * 1024 * 1024;

std::string Filter(const TFileKinds& Kinds, int First, int Count) {
    std::string Text;
    for (int I = First; I < First + Count; ++I)
        Text += Kinds.FilterCaption(I) + "|" + Trim(Kinds.FilterPattern(I)) + "|";
    return Text + "All Files|*";
}

TFileKinds FilledKinds() {
    TFileKinds Kinds;
    Kinds.FillExtTables();
    return Kinds;
}

}  // namespace EMailPickersImpl

using namespace EMailPickersImpl;

void TEMail1::OpnMsgBtnClick(TObject*) {
    // The text becomes the message being prepared, never the received one shown.
    if (!SendMode()) {
        SRModeBtn->SetDown(true);
        ShowMode();
    }
    const TFileKinds Kinds = FilledKinds();
    OpenDialog1->SetFilter(Filter(Kinds, 34, 1));
    OpenDialog1->SetOptions(ofHideReadOnly | ofFileMustExist | ofEnableSizing);
    if (!OpenDialog1->Execute()) return;
    std::vector<std::string> Read;
    std::string Error;
    if (GetFileSize64(OpenDialog1->FileName()) > MaxMessageFileBytes) Error = "the file is too big for a message";
    else if ((Error = ReadMailListFile(OpenDialog1->FileName(), static_cast<size_t>(MaxMessageFileBytes), Read)).empty()) {
        std::string Text;
        for (const std::string& Line : Read) Text += (Text.empty() ? "" : "\n") + Line;
        Text4->SetText(Text);
        return;
    }
    TellUser("The text could not be read - " + OpenDialog1->FileName() + ": " + Error, MB_OK | MB_ICONWARNING);
}

void TEMail1::OpenAttBtnClick(TObject*) {
    const TFileKinds Kinds = FilledKinds();
    OpenDialog1->SetFilter(Filter(Kinds, 0, 8));
    OpenDialog1->SetOptions(ofHideReadOnly | ofFileMustExist | ofAllowMultiSelect | ofEnableSizing);
    if (!OpenDialog1->Execute()) return;
    // What Send would refuse (a named pipe, a socket, a device, a folder, a link to one) is named
    // with its kind at once and not listed.
    TStrings* Chosen = OpenDialog1->Files();
    std::vector<std::string> Refused;
    for (int I = 0; I < Chosen->Count(); ++I) {
        const std::string File = Chosen->Strings(I);
        if (const TUserFile Opened(File); !Opened.Ok())
            Refused.push_back(Opened.Problem() + ".");
        else if (ListBox1->Items()->IndexOf(File) < 0)
            ListBox1->Items()->Add(File);
    }
    if (!Refused.empty()) TellUser("Not attached:\n" + OutcomeLines(Refused), MB_OK | MB_ICONWARNING);
}

void TEMail1::ListBox1KeyDown(TObject*, WORD& Key, TShiftState) {
    const int Index = ListBox1->ItemIndex();
    if (Key != VK_DELETE || Index < 0) return;
    const std::string Path = ListBox1->Items()->Strings(Index);
    if (TellUser("Do You want to Delete the Attachment - " + Path + "?", MB_YESNO | MB_ICONQUESTION) == IDYES)
        ListBox1->Items()->Delete(Index);
}
