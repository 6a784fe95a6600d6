# cmake -DPROBE=<test_hang_report_probe> -DSTAGE=<stage> -DREPORT=<regular expression> [-DSTACKS=ON]
#       -P HangReportCheck.cmake
# Runs the probe hanging in STAGE with a hang limit of one second; passes when it aborts with the
# report REPORT (the name of the stage) and, with STACKS, the threads' stacks from gdb showing the
# probe's hang. Without STACKS gdb is kept out of the probe's reach (the report is quicker).
cmake_minimum_required(VERSION 3.25)
set(ENV{LUMIVEX_HANG_PROBE} ${STAGE})
set(ENV{LUMIVEX_TEST_HANG_SECONDS} 1)
# The stage "test" is the second of two tests: in the order written.
set(ENV{GTEST_SHUFFLE} 0)
set(ENV{ASAN_OPTIONS} detect_leaks=0)
if(NOT STACKS)
  set(ENV{PATH} /nonexistent)
endif()
execute_process(COMMAND ${PROBE} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(expected "\\*\\*\\* hung: ${REPORT} did not end in time")
set(what "a line matching '${expected}'")
if(STACKS)
  string(APPEND expected ".*HangProbe::SetUpTestSuite")
  string(APPEND what ", followed by the threads' stacks from gdb with the frame of HangProbe::SetUpTestSuite")
endif()
if(result EQUAL 0 OR NOT output MATCHES "${expected}")
  message(FATAL_ERROR "A hang in the probe's stage '${STAGE}' was not reported as it must be "
    "(${what}, then an abort). The probe ended with ${result} and printed:\n${output}")
endif()
