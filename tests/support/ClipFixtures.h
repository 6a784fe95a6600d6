// Small video clips the clip-joining tests write with FFmpeg's libraries, and what a written
// video holds when read back: its size, each picture's brightness in the middle, its sound.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Writes an AVI of Frames pictures of Width x Height at 25 a second, every picture flat of the
// luma Luma (MPEG-4), with a second of silence per 25 pictures when WithSound (PCM, 8 kHz mono).
inline void WriteClip(const std::string& Path, int Frames, int Width, int Height, int Luma, bool WithSound) {
    // A failed ASSERT leaves only this function, so the caller runs on unless it checks for a
    // fatal failure itself.
    AVFormatContext* Out = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&Out, nullptr, "avi", Path.c_str()), 0);
    const AVCodec* VCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVCodecContext* V = avcodec_alloc_context3(VCodec);
    V->width = Width;
    V->height = Height;
    V->pix_fmt = AV_PIX_FMT_YUV420P;
    // With a time base of 1/25 second, a picture's pts is simply its index.
    V->time_base = {1, 25};
    V->framerate = {25, 1};
    V->gop_size = 12;
    V->thread_count = 1;
    ASSERT_GE(avcodec_open2(V, VCodec, nullptr), 0);
    AVStream* VS = avformat_new_stream(Out, nullptr);
    // Copied only after avcodec_open2, since opening the encoder can fill in parameters, such as
    // its extra data, that the stream needs.
    avcodec_parameters_from_context(VS->codecpar, V);
    VS->time_base = V->time_base;
    AVCodecContext* A = nullptr;
    AVStream* AS = nullptr;
    if (WithSound) {
        const AVCodec* ACodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        A = avcodec_alloc_context3(ACodec);
        A->sample_rate = 8000;
        A->sample_fmt = AV_SAMPLE_FMT_S16;
        const AVChannelLayout Mono = AV_CHANNEL_LAYOUT_MONO;
        av_channel_layout_copy(&A->ch_layout, &Mono);
        A->time_base = {1, 8000};
        ASSERT_GE(avcodec_open2(A, ACodec, nullptr), 0);
        AS = avformat_new_stream(Out, nullptr);
        avcodec_parameters_from_context(AS->codecpar, A);
        AS->time_base = A->time_base;
    }
    ASSERT_GE(avio_open(&Out->pb, Path.c_str(), AVIO_FLAG_WRITE), 0);
    // Both streams must exist by now. The muxer may replace their time bases here, which is why
    // Drain rescales each packet.
    ASSERT_GE(avformat_write_header(Out, nullptr), 0);
    AVPacket* Packet = av_packet_alloc();
    const auto Drain = [&](AVCodecContext* C, AVStream* S) {
        // A negative result ends the loop both when the encoder wants more input and when it is
        // fully flushed.
        while (avcodec_receive_packet(C, Packet) >= 0) {
            av_packet_rescale_ts(Packet, C->time_base, S->time_base);
            Packet->stream_index = S->index;
            // This call takes over the packet's data and leaves Packet blank, so it can be used
            // again without an unref.
            av_interleaved_write_frame(Out, Packet);
        }
    };
    AVFrame* F = av_frame_alloc();
    F->format = V->pix_fmt;
    F->width = Width;
    F->height = Height;
    av_frame_get_buffer(F, 0);
    for (int I = 0; I < Frames; ++I) {
        // The encoder may still hold the last picture's buffer; this gives F a buffer of its own
        // before the pixels are overwritten.
        av_frame_make_writable(F);
        // Filled row by row because linesize can be larger than the width.
        for (int Y = 0; Y < Height; ++Y) std::memset(F->data[0] + Y * F->linesize[0], Luma, Width);
        // The two chroma planes are half as wide and high, and 128 is neutral, so the picture is
        // grey: 64 x 48 has chroma of 32 x 24.
        for (int P = 1; P < 3; ++P)
            for (int Y = 0; Y < Height / 2; ++Y) std::memset(F->data[P] + Y * F->linesize[P], 128, Width / 2);
        F->pts = I;
        avcodec_send_frame(V, F);
        Drain(V, VS);
        // A whole second of sound is sent at pictures 0, 25, 50 and so on, so 30 pictures (1.2
        // seconds) get two seconds. The one at picture 25 starts at sample 25 / 25 * 8000 = 8000.
        if (A && I % 25 == 0) {
            AVFrame* S = av_frame_alloc();
            S->format = A->sample_fmt;
            S->nb_samples = 8000;
            av_channel_layout_copy(&S->ch_layout, &A->ch_layout);
            av_frame_get_buffer(S, 0);
            std::memset(S->data[0], 0, 8000 * 2);
            S->pts = I / 25 * 8000;
            avcodec_send_frame(A, S);
            Drain(A, AS);
            av_frame_free(&S);
        }
    }
    // A null frame tells the encoder that no more input comes, and the Drain after it collects the
    // packets it held back.
    avcodec_send_frame(V, nullptr);
    Drain(V, VS);
    if (A) {
        avcodec_send_frame(A, nullptr);
        Drain(A, AS);
    }
    // The trailer is written through Out->pb, so it must come before avio_closep.
    av_write_trailer(Out);
    av_frame_free(&F);
    av_packet_free(&Packet);
    avcodec_free_context(&V);
    avcodec_free_context(&A);
    avio_closep(&Out->pb);
    avformat_free_context(Out);
}

// The two vectors grow together, one entry per decoded picture, so their size is the picture
// count. A file with sound but no video keeps Width 0 with HasSound true.
struct TClipContents {
    int Width = 0, Height = 0;
    std::vector<int> Luma;      // of each picture's middle pixel, in order
    std::vector<int> EdgeLuma;  // of each picture's pixel at the middle of its left edge
    bool HasSound = false;
};

// What the video Path holds; Width 0 when it cannot be read.
inline TClipContents ReadClip(const std::string& Path) {
    TClipContents Seen;
    AVFormatContext* In = nullptr;
    // On failure avformat_open_input frees the context itself, so there is nothing to close.
    if (avformat_open_input(&In, Path.c_str(), nullptr, nullptr) < 0) return Seen;
    avformat_find_stream_info(In, nullptr);
    const int VI = av_find_best_stream(In, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    Seen.HasSound = av_find_best_stream(In, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    if (VI >= 0) {
        const AVCodec* Codec = avcodec_find_decoder(In->streams[VI]->codecpar->codec_id);
        AVCodecContext* D = avcodec_alloc_context3(Codec);
        avcodec_parameters_to_context(D, In->streams[VI]->codecpar);
        D->thread_count = 1;
        avcodec_open2(D, Codec, nullptr);
        AVPacket* Packet = av_packet_alloc();
        AVFrame* F = av_frame_alloc();
        const auto Receive = [&] {
            while (avcodec_receive_frame(D, F) >= 0) {
                Seen.Width = F->width;
                Seen.Height = F->height;
                // Reads one byte as the luma, which holds for planar 8-bit YUV. In a 64 x 48
                // picture it is row 24, column 32.
                Seen.Luma.push_back(F->data[0][F->height / 2 * F->linesize[0] + F->width / 2]);
                // Takes column 1 of the middle row, not column 0.
                Seen.EdgeLuma.push_back(F->data[0][F->height / 2 * F->linesize[0] + 1]);
                av_frame_unref(F);
            }
        };
        while (av_read_frame(In, Packet) >= 0) {
            // Packets of other streams are read past but still unreferenced below.
            if (Packet->stream_index == VI) {
                avcodec_send_packet(D, Packet);
                Receive();
            }
            av_packet_unref(Packet);
        }
        // A null packet makes the decoder give out the pictures it still holds; without it the
        // last ones could be missing from the vectors.
        avcodec_send_packet(D, nullptr);
        Receive();
        av_frame_free(&F);
        av_packet_free(&Packet);
        avcodec_free_context(&D);
    }
    avformat_close_input(&In);
    return Seen;
}
