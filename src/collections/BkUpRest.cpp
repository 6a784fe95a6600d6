/*
 * Runs the dialog that copies the organizer's pair of files out to a backup or back in. Both
 * directions take one path: a file dialog gives the main name, BackupCompanion derives the second,
 * LookedAt records the state of the two destinations, the user is asked, and CopyFilePair copies
 * using those records. Lumivex1 supplies the folder, the organizer and the modified flag;
 * OKBtn1Click tests it for null, and BackupOrganizer and RestoreOrganizer rely on that.
 */
#include "collections/BkUpRest.h"

#include "app/ColorScheme.h"
#include "app/DialogButtons.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "collections/DistributionRules.h"
#include "collections/OrganizerBackup.h"
#include "collections/OrganizerFeature.h"
#include "rtl/FileUtils.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsPushButton.h"

#include <string>
#include <utility>
#include <vector>

TBkUpRest1* BkUpRest1 = nullptr;

namespace BkUpRestImpl {

constexpr int FormWidth = 400, PanelHeight = 80;
constexpr char BackupFilter[] = "Lumivex Organizer File |*.Gex";

// The option keeps a margin of 16 on both sides: 400 - 32 gives a width of 368, ending at 384.
TSSOption* PlaceOption(TBkUpRest1* Form, const char* Name, const char* Caption, int Top, TOcxValueEvent Click) {
    auto* Option = NewControl<TSSOption>(Form, Name, Form->Panel1, 16, Top, FormWidth - 32, 20);
    Option->SetCaption(Caption);
    Option->OnClick = std::move(Click);
    return Option;
}

void PrepareFileDialog(TOpenDialog* Dialog, const char* Title) {
    Dialog->SetTitle(Title);
    Dialog->SetFilter(BackupFilter);
    Dialog->SetDefaultExt("Gex");
}

// Each of Files as it is when the user is asked about replacing it (the rule for writing's look).
std::vector<TAskedFile> LookedAt(const std::vector<std::string>& Files) {
    // The order of Files is kept, as callers later pick the main file as element 0 and its
    // companion as element 1.
    std::vector<TAskedFile> Looked;
    for (const std::string& F : Files) Looked.push_back({F, TWriteEnd(F).Identity()});
    return Looked;
}

// Why each of Files that the user cannot write is refused (WriteRefusalText).
std::vector<std::string> Refusals(const std::vector<TAskedFile>& Files) {
    std::vector<std::string> Refused;
    for (const TAskedFile& F : Files)
        if (std::string Why = WriteRefusalText(F.Name); !Why.empty()) Refused.push_back(std::move(Why));
    return Refused;
}

// The files looked at that exist, one a line.
std::string Existing(const std::vector<TAskedFile>& Files) {
    // Stays empty when none of the files exists, which callers take as nothing to be replaced.
    std::string Out;
    for (const TAskedFile& F : Files)
        if (F.Identity.Exists) Out += F.Name + "\n";
    return Out;
}

}  // namespace BkUpRestImpl

TBkUpRest1::TBkUpRest1(TComponent* AOwner) : TForm(AOwner) {
    using namespace BkUpRestImpl;
    SetName("BkUpRest1");
    SetCaption("BackUp and Restore Organizer");
    SetClientWidth(FormWidth);
    SetClientHeight(PanelHeight + 40);
    Panel1 = NewControl<TGradientPanel>(this, "Panel1", this, 0, 0, FormWidth, PanelHeight);
    RDOPTION1 = PlaceOption(this, "RDOPTION1", "BackUp Organizer Information", 14,
                            [this](TObject* S, int V) { RDOPTION1Click(S, V); });
    RDOPTION2 = PlaceOption(this, "RDOPTION2", "Restore Saved Organizer Information", 44,
                            [this](TObject* S, int V) { RDOPTION2Click(S, V); });
    // With a width of 400 and a panel height of 80 this passes 153 and 88, so the buttons start 8
    // below the panel in a client area 120 high.
    const TDialogButtons Buttons =
        PlaceDialogButtons(this, FormWidth - 247, PanelHeight + 8, "backup and restore organizer.htm");
    OKBtn1 = Buttons.OKBtn;
    OKBtn1->SetName("OKBtn1");
    OKBtn1->SetHint("BackUp or Restore Previously Saved Organizer Information");
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1Click(Sender); };
    CancelBtn = Buttons.CancelBtn;
    CancelBtn->SetHint("Close BackUp or Restore Previously Saved Organizer Information");
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtnClick(Sender); };
    HelpBtn = Buttons.HelpBtn;
    HelpBtn->SetHint("Help with BackUp or Restore Previously Saved Organizer Information");
    for (TButton* B : {OKBtn1, CancelBtn, HelpBtn}) B->SetShowHint(true);
    SaveDialog1 = NewComponent<TSaveDialog>(this, "SaveDialog1");
    PrepareFileDialog(SaveDialog1, "Save Organizer File - Enter Name");
    OpenDialog1 = NewComponent<TOpenDialog>(this, "OpenDialog1");
    PrepareFileDialog(OpenDialog1, "Open Lumivex Organizer File to Restore");
    // This covers only the file the user picks; RestoreOrganizer checks the companion itself.
    OpenDialog1->SetOptions(OpenDialog1->Options() | ofFileMustExist);
    // Backup is the starting choice. It is set once both options exist, since RDOPTION1Click
    // reaches for RDOPTION2.
    RDOPTION1->SetValue(1);
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TBkUpRest1::~TBkUpRest1() {
    if (BkUpRest1 == this) BkUpRest1 = nullptr;
}

// Colors are applied at each showing, so a scheme changed while the window was hidden takes
// effect. The chosen option is left as it was.
void TBkUpRest1::FormShow(TObject*) {
    InitColors();
    FSwitching = false;
}

void TBkUpRest1::InitColors() {
    const TGlobals& G = Globals();
    TColorRoles Roles;
    Roles.Washes = {"Panel1"};
    Roles.Buttons = {"OKBtn1", "CancelBtn", "HelpBtn"};
    Roles.Bold = {"RDOPTION1", "RDOPTION2", "OKBtn1", "CancelBtn", "HelpBtn"};
    ApplyDialogColors(this, G, Roles);
    for (TSSOption* Option : {RDOPTION1, RDOPTION2}) {
        Option->SetBackColor(G.SelWindowColor);
        Option->SetForeColor(G.SelWindowTextColor);
    }
}

// Both 1 and -1 count as switched on; other values, such as the 0 written to the other option, are
// ignored. FSwitching makes both handlers return at once while one of them changes its partner, so
// the two cannot set each other off.
void TBkUpRest1::RDOPTION1Click(TObject*, int Value) {
    if (FSwitching || (Value != 1 && Value != -1)) return;
    FSwitching = true;
    RDOPTION2->SetValue(0);
    FSwitching = false;
}

void TBkUpRest1::RDOPTION2Click(TObject*, int Value) {
    if (FSwitching || (Value != 1 && Value != -1)) return;
    FSwitching = true;
    RDOPTION1->SetValue(0);
    FSwitching = false;
}

// Backup is tested first, and with neither option on nothing happens.
void TBkUpRest1::OKBtn1Click(TObject*) {
    if (!Lumivex1) return;
    if (RDOPTION1->IsOn())
        BackupOrganizer();
    else if (RDOPTION2->IsOn())
        RestoreOrganizer();
}

void TBkUpRest1::CancelBtnClick(TObject*) { Close(); }

bool TBkUpRest1::Ask(const std::string& Question) const {
    // Any answer but Yes, a failed message box included, counts as a refusal.
    return Application->MessageBox(Question, Application->Title(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TBkUpRest1::Tell(const std::string& Text, bool Failure) const {
    Application->MessageBox(Text, Application->Title(), MB_OK | (Failure ? MB_ICONERROR : MB_ICONINFORMATION));
}

// Each step can end the backup before a destination is touched: the dialog, the refusals, the
// question, the saving and the check of the sources. SaveOrganizer comes after the question, so a
// user who answers No has not had the organizer saved as a side effect.
void TBkUpRest1::BackupOrganizer() {
    using namespace BkUpRestImpl;
    SaveDialog1->SetInitialDir(JoinPath(Lumivex1->UserFolder, "BackUpOrganizer"));
    // Drops the name left from an earlier backup, as the dialog object lives as long as the form.
    SaveDialog1->SetFileName("");
    if (!SaveDialog1->Execute()) return;
    const std::string Main = SaveDialog1->FileName(), Companion = BackupCompanion(Main);
    // Looked at once, before the question, so that the question and CopyFilePair work from the
    // same record of the destinations.
    const std::vector<TAskedFile> Dests = LookedAt({Main, Companion});
    // What cannot be written (a read-only file, a folder the user may not write) is told before
    // any question about replacing.
    if (const std::vector<std::string> Refused = Refusals(Dests); !Refused.empty()) {
        Tell(RefusedTargetsText(Refused), true);
        return;
    }
    const std::string Replaced = Existing(Dests);
    // With neither file there yet, no question is asked.
    if (!Replaced.empty() && !Ask("The backup replaces these files:\n\n" + Replaced + "\nReplace them?")) return;
    // The backup holds the tree as it is now.
    if (Lumivex1->OrganizerModified) Lumivex1->SaveOrganizer();
    // The flag is the only sign of failure used here: still set after SaveOrganizer, it means the
    // files on disk lag behind the tree, and copying them would give an outdated backup.
    if (Lumivex1->OrganizerModified) {
        Tell("The organizer's changes could not be saved, so nothing was backed up.", true);
        return;
    }
    const std::string Organizer = OrganizerOf(*Lumivex1).OrganizerListsFile();
    const std::string Entries = OrganizerOf(*Lumivex1).OrganizerEntriesFile();
    // Checked after the saving, so files that it has just written count as present.
    for (const std::string& Source : {Organizer, Entries})
        if (!FileExists(Source)) {
            Tell("There is nothing to back up: " + Source + " does not exist.", true);
            return;
        }
    // The arguments run source, destination, source, destination; an empty result means success,
    // otherwise it holds the reason shown to the user.
    const std::string Failure = CopyFilePair(Organizer, Dests[0], Entries, Dests[1]);
    if (!Failure.empty()) {
        Tell("The organizer was not backed up.\n\n" + Failure, true);
        return;
    }
    Tell("The organizer was backed up to " + Main + " and " + Companion + ".", false);
}

// Here the organizer's own files are the destinations and the chosen pair the sources. Unlike a
// backup, a restore always asks, even when no file would be replaced, because the reload also
// discards the tree in memory.
void TBkUpRest1::RestoreOrganizer() {
    using namespace BkUpRestImpl;
    OpenDialog1->SetInitialDir(JoinPath(Lumivex1->UserFolder, "BackUpOrganizer"));
    OpenDialog1->SetFileName("");
    if (!OpenDialog1->Execute()) return;
    const std::string Main = OpenDialog1->FileName(), Companion = BackupCompanion(Main);
    for (const std::string& Source : {Main, Companion})
        if (!FileExists(Source)) {
            Tell("The organizer was not restored: the backup file " + Source + " does not exist.", true);
            return;
        }
    const std::string Organizer = OrganizerOf(*Lumivex1).OrganizerListsFile();
    const std::string Entries = OrganizerOf(*Lumivex1).OrganizerEntriesFile();
    std::string Question = "Replace the organizer's albums and play lists by those of the backup " + Main + "?";
    const std::vector<TAskedFile> Dests = LookedAt({Organizer, Entries});
    const std::string Replaced = Existing(Dests);
    if (!Replaced.empty()) Question += "\n\nThese files are replaced:\n" + Replaced;
    // Unsaved changes are not written first: the reload from the restored files would drop them
    // anyway, so the user is warned instead.
    if (Lumivex1->OrganizerModified) Question += "\nChanges not saved yet are lost.";
    if (!Ask(Question)) return;
    const std::string Failure = CopyFilePair(Main, Dests[0], Companion, Dests[1]);
    // Returning before the reload leaves the tree in memory and its modified flag as they were.
    if (!Failure.empty()) {
        Tell("The organizer was not restored.\n\n" + Failure, true);
        return;
    }
    // The files must be in place before this, as the tree is reloaded from them.
    OrganizerOf(*Lumivex1).LoadOrganizer();
    // Cleared after the load, so it ends up false whatever loading did to it. Left set, it would
    // make the next backup save a tree that has no changes.
    Lumivex1->OrganizerModified = false;
    Tell("The organizer was restored from " + Main + " and " + Companion + ".", false);
}
