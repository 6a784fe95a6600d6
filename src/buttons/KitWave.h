// TKitWave: a wave sound kept as the bytes of its wave file, or none.
#pragma once

#include "buttons/KitObject.h"

#include <cstdint>
#include <memory>
#include <string>

class TMemoryStream;
class TStream;

struct TKitWaveInfo {
    uint32_t RiffSize = 0;
    uint32_t SamplesPerSec = 0;
    // 1 mono, 2 stereo, 0 any other count.
    uint8_t Channels = 0;
    bool Pcm = false;
    uint16_t BlockAlign = 0;
};

// Whether Stream starts with "RIFF", a size, "WAVE" and "fmt " (Info receives the format); the
// stream goes back to position 0. A header cut short raises EErrorCheckingWave.
bool CheckWaveHeader(TStream* Stream, TKitWaveInfo& Info);

class TKitWave : public TKitObject {
public:
    TKitWave();
    explicit TKitWave(const std::string& FileName);
    ~TKitWave() override;
    const char* ClassName() const override { return "TKitWave"; }

    // Takes Data over (null: no sound), rewound, and notifies.
    void SetWaveData(std::unique_ptr<TMemoryStream> Data);
    void ClearWave() { SetWaveData(nullptr); }
    // Count bytes of Source become the sound when they form a wave; otherwise EInvalidWave, whose
    // message names Origin (the file, or what the data came from), and the old sound stays.
    void LoadWaveData(int64_t Count, TStream& Source, const std::string& Origin);
    virtual void ReadData(TStream& Stream);
    virtual void WriteData(TStream& Stream);
    virtual void LoadFile(const std::string& Name);
    virtual void LoadStream(TStream& Stream);
    virtual void SaveFile(const std::string& Name);
    virtual void SaveStream(TStream& Stream);
    void Assign(TPersistent* Source) override;
    bool IsEmptyWave() const;
    int64_t WaveDataSize() const;
    TMemoryStream* Data() const { return FData.get(); }

private:
    std::unique_ptr<TMemoryStream> FData;
};

// A wave item's data: block-compressed bytes, or WriteData's sized bytes.
void WriteWave(TStream& Stream, TKitWave* Wave, bool Compressed);
void ReadWave(TStream& Stream, TKitWave* Wave, bool Compressed);
