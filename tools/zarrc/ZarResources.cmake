# zar_add_resource_set(target SCRIPT BASE [DEPENDS file ...])
#
# Compiles the resource script SCRIPT with zarrc into BASE.zrf, BASE.zrb, BASE.zrd, BASE.zrm,
# BASE.zra and BASE.zrs at build time, and makes `target` depend on the set, so the set is
# rebuilt whenever the script, zarrc or one of the DEPENDS files (the PNGs the script names,
# say) changes. BASE is an absolute path without extension; its folder is created.
function(zar_add_resource_set target script base)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "DEPENDS")
  set(outputs)
  foreach(ext zrf zrb zrd zrm zra zrs)
    list(APPEND outputs ${base}.${ext})
  endforeach()
  get_filename_component(folder ${base} DIRECTORY)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND zarrc ${script} -o ${base}
    DEPENDS zarrc ${script} ${arg_DEPENDS}
    COMMENT "zarrc ${script}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "${base}" id)
  string(MD5 id "${id}")
  set(set_target zarset_${target}_${id})
  add_custom_target(${set_target} DEPENDS ${outputs})
  add_dependencies(${target} ${set_target})
endfunction()
