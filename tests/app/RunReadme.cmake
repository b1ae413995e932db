# The README's examples run as written: its script lines, its command line and the summary it shows,
# and the start of what --describe prints.
# README is the file; the example is every line that starts with "at SECONDS ", the one line that starts
# with "daynight --" and the one that starts with "summary: ".
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

file(STRINGS ${README} script ENCODING UTF-8 REGEX "^at [0-9.]+ ")
file(STRINGS ${README} command ENCODING UTF-8 REGEX "^daynight --")
file(STRINGS ${README} summary ENCODING UTF-8 REGEX "^summary: ")
list(LENGTH script lines)
list(LENGTH command commands)
list(LENGTH summary summaries)
if(lines LESS 1 OR NOT commands EQUAL 1 OR NOT summaries EQUAL 1)
  message(FATAL_ERROR "README.md needs its example: script lines (${lines}), one command line (${commands}) "
                      "and one summary line (${summaries})")
endif()
list(JOIN script "\n" text)
string(REGEX MATCH "--input ([^ ]+)" _ "${command}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "the README's command line has no --input FILE: ${command}")
endif()
file(WRITE ${WORK_DIR}/${CMAKE_MATCH_1} "${text}\n")

separate_arguments(args UNIX_COMMAND "${command}")
list(REMOVE_AT args 0)
execute_process(COMMAND ${PROGRAM} ${args} WORKING_DIRECTORY ${WORK_DIR}
  OUTPUT_VARIABLE out ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the README's example exited with ${rc}:\n${out}${errors}")
endif()
string(REGEX MATCH "\nsummary: [^\n]*" ran "${out}")
string(STRIP "${ran}" ran)
if(NOT ran STREQUAL summary)
  message(FATAL_ERROR "the README's example summary is not what the example ends with; README.md shows\n"
                      "${summary}\nand the run ends with (what README.md should show, when the change is meant)\n"
                      "${ran}")
endif()

# The README's --describe example is how the list starts.
file(STRINGS ${README} places ENCODING UTF-8 REGEX "^(savepoint|switch|lock|door|pickup|dialogue|enemy|trap) ")
list(JOIN places "\n" shown)
run_daynight_ok(described --describe)
string(FIND "${described}" "${shown}\n" at)
if(places STREQUAL "" OR NOT at EQUAL 0)
  message(FATAL_ERROR "README.md shows --describe starting with\n${shown}\nbut it starts with\n${described}")
endif()
