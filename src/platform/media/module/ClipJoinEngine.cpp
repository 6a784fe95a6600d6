// Joining clips with FFmpeg's libraries: every clip is decoded in turn (only its part between
// From and To, when one is given), its pictures scaled to fit the first clip's size (centred on
// black) and its sound resampled to the output's, and both go to one encoder each, their times
// continuing where the clip before ended. The pictures keep their times in the first clip's
// frame time, so that a 25 frames a second clip gives 25 frames a second. A clip without sound
// gives silence for as long as its pictures last.
#include "platform/media/ClipJoinEngine.h"

#include "rtl/SystemErrors.h"
#include "rtl/ThreadCheck.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// How far a picture's time may lie outside a clip's part and count as the picture at its edge: a
// player tells the position of the picture on show, which is the part's first or last.
constexpr double PartSlack = 1e-4;

struct EJoin {
    std::string Reason;
};

constexpr const char* NotRead = "it is not a clip the program reads";
constexpr const char* NotWritten = "the program cannot write clips of that kind";
constexpr const char* NoMemory = "there is not enough memory";

// FFmpeg's error codes in the program's words, as a clause that follows a clip's name: FFmpeg's
// own texts ("Invalid data found when processing input") are never shown.
std::string AvError(int Code) {
    switch (Code) {
    case AVERROR_INVALIDDATA: return "it is not a clip the program reads, or it is damaged";
    case AVERROR_EOF: return "it ends too early";
    case AVERROR_DECODER_NOT_FOUND:
    case AVERROR_DEMUXER_NOT_FOUND:
    case AVERROR_STREAM_NOT_FOUND: return NotRead;
    case AVERROR_ENCODER_NOT_FOUND:
    case AVERROR_MUXER_NOT_FOUND: return NotWritten;
    case AVERROR_PATCHWELCOME: return "it is coded in a way the program does not read";
    default:
        // A system error is the negative errno.
        return Code < 0 && Code > -4096 ? SystemErrorWords(-Code) : "the clip could not be handled";
    }
}

void Check(int Code, const std::string& What) {
    if (Code < 0) throw EJoin{What + ": " + AvError(Code)};
}

struct TFrame {
    AVFrame* P = av_frame_alloc();
    ~TFrame() { av_frame_free(&P); }
};

struct TPacket {
    AVPacket* P = av_packet_alloc();
    ~TPacket() { av_packet_free(&P); }
};

AVCodecContext* OpenDecoder(const AVStream* Stream, const std::string& Path) {
    const AVCodec* Codec = avcodec_find_decoder(Stream->codecpar->codec_id);
    if (!Codec) throw EJoin{Path + ": " + NotRead};
    AVCodecContext* Context = avcodec_alloc_context3(Codec);
    if (!Context) throw EJoin{NoMemory};
    int Result = avcodec_parameters_to_context(Context, Stream->codecpar);
    Context->pkt_timebase = Stream->time_base;
    Context->thread_count = 0;
    if (Result >= 0) Result = avcodec_open2(Context, Codec, nullptr);
    if (Result < 0) {
        avcodec_free_context(&Context);
        Check(Result, Path);
    }
    return Context;
}

// One clip open for reading, with the part of it to write.
struct TClip {
    std::string Path;
    double From = 0;
    double To = 0;
    AVFormatContext* Format = nullptr;
    int VideoIndex = -1;
    int AudioIndex = -1;
    AVCodecContext* Video = nullptr;
    AVCodecContext* Audio = nullptr;
    double Seconds = 0;  // 0 when the container does not say
    double StartSeconds = 0;  // the container's first time, which a player shows as 0

    explicit TClip(const TClipPart& Part) : Path(Part.Path), From(std::max(Part.From, 0.0)), To(Part.To) {
        if (Part.Fd < 0) throw EJoin{Path + ": it cannot be read"};
        AVDictionary* Options = nullptr;
        // The file the reading rule opened, through its descriptor (the name may lead elsewhere by
        // now); nor may the file lead the reader elsewhere.
        av_dict_set(&Options, "protocol_whitelist", "file", 0);
        const std::string Opened = "file:/proc/self/fd/" + std::to_string(Part.Fd);
        const int Result = avformat_open_input(&Format, Opened.c_str(), nullptr, &Options);
        av_dict_free(&Options);
        Check(Result, Path);
        Check(avformat_find_stream_info(Format, nullptr), Path);
        VideoIndex = av_find_best_stream(Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (VideoIndex < 0) throw EJoin{Path + ": it holds no pictures"};
        AudioIndex = av_find_best_stream(Format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (Format->duration > 0) Seconds = static_cast<double>(Format->duration) / AV_TIME_BASE;
        if (Format->start_time != AV_NOPTS_VALUE) StartSeconds = static_cast<double>(Format->start_time) / AV_TIME_BASE;
    }
    ~TClip() {
        CloseDecoders();
        avformat_close_input(&Format);
    }
    bool HasSound() const { return AudioIndex >= 0; }
    bool HasEnd() const { return To > From; }
    // Where the part ends; 0 when neither the part nor the container says.
    double End() const { return HasEnd() ? To : Seconds; }
    // The time Ts of the stream Index in seconds from the clip's start.
    double SecondsOf(int64_t Ts, int Index) const { return av_q2d(Format->streams[Index]->time_base) * Ts - StartSeconds; }
    // Reading goes from the last key picture at or before From.
    void SeekToFrom() {
        if (From > 0)
            av_seek_frame(Format, -1, std::llround((StartSeconds + From) * AV_TIME_BASE), AVSEEK_FLAG_BACKWARD);
    }
    const AVCodecParameters& VideoParameters() const { return *Format->streams[VideoIndex]->codecpar; }
    // The decoders live only while the clip is joined, so that a long list holds one clip's.
    void OpenDecoders() {
        Video = OpenDecoder(Format->streams[VideoIndex], Path);
        if (AudioIndex >= 0) Audio = OpenDecoder(Format->streams[AudioIndex], Path);
    }
    void CloseDecoders() {
        ThreadCheck::Unchecked([this] {
            avcodec_free_context(&Video);
            avcodec_free_context(&Audio);
        });
    }
    TClip(const TClip&) = delete;
    TClip& operator=(const TClip&) = delete;
};

class TJoin {
public:
    TJoin(const std::vector<std::unique_ptr<TClip>>& Clips, const std::string& Output, const TMediaTargetFormat& Target,
          const std::function<bool(double)>& Progress)
        : FClips(Clips), FOutput(Output), FProgress(Progress) {
        Check(avformat_alloc_output_context2(&FOut, nullptr, Target.Muxer, nullptr), FOutput);
        OpenVideoEncoder(Target.VideoCodec);
        const bool AnySound = std::any_of(Clips.begin(), Clips.end(), [](const auto& C) { return C->HasSound(); });
        if (AnySound) OpenAudioEncoder(Target.AudioCodec);
        Check(avio_open(&FOut->pb, ("file:" + Output).c_str(), AVIO_FLAG_WRITE), FOutput);
        Check(avformat_write_header(FOut, nullptr), FOutput);
    }
    ~TJoin() {
        avcodec_free_context(&FVideo);
        avcodec_free_context(&FAudio);
        sws_freeContext(FScaler);
        swr_free(&FResampler);
        if (FFifo) av_audio_fifo_free(FFifo);
        if (FOut) avio_closep(&FOut->pb);
        avformat_free_context(FOut);
    }
    TJoin(const TJoin&) = delete;
    TJoin& operator=(const TJoin&) = delete;

    void Run() {
        for (size_t I = 0; I < FClips.size(); ++I) {
            FClipIndex = I;
            JoinClip(*FClips[I]);
        }
        if (FLastPts < 0) throw EJoin{"there is no picture to write"};
        if (FAudio) {
            FlushResampler();
            EncodeSound(true);
            Encode(FAudio, FAudioStream, nullptr);
        }
        Encode(FVideo, FVideoStream, nullptr);
        Check(av_write_trailer(FOut), FOutput);
        Check(avio_closep(&FOut->pb), FOutput);
    }

private:
    void OpenVideoEncoder(const char* Name) {
        const AVCodec* Codec = avcodec_find_encoder_by_name(Name);
        if (!Codec) throw EJoin{FOutput + ": " + NotWritten};
        FVideo = avcodec_alloc_context3(Codec);
        const TClip& First = *FClips.front();
        // The first clip's size, made even for the chroma planes.
        FVideo->width = std::max(2, First.VideoParameters().width & ~1);
        FVideo->height = std::max(2, First.VideoParameters().height & ~1);
        FVideo->pix_fmt = Codec->pix_fmts ? Codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
        AVRational Rate = av_guess_frame_rate(First.Format, First.Format->streams[First.VideoIndex], nullptr);
        if (Rate.num <= 0 || Rate.den <= 0) Rate = {25, 1};
        if (Codec->supported_framerates) Rate = Codec->supported_framerates[av_find_nearest_q_idx(Rate, Codec->supported_framerates)];
        FVideo->framerate = Rate;
        FVideo->time_base = av_inv_q(Rate);
        FVideo->sample_aspect_ratio = {1, 1};
        FVideo->thread_count = 0;
        if (FOut->oformat->flags & AVFMT_GLOBALHEADER) FVideo->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(FVideo, Codec, nullptr), FOutput);
        FVideoStream = avformat_new_stream(FOut, nullptr);
        if (!FVideoStream) throw EJoin{NoMemory};
        Check(avcodec_parameters_from_context(FVideoStream->codecpar, FVideo), FOutput);
        FVideoStream->time_base = FVideo->time_base;
    }

    void OpenAudioEncoder(const char* Name) {
        const AVCodec* Codec = avcodec_find_encoder_by_name(Name);
        if (!Codec) throw EJoin{FOutput + ": " + NotWritten};
        FAudio = avcodec_alloc_context3(Codec);
        int Rate = 44100;
        for (const auto& Clip : FClips)
            if (Clip->HasSound()) {
                Rate = Clip->Format->streams[Clip->AudioIndex]->codecpar->sample_rate;
                break;
            }
        if (Rate <= 0) Rate = 44100;
        if (Codec->supported_samplerates) {
            int Best = Codec->supported_samplerates[0];
            for (const int* R = Codec->supported_samplerates; *R; ++R)
                if (std::abs(*R - Rate) < std::abs(Best - Rate)) Best = *R;
            Rate = Best;
        }
        FAudio->sample_rate = Rate;
        FAudio->sample_fmt = Codec->sample_fmts ? Codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
        const AVChannelLayout Stereo = AV_CHANNEL_LAYOUT_STEREO;
        Check(av_channel_layout_copy(&FAudio->ch_layout, &Stereo), FOutput);
        FAudio->time_base = {1, Rate};
        FAudio->thread_count = 0;
        if (FOut->oformat->flags & AVFMT_GLOBALHEADER) FAudio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(FAudio, Codec, nullptr), FOutput);
        FAudioStream = avformat_new_stream(FOut, nullptr);
        if (!FAudioStream) throw EJoin{NoMemory};
        Check(avcodec_parameters_from_context(FAudioStream->codecpar, FAudio), FOutput);
        FAudioStream->time_base = FAudio->time_base;
        FFrameSize = FAudio->frame_size > 0 ? FAudio->frame_size : 1024;
        FFifo = av_audio_fifo_alloc(FAudio->sample_fmt, FAudio->ch_layout.nb_channels, FFrameSize);
        if (!FFifo) throw EJoin{NoMemory};
    }

    // Sends Frame (null: the end) to Encoder and writes what comes out.
    void Encode(AVCodecContext* Encoder, AVStream* Stream, AVFrame* Frame) {
        Check(avcodec_send_frame(Encoder, Frame), FOutput);
        for (;;) {
            const int Result = avcodec_receive_packet(Encoder, FPacket.P);
            if (Result == AVERROR(EAGAIN) || Result == AVERROR_EOF) return;
            Check(Result, FOutput);
            av_packet_rescale_ts(FPacket.P, Encoder->time_base, Stream->time_base);
            FPacket.P->stream_index = Stream->index;
            Check(av_interleaved_write_frame(FOut, FPacket.P), FOutput);
        }
    }

    void JoinClip(TClip& Clip) {
        Clip.OpenDecoders();
        FClipStart = FClipEnd;
        FFirstPts = AV_NOPTS_VALUE;
        swr_free(&FResampler);
        // A clip that cannot seek is read from its start; what comes before From is left out.
        Clip.SeekToFrom();
        // Reading ends once every stream read has reached the part's end: a packet decoded at
        // or after To shows nothing before it.
        bool VideoPast = false;
        bool SoundPast = !(Clip.Audio && FAudio);
        TPacket Packet;
        while (!(VideoPast && SoundPast)) {
            const int Result = av_read_frame(Clip.Format, Packet.P);
            if (Result == AVERROR_EOF) break;
            Check(Result, Clip.Path);
            const int Index = Packet.P->stream_index;
            const int64_t Ts = Packet.P->dts != AV_NOPTS_VALUE ? Packet.P->dts : Packet.P->pts;
            const bool Past = Clip.HasEnd() && Ts != AV_NOPTS_VALUE && Clip.SecondsOf(Ts, Index) >= Clip.To;
            if (Index == Clip.VideoIndex) {
                Decode(Clip, Clip.Video, Packet.P);
                VideoPast = VideoPast || Past;
            } else if (Index == Clip.AudioIndex && FAudio) {
                Decode(Clip, Clip.Audio, Packet.P);
                SoundPast = SoundPast || Past;
            }
            av_packet_unref(Packet.P);
        }
        Decode(Clip, Clip.Video, nullptr);
        if (Clip.Audio && FAudio) {
            Decode(Clip, Clip.Audio, nullptr);
            FlushResampler();
        }
        if (FAudio) {
            // The clip ends where the longer of its pictures and its sound ends; silence fills
            // the sound up to there.
            const int64_t SoundEnd = av_rescale(FSamplesIn, AV_TIME_BASE, FAudio->sample_rate);
            FClipEnd = std::max(FClipEnd, SoundEnd);
            SoundUpTo(FClipEnd);
        }
        Clip.CloseDecoders();
    }

    void Decode(TClip& Clip, AVCodecContext* Decoder, const AVPacket* Packet) {
        const int Sent = avcodec_send_packet(Decoder, Packet);
        if (Sent < 0 && Sent != AVERROR_EOF && Packet) return;  // a damaged packet is skipped
        for (;;) {
            const int Result = avcodec_receive_frame(Decoder, FFrame.P);
            if (Result == AVERROR(EAGAIN) || Result == AVERROR_EOF) return;
            if (Result < 0) return;  // a damaged frame is skipped
            if (Decoder == Clip.Video) Picture(Clip, FFrame.P);
            else Sound(Clip, FFrame.P);
            av_frame_unref(FFrame.P);
        }
    }

    // One decoded picture of Clip, placed after what was written before; left out when it lies
    // outside the clip's part (the pictures on show at From and at To belong to it).
    void Picture(TClip& Clip, AVFrame* Frame) {
        const AVRational In = Clip.Format->streams[Clip.VideoIndex]->time_base;
        const int64_t Ts = Frame->best_effort_timestamp;
        const double At = Ts != AV_NOPTS_VALUE ? Clip.SecondsOf(Ts, Clip.VideoIndex) : Clip.From;
        if (At < Clip.From - PartSlack) return Report(0);
        if (Clip.HasEnd() && At > Clip.To + PartSlack) return Report(1);
        if (FFirstPts == AV_NOPTS_VALUE && Ts != AV_NOPTS_VALUE) FFirstPts = Ts;
        int64_t Pts = av_rescale_q(FClipStart, AV_TIME_BASE_Q, FVideo->time_base);
        if (Ts != AV_NOPTS_VALUE) Pts += av_rescale_q(Ts - FFirstPts, In, FVideo->time_base);
        Pts = std::max(Pts, FLastPts + 1);
        FLastPts = Pts;
        FClipEnd = std::max(FClipEnd, av_rescale_q(Pts + 1, FVideo->time_base, AV_TIME_BASE_Q));
        if (FAudio && !Clip.Audio) SoundUpTo(FClipEnd);

        AVFrame* Out = Frame;
        if (Frame->width != FVideo->width || Frame->height != FVideo->height || Frame->format != FVideo->pix_fmt) {
            Out = Fitted(Frame);
        } else {
            Frame->pict_type = AV_PICTURE_TYPE_NONE;
        }
        Out->pts = Pts;
        Encode(FVideo, FVideoStream, Out);

        Report(Clip.End() > Clip.From ? (At - Clip.From) / (Clip.End() - Clip.From) : 0);
    }

    // Tells the part done, InClip of the clip being joined done; a stop asked for ends the join.
    void Report(double InClip) {
        const double Done = static_cast<double>(FClipIndex) + std::clamp(InClip, 0.0, 1.0);
        if (!FProgress(Done / static_cast<double>(FClips.size()))) throw EJoin{IClipJoinEngine::Stopped};
    }

    // Frame scaled to fit the output's size, centred on black.
    AVFrame* Fitted(const AVFrame* Frame) {
        AVFrame* Out = FFitted.P;
        if (!Out->data[0]) {
            Out->format = FVideo->pix_fmt;
            Out->width = FVideo->width;
            Out->height = FVideo->height;
            Check(av_frame_get_buffer(Out, 0), FOutput);
        }
        Check(av_frame_make_writable(Out), FOutput);
        const ptrdiff_t Lines[4] = {Out->linesize[0], Out->linesize[1], Out->linesize[2], Out->linesize[3]};
        Check(av_image_fill_black(Out->data, Lines, FVideo->pix_fmt, AVCOL_RANGE_MPEG, Out->width, Out->height),
              FOutput);
        const double Scale = std::min(static_cast<double>(Out->width) / Frame->width,
                                      static_cast<double>(Out->height) / Frame->height);
        const int W = std::clamp(static_cast<int>(Frame->width * Scale) & ~1, 2, Out->width);
        const int H = std::clamp(static_cast<int>(Frame->height * Scale) & ~1, 2, Out->height);
        const int X = ((Out->width - W) / 2) & ~1, Y = ((Out->height - H) / 2) & ~1;
        FScaler = sws_getCachedContext(FScaler, Frame->width, Frame->height, static_cast<AVPixelFormat>(Frame->format),
                                       W, H, FVideo->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!FScaler) throw EJoin{"the picture cannot be scaled"};
        const AVPixFmtDescriptor* Desc = av_pix_fmt_desc_get(FVideo->pix_fmt);
        uint8_t* Planes[4] = {};
        for (int P = 0; P < 4 && Out->data[P]; ++P) {
            const bool Chroma = P == 1 || P == 2;
            const int Px = Chroma ? X >> Desc->log2_chroma_w : X;
            const int Py = Chroma ? Y >> Desc->log2_chroma_h : Y;
            Planes[P] = Out->data[P] + Py * Out->linesize[P] + Px * Desc->comp[P < Desc->nb_components ? P : 0].step;
        }
        sws_scale(FScaler, Frame->data, Frame->linesize, 0, Frame->height, Planes, Out->linesize);
        return Out;
    }

    // One decoded piece of sound, resampled into the queue: of its samples only those inside
    // the clip's part.
    void Sound(const TClip& Clip, const AVFrame* Frame) {
        if (!FResampler) {
            Check(swr_alloc_set_opts2(&FResampler, &FAudio->ch_layout, FAudio->sample_fmt, FAudio->sample_rate,
                                      const_cast<AVChannelLayout*>(&Frame->ch_layout),
                                      static_cast<AVSampleFormat>(Frame->format),
                                      Frame->sample_rate, 0, nullptr),
                  FOutput);
            Check(swr_init(FResampler), FOutput);
        }
        int First = 0;
        int Last = Frame->nb_samples;
        if (Frame->best_effort_timestamp != AV_NOPTS_VALUE) {
            const double At = Clip.SecondsOf(Frame->best_effort_timestamp, Clip.AudioIndex);
            const auto SampleAt = [&](double Seconds) {
                return static_cast<int>(std::clamp<double>(std::llround((Seconds - At) * Frame->sample_rate), 0, Frame->nb_samples));
            };
            First = SampleAt(Clip.From);
            if (Clip.HasEnd()) Last = SampleAt(Clip.To);
        }
        if (Last <= First) return;
        // The samples from First on: an offset into every plane, or into the one interleaved plane.
        const auto Format = static_cast<AVSampleFormat>(Frame->format);
        const int Planes = av_sample_fmt_is_planar(Format) ? Frame->ch_layout.nb_channels : 1;
        const int Step = av_get_bytes_per_sample(Format) * (Planes == 1 ? Frame->ch_layout.nb_channels : 1);
        std::vector<const uint8_t*> Kept(static_cast<size_t>(Planes));
        for (int P = 0; P < Planes; ++P) Kept[static_cast<size_t>(P)] = Frame->extended_data[P] + First * Step;
        Resample(Kept.data(), Last - First);
    }

    void Resample(const uint8_t* const* In, int Count) {
        const int Room = swr_get_out_samples(FResampler, Count);
        if (Room <= 0) return;
        Check(av_samples_alloc(FBuffer, nullptr, FAudio->ch_layout.nb_channels, Room, FAudio->sample_fmt, 0), FOutput);
        const int Made = swr_convert(FResampler, FBuffer, Room, const_cast<const uint8_t**>(In), Count);
        if (Made > 0) Queue(reinterpret_cast<void**>(FBuffer), Made);
        av_freep(&FBuffer[0]);
        Check(Made, FOutput);
    }

    void FlushResampler() {
        if (FResampler) Resample(nullptr, 0);
        swr_free(&FResampler);
    }

    void Queue(void** Data, int Count) {
        if (av_audio_fifo_write(FFifo, Data, Count) < Count) throw EJoin{NoMemory};
        FSamplesIn += Count;
        EncodeSound(false);
    }

    // Silence until the time Until (microseconds of the output).
    void SoundUpTo(int64_t Until) {
        int64_t Missing = av_rescale(Until, FAudio->sample_rate, AV_TIME_BASE) - FSamplesIn;
        while (Missing > 0) {
            const int Count = static_cast<int>(std::min<int64_t>(Missing, 4096));
            Check(av_samples_alloc(FBuffer, nullptr, FAudio->ch_layout.nb_channels, Count, FAudio->sample_fmt, 0),
                  FOutput);
            av_samples_set_silence(FBuffer, 0, Count, FAudio->ch_layout.nb_channels, FAudio->sample_fmt);
            Queue(reinterpret_cast<void**>(FBuffer), Count);
            av_freep(&FBuffer[0]);
            Missing -= Count;
        }
    }

    // Encodes the queued sound in the encoder's frame size; at the End the last frame is filled up
    // with silence.
    void EncodeSound(bool End) {
        for (;;) {
            const int Queued = av_audio_fifo_size(FFifo);
            if (Queued == 0 || (Queued < FFrameSize && !End)) return;
            TFrame Frame;
            Frame.P->nb_samples = FFrameSize;
            Frame.P->format = FAudio->sample_fmt;
            Frame.P->sample_rate = FAudio->sample_rate;
            Check(av_channel_layout_copy(&Frame.P->ch_layout, &FAudio->ch_layout), FOutput);
            Check(av_frame_get_buffer(Frame.P, 0), FOutput);
            av_samples_set_silence(Frame.P->extended_data, 0, FFrameSize, FAudio->ch_layout.nb_channels,
                                   FAudio->sample_fmt);
            const int Count = std::min(Queued, FFrameSize);
            if (av_audio_fifo_read(FFifo, reinterpret_cast<void**>(Frame.P->extended_data), Count) < Count)
                throw EJoin{FOutput + ": its sound cannot be written"};
            Frame.P->pts = FSamplesOut;
            FSamplesOut += FFrameSize;
            Encode(FAudio, FAudioStream, Frame.P);
        }
    }

    const std::vector<std::unique_ptr<TClip>>& FClips;
    const std::string FOutput;  // the joined clip's name, which every failure of the writing names
    const std::function<bool(double)>& FProgress;
    AVFormatContext* FOut = nullptr;
    AVCodecContext* FVideo = nullptr;
    AVStream* FVideoStream = nullptr;
    AVCodecContext* FAudio = nullptr;
    AVStream* FAudioStream = nullptr;
    SwsContext* FScaler = nullptr;
    SwrContext* FResampler = nullptr;
    AVAudioFifo* FFifo = nullptr;
    uint8_t* FBuffer[AV_NUM_DATA_POINTERS] = {};
    int FFrameSize = 0;
    TFrame FFrame;
    TFrame FFitted;
    TPacket FPacket;
    size_t FClipIndex = 0;
    // Times of the output in microseconds: where the clip being joined starts, and where the
    // output ends so far.
    int64_t FClipStart = 0;
    int64_t FClipEnd = 0;
    // The clip's first picture time (its own time base), and the last picture time written.
    int64_t FFirstPts = AV_NOPTS_VALUE;
    int64_t FLastPts = -1;
    // Sound samples queued and encoded so far.
    int64_t FSamplesIn = 0;
    int64_t FSamplesOut = 0;
};

class TClipJoinEngine final : public IClipJoinEngine {
public:
    std::string Join(const std::vector<TClipPart>& Parts, const std::string& Output, const TMediaTargetFormat& Format,
                     const std::function<bool(double)>& Progress) const override {
        if (Parts.empty()) return "no clips to join";
        av_log_set_level(AV_LOG_ERROR);
        try {
            std::vector<std::unique_ptr<TClip>> Open;
            for (const TClipPart& Part : Parts) Open.push_back(std::make_unique<TClip>(Part));
            TJoin(Open, Output, Format, Progress).Run();
            return {};
        } catch (const EJoin& E) {
            return E.Reason;
        }
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const IClipJoinEngine* ClipJoinEngine() {
    static const TClipJoinEngine Engine;
    return &Engine;
}
