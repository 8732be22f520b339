# Libraries that the device layer opens only when it first needs them (dlopen):
# the code is compiled against their headers but not linked with them, and opens
# them by the soname of the library found here, so it gets the very library the
# build saw. valdoria_soname(<var> <pkg-config prefix> <library name>) sets <var>
# to the soname of lib<library name> among the libraries of that pkg-config query.
function(valdoria_soname var prefix name)
  set(found "")
  foreach(lib ${${prefix}_LINK_LIBRARIES})
    get_filename_component(file ${lib} NAME)
    if(file MATCHES "^lib${name}\\.so")
      set(found ${lib})
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "lib${name} not among the libraries of ${prefix}: ${${prefix}_LINK_LIBRARIES}")
  endif()
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${found} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  string(REGEX MATCH "SONAME +([^\n ]+)" matched "${dump}")
  if(NOT rc EQUAL 0 OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "no soname found in ${found}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Include folders of a pkg-config target without its libraries, for code that opens
# the libraries itself.
function(valdoria_use_headers target scope pkg_target)
  get_target_property(dirs ${pkg_target} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)  # none for a library whose headers are in the compiler's own folders
    target_include_directories(${target} SYSTEM ${scope} ${dirs})
  endif()
endfunction()

# Both of the above for a library that <target> opens itself: its headers, and the
# soname it opens by as the compile definition <define>.
function(valdoria_open_when_needed target scope prefix name define)
  valdoria_use_headers(${target} ${scope} PkgConfig::${prefix})
  valdoria_soname(soname ${prefix} ${name})
  target_compile_definitions(${target} PRIVATE ${define}="${soname}")
endfunction()
