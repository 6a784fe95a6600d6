// Fixtures of the image control tests: pictures with known pixels, multi-page files made by the
// tests, temporary folders and a control on a form.
#pragma once

#include "imaging/PixMain.h"
#include "ui/Form.h"

#include <QImage>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The colour of pixel (X, Y) of page Page of the test pictures (0x00BBGGRR).
uint32_t TestColor(int32_t Page, int32_t X, int32_t Y);
// A 24-bit picture whose stored pixel (X, Y) has TestColor(Page, X, Y).
TBitmapHandleRecord TestPage(int32_t Width, int32_t Height, int32_t Page = 0);
// A 0x00BBGGRR colour as a surface pixel (0x00RRGGBB).
QRgb Qrgb(uint32_t ColorRef);
// Gives the control B (a copy) and frees B.
void Assign(TPixImage& Image, TBitmapHandleRecord B);
// The colour of stored pixel (X, Y).
uint32_t PixelOf(const TBitmapHandleRecord& Bitmap, int32_t X, int32_t Y);
// Writes a TIFF file with Pages pages of Width x Height (page I filled with TestColor(I, ...)).
void WriteTestTiff(const std::string& FileName, int32_t Pages, int32_t Width, int32_t Height);
// Writes a GIF file with Pages frames of Width x Height (frame I filled with TestColor(I, ...),
// at most 256 colours each).
void WriteTestGif(const std::string& FileName, int32_t Pages, int32_t Width, int32_t Height);
std::string ReadBytes(const std::string& FileName);

// A command of the image control, named as it reports its errors.
struct TImageCommand {
    const char* Name;
    std::function<int32_t(TPixImage&)> Run;
};
// Runs Command on a control without a picture: it raises "-2" under its name, and returns -2
// with method errors off.
void ExpectNoPictureReported(const TImageCommand& Command);

class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    std::string Path(const std::string& Name) const { return (FDir / Name).string(); }

private:
    std::filesystem::path FDir;
};

// A form of 400 x 300 with an image control "Image1" at (0, 0) of the given size, shown; Make
// creates the control (a TPixImage when not given).
struct TImageOnForm {
    explicit TImageOnForm(int32_t Width = 150, int32_t Height = 150,
                          const std::function<TPixImage*(TComponent* Owner)>& Make = {});
    std::unique_ptr<TForm> Form;
    TPixImage* Image;
    // Paints the control now and returns the pixel at client point (X, Y) (0x00RRGGBB).
    QRgb Pixel(int32_t X, int32_t Y);
    void PaintNow();
};
