// One program per user folder, as the program's entry uses it (rtl/OneProgram.h): the
// claim made before anything else of the start, and the later starts' command lines taken while
// the program runs: answered on a thread of their own, opened by the window when it is free.
#pragma once

#include "rtl/OneProgram.h"

#include <chrono>
#include <string>
#include <vector>

// How long a later start waits for the running program's answer.
inline constexpr std::chrono::milliseconds LaterStartAnswerWait{5000};

// Makes the user folder when it is missing, then claims it for this start, or hands Arguments
// (with the working folder) to the program running with it. A claim this start won is kept until
// ReleaseThisStartsClaim.
TStartClaim::TOutcome ClaimThisStart(const std::vector<std::string>& Arguments);
// Whether a start whose claim ended with Outcome runs the program (First, Alone); the others end.
bool RunsTheProgram(TStartClaim::TOutcome Outcome);
// Once the application is made: the message box telling why a start that did not hand over ends
// (Outcome: NoAnswer, Stopped, Unanswered, OtherSession or Refused).
void TellWhyThisStartEnds(TStartClaim::TOutcome Outcome);
// Once the main form is made: answers the later starts on a thread of its own and has the main
// form open what each confirmed, through the event loop, in order (app/LaterStart.h). Nothing
// happens when this start holds no socket. Where the answering fails, the standard error says so.
void ListenForLaterStarts();
// Lets go of the claim (the socket file goes, connections being read are closed): at the
// program's end, and in the tests, which claim in their own process.
void ReleaseThisStartsClaim();
