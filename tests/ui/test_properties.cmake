# Read by ctest after it has listed the UI tests (tests/ui/CMakeLists.txt):
# their labels, SDL's dummy drivers so that they run headless, a cache folder
# of the build's (UI_TEST_CACHE_HOME, from test_folders.cmake), and the
# fixture that writes the cache of the suite's fonts before any of them runs.
function(set_ui_test_properties tests labels)
  if(tests)
    set_tests_properties(${tests} PROPERTIES
      LABELS "${labels}"
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_CACHE_HOME=${UI_TEST_CACHE_HOME}"
      FIXTURES_REQUIRED suite_fonts)
  endif()
endfunction()

set_ui_test_properties("${ui_fast_tests}" "fast")
set_ui_test_properties("${ui_picture_tests}" "fast;pictures")
set_ui_test_properties("${ui_random_tests}" "random;slow")
set_ui_test_properties("${ui_slow_tests}" "slow")
