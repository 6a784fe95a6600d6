// TPixDlgFile: the imaging open and save dialogs. The open dialog lists a folder's pictures by
// the caller's Filter with a preview and, with PIX_DLG_FILE_LOAD in DialogFlags, loads the chosen
// picture and hands it to the attached image control as its page. The save dialog chooses a file
// name and the save options (format, bits per pixel, quality factor, page number) for the
// attached image's page; it saves nothing itself: the caller passes the chosen values to the
// image control's Save. File names are kept whole, however long. Nothing changes on Cancel.
#pragma once

#include "imaging/PixDlgBase.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

class TPixDlgFileForm;

// Answers 1 to go on with the next chosen file.
using TDlgOpenFileEvent = std::function<int32_t(int32_t nFilePercent, int32_t nTotalPercent)>;

// Dialog flags of the open dialog: load the chosen picture into the attached image.
inline constexpr uint32_t PIX_DLG_FILE_LOAD = 0x200000;
// Open flags: several files may be chosen (each is reported through OnOpenFile).
inline constexpr uint32_t OFN_ALLOWMULTISELECT = 0x200;
// What a buffer size of 0 stands for.
inline constexpr int32_t PixDlgDefaultFileSize = 26400;

class TPixDlgFile : public TPixDlgBase {
public:
    explicit TPixDlgFile(TComponent* AOwner);
    ~TPixDlgFile() override;
    const char* ClassName() const override { return "TPixDlgFile"; }

    int32_t ShowOpenDlg(HWND Owner);
    int32_t ShowSaveDlg(HWND Owner);

    TDlgOpenFileEvent OnOpenFile;

    std::string Filter;  // "Caption|pattern|Caption|pattern..."
    int32_t FilterIndex = 1;
    std::string DialogTitle = "Imaging Common Dialog";
    std::string InitialDir;
    std::string FileTitle;
    std::string FileName;
    uint32_t OpenFlags = 0;
    // The format of the file the open dialog chose.
    int32_t FileFormat = 0;
    int32_t SaveBitsPerPixel = 0;
    int32_t SaveFormat = 0;
    int32_t SaveQFactor = 2;
    int32_t SavePageNumber = 0;  // 0-based

    // Buffer sizes the caller asks for: 1 … 255 is refused (-13, "MaxFileSize" /
    // "MaxFileTitleSize"); 0 stands for 26400 and reads so after a save dialog. Names are never
    // cut to them.
    int32_t MaxFileSize() const { return FMaxFileSize; }
    void SetMaxFileSize(int32_t Value);
    int32_t MaxFileTitleSize() const { return FMaxFileTitleSize; }
    void SetMaxFileTitleSize(int32_t Value);

    // The picture the open dialog loaded (emptied when it went to the attached image).
    const TBitmapHandleRecord& Bitmap() const { return FBitmap; }

protected:
    [[noreturn]] void ThrowError(const std::string& Message) const override;

private:
    void InitForm(TPixDlgFileForm& Form) const;
    int32_t TakeOver(const std::string& Chosen);
    int32_t ReportFiles(const std::vector<std::string>& Files);
    bool SetBufferSize(int32_t& Field, int32_t Value, const char* Property);
    int32_t FMaxFileSize = 0, FMaxFileTitleSize = 0;
    TBitmapHandleRecord FBitmap;
};
