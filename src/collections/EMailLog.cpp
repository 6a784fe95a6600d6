// The e-mail window's sent-mail log: each file sent to each delivered address appended to
// EMail.Log at once, the log shown in place of the attachments, an entry deleted.
#include "collections/EMail.h"

#include "collections/ListBoxLines.h"
#include "collections/MailFiles.h"
#include "platform/win/Input.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsListBox.h"

void TEMail1::SetUpLog(const std::vector<std::string>& Files, const std::vector<std::string>& Delivered) {
    for (const std::string& File : Files)
        for (const std::string& Address : Delivered) {
            FUnlogged.push_back(EMailLogLine(File, Address, Now()));
            ListBox2->Items()->Add(FUnlogged.back());
        }
}

bool TEMail1::GetEMailLog() {
    ListBox2->Clear();
    std::vector<std::string> Read;
    const bool Whole = ReadMailStoreFile(FLogStore, EMailLogFileName(), SIZE_MAX, Read);
    Read.insert(Read.end(), FUnlogged.begin(), FUnlogged.end());
    ListBox2->Items()->BeginUpdate();
    for (const std::string& Line : Read) ListBox2->Items()->Add(Line);
    ListBox2->Items()->EndUpdate();
    return Whole;
}

bool TEMail1::AppendEMailLog() {
    std::string Error;
    if (FUnlogged.empty() || AppendMailListFile(EMailLogFileName(), FUnlogged, Error)) {
        FUnlogged.clear();
        return true;
    }
    TellUser("The Sent Log could not be written - " + EMailLogFileName() + ": " + Error, MB_OK | MB_ICONWARNING);
    return false;
}

void TEMail1::ShowSentLog(bool Log) {
    AttachmentsShown = !Log;
    ListBox1->SetVisible(!Log);
    ListBox2->SetVisible(Log);
    Label5->SetCaption(Log ? "Sent Log:" : "Attachments:");
}

void TEMail1::EMLogBtnClick(TObject*) {
    ShowSentLog(AttachmentsShown);
    // An empty list says nothing by itself (a log that could not be read was told as it was read).
    if (!AttachmentsShown && ListBox2->Count() == 0 && !FLogStore.Unsettled(EMailLogFileName()))
        TellUser("The Sent Log is empty: no file has been sent yet.", MB_OK | MB_ICONINFORMATION);
}

void TEMail1::ListBox2KeyDown(TObject*, WORD& Key, TShiftState) {
    const int Index = ListBox2->ItemIndex();
    if (Key != VK_DELETE || Index < 0) return;
    const std::string Line = ListBox2->Items()->Strings(Index);
    if (TellUser("Do You want to Delete the EMail Log Entry - " + Line + "?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The log is written anew without the entry: the waiting lines go with it.
    if (!FLogStore.MayWrite(EMailLogFileName())) return;
    std::vector<std::string> Kept = ListBoxLines(*ListBox2);
    Kept.erase(Kept.begin() + Index);
    std::string Error;
    if (!WriteMailListFile(EMailLogFileName(), Kept, Error)) {
        TellUser("The Sent Log could not be written - " + EMailLogFileName() + ": " + Error, MB_OK | MB_ICONWARNING);
        return;
    }
    ListBox2->Items()->Delete(Index);
    FUnlogged.clear();
}
