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

// Claims the user folder for this start, or hands Arguments (with the working folder) to the
// program running with it. A claim this start won is kept until the process ends.
TStartClaim::TOutcome ClaimThisStart(const std::vector<std::string>& Arguments);
// Once the application is made: the message box telling that the running program does not answer.
void TellRunningProgramDoesNotAnswer();
// Once the main form is made: takes the later starts' command lines through the event loop and
// has the main form open them (app/LaterStart.h). Nothing happens when this start holds no socket.
void ListenForLaterStarts();
// Lets go of the claim (the socket file goes): the tests, which claim in their own process.
void ReleaseThisStartsClaim();
