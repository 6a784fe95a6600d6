// The program's end. Once the main window has closed, which writes the user's files, the claim on
// the user folder goes at once, the removal of this run's mail folders starts, and the process
// ends within ProgramEndSeconds, whatever a worker or a loop still running waits for. The end of
// the user's session (SIGTERM, SIGHUP) and Ctrl+C in the terminal (SIGINT) close the main window
// as its close does, writing the user's files without asking, and end the same way; with a
// message box, a dialog or a menu up, whose loop would not return (a save's progress window is
// such a loop), the process ends at once after giving a save still running and the mail folders'
// removal what is left of EndFromALoopWait since the end began, its record of temporaries gone as
// at a clean exit and the temporaries of writes not finished removed.
#pragma once

#include <chrono>

inline constexpr unsigned ProgramEndSeconds = 3;
inline constexpr std::chrono::milliseconds EndFromALoopWait{250};

// Once the main form is made: the program's end as above (Application->OnTerminate) and the
// session's end.
void EndProgramWhenTerminated();
// Lets go of the claim, hands this run's mail folders to their removal and has the process end
// (status 0) within ProgramEndSeconds at most.
void EndProcessSoon();
// Once the main loop has returned: frees the windows, then ends the process at once as a clean
// exit does (a save still running, the Temp folder's and the mail folders' removal given what is
// left of EndFromALoopWait since the end began, the record of temporaries removed), without
// waiting for work given up on or for the libraries' shutdown. Returns only
// when the program holds the clipboard, which the application hands on as it goes, once the work
// given up on has ended.
void EndProcessNow();
