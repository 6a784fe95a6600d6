// The tests' printers say what an assertion compared in words: a Qt string as its text, a list
// of them as a list of texts, a start's outcome by its name.
#include "../../support/QtPrinters.h"
#include "../../support/StartPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(Printers, AQtStringListPrintsItsTexts) {
    EXPECT_EQ(::testing::PrintToString(QStringList{"a.avi", "\"b\""}), "{ \"a.avi\", \"\\\"b\\\"\" }");
}

TEST(Printers, AStartOutcomePrintsItsName) {
    const struct {
        TStartClaim::TOutcome Outcome;
        const char* Name;
    } Cases[] = {
        {TStartClaim::First, "First"},
        {TStartClaim::HandedOver, "HandedOver"},
        {TStartClaim::Refused, "Refused"},
        {TStartClaim::NoAnswer, "NoAnswer"},
        {TStartClaim::OtherSession, "OtherSession"},
        {TStartClaim::Alone, "Alone"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(::testing::PrintToString(C.Outcome), C.Name);
}
