# Read by ctest after it has listed the UI tests (tests/ui/CMakeLists.txt):
# their labels, and SDL's dummy drivers so that they run headless.
function(label_ui_tests tests labels)
  if(tests)
    set_tests_properties(${tests} PROPERTIES
      LABELS "${labels}"
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endif()
endfunction()

label_ui_tests("${ui_fast_tests}" "fast")
label_ui_tests("${ui_picture_tests}" "fast;pictures")
label_ui_tests("${ui_random_tests}" "random;slow")
label_ui_tests("${ui_slow_tests}" "slow")
