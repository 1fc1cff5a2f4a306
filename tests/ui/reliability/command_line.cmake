# Runs veltrix with bad --players and --rounds values: each must be refused
# with a message that names the option and exit status 2, before any window.
# A good list passes on to the window, which this run has no display for.
#   cmake -DPROGRAM=<veltrix> -P command_line.cmake
cmake_policy(SET CMP0007 NEW)
set(cases
  "--players|Ann,Ann|already called Ann"
  "--players|a,b,c,d,e,f,g,h,i|at most 8 seats"
  "--players|Ann,,Bob|cannot be empty"
  "--players|cpu:hard|names no computer level"
  "--players|12345678901234567|at most 16 characters"
  "--rounds|0|not a whole number from 1 to 99"
  "--rounds|eight|not a whole number from 1 to 99"
  "--players||cannot be empty")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 option)
  list(GET fields 1 value)
  list(GET fields 2 says)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=MAX_ROUNDS --unset=TOTAL_PLAYERS
            "${PROGRAM}" "${option}" "${value}"
    RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 30)
  if(NOT status EQUAL 2 OR NOT err MATCHES "veltrix: ${option}: .*${says}")
    message(FATAL_ERROR "${option} '${value}': exit status ${status}, standard error:\n${err}")
  endif()
endforeach()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          "${PROGRAM}" --players "Zoë 🐉,cpu,cpu:ruthless" --rounds 3
  RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 30)
if(NOT err MATCHES "no display is available" OR err MATCHES "--players")
  message(FATAL_ERROR "a good list was not taken: exit status ${status}, standard error:\n${err}")
endif()
if(err MATCHES "Sanitizer")
  message(FATAL_ERROR "a sanitizer reported a fault")
endif()
