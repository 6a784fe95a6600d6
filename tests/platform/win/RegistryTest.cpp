#include "platform/win/Registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

TEST(Registry, BinaryValuesReadFromAFileWrittenByHand) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string Path = (Dir.path() + "/registry.ini").toStdString();
    std::ofstream(Path) << "[Key]\nEmpty=\nData=0A0bFF\nOdd=ABC\n";
    TRegistry Registry(Path);
    ASSERT_TRUE(Registry.OpenKeyReadOnly("Key"));
    struct TCase {
        const char* Name;
        int Size;
        std::vector<uint8_t> Bytes;
    };
    const TCase Cases[] = {
        {"Empty", 0, {}},
        {"Data", 3, {0x0A, 0x0B, 0xFF}},
        {"Odd", -1, {}},
        {"Missing", -1, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(Registry.GetDataSize(C.Name), C.Size);
        uint8_t Buffer[8] = {};
        const int Read = Registry.ReadBinaryData(C.Name, Buffer, sizeof Buffer);
        EXPECT_EQ(std::vector<uint8_t>(Buffer, Buffer + Read), C.Bytes);
    }
}
