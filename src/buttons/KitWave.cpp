/*
 * Holds a sound as the complete bytes of a wave file in a memory stream. The loaders meet in
 * LoadWaveData, which copies the bytes and checks their header before SetWaveData replaces the old
 * sound and reports the change, so a load that throws leaves the old one in place. WriteWave and
 * ReadWave embed the sound in a larger stream, with its size in front or in the compressed form.
 */
#include "buttons/KitWave.h"

#include "buttons/KitStreams.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/Streams.h"

#include <cstring>

namespace {

constexpr const char* SCannotOpenFile = "Cannot open file %s";
// What the messages name when the sound does not come from a file.
constexpr const char* SWaveData = "(wave data)";

bool Tag(TStream& Stream, const char* Expected) {
    char Read[4];
    Stream.ReadBuffer(Read, 4);
    return std::memcmp(Read, Expected, 4) == 0;
}

} // namespace

// Reads the first 34 bytes at fixed positions, with "fmt " expected at byte 12, directly after
// "WAVE". A non-empty stream that ends earlier raises EErrorCheckingWave, while wrong tags only
// give false and Info is still filled.
bool CheckWaveHeader(TStream* Stream, TKitWaveInfo& Info) {
    if (!Stream || Stream->Size() == 0) return false;
    bool Valid = false;
    try {
        Stream->SetPosition(0);
        Valid = Tag(*Stream, "RIFF");
        Info.RiffSize = static_cast<uint32_t>(ReadInt32LE(*Stream));
        // Tag stands before Valid so that its four bytes are consumed even after an earlier
        // mismatch.
        Valid = Tag(*Stream, "WAVE") && Valid;
        Valid = Tag(*Stream, "fmt ") && Valid;
        ReadInt32LE(*Stream);
        const uint16_t Format = ReadUInt16LE(*Stream);
        const uint16_t Channels = ReadUInt16LE(*Stream);
        Info.SamplesPerSec = static_cast<uint32_t>(ReadInt32LE(*Stream));
        ReadInt32LE(*Stream);
        Info.BlockAlign = ReadUInt16LE(*Stream);
        Info.Pcm = Format == 1;
        Info.Channels = Channels == 1 || Channels == 2 ? static_cast<uint8_t>(Channels) : 0;
    } catch (const EReadError&) {
        throw EErrorCheckingWave(std::string("GetWaveData: ") + Format(SCannotOpenFile, {SWaveData}));
    }
    Stream->SetPosition(0);
    return Valid;
}

TKitWave::TKitWave() = default;

TKitWave::TKitWave(const std::string& FileName) { LoadFile(FileName); }

TKitWave::~TKitWave() = default;

void TKitWave::SetWaveData(std::unique_ptr<TMemoryStream> Data) {
    FData = std::move(Data);
    if (FData) FData->SetPosition(0);
    NotifyChange();
}

void TKitWave::LoadWaveData(int64_t Count, TStream& Source, const std::string& Origin) {
    if (Source.Size() == 0) {
        ClearWave();
        return;
    }
    auto Data = std::make_unique<TMemoryStream>();
    // Count may come from the stream itself, so it is compared with what is left before anything
    // is copied.
    if (Count < 0 || Count > Source.Size() - Source.Position()) throw EReadError(SReadError);
    // CopyFrom takes a count of 0 as the whole source, which is how Assign uses it, so a 0 must
    // not reach it here.
    if (Count > 0) Data->CopyFrom(Source, Count);
    TKitWaveInfo Info;
    if (!CheckWaveHeader(Data.get(), Info)) throw EInvalidWave(std::string(ClassName()) + ": " + Format(SCannotOpenFile, {Origin}));
    SetWaveData(std::move(Data));
}

// The count is read before the call, so the stream already stands behind it when LoadWaveData
// works out what is left.
void TKitWave::ReadData(TStream& Stream) { LoadWaveData(ReadInt32LE(Stream), Stream, SWaveData); }

void TKitWave::WriteData(TStream& Stream) {
    if (!FData) FData = std::make_unique<TMemoryStream>();
    WriteInt32LE(Stream, static_cast<int32_t>(FData->Size()));
    SaveStream(Stream);
}

void TKitWave::LoadFile(const std::string& Name) {
    TFileStream File(Name);
    LoadWaveData(File.Size(), File, Name);
}

void TKitWave::LoadStream(TStream& Stream) { LoadWaveData(Stream.Size() - Stream.Position(), Stream, SWaveData); }

void TKitWave::SaveFile(const std::string& Name) {
    AtomicWriteFile(Name, [this](TStream& Stream) { SaveStream(Stream); });
}

void TKitWave::SaveStream(TStream& Stream) {
    if (!FData || FData->Size() == 0) return;
    Stream.WriteBuffer(FData->Memory(), FData->Size());
}

void TKitWave::Assign(TPersistent* Source) {
    if (!Source) {
        ClearWave();
        return;
    }
    auto* Other = dynamic_cast<TKitWave*>(Source);
    if (!Other) {
        TKitObject::Assign(Source);
        return;
    }
    if (Other == this) return;
    // Stays null when Other has no data, and SetWaveData then empties this wave and still reports
    // the change.
    std::unique_ptr<TMemoryStream> Copy;
    if (Other->FData) {
        Copy = std::make_unique<TMemoryStream>();
        Other->FData->SetPosition(0);
        Copy->CopyFrom(*Other->FData, 0);
        Other->FData->SetPosition(0);
    }
    SetWaveData(std::move(Copy));
}

bool TKitWave::IsEmptyWave() const { return !FData || FData->Size() == 0; }

int64_t TKitWave::WaveDataSize() const { return IsEmptyWave() ? 0 : FData->Size(); }

void WriteWave(TStream& Stream, TKitWave* Wave, bool Compressed) {
    if (!Compressed) {
        Wave->WriteData(Stream);
        return;
    }
    TMemoryStream Data;
    Wave->SaveStream(Data);
    WriteSizedOrCompressed(Stream, Data, true);
}

// Compressed must have the value used in writing, since each form has its own reading routine and
// nothing here detects which one is present.
void ReadWave(TStream& Stream, TKitWave* Wave, bool Compressed) {
    if (!Compressed) {
        Wave->ReadData(Stream);
        return;
    }
    TMemoryStream Data;
    ReadSizedOrCompressed(Stream, Data, true);
    Wave->LoadStream(Data);
}
