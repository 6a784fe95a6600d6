#include "platform/media/ConvertCtrl.h"

#include "../../support/ClipFixtures.h"
#include "../../support/MediaFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The container name and the number of video frames of a media file, read with FFmpeg.
struct TProbe {
    std::string Format;
    int Frames = -1;
};

TProbe ProbeMedia(const std::string& File) {
    TProbe Probe;
    AVFormatContext* Context = nullptr;
    if (avformat_open_input(&Context, File.c_str(), nullptr, nullptr) != 0) return Probe;
    const int Video = avformat_find_stream_info(Context, nullptr) >= 0
                          ? av_find_best_stream(Context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                          : -1;
    if (Video >= 0) {
        Probe.Format = Context->iformat->name;
        Probe.Frames = 0;
        AVPacket* Packet = av_packet_alloc();
        while (av_read_frame(Context, Packet) >= 0) {
            if (Packet->stream_index == Video) ++Probe.Frames;
            av_packet_unref(Packet);
        }
        av_packet_free(&Packet);
    }
    avformat_close_input(&Context);
    return Probe;
}

std::string ReadAll(const std::string& File) {
    std::ostringstream S;
    S << std::ifstream(File, std::ios::binary).rdbuf();
    return S.str();
}

struct ConvertCtrlTest : ::testing::Test {
    void SetUp() override {
        WriteY4m(Path("clip.y4m"), 75); // 3 s
        Convert.OnProgress = [this](TObject* Sender, int32_t Percent) {
            EXPECT_EQ(Sender, &Convert);
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            Progress.push_back(Percent);
        };
        Convert.OnComplete = [this](TObject* Sender) {
            EXPECT_EQ(Sender, &Convert);
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            ++Completed;
        };
        Convert.OnErrorAbort = [this](TObject* Sender, int32_t Code) {
            EXPECT_EQ(Sender, &Convert);
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            Errors.push_back(Code);
        };
    }
    std::string Path(const char* Name) const { return Folder.filePath(Name).toStdString(); }
    void Start(const std::string& Source, const std::string& Target, double From, double To) {
        Progress.clear();
        Errors.clear();
        Completed = 0;
        Convert.Setsourcefile(Source);
        Convert.SetTargetFile(Target);
        Convert.SetSelectionStart(From);
        Convert.SetSelectionEnd(To);
        Convert.start();
    }
    bool Ended() {
        return PumpMediaUntil([&] { return Completed + Errors.size() > 0; });
    }
    // The folder holds only these names: no temporary file is left behind.
    void ExpectOnly(std::vector<std::string> Names) const {
        QStringList Entries = QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden);
        std::vector<std::string> Have;
        for (const QString& Entry : Entries) Have.push_back(Entry.toStdString());
        std::sort(Have.begin(), Have.end());
        std::sort(Names.begin(), Names.end());
        EXPECT_EQ(Have, Names);
    }

    QTemporaryDir Folder;
    TltmmConvertCtrl Convert;
    std::vector<int32_t> Progress;
    std::vector<int32_t> Errors;
    int Completed = 0;
};

TEST_F(ConvertCtrlTest, TheSelectionIsWrittenInTheFormatOfTheTargetsExtension) {
    const struct {
        const char* Target;
        double From, To;
        const char* Format;
        double Seconds;
    } Cases[] = {
        {"part.AVI", 1, 2, "avi", 1.0},
        {"part.mpg", 0.5, 1.5, "mpeg", 1.0},
        {"part.WMV", 1, 2, "asf", 1.0},
        {"rest.avi", 2, 0, "avi", 1.0}, // no end marked: to the end of the source
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Target);
        Start(Path("clip.y4m"), Path(Case.Target), Case.From, Case.To);
        ASSERT_TRUE(Ended());
        ASSERT_TRUE(Errors.empty()) << Errors.front();
        EXPECT_EQ(Completed, 1);
        ASSERT_FALSE(Progress.empty());
        EXPECT_TRUE(std::is_sorted(Progress.begin(), Progress.end()));
        EXPECT_EQ(Progress.back(), 100);
        const TProbe Probe = ProbeMedia(Path(Case.Target));
        EXPECT_EQ(Probe.Format, Case.Format);
        EXPECT_NEAR(Probe.Frames, Case.Seconds * 25, 2); // the clip has 25 frames a second
        Convert.stop(); // as the Complete handler does
    }
    ExpectOnly({"clip.y4m", "part.AVI", "part.mpg", "part.WMV", "rest.avi"});
}

// What a reader such as ffprobe takes from a written video's header: the frame count of its
// video stream (0 when the container does not say), its real and its average frame rate, and the
// number of its video packets that hold a picture.
struct TStreamRates {
    int64_t Frames = -1;
    AVRational Rate{0, 1};
    AVRational Average{0, 1};
    int Pictures = 0;
};

TStreamRates ProbeRates(const std::string& File) {
    TStreamRates Seen;
    AVFormatContext* Context = nullptr;
    if (avformat_open_input(&Context, File.c_str(), nullptr, nullptr) != 0) return Seen;
    avformat_find_stream_info(Context, nullptr);
    const int Video = av_find_best_stream(Context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (Video >= 0) {
        const AVStream* Stream = Context->streams[Video];
        Seen.Frames = Stream->nb_frames;
        Seen.Rate = Stream->r_frame_rate;
        Seen.Average = Stream->avg_frame_rate;
        AVPacket* Packet = av_packet_alloc();
        while (av_read_frame(Context, Packet) >= 0) {
            if (Packet->stream_index == Video && Packet->size > 0) ++Seen.Pictures;
            av_packet_unref(Packet);
        }
        av_packet_free(&Packet);
    }
    avformat_close_input(&Context);
    return Seen;
}

// A selection of a 25 frames a second AVI keeps its pictures and their rate: each picture once,
// not one frame per tick of a finer clock with most of them empty.
TEST_F(ConvertCtrlTest, TheSelectionKeepsTheSourcesFramesAndRate) {
    WriteClip(Path("clip.avi"), 100, 64, 48, 120, true); // 4 s
    const struct {
        const char* Target;
        bool HeaderCounts; // the container's header tells the frame count
    } Cases[] = {{"part.avi", true}, {"part.mpg", false}, {"part.wmv", false}};
    for (const auto& [Target, HeaderCounts] : Cases) {
        SCOPED_TRACE(Target);
        Start(Path("clip.avi"), Path(Target), 1.0, 3.5);
        ASSERT_TRUE(Ended());
        ASSERT_TRUE(Errors.empty()) << Errors.front();
        const TStreamRates Seen = ProbeRates(Path(Target));
        EXPECT_NEAR(Seen.Pictures, 2.5 * 25, 2);
        EXPECT_NEAR(Seen.Frames, HeaderCounts ? 2.5 * 25 : 0, 2);
        EXPECT_EQ(av_cmp_q(Seen.Rate, {25, 1}), 0) << Seen.Rate.num << "/" << Seen.Rate.den;
        EXPECT_EQ(av_cmp_q(Seen.Average, {25, 1}), 0) << Seen.Average.num << "/" << Seen.Average.den;
        Convert.stop();
    }
}

// The pictures written are those between the marks, the ones on show at both marks included: a
// clip dark for its first two seconds and light for its last two, cut from 1.5 s to 2.5 s.
TEST_F(ConvertCtrlTest, TheSelectionHoldsThePicturesBetweenItsMarks) {
    WriteY4m(Path("dark.y4m"), 50, {40, 128, 128});
    WriteY4m(Path("light.y4m"), 50, {200, 128, 128});
    const std::string Light = ReadAll(Path("light.y4m"));
    // One stream: the light clip's pictures follow the dark one's, without its header line.
    std::ofstream(Path("both.y4m"), std::ios::binary) << ReadAll(Path("dark.y4m")) << Light.substr(Light.find('\n') + 1);
    Start(Path("both.y4m"), Path("part.avi"), 1.52, 2.48);
    ASSERT_TRUE(Ended());
    ASSERT_TRUE(Errors.empty()) << Errors.front();
    const TClipContents Seen = ReadClip(Path("part.avi"));
    ASSERT_EQ(Seen.Luma.size(), 25u); // the pictures at 1.52, 1.56, ... 2.48 s
    EXPECT_LT(Seen.Luma.front(), 60);
    EXPECT_LT(Seen.Luma[11], 60);  // 1.96 s
    EXPECT_GT(Seen.Luma[12], 180); // 2.00 s
    EXPECT_GT(Seen.Luma.back(), 180);
}

TEST_F(ConvertCtrlTest, ABadSourceAbortsWithACodeAndKeepsTheOldTarget) {
    std::ofstream(Path("words.avi")) << "no video here";
    std::ofstream(Path("old.avi")) << "old target";
    QDir(Folder.path()).mkdir("clips.avi"); // a folder is not read as a list of its files
    for (const char* Source : {"words.avi", "missing.avi", "clips.avi"}) {
        SCOPED_TRACE(Source);
        Start(Path(Source), Path("old.avi"), 0, 1);
        ASSERT_TRUE(Ended());
        EXPECT_EQ(Completed, 0);
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_GT(Errors[0], 0);
        EXPECT_EQ(ReadAll(Path("old.avi")), "old target");
    }
    ExpectOnly({"clip.y4m", "words.avi", "old.avi"});
}

TEST_F(ConvertCtrlTest, AnUnknownTargetFormatAborts) {
    Start(Path("clip.y4m"), Path("part.xyz"), 0, 1);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Errors, std::vector<int32_t>{TltmmConvertCtrl::ErrorUnknownFormat});
    ExpectOnly({"clip.y4m"});
}

TEST_F(ConvertCtrlTest, StoppingLeavesNoTargetAndNoEvent) {
    WriteY4m(Path("long.y4m"), 1500); // 60 s
    Start(Path("long.y4m"), Path("part.avi"), 0, 0);
    Convert.stop();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Completed, 0);
    EXPECT_TRUE(Errors.empty());
    EXPECT_TRUE(Progress.empty());
    ExpectOnly({"clip.y4m", "long.y4m"});
}

TEST_F(ConvertCtrlTest, ATargetThatCannotBeWrittenAborts) {
    Start(Path("clip.y4m"), Path("no-such-folder/part.avi"), 0, 1);
    ASSERT_TRUE(Ended());
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], ENOENT);
}

} // namespace
