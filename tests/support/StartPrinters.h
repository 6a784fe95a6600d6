// How an assertion prints how a start's claim on its user folder ended: by the outcome's name,
// not its number; and what a later start asked, by its folder and arguments.
#pragma once

#include "rtl/OneProgram.h"

#include <ostream>

inline void PrintTo(TStartClaim::TOutcome Outcome, std::ostream* Out) {
    switch (Outcome) {
    case TStartClaim::First:
        *Out << "First";
        return;
    case TStartClaim::HandedOver:
        *Out << "HandedOver";
        return;
    case TStartClaim::Refused:
        *Out << "Refused";
        return;
    case TStartClaim::NoAnswer:
        *Out << "NoAnswer";
        return;
    case TStartClaim::Stopped:
        *Out << "Stopped";
        return;
    case TStartClaim::Unanswered:
        *Out << "Unanswered";
        return;
    case TStartClaim::OtherSession:
        *Out << "OtherSession";
        return;
    case TStartClaim::Alone:
        *Out << "Alone";
        return;
    }
    *Out << "TStartClaim::TOutcome(" << static_cast<int>(Outcome) << ")";
}

inline void PrintTo(const TStartRequest& Request, std::ostream* Out) {
    *Out << "in " << Request.WorkingFolder << ":";
    for (const std::string& Argument : Request.Arguments) *Out << " \"" << Argument << "\"";
}
