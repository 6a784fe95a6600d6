// TFileListBox and TDirectoryListBox: list boxes showing a folder's files (matching Mask) and
// a folder with its ancestors and subfolders. Setting Directory reads the folder; it does not
// change the process's current folder, so callers join Directory and an item's name.
#pragma once

#include "ui/StdCtrlsListBox.h"

#include <string>

// Which entries a file list box shows (bits).
enum TFileTypeItem : uint8_t {
    ftReadOnly = 1u << 0,
    ftHidden = 1u << 1,
    ftSystem = 1u << 2,
    ftVolumeID = 1u << 3,
    ftDirectory = 1u << 4,
    ftArchive = 1u << 5,
    ftNormal = 1u << 7,
};
using TFileType = uint8_t;

class TFileListBox : public TCustomListBox {
public:
    explicit TFileListBox(TComponent* AOwner);
    const char* ClassName() const override { return "TFileListBox"; }
    // The folder listed (an absolute path without trailing "/", except "/").
    const std::string& Directory() const { return FDirectory; }
    // Reads the folder; raises EInOutError when it cannot be read (the list is empty then).
    void SetDirectory(const std::string& Value);
    // Masks separated by ";" ("*.*" by default), compared without regard to case.
    const std::string& Mask() const { return FMask; }
    void SetMask(const std::string& Value);
    // Normal files by default; ftHidden adds names starting with ".", ftDirectory folders
    // ("[name]"). Linux has no system or volume entries.
    TFileType FileType() const { return FFileType; }
    void SetFileType(TFileType Value);
    // The full path of the current item, or empty.
    std::string FileName() const;
    // Reads the folder again (in place of the repaint a control's Update does).
    void Update() override;

private:
    std::string FDirectory;
    std::string FMask = "*.*";
    TFileType FFileType = ftNormal;
};

class TDirectoryListBox : public TCustomListBox {
public:
    explicit TDirectoryListBox(TComponent* AOwner);
    const char* ClassName() const override { return "TDirectoryListBox"; }
    const std::string& Directory() const { return FDirectory; }
    // Lists "/" and each folder down to Value, then Value's subfolders (sorted, no hidden
    // ones); raises EInOutError when Value is not a readable folder.
    void SetDirectory(const std::string& Value);
    // The full path an item stands for.
    std::string GetItemPath(int Index) const;
    TFileListBox* FileList() const { return FFileList; }
    // A file list box that follows Directory.
    void SetFileList(TFileListBox* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::string FDirectory;
    int FDepth = 0;  // items 0..FDepth are the folder chain
    TFileListBox* FFileList = nullptr;
};
