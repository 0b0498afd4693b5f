# A title holding terminal escapes (set the window title, clear the screen)
# compiled and flown: wendrel-sim's summary shows it escaped, no control
# character reaches the terminal.
#   -DBGL=wendrel-bgl -DSIM=wendrel-sim -DDIR=scratch folder
string(ASCII 27 esc)
string(ASCII 7 bel)
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
file(WRITE "${DIR}/hostile.txt"
  "airport LSZH 47.4647 8.5492 432\nairport LSGG 46.2381 6.1090 430\n"
  "aircraft 1 450 \"Evil ${esc}]0;owned${bel}${esc}[2J A320\"\n"
  "plan 1 1 HB-JLA 24h\n  leg 07:00 07:31 LSGG FL240 101\n  leg 08:40 09:12 LSZH FL250 102\n")
execute_process(COMMAND "${BGL}" compile "${DIR}/hostile.txt" -o "${DIR}/root" -q RESULT_VARIABLE status
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the schedule does not compile: ${err}")
endif()
execute_process(COMMAND "${SIM}" --root "${DIR}/root" --at LSZH --time 06:50 --duration 20m
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT all MATCHES "Evil \\\\x1B\\]0;owned\\\\x07\\\\x1B\\[2J")
  message(FATAL_ERROR "the summary does not show the title escaped:\n${all}")
endif()
string(FIND "${all}" "${esc}" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "an escape character reaches the terminal at ${at}")
endif()
string(FIND "${all}" "${bel}" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a bell character reaches the terminal at ${at}")
endif()
