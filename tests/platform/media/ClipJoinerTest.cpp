// Joining clips: every clip in order, the first clip's size, silence for clips without sound, and
// nothing left behind by a join that fails or is stopped.
#include "platform/media/ClipJoiner.h"
#include "rtl/FileUtils.h"

#include "../../support/ClipFixtures.h"
#include "../../support/FedPipe.h"
#include "../../support/HeldClipJoins.h"
#include "../../support/MediaFixtures.h"
#include "../../support/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadBytes(const std::string& Path) {
    std::ostringstream S;
    S << std::ifstream(Path, std::ios::binary).rdbuf();
    return S.str();
}

}  // namespace

struct ClipJoinerTest : ::testing::Test {
    QTemporaryDir Dir;
    TClipJoiner Joiner;
    bool Completed = false;
    std::string Failure;
    std::vector<int32_t> Percents;

    void SetUp() override {
        Joiner.OnProgress = [this](int32_t Percent) { Percents.push_back(Percent); };
        Joiner.OnComplete = [this] { Completed = true; };
        Joiner.OnFailed = [this](const std::string& Reason) { Failure = Reason; };
    }
    std::string Path(const char* Name) const { return Dir.filePath(Name).toStdString(); }
    void Run(const std::vector<std::string>& Clips, const std::string& Target) {
        Joiner.Start(Clips, Target);
        ASSERT_TRUE(PumpMediaUntil([this] { return !Joiner.Running(); }));
    }
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
};

// Luma of a flat MPEG-4 picture, read back after two lossy encodings.
MATCHER_P(LumaNear, Expected, "") { return std::abs(arg - Expected) <= 6; }

TEST_F(ClipJoinerTest, EveryClipInOrderWithSound) {
    WriteClip(Path("a.avi"), 50, 64, 48, 40, true);
    WriteClip(Path("b.avi"), 30, 64, 48, 120, false);
    WriteClip(Path("c.avi"), 75, 64, 48, 200, false);
    Run({Path("a.avi"), Path("b.avi"), Path("c.avi")}, Path("out.AVI"));
    ASSERT_TRUE(Completed) << Failure;
    const TClipContents Out = ReadClip(Path("out.AVI"));
    ASSERT_EQ(Out.Luma.size(), 155u);
    for (size_t I = 0; I < Out.Luma.size(); ++I)
        EXPECT_THAT(Out.Luma[I], LumaNear(I < 50 ? 40 : I < 80 ? 120 : 200)) << "picture " << I;
    EXPECT_TRUE(Out.HasSound);
    EXPECT_EQ(Percents.back(), 100);
    EXPECT_EQ(Files(), QStringList({"a.avi", "b.avi", "c.avi", "out.AVI"}));
}

TEST_F(ClipJoinerTest, LaterClipsTakeTheFirstClipsSize) {
    WriteClip(Path("a.avi"), 5, 64, 48, 60, false);
    WriteClip(Path("b.avi"), 5, 32, 32, 180, false);
    for (const char* Target : {"out.WMV", "out.MPG"}) {
        SCOPED_TRACE(Target);
        Completed = false;
        Run({Path("a.avi"), Path("b.avi")}, Path(Target));
        ASSERT_TRUE(Completed) << Failure;
        const TClipContents Out = ReadClip(Path(Target));
        EXPECT_EQ(Out.Width, 64);
        EXPECT_EQ(Out.Height, 48);
        ASSERT_EQ(Out.Luma.size(), 10u);
        // The square picture is scaled to the height and centred: black beside it.
        EXPECT_THAT(Out.Luma[7], LumaNear(180));
        EXPECT_THAT(Out.EdgeLuma[7], LumaNear(16));
        EXPECT_THAT(Out.EdgeLuma[2], LumaNear(60));
        EXPECT_FALSE(Out.HasSound);
    }
}

// A join that is stopped or fails leaves the folder as it was, an older target included. The
// stopped join is held at its first step, so it is still under way when it is stopped.
TEST_F(ClipJoinerTest, StoppedOrFailedLeavesNothing) {
    WriteClip(Path("a.avi"), 30, 64, 48, 40, true);
    std::ofstream(Path("b.avi")) << "not a video";
    std::ofstream(Path("out.AVI")) << "older file";
    const QStringList Before = Files();

    {
        const THeldClipJoins Held;
        Joiner.OnProgress = [this](int32_t) { Joiner.Stop(); };
        Joiner.Start({Path("a.avi"), Path("a.avi")}, Path("out.AVI"));
        ASSERT_TRUE(PumpMediaUntil([this] { return !Joiner.Running(); }));
    }
    EXPECT_FALSE(Completed);
    EXPECT_EQ(Failure, "");

    Run({Path("a.avi"), Path("b.avi")}, Path("out.AVI"));
    EXPECT_FALSE(Completed);
    // In the program's words, not FFmpeg's ("Invalid data found when processing input").
    EXPECT_EQ(Failure, Path("b.avi") + ": it is not a clip the program reads, or it is damaged");

    EXPECT_EQ(Files(), Before);
    EXPECT_EQ(ReadBytes(Path("out.AVI")), "older file");
}

TEST_F(ClipJoinerTest, TargetThatIsAClipIsRefused) {
    WriteClip(Path("a.avi"), 5, 64, 48, 40, false);
    const std::string Before = ReadBytes(Path("a.avi"));
    ASSERT_EQ(::symlink(Path("a.avi").c_str(), Path("link.AVI").c_str()), 0);
    Run({Path("a.avi"), Path("a.avi")}, Path("link.AVI"));
    EXPECT_FALSE(Completed);
    EXPECT_NE(Failure.find("one of the clips"), std::string::npos) << Failure;
    EXPECT_EQ(ReadBytes(Path("a.avi")), Before);
}

// The join replaces only what the user was asked about: the target exchanged, after the question,
// for another file or for a link (the user's own, to another file; or, only as root, which can give
// it away, another user's in a folder others write) is refused in the rule's words, before the
// join or as it ends, and stays as it is, with what it leads to; no temporary is left.
TEST_F(ClipJoinerTest, ATargetExchangedAfterTheQuestionIsKept) {
    WriteClip(Path("a.avi"), 5, 64, 48, 40, false);
    ASSERT_TRUE(QDir(Dir.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(Path("shared").c_str(), 0777), 0);
    const std::string Target = Path("shared/out.AVI"), Mine = Path("mine");
    const std::string Changed = Target + " changed after you were asked. Nothing was written there.";
    const auto OtherFile = [&] {
        std::ofstream(Path("shared/theirs")) << "theirs";
        ASSERT_EQ(std::rename(Path("shared/theirs").c_str(), Target.c_str()), 0);
    };
    const auto Link = [&](uid_t Owner) {
        ASSERT_EQ(std::remove(Target.c_str()), 0);
        ASSERT_EQ(::symlink(Mine.c_str(), Target.c_str()), 0);
        if (Owner != ::geteuid() && ::lchown(Target.c_str(), Owner, Owner) != 0) GTEST_SKIP() << "lchown needs root";
    };
    const struct {
        const char* Name;
        bool WhileWritten;
        std::function<void()> Exchange;
        std::string Failure;
    } Cases[] = {
        {"another file", false, OtherFile, Changed},
        {"the user's own link to another file", false, [&] { Link(::geteuid()); }, Changed},
        {"another file while the join writes", true, OtherFile, Changed},
        // Last: skipped unless the test runs as root.
        {"another user's link", false, [&] { Link(65534); }, Target + " is a link of another user's, not followed"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        std::remove(Target.c_str());
        std::ofstream(Target) << "asked";
        std::ofstream(Mine) << "mine";
        const TWriteIdentity Asked = TWriteEnd(Target).Identity();
        Completed = false;
        Failure.clear();
        bool Exchanged = false;
        Joiner.OnProgress = [&](int32_t) {
            if (Case.WhileWritten && !std::exchange(Exchanged, true)) Case.Exchange();
        };
        if (!Case.WhileWritten) Case.Exchange(), Exchanged = true;
        if (IsSkipped()) return;
        Joiner.Start({Path("a.avi"), Path("a.avi")}, Target, Asked);
        ASSERT_TRUE(PumpMediaUntil([this] { return !Joiner.Running(); }));
        EXPECT_TRUE(Exchanged);
        EXPECT_FALSE(Completed);
        EXPECT_EQ(Failure, Case.Failure);
        EXPECT_EQ(ReadBytes(Mine), "mine");
        if (!::access(Target.c_str(), F_OK) && ReadBytes(Target) != "mine") {
            EXPECT_EQ(ReadBytes(Target), "theirs");
        }
        EXPECT_EQ(QDir(QString::fromStdString(Path("shared"))).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1)
            << "a temporary was left";
    }
}

// A clip that is not a file is refused at once, by its name and kind: no join starts, so none
// waits on it (a named pipe would hold it until something wrote into it; this one would give it
// bytes that are no video), and the folder is left as it was.
TEST_F(ClipJoinerTest, AClipThatIsNotAFileIsRefusedAtOnce) {
    WriteClip(Path("a.avi"), 5, 64, 48, 40, false);
    const TFedPipe Pipe(Path("pipe.avi"), "not a video");
    ASSERT_EQ(::symlink("/dev/zero", Path("zero.avi").c_str()), 0);
    ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.avi"));
    const struct {
        std::string Clip;
        std::string Reason;
    } Cases[] = {
        {Pipe.Path(), Pipe.Path() + " is a named pipe, not a file"},
        {Path("zero.avi"), Path("zero.avi") + " is a link to a device, not a file"},
        {Path("folder.avi"), Path("folder.avi") + " is a folder, not a file"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Clip);
        Run({Path("a.avi"), C.Clip}, Path("out.AVI"));
        EXPECT_EQ(Failure, C.Reason);
        EXPECT_FALSE(Completed);
        EXPECT_TRUE(Percents.empty());
    }
    EXPECT_EQ(Files(), QStringList({"a.avi", "pipe.avi", "zero.avi"}));
}
