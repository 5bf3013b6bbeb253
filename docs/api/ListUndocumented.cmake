# Lists the public classes and structs that have no documentation, from Doxygen's warnings:
# cmake -DWARNINGS=<warnings.txt> -DOUTPUT=<undocumented.txt> -P ListUndocumented.cmake
# The list is for reading, not a failure: the reference builds either way.
file(STRINGS "${WARNINGS}" lines REGEX "Compound .* is not documented")
set(names)
foreach(line IN LISTS lines)
  if(line MATCHES "Compound ([^ ]+) is not documented")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(LENGTH names count)
string(REPLACE ";" "\n" text "${names}")
file(WRITE "${OUTPUT}" "${text}\n")
message(STATUS "API reference: ${count} public classes without documentation, listed in ${OUTPUT}")
