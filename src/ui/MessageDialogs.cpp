/*
 * Shows message boxes with Qt behind calls in the Windows manner, and returns the result number
 * that belongs to the button pressed. MessageBox, MessageDlg and ShowMessage turn their arguments
 * into a layout of text, caption, icon and buttons, which Run shows as a modal QMessageBox. Before
 * that they look for the shared hook: if one is set, it receives a request describing the box, its
 * answer takes the place of the user's, and no box appears. Code outside can put its own requests
 * to the same hook through CallMessageBoxHook.
 */
#include "ui/MessageDialogs.h"

#include "ui/Application.h"
#include "ui/Form.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>

namespace MessageDialogsImpl {

// A static inside a function exists from the first call on, so the hook can be set even during
// another file's static initialisation. It starts empty, which means no hook.
TMessageBoxHook& Hook() {
    static TMessageBoxHook H;
    return H;
}

// One button of a box: its Qt button and the value the call returns for it.
struct TBoxButton {
    // NoButton marks a button made from Text instead of one of Qt's own.
    QMessageBox::StandardButton Qt;
    int Result;
    const char* Text;  // for buttons without a standard Qt button
};

// What Run needs to show a box. Buttons must hold at least one entry. DefaultIndex is a position
// in Buttons, whereas EscapeResult is a button's result value.
struct TBoxLayout {
    std::string Text;
    std::string Caption;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    std::vector<TBoxButton> Buttons;
    int DefaultIndex = 0;
    int EscapeResult = -1;  // -1: Escape does nothing
};

// Text with a place to break a line after every few characters of a long unbroken run: the box
// wraps its text at blanks only, so a run longer than its line (a server's refusal, a path) would
// run on past the box's edge, cut off. Shorter runs (an address, a file name) are left whole, to
// move to the next line as a word does. The places are zero-width spaces, never inside a
// character or before a combining mark; rich text is left as it is (its markup must not be cut).
QString Breakable(const QString& Text) {
    // A run of 50 characters gets places before its characters 16, 32 and 48, counted from 0; one
    // of 39 gets none.
    constexpr qsizetype LongRun = 40, Step = 16;
    if (Qt::mightBeRichText(Text)) return Text;
    QString Out;
    Out.reserve(Text.size() + Text.size() / Step);
    // Each turn takes one run without blanks and then the blanks after it, which are copied
    // unchanged, line breaks included. Text that begins with blanks just gives an empty first run.
    for (qsizetype Start = 0; Start < Text.size();) {
        qsizetype End = Start;
        while (End < Text.size() && !Text[End].isSpace()) ++End;
        for (qsizetype I = Start; I < End; ++I) {
            const QChar C = Text[I];
            // A place that would fall inside a surrogate pair or before a mark is left out, not
            // moved; the next chance comes 16 positions on.
            if (End - Start >= LongRun && I > Start && (I - Start) % Step == 0 && !C.isLowSurrogate() && !C.isMark())
                Out += QChar(0x200B);
            Out += C;
        }
        while (End < Text.size() && Text[End].isSpace()) Out += Text[End++];
        Start = End;
    }
    return Out;
}

// Shows the box modally and returns the Result of the button clicked.
int Run(const TBoxLayout& Layout) {
    // Over the window the user works in, and kept above it.
    const TQtDialogRun Running;
    QMessageBox Box(Running.Parent());
    Running.Prepare(Box);
    Box.setWindowTitle(QString::fromStdString(Layout.Caption));
    Box.setText(Breakable(QString::fromStdString(Layout.Text)));
    Box.setIcon(Layout.Icon);
    // Runs parallel to Layout.Buttons: the same index stands for the same button in both, which
    // the lookups below depend on.
    std::vector<QAbstractButton*> Made;
    for (const TBoxButton& B : Layout.Buttons) {
        if (B.Qt != QMessageBox::NoButton)
            Made.push_back(Box.addButton(B.Qt));
        else
            Made.push_back(Box.addButton(QString::fromUtf8(B.Text), QMessageBox::AcceptRole));
    }
    // An index outside the list sets no default button.
    if (Layout.DefaultIndex >= 0 && Layout.DefaultIndex < static_cast<int>(Made.size()))
        if (auto* P = qobject_cast<QPushButton*>(Made[static_cast<size_t>(Layout.DefaultIndex)])) Box.setDefaultButton(P);
    for (size_t I = 0; I < Layout.Buttons.size(); ++I)
        if (Layout.Buttons[I].Result == Layout.EscapeResult) Box.setEscapeButton(Made[I]);
    Box.exec();
    // The button is matched by its address, because one with its own text has no standard Qt value
    // to tell it by.
    QAbstractButton* Clicked = Box.clickedButton();
    for (size_t I = 0; I < Made.size(); ++I)
        if (Made[I] == Clicked) return Layout.Buttons[I].Result;
    // Reached when no button of the list was recorded as clicked: the escape result stands in, or
    // else the first button's.
    return Layout.EscapeResult >= 0 ? Layout.EscapeResult : Layout.Buttons.front().Result;
}

// Falls back to the application's title, and to an empty caption while there is no Application.
std::string TitleOr(const std::string& Caption) {
    if (!Caption.empty()) return Caption;
    return Application ? Application->Title() : std::string();
}

// The icon is the second hex digit of the flags. MB_ICONERROR, MB_ICONWARNING and
// MB_ICONINFORMATION have the same values as the names tested here, so MessageDlg's flags pass
// through it too.
QMessageBox::Icon IconOfFlags(UINT Flags) {
    switch (Flags & 0xF0) {
        case MB_ICONHAND: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONASTERISK: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

}  // namespace MessageDialogsImpl

// Replaces the hook that was there; an empty function removes it, and boxes are shown again.
void SetMessageBoxHook(TMessageBoxHook Hook) { MessageDialogsImpl::Hook() = std::move(Hook); }

// Result is written only when a hook is set; on false the caller still has to show its own dialog.
bool CallMessageBoxHook(const TMessageBoxRequest& Request, int& Result) {
    if (!MessageDialogsImpl::Hook()) return false;
    Result = MessageDialogsImpl::Hook()(Request);
    return true;
}

int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
    using MessageDialogsImpl::TBoxButton;
    MessageDialogsImpl::TBoxLayout Layout;
    Layout.Text = Text;
    Layout.Caption = MessageDialogsImpl::TitleOr(Caption);
    Layout.Icon = MessageDialogsImpl::IconOfFlags(Flags);
    const TBoxButton Ok{QMessageBox::Ok, IDOK, nullptr}, Cancel{QMessageBox::Cancel, IDCANCEL, nullptr},
        Abort{QMessageBox::Abort, IDABORT, nullptr}, Retry{QMessageBox::Retry, IDRETRY, nullptr},
        Ignore{QMessageBox::Ignore, IDIGNORE, nullptr}, Yes{QMessageBox::Yes, IDYES, nullptr},
        No{QMessageBox::No, IDNO, nullptr};
    // The lowest hex digit chooses the buttons; MB_OK and values not listed get a single OK.
    switch (Flags & 0xF) {
        case MB_OKCANCEL: Layout.Buttons = {Ok, Cancel}; break;
        case MB_ABORTRETRYIGNORE: Layout.Buttons = {Abort, Retry, Ignore}; break;
        case MB_YESNOCANCEL: Layout.Buttons = {Yes, No, Cancel}; break;
        case MB_YESNO: Layout.Buttons = {Yes, No}; break;
        case MB_RETRYCANCEL: Layout.Buttons = {Retry, Cancel}; break;
        default: Layout.Buttons = {Ok}; break;
    }
    // The third hex digit is the default button, counted from 0. MB_YESNO with MB_DEFBUTTON2 is
    // 0x104, giving 1, the No button. MB_DEFBUTTON4 gives 3, which is past the end of a list of
    // two, so the first button is used.
    Layout.DefaultIndex = static_cast<int>((Flags >> 8) & 0xF);
    if (Layout.DefaultIndex >= static_cast<int>(Layout.Buttons.size())) Layout.DefaultIndex = 0;
    for (const TBoxButton& B : Layout.Buttons)
        if (B.Result == IDCANCEL) Layout.EscapeResult = IDCANCEL;
    // A box with just OK has no Cancel, so Escape counts as OK there.
    if ((Flags & 0xF) == MB_OK) Layout.EscapeResult = IDOK;

    // Asked after the layout is complete, so the hook sees the final caption and the results on
    // offer. Its answer is returned without being checked against them.
    if (MessageDialogsImpl::Hook()) {
        TMessageBoxRequest R;
        R.Kind = TMessageBoxRequest::MessageBoxCall;
        R.Text = Layout.Text;
        R.Caption = Layout.Caption;
        R.Flags = Flags;
        for (const TBoxButton& B : Layout.Buttons) R.Results.push_back(B.Result);
        return MessageDialogsImpl::Hook()(R);
    }
    return MessageDialogsImpl::Run(Layout);
}

// Fits a button set and a dialog type to the same layout MessageBox uses, but with mr results. The
// last parameter is ignored.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
    using MessageDialogsImpl::TBoxButton;
    // Indexed by TMsgDlgBtn, so the rows must keep the order of that enumeration, from mbYes to
    // mbYesToAll.
    static const TBoxButton Table[] = {
        {QMessageBox::Yes, mrYes, nullptr},         {QMessageBox::No, mrNo, nullptr},
        {QMessageBox::Ok, mrOk, nullptr},           {QMessageBox::Cancel, mrCancel, nullptr},
        {QMessageBox::Abort, mrAbort, nullptr},     {QMessageBox::Retry, mrRetry, nullptr},
        {QMessageBox::Ignore, mrIgnore, nullptr},   {QMessageBox::NoButton, mrAll, "&All"},
        {QMessageBox::NoToAll, mrNoToAll, nullptr}, {QMessageBox::YesToAll, mrYesToAll, nullptr},
    };
    // Captions and IconFlags are both indexed by DlgType and must stay in step with its values.
    // The null caption stands for the application's title.
    static const char* const Captions[] = {"Warning", "Error", "Information", "Confirm", nullptr};
    static const UINT IconFlags[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};

    MessageDialogsImpl::TBoxLayout Layout;
    Layout.Text = Msg;
    Layout.Caption = Captions[DlgType] ? Captions[DlgType] : MessageDialogsImpl::TitleOr("");
    Layout.Icon = MessageDialogsImpl::IconOfFlags(IconFlags[DlgType]);
    // The buttons come out in the order of the enumeration, since a set has none of its own.
    for (int B = mbYes; B <= mbYesToAll; ++B)
        if (Buttons.Contains(static_cast<TMsgDlgBtn>(B))) Layout.Buttons.push_back(Table[B]);
    if (Layout.Buttons.empty()) Layout.Buttons.push_back(Table[mbOK]);
    // The default button: OK, else Yes, else the first; Escape: Cancel, else No, else OK.
    Layout.DefaultIndex = 0;
    // With Yes, No and OK the list has OK at index 2, which becomes the default, while the loop
    // below settles on mrNo for Escape. With Abort, Retry and Ignore neither loop finds a match:
    // the default stays 0 and EscapeResult -1.
    for (int Want : {mrOk, mrYes}) {
        auto It = std::find_if(Layout.Buttons.begin(), Layout.Buttons.end(), [Want](const TBoxButton& B) { return B.Result == Want; });
        if (It != Layout.Buttons.end()) {
            Layout.DefaultIndex = static_cast<int>(It - Layout.Buttons.begin());
            break;
        }
    }
    for (int Want : {mrCancel, mrNo, mrOk}) {
        if (std::any_of(Layout.Buttons.begin(), Layout.Buttons.end(), [Want](const TBoxButton& B) { return B.Result == Want; })) {
            Layout.EscapeResult = Want;
            break;
        }
    }

    if (MessageDialogsImpl::Hook()) {
        TMessageBoxRequest R;
        R.Kind = TMessageBoxRequest::MessageDlgCall;
        R.Text = Layout.Text;
        R.Caption = Layout.Caption;
        // Carries the icon bits alone; the hook learns the buttons from Results.
        R.Flags = IconFlags[DlgType];
        R.DlgType = DlgType;
        for (const TBoxButton& B : Layout.Buttons) R.Results.push_back(B.Result);
        return MessageDialogsImpl::Hook()(R);
    }
    return MessageDialogsImpl::Run(Layout);
}

void ShowMessage(const std::string& Msg) {
    if (MessageDialogsImpl::Hook()) {
        TMessageBoxRequest R;
        R.Kind = TMessageBoxRequest::ShowMessageCall;
        R.Text = Msg;
        R.Caption = MessageDialogsImpl::TitleOr("");
        R.Results = {mrOk};
        // The answer is dropped, as ShowMessage returns nothing.
        MessageDialogsImpl::Hook()(R);
        return;
    }
    MessageDialogsImpl::TBoxLayout Layout;
    Layout.Text = Msg;
    Layout.Caption = MessageDialogsImpl::TitleOr("");
    Layout.Buttons = {{QMessageBox::Ok, mrOk, nullptr}};
    // Closing the box with Escape is the same as pressing its one button.
    Layout.EscapeResult = mrOk;
    MessageDialogsImpl::Run(Layout);
}
