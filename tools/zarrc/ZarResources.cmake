# zar_add_resource_set(target SCRIPT BASE [DEPENDS file ...])
#
# Compiles the resource script SCRIPT with zarrc into BASE.zrf, BASE.zrb, BASE.zrd, BASE.zrm,
# BASE.zra and BASE.zrs at build time, and makes `target` depend on the set, so the set is
# rebuilt whenever the script, zarrc or one of the DEPENDS files (the PNGs the script names,
# say) changes.
#
# A relative SCRIPT (and DEPENDS file) is taken from the folder of the calling CMakeLists.txt, a
# relative BASE from its binary folder; BASE's folder is created. BASE is any name: an
# application whose executable has another name passes it as its resource name. Several targets
# may share one set: each call with the same SCRIPT and BASE adds a dependency on the one set.
#
# zarrc is the ZarGui::zarrc target: the one built beside the library, or the installed one that
# find_package(ZarGui) imports.
function(zar_add_resource_set target script base)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "DEPENDS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zar_add_resource_set: unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "zar_add_resource_set: ${target} is not a target")
  endif()
  if(NOT TARGET ZarGui::zarrc)
    message(FATAL_ERROR "zar_add_resource_set: zarrc is not available (build ZarGui with "
                        "ZAR_BUILD_TOOLS, or install its zarrc component)")
  endif()
  get_filename_component(script ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(base ${base} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  get_source_file_property(generated ${script} GENERATED)
  if(NOT EXISTS ${script} AND NOT generated)
    message(FATAL_ERROR "zar_add_resource_set(${target}): the resource script ${script} does not "
                        "exist")
  endif()
  set(depends)
  foreach(file IN LISTS arg_DEPENDS)
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND depends ${file})
  endforeach()

  # One custom target per set, whoever asks for it.
  string(MD5 id "${base}")
  set(set_target zarset_${id})
  get_property(known GLOBAL PROPERTY ZAR_RESOURCE_SET_${id} SET)
  if(known)
    get_property(known_script GLOBAL PROPERTY ZAR_RESOURCE_SET_${id})
    if(NOT known_script STREQUAL script)
      message(FATAL_ERROR "zar_add_resource_set(${target}): ${base} is already compiled from "
                          "${known_script}, not ${script}")
    endif()
  else()
    set_property(GLOBAL PROPERTY ZAR_RESOURCE_SET_${id} ${script})
    set(outputs)
    foreach(ext zrf zrb zrd zrm zra zrs)
      list(APPEND outputs ${base}.${ext})
    endforeach()
    get_filename_component(folder ${base} DIRECTORY)
    add_custom_command(
      OUTPUT ${outputs}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ZarGui::zarrc ${script} -o ${base}
      DEPENDS ZarGui::zarrc ${script} ${depends}
      COMMENT "zarrc ${script}"
      VERBATIM)
    add_custom_target(${set_target} DEPENDS ${outputs})
  endif()
  add_dependencies(${target} ${set_target})
endfunction()
