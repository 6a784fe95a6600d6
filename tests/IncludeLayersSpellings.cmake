# cmake -DCHECK=<IncludeLayers.cmake> -P IncludeLayersSpellings.cmake
# The layer check reads every spelling of an include. In a small tree of three folders (high may
# include low, low base), one upward include is planted at a time, in each spelling the compiler takes,
# from src/ and from tests/, in files of every name the compiler reads, and in the support files
# of tests/, which are held to the lowest folder whose tests use them (by an include, through
# another support file, or as the MAIN a folder's CMakeLists.txt names); the check must fail on
# each and name the planted file. The tree with nothing planted (downward includes in every
# spelling, the system's and Qt's in angle brackets, support files including the floor of the
# tests that use them, however they use them) must pass.
cmake_minimum_required(VERSION 3.25)

# The trees are made in a temporary folder of this run's own (under TMPDIR), so that runs of one
# build side by side never meet; it is removed at the end.
execute_process(COMMAND mktemp -d -t include_layers_spellings.XXXXXX
  RESULT_VARIABLE made OUTPUT_VARIABLE RUN OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT made EQUAL 0 OR NOT IS_DIRECTORY "${RUN}")
  message(FATAL_ERROR "no temporary folder could be made for the trees")
endif()
set(WORK ${RUN}/tree)

# Where the planted file lies (below the tree) and the include it holds, one per row.
set(planted
  "src/low/Planted.cpp|#include \"high/High.h\""
  "src/low/Planted.cpp|#include <high/High.h>"
  "src/low/Planted.cpp|#include \"../high/High.h\""
  "src/low/Planted.cpp|  #  include  <high/High.h>  // spaced"
  "tests/low/PlantedTest.cpp|#include \"high/High.h\""
  "tests/low/PlantedTest.cpp|#include <high/High.h>"
  "tests/low/PlantedTest.cpp|#include \"../high/HighSupport.h\""
  "tests/low/PlantedTest.cpp|#include \"../../src/high/High.h\""
  "src/low/Planted.inc|#include \"high/High.h\""
  "src/low/Planted.hpp|#include <high/High.h>"
  "tests/low/Planted.inc|#include \"../high/HighSupport.h\""
  "tests/support/Support.h|#include \"high/High.h\""
  "tests/support/Deeper.h|#include <high/High.h>"
  "tests/support/Main.cpp|#include \"high/High.h\""
  "tests/support/Unused.h|#include \"low/Low.h\"")

# A fresh tree; Extra (a file below the tree and its text) is written beside the clean files.
function(make_tree extra_file extra_text)
  file(REMOVE_RECURSE ${WORK})
  file(WRITE ${WORK}/src/Layers.txt "base:\nlow: base\nhigh: low\n")
  file(WRITE ${WORK}/src/base/Base.h "#pragma once\n")
  file(WRITE ${WORK}/src/low/Low.h "#pragma once\n#include <vector>\n#include <QtCore/QString>\n")
  file(WRITE ${WORK}/src/high/High.h "#pragma once\n#include \"low/Low.h\"\n#include <low/Low.h>\n")
  file(WRITE ${WORK}/src/high/High.cpp "#include \"High.h\"\n#include \"../low/Low.h\"\n")
  file(WRITE ${WORK}/tests/low/LowTest.cpp "#include \"low/Low.h\"\n#include \"../support/Support.h\"\n")
  file(WRITE ${WORK}/tests/high/HighSupport.h "#pragma once\n#include <high/High.h>\n")
  file(WRITE ${WORK}/tests/high/HighTest.cpp
    "#include \"HighSupport.h\"\n#include \"../low/Low.h\"\n#include \"../support/HighOnly.h\"\n")
  file(WRITE ${WORK}/tests/support/Support.h "#pragma once\n#include \"Deeper.h\"\n#include \"low/Low.h\"\n")
  file(WRITE ${WORK}/tests/support/Deeper.h "#pragma once\n#include \"low/Low.h\"\n")
  file(WRITE ${WORK}/tests/support/HighOnly.h "#pragma once\n#include \"high/High.h\"\n")
  file(WRITE ${WORK}/tests/support/Main.cpp "#include \"low/Low.h\"\n")
  file(WRITE ${WORK}/tests/low/CMakeLists.txt "lumivex_test(test_low MAIN \${CMAKE_SOURCE_DIR}/tests/support/Main.cpp)\n")
  file(WRITE ${WORK}/tests/high/CMakeLists.txt "lumivex_test(test_high MAIN \${CMAKE_SOURCE_DIR}/tests/support/Main.cpp)\n")
  if(extra_file)
    file(WRITE ${WORK}/${extra_file} "${extra_text}\n")
  endif()
endfunction()

function(run_check out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${WORK}/src -DTESTS=${WORK}/tests -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(failures 0)
make_tree("" "")
run_check(result output)
if(NOT result EQUAL 0)
  message("the tree with nothing planted fails the check:\n${output}")
  math(EXPR failures "${failures} + 1")
endif()

foreach(row ${planted})
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 file)
  list(GET row 1 include)
  make_tree(${file} "${include}")
  run_check(result output)
  get_filename_component(name ${file} NAME)
  if(result EQUAL 0 OR NOT output MATCHES "${name}: includes")
    message("${file} with ${include} passes the check:\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE ${RUN})

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) judged wrongly")
endif()
