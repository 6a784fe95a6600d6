// The common dialogs: open and save (Qt's file dialog), colour, font, print, printer set-up and
// a folder picker. Execute shows the dialog modally and returns true when the user confirmed.
// The message-box test hook (ui/MessageDialogs.h) answers every one of them instead of showing
// it: the hook gets the dialog's values in TMessageBoxRequest::Dialog, may change them, and
// answers IDOK or IDCANCEL.
#pragma once

#include "rtl/FileUtils.h"
#include "ui/Component.h"
#include "ui/GraphicsColors.h"
#include "ui/GraphicsObjects.h"
#include "ui/MessageDialogs.h"
#include "ui/Printers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TStringList;
class TStrings;

// Options of the open and save dialogs (bits).
enum TOpenOption : uint32_t {
    ofReadOnly = 1u << 0,
    ofOverwritePrompt = 1u << 1,
    ofHideReadOnly = 1u << 2,
    ofNoChangeDir = 1u << 3,
    ofShowHelp = 1u << 4,
    ofNoValidate = 1u << 5,
    ofAllowMultiSelect = 1u << 6,
    ofExtensionDifferent = 1u << 7,
    ofPathMustExist = 1u << 8,
    ofFileMustExist = 1u << 9,
    ofCreatePrompt = 1u << 10,
    ofShareAware = 1u << 11,
    ofNoReadOnlyReturn = 1u << 12,
    ofNoTestFileCreate = 1u << 13,
    ofNoNetworkButton = 1u << 14,
    ofNoLongNames = 1u << 15,
    ofOldStyleDialog = 1u << 16,
    ofNoDereferenceLinks = 1u << 17,
    ofEnableIncludeNotify = 1u << 18,
    ofEnableSizing = 1u << 19,
    ofDontAddToRecent = 1u << 20,
    ofForceShowHidden = 1u << 21,
};
using TOpenOptions = uint32_t;

// Everything a common dialog shows and answers; each dialog uses its own fields.
struct TCommonDialogData {
    std::string Title;
    // Open and save.
    std::string FileName;
    std::vector<std::string> Files;  // the chosen files (one unless multi-select)
    std::string Filter;
    int FilterIndex = 1;             // 1-based
    std::string InitialDir;
    std::string DefaultExt;
    TOpenOptions Options = 0;
    // Save: what the name chosen led to when the user chose it (the file asked about, or nothing).
    TWriteIdentity Asked;
    // Colour.
    TColor Color = clBlack;
    std::vector<TColor> CustomColors;
    // Font.
    std::string FontName;
    int FontSize = 0;
    TFontStyles FontStyle;
    TColor FontColor = clBlack;
    // Print and printer set-up.
    int Copies = 1;
    int FromPage = 0;
    int ToPage = 0;
    int PrinterIndex = -1;
    TPrinterOrientation Orientation = poPortrait;
    // Folder.
    std::string Directory;
};

// The "caption|pattern|caption|pattern" pairs of a filter; a caption without a pattern gets
// "*"; patterns are separated by ";".
std::vector<std::pair<std::string, std::string>> ParseDialogFilter(const std::string& Filter);

// Hands a dialog's values to the message-box test hook, when one is set: true, with Confirmed
// telling whether the hook answered IDOK (it may have changed Data). False without a hook.
bool AskCommonDialogHook(TMessageBoxRequest::TKind Kind, TCommonDialogData& Data, bool& Confirmed);

class TCommonDialog : public TComponent {
public:
    explicit TCommonDialog(TComponent* AOwner);
    const char* ClassName() const override { return "TCommonDialog"; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    virtual bool Execute() = 0;

protected:
    std::string FTitle;
};

class TOpenDialog : public TCommonDialog {
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;
    const char* ClassName() const override { return "TOpenDialog"; }

    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    // The chosen files (one unless ofAllowMultiSelect).
    TStrings* Files() const;
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& Value) { FFilter = Value; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& Value) { FDefaultExt = Value; }
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }

    // Shows the dialog; on OK FileName, Files and FilterIndex hold the choice (a name without
    // an extension gets DefaultExt). OnTypeChange fires when the chosen filter changes.
    bool Execute() override;
    // A save dialog's choice and what it led to when the user chose it: the file the question
    // whether to replace it asked about, or nothing there. The write that follows holds it
    // (TAskedTarget, rtl/FileUtils.h), on whichever thread it runs, so that a file put under the name
    // after the question is refused.
    TAskedFile AskedFile() const { return {FFileName, FAsked}; }

    TNotifyEvent OnTypeChange;

protected:
    virtual bool IsSaveDialog() const { return false; }

private:
    bool RunQtDialog(TCommonDialogData& Data);
    std::string FFileName;
    TWriteIdentity FAsked;
    std::unique_ptr<TStringList> FFiles;
    std::string FFilter;
    int FFilterIndex = 1;
    std::string FDefaultExt;
    std::string FInitialDir;
    TOpenOptions FOptions = ofHideReadOnly | ofEnableSizing;
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    const char* ClassName() const override { return "TSaveDialog"; }

protected:
    bool IsSaveDialog() const override { return true; }
};

// Appends "." + DefaultExt to a file name whose last part has no extension.
std::string ApplyDefaultExt(const std::string& FileName, const std::string& DefaultExt);

class TColorDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    const char* ClassName() const override { return "TColorDialog"; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    // Up to 16 custom colours offered beside the standard ones (kept after Execute).
    std::vector<TColor>& CustomColors() { return FCustomColors; }
    bool Execute() override;

private:
    TColor FColor = clBlack;
    std::vector<TColor> FCustomColors;
};

class TFontDialog : public TCommonDialog {
public:
    explicit TFontDialog(TComponent* AOwner);
    ~TFontDialog() override;
    const char* ClassName() const override { return "TFontDialog"; }
    // The font shown and chosen (owned): name, size, style and colour.
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    bool Execute() override;

private:
    std::unique_ptr<TFont> FFont;
};

// Chooses the number of copies and the page range for Printer().
class TPrintDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    const char* ClassName() const override { return "TPrintDialog"; }
    int Copies() const { return FCopies; }
    void SetCopies(int Value) { FCopies = Value; }
    int FromPage() const { return FFromPage; }
    void SetFromPage(int Value) { FFromPage = Value; }
    int ToPage() const { return FToPage; }
    void SetToPage(int Value) { FToPage = Value; }
    // On OK Printer()'s Copies, PrinterIndex and Orientation take the choice.
    bool Execute() override;

private:
    int FCopies = 1;
    int FFromPage = 0;
    int FToPage = 0;
};

// Chooses Printer()'s printer and orientation.
class TPrinterSetupDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    const char* ClassName() const override { return "TPrinterSetupDialog"; }
    bool Execute() override;
};

// The folder picker: shows Caption, starts in Directory (or Root when Directory is empty) and
// on OK puts the chosen folder into Directory.
bool SelectDirectory(const std::string& Caption, const std::string& Root, std::string& Directory);
