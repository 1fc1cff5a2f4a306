# Runs veltrix where no display can be found: it must say so on standard error
# and exit with a non-zero status at once, not open an invisible window.
#   cmake -DPROGRAM=<veltrix> -DRUNTIME_DIR=<empty folder> -P no_display.cmake
file(MAKE_DIRECTORY "${RUNTIME_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env
          --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          "XDG_RUNTIME_DIR=${RUNTIME_DIR}" "XDG_DATA_HOME=${RUNTIME_DIR}/data" "XDG_CONFIG_HOME=${RUNTIME_DIR}/config"
          "XDG_CACHE_HOME=${RUNTIME_DIR}/cache"
          "${PROGRAM}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 30)
message(STATUS "exit status: ${status}\nstandard output:\n${out}\nstandard error:\n${err}")
if(status MATCHES "timeout")
  message(FATAL_ERROR "veltrix did not exit without a display")
endif()
if(status EQUAL 0 OR NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "veltrix exited with '${status}'; a non-zero status was expected")
endif()
if(NOT err MATCHES "no display is available")
  message(FATAL_ERROR "veltrix did not say that no display is available")
endif()
if(err MATCHES "Sanitizer")
  message(FATAL_ERROR "a sanitizer reported a fault")
endif()
