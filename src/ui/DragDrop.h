// Drag and drop with other programs. Files travel as text/uri-list; formats registered by name
// (Clipbrd.h) as their MIME types. A window takes drops either through a drop target of its own
// (RegisterDragDrop) or, with DragAcceptFiles, as WM_DROPFILES messages whose dropped-file list
// DragQueryFile reads. The drag between controls of the program stays TControl::BeginDrag.
#pragma once

#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMimeData;
class TWinControl;

// Drop effects (bits).

// Results of DoDragDrop.
inline constexpr int32_t DRAGDROP_S_DROP = 0x00040100;
inline constexpr int32_t DRAGDROP_S_CANCEL = 0x00040101;


// What a drag carries: files and any number of formats (by format number) with their bytes.
class TDragData {
public:
    void SetFiles(const std::vector<std::string>& Paths);
    // The local files among the dropped items.
    const std::vector<std::string>& Files() const { return FFiles; }
    void SetFormat(UINT Format, const std::string& Bytes);
    bool HasFormat(UINT Format) const;
    // The bytes of a format (empty when not there).
    std::string GetFormat(UINT Format) const;
    void SetText(const std::string& Text) { FText = Text; FHasText = true; }
    bool HasText() const { return FHasText; }
    const std::string& Text() const { return FText; }

    // The MIME data a drag of this data carries (text/uri-list for the files).
    std::unique_ptr<QMimeData> ToMimeData() const;
    // The data of a drop: the files of its uri-list (local paths only) and every registered
    // format it offers.
    static TDragData FromMimeData(const QMimeData& Data);

private:
    std::vector<std::string> FFiles;
    std::map<UINT, std::string> FFormats;
    std::string FText;
    bool FHasText = false;
};

// A window's drop target. Effect comes in as the effects the source allows and goes out as
// the one the target would take (DROPEFFECT_NONE: refused). Points are screen coordinates.
class TDropTarget {
public:
    virtual ~TDropTarget() = default;
    virtual void DragEnter(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) = 0;
    virtual void DragOver(DWORD KeyState, TPoint Pt, DWORD& Effect) = 0;
    virtual void DragLeave() = 0;
    virtual void Drop(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) = 0;
};

// Makes Target (not owned; it must outlive the registration) the window's drop target; one
// target per window. FALSE for a handle that is not a window or one that has a target already.
BOOL RegisterDragDrop(HWND Wnd, TDropTarget* Target);
BOOL RevokeDragDrop(HWND Wnd);

// Runs a drag of Data from Source with the allowed effects and returns DRAGDROP_S_DROP (Effect:
// what the target did) or DRAGDROP_S_CANCEL (Effect: DROPEFFECT_NONE).
int32_t DoDragDrop(TWinControl* Source, const TDragData& Data, DWORD OkEffects, DWORD& Effect);

// The dropped-file list of a WM_DROPFILES message (its wParam).
using HDROP = HANDLE;
// Turns on (or off) WM_DROPFILES for files dropped on the window from other programs.
void DragAcceptFiles(HWND Wnd, BOOL Accept);
// Index 0xFFFFFFFF: the number of files. Otherwise copies the path of file Index into Buffer
// (at most Size - 1 bytes and a terminating NUL) and returns the bytes copied without the NUL;
// with Buffer null it returns the path's length. 0 for a bad handle or index.
UINT DragQueryFile(HDROP Drop, UINT Index, char* Buffer, UINT Size);
// The drop point in the client coordinates of the window dropped on.
BOOL DragQueryPoint(HDROP Drop, TPoint& Pt);
// Frees the list.
void DragFinish(HDROP Drop);
