# cmake -DZAR_SOURCE_DIR=<source root> -P CheckUmbrellaHeader.cmake
#
# Fails when zargui.h misses a public header, includes a header that is not public (an internal
# one, the test bench, a file that does not exist), or when a public header includes an X11
# header or something from the tests.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ZarGuiHeaders.cmake)
zar_public_headers(library testbench ${ZAR_SOURCE_DIR})

file(STRINGS ${ZAR_SOURCE_DIR}/zargui.h lines REGEX "^[ \t]*#[ \t]*include")
set(included)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
    list(APPEND included ${CMAKE_MATCH_1})
  endif()
endforeach()

set(problems)
foreach(header IN LISTS library)
  if(NOT header IN_LIST included)
    string(APPEND problems
      "  ${header} is public but zargui.h does not include it: add it to zargui.h, or, if only "
      "the library's own files use it, list it in ZAR_INTERNAL_HEADER_PATTERNS "
      "(cmake/ZarGuiHeaders.cmake)\n")
  endif()
endforeach()
foreach(header IN LISTS included)
  if(header STREQUAL "zargui_version.h")
    continue()
  endif()
  if(NOT header IN_LIST library)
    string(APPEND problems
      "  zargui.h includes ${header}, which is not a public header of the library\n")
  endif()
endforeach()

foreach(header IN LISTS library testbench)
  file(STRINGS ${ZAR_SOURCE_DIR}/${header} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "<X11/|\"tests/|\"platform/x11/|<GL/")
      string(APPEND problems "  ${header} exposes a header that hosts must not see: ${line}\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "The public headers and zargui.h disagree:\n${problems}")
endif()
list(LENGTH library count)
message(STATUS "zargui.h includes all ${count} public headers")
