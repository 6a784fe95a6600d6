// One program per user folder, as the program's entry uses it (platform/win/OneProgram.h): the
// claim made before anything else of the start, and the later starts' command lines taken while
// the program runs.
#pragma once

#include "platform/win/OneProgram.h"

#include <chrono>
#include <string>
#include <vector>

// How long a later start waits for the running program's answer.
inline constexpr std::chrono::milliseconds LaterStartAnswerWait{5000};
// How long the running program gives a later start's connection to send its request and confirm
// the answer (milliseconds, on the program's timers): one that has not is closed, so that
// connections that never send hold no place of those read at once.
inline constexpr unsigned LaterStartSendTime = 3000;

// Makes the user folder when it is missing, then claims it for this start, or hands Arguments
// (with the working folder) to the program running with it. A claim this start won is kept until
// ReleaseThisStartsClaim.
TStartClaim::TOutcome ClaimThisStart(const std::vector<std::string>& Arguments);
// Whether a start whose claim ended with Outcome runs the program (First, Alone); the others end.
bool RunsTheProgram(TStartClaim::TOutcome Outcome);
// Once the application is made: the message box telling why a start that did not hand over ends
// (Outcome: NoAnswer, OtherSession or Refused).
void TellWhyThisStartEnds(TStartClaim::TOutcome Outcome);
// Once the main form is made: takes the later starts' command lines through the event loop and
// has the main form open them (app/LaterStart.h). Nothing happens when this start holds no socket.
void ListenForLaterStarts();
// Lets go of the claim (the socket file goes, connections being read are closed): at the
// program's end, and in the tests, which claim in their own process.
void ReleaseThisStartsClaim();
