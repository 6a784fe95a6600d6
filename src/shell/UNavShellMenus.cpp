/*
 * Turns a folder's items into a menu object with a flat list of entries, then identifies each
 * command by its offset in that menu. The popup shows offsets as ids raised by NavFirstCommandId
 * and only reports the choice, so an id must be lowered by that constant before it is run. Verb
 * lookup and the default command also yield an offset, and both run it through NavInvokeCommand,
 * which handles the wait cursor and the error message. Making a folder is separate: it tries names
 * directly on disk until one is free.
 */
#include "shell/UNavShellMenus.h"

#include "platform/shellns/ShFileOperation.h"
#include "rtl/SysUtils.h"
#include "shell/UNavHourGlass.h"
#include "shell/UNavShConsts.h"
#include "shell/UNavShellUtils.h"
#include "ui/MessageDialogs.h"

#include <QAction>
#include <QFont>
#include <QMenu>

#include <cerrno>
#include <sys/stat.h>

HRESULT NavBuildContextMenu(IShellFolder* Folder, int Count, const PCItemIDList* Lists, uint32_t Flags,
                            TNavContextMenu& Out) {
    Out = {};
    if (!Folder) return E_INVALIDARG;
    if (const HRESULT Hr = Folder->GetUIObjectOf(Count, Lists, Out.Menu); FAILED(Hr)) return Hr;
    if (const HRESULT Hr = Out.Menu->QueryContextMenu(Flags, Out.Entries); FAILED(Hr)) {
        // GetUIObjectOf has already stored a menu, so it is dropped before raising; a caller that
        // catches the exception finds Out empty, not a menu without entries.
        Out = {};
        NavRaiseSystemError(Hr);
    }
    return S_OK;
}

// Queries the menu afresh instead of using entries built earlier, with CMF_CANRENAME so that a
// rename command can be found too. The first match wins, and a command whose verb cannot be read
// is passed over.
int NavFindVerbOffset(IContextMenu* Menu, const std::string& Verb) {
    std::vector<TShMenuEntry> Entries;
    if (!Menu || FAILED(Menu->QueryContextMenu(CMF_EXPLORE | CMF_CANRENAME, Entries))) return -1;
    for (const TShMenuEntry& E : Entries) {
        std::string Name;
        if (E.Caption != "-" && SUCCEEDED(Menu->GetCommandString(E.Offset, GCS_VERBA, Name)) &&
            SameText(Name, Verb))
            return static_cast<int>(E.Offset);
    }
    return -1;
}

HRESULT NavInvokeVerb(IContextMenu* Menu, const std::string& Verb) {
    const int Offset = NavFindVerbOffset(Menu, Verb);
    return Offset < 0 ? E_INVALIDARG : NavInvokeCommand(Menu, static_cast<uint32_t>(Offset));
}

HRESULT NavInvokeCommand(IContextMenu* Menu, uint32_t Offset) {
    if (!Menu) return E_INVALIDARG;
    TCMInvokeCommandInfo Info;
    Info.Offset = Offset;
    HRESULT Hr;
    {
        // The inner block ends the wait cursor before a message box opens.
        TNavHourGlass Cursor;
        Hr = Menu->InvokeCommand(Info);
    }
    if (FAILED(Hr) && Hr != E_ABORT) MessageBox(ShellErrorText(Hr), "", MB_OK | MB_ICONERROR);
    return Hr;
}

void NavDefaultCommand(IShellFolder* Folder, int Count, const PCItemIDList* Lists) {
    TNavContextMenu Menu;
    NavOleCheck(NavBuildContextMenu(Folder, Count, Lists, CMF_EXPLORE, Menu));
    // Without an enabled default entry nothing runs. The result can be dropped, since
    // NavInvokeCommand has already shown a failure.
    for (const TShMenuEntry& E : Menu.Entries)
        if (E.Default && E.Enabled) {
            NavInvokeCommand(Menu.Menu.get(), E.Offset);
            return;
        }
}

int NavTrackPopupMenu(const TNavContextMenu& Menu, TPoint ScreenPoint,
                      const std::function<void(const std::string& Hint)>& OnHint) {
    QMenu Popup;
    for (const TShMenuEntry& E : Menu.Entries) {
        if (E.Caption == "-") {
            Popup.addSeparator();
            continue;
        }
        QAction* Action = Popup.addAction(QString::fromStdString(E.Caption));
        // Offset 0 becomes 1000, so the first command stays distinct from the 0 that means nothing
        // was chosen.
        Action->setData(static_cast<int>(NavFirstCommandId + E.Offset));
        Action->setEnabled(E.Enabled);
        if (E.Default) {
            QFont Bold = Action->font();
            Bold.setBold(true);
            Action->setFont(Bold);
        }
    }
    if (OnHint)
        QObject::connect(&Popup, &QMenu::hovered, &Popup, [&Menu, &OnHint](QAction* Action) {
            std::string Text;
            const int Id = Action->data().toInt();
            // An action without data reads as id 0, which is below the first command and gives an
            // empty hint instead of a negative offset.
            if (Id < NavFirstCommandId ||
                FAILED(Menu.Menu->GetCommandString(static_cast<uint32_t>(Id - NavFirstCommandId), GCS_HELPTEXTA, Text)))
                Text.clear();
            OnHint(Text);
        });
    int Chosen = 0;
    QObject::connect(&Popup, &QMenu::triggered, &Popup, [&Chosen](QAction* Action) { Chosen = Action->data().toInt(); });
    // Blocks until the popup closes, which keeps Chosen, Menu and OnHint alive for the handlers
    // that captured them by reference.
    Popup.exec(QPoint(ScreenPoint.X, ScreenPoint.Y));
    return Chosen;
}

void NavUseFrameworkDialogs() {
    ShSetConfirmHook([](const std::string& Text, const std::string& Caption) {
        return MessageBox(Text, Caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
    });
}

namespace UNavShellMenusImpl {
void ShowCannotCreate(int Error, const std::string& Name) {
    MessageBox(FormatStrPos(NavResString(SNavCannotCreateFolder), {ShellErrorText(HResultFromErrno(Error)), Name}), "",
               MB_OK | MB_ICONWARNING);
}
} // namespace UNavShellMenusImpl

bool NavCreateNewFolder(const std::string& Path, std::string& NewName) {
    using namespace UNavShellMenusImpl;
    // A virtual folder, or none selected: nowhere on disk to make it (never the working folder).
    if (Path.empty()) {
        MessageBox(NavResString(SNavNewFolderNeedsFolder), "", MB_OK | MB_ICONWARNING);
        return false;
    }
    const std::string Folder = NavAddTrailingDelimiter(Path, '/');
    const std::string First = NavResString(SNavNewFolder);
    const std::function<std::string(int)> Patterns[] = {
        [&First](int N) { return N == 1 ? First : First + " (" + std::to_string(N) + ")"; },
        [](int N) { return N == 1 ? std::string("fldr") : "fldr" + std::to_string(N); },
    };
    for (const auto& Pattern : Patterns)
        for (int N = 1; N <= NavNewFolderTries; ++N) {
            const std::string Name = Pattern(N);
            // mkdir tests and claims the name in one step, so a folder that another program makes
            // in the meantime counts as taken instead of being reused.
            if (mkdir((Folder + Name).c_str(), 0777) == 0) {
                NewName = Name;
                return true;
            }
            if (errno == EEXIST) continue;
            // Any other error says why no name can work: one message with that reason.
            ShowCannotCreate(errno, Name);
            return false;
        }
    ShowCannotCreate(EEXIST, First);
    return false;
}
