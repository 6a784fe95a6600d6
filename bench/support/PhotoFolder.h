// Photo-like JPEG folders for the picture benchmarks, and the outside programs they are compared
// with (`vipsthumbnail`, `djpeg`).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace BenchSupport {

// The input of the folder thumbnail benchmarks: Files JPEGs (LUMIVEX_BENCH_THUMB_FILES, else
// 1 000; 8 in the quick mode) of Width x Height (4000 x 3000; 400 x 300 in the quick mode), made
// with Threads threads on each side (LUMIVEX_BENCH_THREADS, else 4, at most the processors).
struct TThumbInput {
    int Files;
    int Width, Height;
    int Threads;
};
TThumbInput ThumbInput();
// True when Program is an executable file on the PATH.
bool HaveProgram(const char* Program);
// Runs Args (the program found on the PATH) with the extra environment entries ("NAME=value",
// replacing the same names) and waits for it; with Output, the first line it printed goes there.
// True when it ended with status 0.
bool RunCommand(const std::vector<std::string>& Args, std::string* Output = nullptr,
                const std::vector<std::string>& Environment = {});
// Times Ours (warmed up by the caller; it answers its own time in ms) and the reference
// Commands, run one after another, in turn, Repetitions times after a warm-up of the reference.
// Every ImageMagick `convert` among them names the PDF file it writes last; the file is written
// through the coder name PDFA:, ImageMagick's PDF writer, which Debian's security policy leaves
// allowed (it forbids the name PDF only). When Compare is false, or the reference cannot run here
// (which is said), only Ours is timed. The answer says whether the reference was.
bool TimeAgainstPdfConvert(int Repetitions, const std::function<double()>& Ours,
                           std::vector<std::vector<std::string>> Commands, bool Compare,
                           std::vector<double>& OursTimes, std::vector<double>& ConvertTimes);

// A scratch folder holding Files JPEGs of Width x Height at the default quality, named
// "photo0000.jpg", "photo0001.jpg", ... Photo-like pictures (shading at several scales, hard
// edges, grain) so that the coder works as on a photograph. At most eight distinct pictures are
// encoded; the other names are hard links to them, so a thousand files need no gigabytes of disk
// and every reader goes through the same page cache. Out is an empty folder beside it for
// outputs (outside, so that writing there changes nothing in the folder). Both go with the
// object.
class TPhotoFolder {
public:
    TPhotoFolder(const std::string& Prefix, int Files, int Width, int Height);
    ~TPhotoFolder();
    TPhotoFolder(const TPhotoFolder&) = delete;
    TPhotoFolder& operator=(const TPhotoFolder&) = delete;

    std::filesystem::path Dir, Out;
    std::vector<std::string> Names;
};

// `vipsthumbnail` making Width x Height thumbnails of Names with Threads processes started
// together, each given every Threads-th file and VIPS_CONCURRENCY=1 (one worker thread each),
// writing vips' own uncompressed format into Out (its cheapest output: no encoding is timed).
// Returns the milliseconds until the last process ended; a failure is reported on the standard
// error.
double TimeVipsThumbnail(const std::vector<std::string>& Names, const std::filesystem::path& Out, int Threads,
                         int Width, int Height);

}  // namespace BenchSupport
