# Plays veltrix-console on one scripted input and compares what it writes with
# the expected files: the whole of standard output, standard error (empty when
# no file is given) and the exit status. Run with cmake -P; the variables are
# set by add_transcript() in CMakeLists.txt.
#
#   PROGRAM        the veltrix-console executable
#   ARGS           its arguments (a list, may be empty)
#   INPUT          file fed to standard input
#   EXPECTED_OUT   expected standard output
#   EXPECTED_ERR   expected standard error, or empty for none
#   EXPECTED_EXIT  expected exit status
#   MAX_ROUNDS, TOTAL_PLAYERS   the settings, or empty to leave them unset
#   PINS           microsecond readings for the clock preload, or empty
#   PRELOAD        LD_PRELOAD for the program when PINS is given
#   WORK_DIR       scratch directory of this test (also the working directory)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

foreach(setting MAX_ROUNDS TOTAL_PLAYERS)
  if("${${setting}}" STREQUAL "")
    unset(ENV{${setting}})
  else()
    set(ENV{${setting}} "${${setting}}")
  endif()
endforeach()

set(readings_file "${WORK_DIR}/readings")
if(NOT "${PINS}" STREQUAL "")
  set(ENV{VELTRIX_PIN_MICROS} "${PINS}")
  set(ENV{VELTRIX_PIN_REPORT} "${readings_file}")
  set(ENV{LD_PRELOAD} "${PRELOAD}")
endif()

execute_process(
  COMMAND "${PROGRAM}" ${ARGS}
  WORKING_DIRECTORY "${WORK_DIR}"
  INPUT_FILE "${INPUT}"
  OUTPUT_FILE "${WORK_DIR}/stdout"
  ERROR_FILE "${WORK_DIR}/stderr"
  RESULT_VARIABLE exit_status)
unset(ENV{LD_PRELOAD})

set(failures "")

function(compare expected actual what)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${expected}" "${actual}" RESULT_VARIABLE differ)
  if(differ)
    execute_process(COMMAND diff -u --label "expected ${what}" --label "actual ${what}" "${expected}" "${actual}")
    set(failures "${failures} ${what}" PARENT_SCOPE)
  endif()
endfunction()

compare("${EXPECTED_OUT}" "${WORK_DIR}/stdout" "stdout")
if("${EXPECTED_ERR}" STREQUAL "")
  file(WRITE "${WORK_DIR}/no-stderr" "")
  compare("${WORK_DIR}/no-stderr" "${WORK_DIR}/stderr" "stderr")
else()
  compare("${EXPECTED_ERR}" "${WORK_DIR}/stderr" "stderr")
endif()

if(NOT "${exit_status}" STREQUAL "${EXPECTED_EXIT}")
  set(failures "${failures} exit-status(${exit_status}, expected ${EXPECTED_EXIT})")
endif()

# Every pinned reading is used exactly once, so that no roll comes from a
# reading the transcript did not plan.
if(NOT "${PINS}" STREQUAL "")
  string(REPLACE "," ";" pin_list "${PINS}")
  list(LENGTH pin_list planned)
  if(EXISTS "${readings_file}")
    file(STRINGS "${readings_file}" taken LIMIT_COUNT 1)
  else()
    set(taken "none")
  endif()
  if(NOT "${taken}" STREQUAL "${planned}")
    set(failures "${failures} clock-readings(${taken}, planned ${planned})")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "transcript differs:${failures}")
endif()
