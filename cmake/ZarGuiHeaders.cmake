# Which headers of the source tree are the library's public API.
#
# Every .h under the library folders is public, installed under include/zargui/ with its folder,
# and must be included by zargui.h (the umbrella_header test checks that), unless it matches one of
# the internal patterns below: those serve the library's own .cpp files and are never installed.
# The headless test bench (platform/headless/testkit/) is public too, but installed as its own
# component (ZarGui::testbench), and zargui.h does not include it.
#
# A new header is therefore either added to zargui.h or listed here as internal.

set(ZAR_HEADER_FOLDERS platform foundation stream app render window controls menu dragdrop)

# Regular expressions over the path relative to the source root.
set(ZAR_INTERNAL_HEADER_PATTERNS
  "^platform/x11/"                 # the X11 driver: X headers and macros stay in its .cpp files
  "^platform/core/CoreState\\.h$"  # the window manager's own tables
  "^platform/core/MenuState\\.h$"  # the menu engine's own records
  "^platform/core/ForeignDropData\\.h$"  # what other programs drop, as the target side reads it
  "^platform/win/HandleTable\\.h$"
  "_internal\\.h$"
  "^app/ResourceTextFormat\\.h$"
  "^app/TAcceleratorFile\\.h$"
  "^window/TWndLinks\\.h$"
  "^controls/TControlLinks\\.h$"
  "^controls/PaintPieces\\.h$"    # the passive controls' shared drawing of pieces
  "^controls/TDropTargetLinks\\.h$"
  # The drawing surface's primitives and their vector kernels.
  "^render/.*Kernels[A-Za-z0-9]*\\.h$"
  "^render/TextBlend\\.h$"
  "^render/TextOutput\\.h$"
  "^render/Picture(Draw|File|Placement)\\.h$"
  "^render/TrueColor(Surface|Tables|Bulk)\\.h$")

set(ZAR_TESTBENCH_HEADER_PATTERN "^platform/headless/testkit/")

# zar_public_headers(<library-var> <testbench-var> <source-dir>)
# Sets the two variables to the public headers (paths relative to source-dir) of the library and
# of the test bench.
function(zar_public_headers library_var testbench_var source_dir)
  set(library)
  set(testbench)
  foreach(folder IN LISTS ZAR_HEADER_FOLDERS)
    file(GLOB_RECURSE found RELATIVE ${source_dir} ${source_dir}/${folder}/*.h)
    foreach(header IN LISTS found)
      set(internal FALSE)
      foreach(pattern IN LISTS ZAR_INTERNAL_HEADER_PATTERNS)
        if(header MATCHES "${pattern}")
          set(internal TRUE)
        endif()
      endforeach()
      if(internal)
        continue()
      endif()
      if(header MATCHES "${ZAR_TESTBENCH_HEADER_PATTERN}")
        list(APPEND testbench ${header})
      else()
        list(APPEND library ${header})
      endif()
    endforeach()
  endforeach()
  list(SORT library)
  list(SORT testbench)
  set(${library_var} ${library} PARENT_SCOPE)
  set(${testbench_var} ${testbench} PARENT_SCOPE)
endfunction()
