# Runs the real veltrix for a few seconds on SDL's dummy drivers with a data
# folder that holds no assets, then asks it to close (SDL turns SIGTERM into
# a close request): it must have said that the music is missing, exit with
# status 0, and leave no sanitizer report (leaks included).
#   cmake -DPROGRAM=<veltrix> -DDATA_DIR=<scratch folder> -P close_request.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}/assets/images")
file(WRITE "${DATA_DIR}/assets/images/orlena.jpg" "not a picture")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env
          "VELTRIX_DATA_DIR=${DATA_DIR}" "XDG_DATA_HOME=${DATA_DIR}/xdg-data" "XDG_CONFIG_HOME=${DATA_DIR}/xdg-config"
          "XDG_CACHE_HOME=${DATA_DIR}/xdg-cache"
          SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
          timeout --preserve-status -s TERM 6 "${PROGRAM}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 60)
message(STATUS "exit status: ${status}\nstandard output:\n${out}\nstandard error:\n${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "veltrix did not exit with status 0 on a close request")
endif()
if(NOT out MATCHES "\\[BGM\\] Placeholder: Add 'drovenla.mp3' to [^\n]*/assets/audios")
  message(FATAL_ERROR "veltrix did not say that the music is missing")
endif()
if(err MATCHES "Sanitizer|runtime error")
  message(FATAL_ERROR "a sanitizer reported a fault")
endif()
