// The organizer feature of one main form: the Organize page's albums and play lists (the tree's
// commands, loading and saving its two files, the custom icons) and its reports and backup,
// attached to the form by ConnectOrganizer. The page's controls are the form's; the organizer's
// state is kept here.
#pragma once

#include "app/FormFeature.h"
#include "app/UserStore.h"
#include "ui/Events.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TLumivex1;
class TTreeNode;

class TOrganizerFeature : public TFormFeature {
public:
    explicit TOrganizerFeature(TLumivex1& AForm);
    ~TOrganizerFeature() override;
    TOrganizerFeature(const TOrganizerFeature&) = delete;
    TOrganizerFeature& operator=(const TOrganizerFeature&) = delete;

    TLumivex1& Form;

    // ---- Organizer (Organizer*.cpp) ----
    // Hands the Organize page's tree and commands and the Organize menu's page entries to their
    // handlers.
    void Connect();
    // Fills the Organize page's tree from the organizer's files (at the first showing and after a
    // restore): the lists and entries there before go, the three headings stay. False, after
    // telling the user, when a file could not be read or a line was left out; the next save then
    // asks first and keeps the old files as "<name>.bak".
    bool LoadOrganizer();
    // Adds Path to the current list (the selected list, or the list of the selected entry) with
    // that list's type, by Add All's rule (AddAllRule.h) as every way in; false, after telling
    // why, when the file's kind does not suit the list, the path cannot be stored, the list holds
    // it already or it is a picture that cannot be read; false without a word when no list is
    // selected (auto-add).
    bool AddFiletoOrganizer(const std::string& Path);
    // SaveOrganizer's work: writes the organizer and clears OrganizerModified, telling the user
    // when a file could not be written.
    void WriteOrganizer();
    // Writes the tree into the two files (each replaced atomically); raises on a failed write.
    void SaveOrganizerTo(const std::string& ListsFile, const std::string& EntriesFile);
    // The organizer's two files in the user's folder.
    std::string OrganizerListsFile() const;
    std::string OrganizerEntriesFile() const;
    // What the panel edits: 0 a new list, 1 the selected list, 2 the selected entry.
    int32_t OrganizerLevel = 0;
    // The current list's name and its heading's text (shown and read by the reports).
    std::string OrganizerListName;
    std::string OrganizerRootName;
    // The custom icons in the shared image list: each icon file once, at most
    // OrganizerIconLimit of them; a reload finds the images it made before.
    static constexpr size_t OrganizerIconLimit = 250;
    std::vector<std::string> OrganizerIconPaths;
    std::vector<int32_t> OrganizerIconImages;
    // The organizer's two files as one store: after a load that could not read a file or left
    // a line out, a save asks first and keeps the old files as "<name>.bak".
    TUserStore OrganizerStore{"The Photo Albums and Play Lists"};
    // The tree's events and the page's commands.
    void TreeView2Click(TObject* Sender);
    void TreeView2DblClick(TObject* Sender);
    void TreeView2KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ORSaveBtnClick(TObject* Sender);
    void ORAddClick(TObject* Sender);
    void NewListBtnClick(TObject* Sender);
    // Organize -> Create Photo Album, Video or Music Play List: the editing panel for a new list of
    // the selected heading's kind (a photo album when no heading is selected).
    void CreateListClick(TObject* Sender);
    void AlbumExitBtnClick(TObject* Sender);
    void ORText2DblClick(TObject* Sender);
    void OrganizerTypeClick(TObject* Sender);
    void ORAutoBtnClick(TObject* Sender);
    void ORAddBtnClick(TObject* Sender);
    void ORAddAllBtnClick(TObject* Sender);
    void ORDelFileBtnClick(TObject* Sender);
    void ORDelAllBtnClick(TObject* Sender);
    void ORUpBtnClick(TObject* Sender);
    void ORDownBtnClick(TObject* Sender);
    void ORViewBtnClick(TObject* Sender);
    void ORPrintBtnClick(TObject* Sender);
    // Adds Paths in their order to the list of Target (an album or play list, or one of its
    // entries), or to the current list when Target is null; files of another kind are passed over
    // and told of. Add All's rule (AddAllRule.h) leaves out what it does, and names it: a whole
    // folder and files dropped are taken in alike.
    void AddFilesToOrganizer(const std::vector<std::string>& Paths, TTreeNode* Target = nullptr);
    // Lets the tree take drags from the file list and files dropped from a file manager: they go
    // to the list under the pointer.
    void ConnectOrganizerDrops();
    // The icon's image in the shared image list (made once per path), -1 when it cannot be read.
    int32_t SetOrganizerIcon(const std::string& Path);
    // The slot of OrganizerIconPaths holding Path, -1 when none.
    int32_t ChkDupIcon(const std::string& Path) const;

    // ---- Organizer reports, printing and backup (OrganizerReports*.cpp) ----
    // Hands "Print Photo Albums or Play Lists" and "Save and Restore Photo Albums and Play Lists"
    // to their dialogs.
    void ConnectOrganizerReports();
    // Saves unsaved organizer changes and shows the report dialog (its album list filled anew).
    void PrintPhotoAlbumsorPlayLists1Click(TObject* Sender);
    // Shows the backup and restore dialog.
    void SaveandRestorePhotoAlbumsandPlayLists1Click(TObject* Sender);
};

// Attaches the organizer feature to Form and hands the Organize page's tree and commands to their
// handlers.
void ConnectOrganizer(TLumivex1& Form);
// Hands the organizer's report and backup commands to their dialogs (after ConnectOrganizer).
void ConnectOrganizerReports(TLumivex1& Form);
// The organizer feature attached to Form.
TOrganizerFeature& OrganizerOf(TLumivex1& Form);
