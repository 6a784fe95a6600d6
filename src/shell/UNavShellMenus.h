// The namespace's context menus in the shell controls: building one for items, showing it,
// running a verb by its name or the default command, and naming and making new folders.
#pragma once

#include "platform/shellns/ShContextMenu.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The id of a command is this plus its offset; ids below it are the controls' own.
inline constexpr int NavFirstCommandId = 1000;

struct TNavContextMenu {
    std::unique_ptr<IContextMenu> Menu;
    std::vector<TShMenuEntry> Entries;
};

// The context menu of Count items of Folder with the CMF_* flags: the folder's refusal is
// returned and nothing is built; a menu that cannot list its commands raises EOleSysError.
HRESULT NavBuildContextMenu(IShellFolder* Folder, int Count, const PCItemIDList* Lists, uint32_t Flags,
                            TNavContextMenu& Out);
// The offset of a verb (without regard to case) among the menu's commands, -1 when it has none.
int NavFindVerbOffset(IContextMenu* Menu, const std::string& Verb);
// Runs a command; a failure is shown in a message box (the user declining, E_ABORT, is none).
HRESULT NavInvokeCommand(IContextMenu* Menu, uint32_t Offset);
// Runs the command of a verb; E_INVALIDARG, and nothing is run, when the menu lacks the verb.
HRESULT NavInvokeVerb(IContextMenu* Menu, const std::string& Verb);
// Runs the default command of the items' menu; EOleSysError when there is no menu.
void NavDefaultCommand(IShellFolder* Folder, int Count, const PCItemIDList* Lists);
// Shows the menu at a screen point until it closes: the chosen id (NavFirstCommandId +
// offset), 0 for none. OnHint gets the help text of each highlighted command ("" for none).
int NavTrackPopupMenu(const TNavContextMenu& Menu, TPoint ScreenPoint,
                      const std::function<void(const std::string& Hint)>& OnHint);
// The namespace's questions go through the framework's message boxes (and so through its one
// test hook). Called by the shell controls; calling it again changes nothing.
void NavUseFrameworkDialogs();

// Makes a new folder in Path ("" means the current folder): "New Folder", then "New Folder (2)"
// up to "(50)", then "fldr", "fldr2" up to "fldr50". A failure other than a taken name shows
// "Unable to create the folder '%2'\n\n%1" and gives up that pattern; when both gave up, the
// same message tells that "New Folder" exists. True with the name made.
bool NavCreateNewFolder(const std::string& Path, std::string& NewName);
