// Two picture commands on an elliptical area of a 24-megapixel picture (6000 x 4000), as the user
// runs them from the Image menu, against ImageMagick's convert doing the same with a mask
// composite (goal: at most 0.5 x convert).
//
//   - Lumivex: the main window (offscreen, a scratch folder as its Temp) shows the picture with
//     the ellipse selected. One run clicks "Invert Color", then "Median" and answers its dialog
//     (size 3) with OK: each command carries the area into the work image, processes it, puts it
//     back and writes its undo step, end to end.
//   - convert: `convert in.ppm ( +clone -negate -statistic Median 3x3 ) mask.pgm -composite
//     out.ppm` as a whole process, minus a convert that only reads and writes the same files, so
//     that the operation alone is compared.
// After a warm-up of each side they run in turn 9 times; min / median / max of both and the
// ratio of the medians are printed. The quick mode runs a 600 x 400 picture once; without
// convert it only runs the Lumivex side.
// Usage: bench_PictureEditEffects [path to convert, default /usr/bin/convert]
#include "BenchSupport.h"

#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "imaging/PixDlgForm.h"
#include "imaging/PixDlgImgEffect.h"
#include "imaging/PixDlgService.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixRegion.h"
#include "platform/win/Gdi.h"
#include "program/Composition.h"
#include "rtl/ProgramFolders.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QTimer>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const int32_t Width = BenchSupport::Size(6000, 600);
const int32_t Height = BenchSupport::Size(4000, 400);
const int Rounds = BenchSupport::Size(9, 1);
// The selected ellipse: the middle two thirds of the picture.
const int32_t AreaLeft = Width / 6, AreaTop = Height / 6, AreaRight = Width - Width / 6,
              AreaBottom = Height - Height / 6;

// The ellipse as a grey mask, white inside, exactly as the picture's region holds it.
bool WriteMask(const TBitmapHandleRecord& Picture, const std::string& Name) {
    TBitmapHandleRecord Shape;
    Pix_CopyBitmap(&Shape, &Picture, PIX_BITMAP_RECORD_SIZE);
    HRGN Region = CreateEllipticRgn(AreaLeft, AreaTop, AreaRight, AreaBottom);
    const RGNXFORM Identity;
    Pix_SetBitmapRgnHandle(&Shape, &Identity, Region, PIX_RGN_SET);
    DeleteObject(Region);
    std::ofstream Pgm(Name, std::ios::binary);
    Pgm << "P5\n" << Width << " " << Height << "\n255\n";
    std::vector<char> Line(static_cast<size_t>(Width));
    for (int32_t Y = 0; Y < Height; ++Y) {
        for (int32_t X = 0; X < Width; ++X) Line[X] = Pix_IsPtInBitmapRgn(&Shape, Y, X) ? '\xFF' : '\0';
        Pgm.write(Line.data(), static_cast<std::streamsize>(Line.size()));
    }
    Pix_FreeBitmap(&Shape);
    return static_cast<bool>(Pgm);
}

// Milliseconds of one run of a command, or a negative value when it failed.
double RunMs(std::vector<std::string> Args) {
    std::vector<char*> Argv;
    for (auto& A : Args) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    const auto Start = std::chrono::steady_clock::now();
    pid_t Pid;
    if (posix_spawn(&Pid, Argv[0], nullptr, nullptr, Argv.data(), environ) != 0) return -1;
    int Status = 0;
    waitpid(Pid, &Status, 0);
    const double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0 ? Ms : -1;
}

// The main window with the picture shown and its undo steps kept in Temp.
class TEditWindow {
public:
    TEditWindow(const fs::path& Build, const std::string& Temp) {
        SetResourceFolder(Build.string());
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            std::fprintf(stderr, "message box during the benchmark: %s\n", Request.Text.c_str());
            ++FBoxes;
            return IDOK;
        });
        ConnectCollectionFeatures();
        FForm.reset(new TLumivex1(nullptr));
        FForm->OnShow = nullptr;
        FForm->OnActivate = nullptr;
        FForm->TempFolder = Temp;
        FForm->UndoBaseName = "Bench.bmp";
        FForm->SetBounds(0, 0, 1280, 900);
        FForm->Show();
        FForm->PixDlgService1->InitDialogs(1);
    }
    ~TEditWindow() {
        FForm->PixDlgService1->FreeDialogs();
        FForm.reset();
        SetMessageBoxHook(nullptr);
        SetResourceFolder("");
    }
    TEditWindow(const TEditWindow&) = delete;
    TEditWindow& operator=(const TEditWindow&) = delete;

    // The picture as it was opened (undo step 1), with the ellipse selected.
    void Show(TBitmapHandleRecord& Picture) {
        FForm->CancelArea();
        FForm->Image1->SetBitmap(&Picture);
        FForm->UndoCount = 1;
        FForm->PictureModified = false;
        HRGN Region = CreateEllipticRgn(AreaLeft, AreaTop, AreaRight, AreaBottom);
        FForm->Image1->SetRgnHandle(Region, 0, 0, 1);
        DeleteObject(Region);
        QCoreApplication::processEvents();
    }
    // Invert, then a 3 x 3 median through its dialog; true when both were committed.
    bool InvertThenMedian() {
        MenuItem(FForm.get(), "InvertColor1")->Click();
        QTimer::singleShot(0, [this] {
            if (auto* Dialog = dynamic_cast<TPixDlgForm*>(FForm->PixDlgImgEffect1->ActiveForm())) {
                Dialog->SetValue(0, 3);
                Dialog->Buttons.Ok->Click();
            }
        });
        MenuItem(FForm.get(), "Median1")->Click();
        return FBoxes == 0 && FForm->UndoCount == 3;
    }
    TPixImage& Image() { return *FForm->Image1; }

private:
    std::unique_ptr<TLumivex1> FForm;
    int FBoxes = 0;
};

// The inverted, filtered middle and the untouched corner, as a check that the run did its work.
bool Checked(TPixImage& Image, const TBitmapHandleRecord& Picture) {
    Pix_COLORREF In = 0, Was = 0, Corner = 0, WasCorner = 0;
    Pix_GetPixelColor(Image.Bitmap(), Height / 2, Width / 2, &In);
    Pix_GetPixelColor(&Picture, Height / 2, Width / 2, &Was);
    Pix_GetPixelColor(Image.Bitmap(), 1, 1, &Corner);
    Pix_GetPixelColor(&Picture, 1, 1, &WasCorner);
    const int Diff = std::abs(static_cast<int>(GetRValue(In)) - (255 - GetRValue(Was)));
    return Corner == WasCorner && Diff < 40;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string Convert = argc > 1 ? argv[1] : "/usr/bin/convert";
    const bool HasConvert = access(Convert.c_str(), X_OK) == 0;
    if (!HasConvert && !BenchSupport::Quick()) {
        std::fprintf(stderr, "%s is missing\n", Convert.c_str());
        return 1;
    }
    BenchSupport::EnsureQtApplication();
    const fs::path Dir = fs::temp_directory_path() / ("editeffects-" + std::to_string(getpid()));
    fs::create_directories(Dir / "Temp");
    const std::string In = (Dir / "in.ppm").string(), Mask = (Dir / "mask.pgm").string(),
                      Out = (Dir / "out.ppm").string();
    TBitmapHandleRecord Picture;
    Pix_CreateBitmap(&Picture, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, 0, nullptr, 0);
    BenchSupport::PaintPhotoLike(Picture);
    if (HasConvert && (!BenchSupport::WritePpm(Picture, In) || !WriteMask(Picture, Mask))) {
        std::fprintf(stderr, "could not write the inputs in %s\n", Dir.c_str());
        return 1;
    }
    int Result = 0;
    {
        const fs::path Build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
        TEditWindow Window(Build, (Dir / "Temp").string() + "/");
        std::vector<double> Lumivex, Tool;
        for (int R = 0; R <= Rounds; ++R) {  // round 0 warms up
            Window.Show(Picture);
            bool Done = false;
            const double Ms = BenchSupport::TimeMs([&] { Done = Window.InvertThenMedian(); });
            if (!Done || !Checked(Window.Image(), Picture)) {
                std::fprintf(stderr, "the commands did not change the area as asked\n");
                Result = 1;
                break;
            }
            if (R > 0) Lumivex.push_back(Ms);
            if (!HasConvert) continue;
            const double Whole = RunMs({Convert, In, "(", "+clone", "-negate", "-statistic", "Median", "3x3", ")",
                                        Mask, "-composite", Out});
            const double Base = RunMs({Convert, In, Out});
            if (Whole < 0 || Base < 0) {
                std::fprintf(stderr, "convert failed\n");
                Result = 1;
                break;
            }
            if (R > 0) Tool.push_back(std::max(Whole - Base, 0.0));
        }
        if (Result == 0) {
            const double Mine = BenchSupport::PrintTimes("lumivex invert + median 3x3 on the area", Lumivex);
            if (HasConvert) {
                const double Theirs = BenchSupport::PrintTimes("convert negate + median 3x3, mask composite", Tool);
                BenchSupport::PrintGoal("lumivex / convert", Mine / Theirs, 0.5);
            } else {
                std::printf("%s is missing: no comparison\n", Convert.c_str());
            }
        }
    }
    Pix_FreeBitmap(&Picture);
    std::error_code E;
    fs::remove_all(Dir, E);
    // The Qt application ends while the framework still stands.
    BenchSupport::EndQtApplication();
    return Result;
}
