// Small pictures that cost little: every file under 1 KB that the picture readers' fuzz targets
// start from (fuzz/corpus/<target>), and with LUMIVEX_FUZZ_FOUND set to a fuzz build's found/
// folder what the fuzzer kept of them too, read by the reader its target feeds, as the program
// reads it:
//   - PixLoad: the imaging engine (its first two bytes pick the target's page and depth): the
//     file information, then every page at that depth, as the viewer loads an animation;
//   - PictureFile: TPicture from a file named with the extension its first byte picks;
//   - PictureBytes: a picture from bytes through Qt, by its content alone (the web view's, GDI+'s);
//   - BmpIcoReader: the BMP, DIB and icon readers, and every icon entry's image;
//   - CursorFile: a cursor made from a .cur file;
//   - OrganizerIcons: an organizer list's icon, with the extension its first byte picks.
// Each file is read three times; its time is the fastest read (what the file costs, not what the
// machine's load adds), its memory the most the process's resident set grew during a read (the
// high-water mark reset before each, /proc/self/clear_refs). Prints the slowest and the largest
// file of each reader and, over all of them, the slowest time (goal at most 100 ms) and the
// largest peak (goal at most 32 MB). The quick mode reads the first three files of each target.
#include "BenchSupport.h"

#include "collections/OrganizerIconImage.h"
#include "platform/pix/PixFile.h"
#include "platform/win/BmpFormat.h"
#include "platform/win/Cursors.h"
#include "platform/win/IcoFormat.h"
#include "platform/win/IcoImage.h"
#include "platform/win/QtPicture.h"
#include "rtl/Exceptions.h"
#include "ui/GraphicsPicture.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const size_t SmallBytes = 1024;
const int Reads = BenchSupport::Size(3, 1);
const size_t FilesPerTarget = BenchSupport::Size(1 << 30, 3);

// One reader and the fuzz target whose inputs it reads.
struct TReader {
    const char* Target;
    std::function<void(const std::string&)> Read;
};

// A file of Data at a scratch path ending in Ext; removed with the object.
struct TScratch {
    const std::string Path;
    TScratch(const std::string& Data, const char* Ext)
        : Path((fs::temp_directory_path() / ("lumivex-small-" + std::to_string(::getpid()) + Ext)).string()) {
        std::ofstream(Path, std::ios::binary) << Data;
    }
    ~TScratch() { std::remove(Path.c_str()); }
};

int32_t FreePage(FILEINFO*, TBitmapHandleRecord* Bitmap, uint8_t*, uint32_t Flags, int32_t, int32_t, void*) {
    if ((Flags & (FILEREAD_LASTPASS | FILEREAD_LASTROW)) == (FILEREAD_LASTPASS | FILEREAD_LASTROW))
        Pix_FreeBitmap(Bitmap);
    return PIX_SUCCESS;
}

void ReadWithEngine(const std::string& Input) {
    static const int32_t Depths[] = {0, 1, 4, 8, 16, 24, 32};
    if (Input.size() < 2) return;
    const auto* Data = reinterpret_cast<const uint8_t*>(Input.data()) + 2;
    const size_t Size = Input.size() - 2;
    FILEINFO Info;
    Pix_FileInfoMemory(Data, Size, &Info, sizeof(Info), 1, nullptr);
    TBitmapHandleRecord Page;
    Pix_LoadMemory(Data, Size, &Page, PIX_BITMAP_RECORD_SIZE, Depths[static_cast<uint8_t>(Input[1]) % 7], ORDER_BGR,
                   LOADFILE_ALLOCATE | LOADFILE_STORE | LOADFILE_MULTIPAGE, FreePage, nullptr, nullptr, nullptr);
}

void ReadAsPicture(const std::string& Input) {
    static const char* const Extensions[] = {".png", ".jpg", ".gif", ".bmp", ".ico", ".cur",
                                             ".xpm", ".ppm", ".pbm", ".xbm", ".svg", ".tif"};
    if (Input.empty()) return;
    const TScratch File(Input.substr(1), Extensions[static_cast<uint8_t>(Input[0]) % std::size(Extensions)]);
    try {
        TPicture Picture;
        Picture.LoadFromFile(File.Path);
    } catch (const Exception&) {
    }
}

void ReadFromBytes(const std::string& Input) { (void)ReadQtPicture(QByteArray::fromStdString(Input)); }

void ReadAsBmpOrIcon(const std::string& Input) {
    const auto* Data = reinterpret_cast<const uint8_t*>(Input.data());
    for (const auto& Read : {+[](const uint8_t* D, size_t S) { (void)ReadBmp(D, S); },
                             +[](const uint8_t* D, size_t S) { (void)ReadDib(D, S, true); },
                             +[](const uint8_t* D, size_t S) {
                                 for (const TIconEntry& Entry : ReadIcon(D, S).Entries) try {
                                         (void)IconEntryImage(Entry);
                                     } catch (const EReadError&) {
                                     }
                             }}) {
        try {
            Read(Data, Input.size());
        } catch (const EReadError&) {
        }
    }
}

void ReadAsCursor(const std::string& Input) {
    const TScratch File(Input, ".cur");
    const HCURSOR Cursor = LoadCursorFromFile(File.Path);
    if (Cursor != GetCursorForId(crArrow)) DestroyCursor(Cursor);
}

void ReadAsOrganizerIcon(const std::string& Input) {
    static const char* const Extensions[] = {".bmp", ".ico", ".png", ".PNG"};
    if (Input.empty()) return;
    (void)OrganizerIconImage(QByteArray::fromStdString(Input.substr(1)),
                             Extensions[static_cast<uint8_t>(Input[0]) % std::size(Extensions)]);
}

// The process's resident high-water mark and resident set, in bytes.
struct TResident {
    static void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
    static long Field(const char* Name) {
        std::ifstream Status("/proc/self/status");
        std::string Line;
        while (std::getline(Status, Line))
            if (Line.rfind(Name, 0) == 0) return std::atol(Line.c_str() + std::string(Name).size()) * 1024;
        return 0;
    }
};

// What one file cost: its fastest read and its largest growth of the resident set.
struct TCost {
    std::string File;
    double Ms = 0;
    double Mb = 0;
};

TCost Measure(const TReader& Reader, const fs::path& File) {
    std::ifstream In(File, std::ios::binary);
    const std::string Input((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    TCost Cost{File.string(), 1e9, 0};
    for (int I = 0; I < Reads; ++I) {
        TResident::ResetPeak();
        const long Before = TResident::Field("VmRSS:");
        Cost.Ms = std::min(Cost.Ms, BenchSupport::TimeMs([&] { Reader.Read(Input); }));
        Cost.Mb = std::max(Cost.Mb, double(TResident::Field("VmHWM:") - Before) / (1 << 20));
    }
    return Cost;
}

// The files under 1 KB that the target starts from and, when LUMIVEX_FUZZ_FOUND names a folder,
// those the fuzzer kept of it.
std::vector<fs::path> SmallInputs(const char* Target) {
    std::vector<fs::path> Folders{fs::path(LUMIVEX_FUZZ_CORPUS) / Target};
    if (const char* Found = std::getenv("LUMIVEX_FUZZ_FOUND")) Folders.push_back(fs::path(Found) / Target);
    std::vector<fs::path> Files;
    for (const fs::path& Folder : Folders) {
        std::error_code Error;
        std::vector<fs::path> Here;
        for (const auto& Entry : fs::directory_iterator(Folder, Error))
            if (Entry.is_regular_file() && Entry.file_size() < SmallBytes) Here.push_back(Entry.path());
        std::sort(Here.begin(), Here.end());
        Here.resize(std::min(Here.size(), FilesPerTarget));
        Files.insert(Files.end(), Here.begin(), Here.end());
    }
    return Files;
}

void BM_SmallPictures(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    const TReader Readers[] = {{"PixLoad", ReadWithEngine},
                               {"PictureFile", ReadAsPicture},
                               {"PictureBytes", ReadFromBytes},
                               {"BmpIcoReader", ReadAsBmpOrIcon},
                               {"CursorFile", ReadAsCursor},
                               {"OrganizerIcons", ReadAsOrganizerIcon}};
    for (auto _ : State) {
        TCost Slowest, Largest;
        size_t Files = 0;
        for (const TReader& Reader : Readers) {
            const std::vector<fs::path> Inputs = SmallInputs(Reader.Target);
            if (Inputs.empty()) {
                State.SkipWithError((std::string("no inputs for ") + Reader.Target).c_str());
                return;
            }
            (void)Measure(Reader, Inputs.front());  // warm-up: the libraries the reader opens
            TCost Slow, Large;
            for (const fs::path& File : Inputs) {
                const TCost Cost = Measure(Reader, File);
                if (Slow.File.empty() || Cost.Ms > Slow.Ms) Slow = Cost;
                if (Large.File.empty() || Cost.Mb > Large.Mb) Large = Cost;
            }
            std::printf("%-14s %6zu files; slowest %8.2f ms (%s); largest %7.2f MB (%s)\n", Reader.Target,
                        Inputs.size(), Slow.Ms, Slow.File.c_str(), Large.Mb, Large.File.c_str());
            Files += Inputs.size();
            if (Slow.Ms > Slowest.Ms) Slowest = Slow;
            if (Large.Mb > Largest.Mb) Largest = Large;
        }
        std::printf("%zu files under %zu bytes\n", Files, SmallBytes);
        BenchSupport::PrintGoal("slowest read of a picture under 1 KB, ms", Slowest.Ms, 100);
        BenchSupport::PrintGoal("largest peak of a picture under 1 KB, MB", Largest.Mb, 32);
        State.counters["slowest_ms"] = Slowest.Ms;
        State.counters["largest_mb"] = Largest.Mb;
    }
}
BENCHMARK(BM_SmallPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
