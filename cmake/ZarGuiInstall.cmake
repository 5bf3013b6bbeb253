# Install rules: the library with its headers, the CMake package and pkg-config files (component
# zargui), zarrc with zar_add_resource_set() (component zarrc) and the headless test bench
# (component testbench). `cmake --install BUILD` installs them all; `--component NAME` one.
include(CMakePackageConfigHelpers)

set(ZAR_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZarGui)
set(ZAR_PKGCONFIG_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS zargui EXPORT ZarGuiTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT zargui
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT zargui NAMELINK_COMPONENT zargui
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT zargui
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zargui COMPONENT zargui)
install(FILES ${ZAR_GENERATED_INCLUDE_DIR}/zargui_version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zargui COMPONENT zargui)
install(EXPORT ZarGuiTargets NAMESPACE ZarGui:: DESTINATION ${ZAR_CMAKE_INSTALL_DIR}
  COMPONENT zargui)

if(TARGET zargui_testkit)
  install(TARGETS zargui_testkit EXPORT ZarGuiTestbenchTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT testbench
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT testbench
      NAMELINK_COMPONENT testbench
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT testbench
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zargui COMPONENT testbench)
  install(EXPORT ZarGuiTestbenchTargets NAMESPACE ZarGui:: DESTINATION ${ZAR_CMAKE_INSTALL_DIR}
    COMPONENT testbench)
endif()

if(TARGET zarrc)
  install(TARGETS zarrc EXPORT ZarGuiToolsTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT zarrc)
  install(EXPORT ZarGuiToolsTargets NAMESPACE ZarGui:: DESTINATION ${ZAR_CMAKE_INSTALL_DIR}
    COMPONENT zarrc)
  install(FILES ${PROJECT_SOURCE_DIR}/tools/zarrc/ZarResources.cmake
    DESTINATION ${ZAR_CMAKE_INSTALL_DIR} COMPONENT zarrc)
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZarGuiConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/ZarGuiConfig.cmake
  INSTALL_DESTINATION ${ZAR_CMAKE_INSTALL_DIR})
# 0.x releases are only compatible within their minor version.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(ZAR_COMPATIBILITY SameMinorVersion)
else()
  set(ZAR_COMPATIBILITY SameMajorVersion)
endif()
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/ZarGuiConfigVersion.cmake
  COMPATIBILITY ${ZAR_COMPATIBILITY})
install(FILES ${PROJECT_BINARY_DIR}/package/ZarGuiConfig.cmake
              ${PROJECT_BINARY_DIR}/package/ZarGuiConfigVersion.cmake
  DESTINATION ${ZAR_CMAKE_INSTALL_DIR} COMPONENT zargui)

# pkg-config files find the prefix from their own folder, so an install moved with
# `cmake --install --prefix` stays usable.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  message(FATAL_ERROR "ZarGui's pkg-config files need a CMAKE_INSTALL_LIBDIR relative to the prefix")
endif()
string(REGEX REPLACE "[^/]+" ".." ZAR_PC_PREFIX_FROM_PCDIR "${ZAR_PKGCONFIG_INSTALL_DIR}")
set(ZAR_PC_REQUIRES_PRIVATE "")
if(ZAR_HAVE_X11)
  set(ZAR_PC_REQUIRES_PRIVATE "x11 xext")
endif()
set(ZAR_PC_LIBS_PRIVATE "-pthread")
foreach(lib IN LISTS CMAKE_DL_LIBS)
  string(APPEND ZAR_PC_LIBS_PRIVATE " -l${lib}")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/zargui.pc.in ${PROJECT_BINARY_DIR}/package/zargui.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/zargui.pc
  DESTINATION ${ZAR_PKGCONFIG_INSTALL_DIR} COMPONENT zargui)
if(TARGET zargui_testkit)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/zargui-testbench.pc.in
                 ${PROJECT_BINARY_DIR}/package/zargui-testbench.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/zargui-testbench.pc
    DESTINATION ${ZAR_PKGCONFIG_INSTALL_DIR} COMPONENT testbench)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT zargui)
