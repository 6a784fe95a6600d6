/*
 * Tests the window that shows the properties of the main form's current file: which value labels
 * are visible for a given file and what they say. Each test names a file in a scratch folder,
 * passes it through ShowFor and reads the labels back. One window serves every showing in a test,
 * so what an earlier file left behind would be noticed.
 */
#include "app/Propert1.h"

#include "AppTestSupport.h"
#include "MainFormSupport.h"
#include "ui/StdCtrlsLabel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Properties : public ::testing::Test {
protected:
    // The window as the user sees it after showing it for File.
    void ShowFor(const std::string& File) {
        Main.Form->CurrentFile = File;
        // A second call finds the window already visible; hiding it makes Show a new showing.
        Window->Hide();
        Window->Show();
    }
    std::vector<int> VisibleValues() const {
        std::vector<int> Result;
        for (int I = 10; I <= 18; ++I)
            if (Window->Label(I)->Visible()) Result.push_back(I);
        return Result;
    }
    std::string Path(const std::string& Name) const { return Dir.path().toStdString() + "/" + Name; }

    QTemporaryDir Dir;
    TMainFormFixture Main;
    // Declared after Main, so it is destroyed before the main form.
    std::unique_ptr<TProperties1> Window = std::make_unique<TProperties1>(nullptr);
};

TEST_F(Properties, OtherFileShowsItsSizeOnDisk) {
    WriteBytes(Path("notes.txt"), "12345");
    ShowFor(Path("notes.txt"));
    EXPECT_EQ(Window->Label(19)->Caption(), Path("notes.txt"));
    EXPECT_EQ(Window->Label(6)->Caption(), "File Disk Size:");
    EXPECT_EQ(Window->Label(15)->Caption(), "5");
    EXPECT_EQ(VisibleValues(), std::vector<int>{15});
    EXPECT_TRUE(Window->Label(1)->Visible());
}

TEST_F(Properties, MissingFileShowsSizeZeroAndNoExtensionOnlyThePath) {
    ShowFor(Path("gone.txt"));
    EXPECT_EQ(Window->Label(15)->Caption(), "0");
    ShowFor(Path("README"));
    EXPECT_EQ(Window->Label(19)->Caption(), Path("README"));
    EXPECT_TRUE(VisibleValues().empty());
}

TEST_F(Properties, PictureShownAfterAnotherFileHasTheImageSizeCaptionAgain) {
    WriteBytes(Path("notes.txt"), "12345");
    ShowFor(Path("notes.txt"));
    // No photo.jpg is written: the name alone must bring up all nine values.
    ShowFor(Path("photo.jpg"));
    EXPECT_EQ(Window->Label(6)->Caption(), "Image Disk Size:");
    EXPECT_EQ(VisibleValues(), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
    ShowFor(Path("README"));
    EXPECT_EQ(Window->Label(6)->Caption(), "Image Disk Size:");
}

}  // namespace
