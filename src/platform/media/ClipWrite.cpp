#include "platform/media/ClipWrite.h"

#include "rtl/FileUtils.h"
#include "rtl/LateLibrary.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"
#include "rtl/UserFile.h"

#include <algorithm>
#include <cmath>

namespace {

// The join module's engine, looked for once; null when the module cannot be opened.
const IClipJoinEngine* Engine() {
    static const IClipJoinEngine* Loaded =
        LateLibrary::ModuleObject<TClipJoinEngineFactory>(JoinModuleName, JoinEngineName);
    return Loaded;
}

}  // namespace

TClipSources::TClipSources(std::vector<TClipPart> Parts) : FParts(std::move(Parts)) {
    for (TClipPart& Part : FParts) {
        auto File = std::make_unique<TUserFile>(Part.Path);
        if (!File->Ok()) throw EClipWrite{File->Problem()};
        Part.Fd = File->Fd();
        FFiles.push_back(std::move(File));
    }
}

TClipSources::~TClipSources() = default;
TClipSources::TClipSources(TClipSources&&) noexcept = default;
TClipSources& TClipSources::operator=(TClipSources&&) noexcept = default;

void WriteClipParts(const TClipSources& Sources, const std::string& Target,
                    const std::function<bool(double)>& Progress) {
    const TMediaTargetFormat* Format = MediaTargetFormatOf(UpperCase(ExtractFileExt(Target)));
    if (!Format) throw EClipWrite{"Videos of the kind \"" + ExtractFileExt(Target) + "\" cannot be written."};
    const IClipJoinEngine* Writer = Engine();
    if (!Writer) throw EClipWrite{"The video libraries cannot be opened."};
    AtomicWriteFile(Target, [&](TStream& Stream) {
        // The engine writes the temporary file itself, through its descriptor.
        const int Fd = dynamic_cast<THandleStream&>(Stream).Handle();
        std::string Reason = Writer->Join(Sources.Parts(), "/proc/self/fd/" + std::to_string(Fd), *Format, Progress);
        // The end is told before the target is put in place: a stop asked for meanwhile still
        // keeps the file there was.
        if (Reason.empty() && !Progress(1.0)) Reason = IClipJoinEngine::Stopped;
        if (Reason == IClipJoinEngine::Stopped) throw EClipWrite{};
        if (!Reason.empty()) throw EClipWrite{Reason};
    });
}

std::function<bool(double)> PercentProgress(std::function<void(int32_t)> Tell, const std::atomic<bool>& Stopping) {
    return [Tell = std::move(Tell), &Stopping, Last = int32_t{-1}](double Done) mutable {
        const auto Percent = static_cast<int32_t>(std::floor(std::clamp(Done, 0.0, 1.0) * 100));
        if (Percent > Last) Tell(Last = Percent);
        return !Stopping.load();
    };
}
