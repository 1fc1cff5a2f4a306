# The rules core must build without any SDL package: no file under src/ may
# include an SDL header.
file(GLOB_RECURSE sources "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.hpp")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]SDL")
  if(hits)
    message(FATAL_ERROR "${source} includes SDL: ${hits}")
  endif()
endforeach()
list(LENGTH sources count)
message(STATUS "${count} core files, none includes SDL")
