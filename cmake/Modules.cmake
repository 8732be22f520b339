# One static library per platform folder: platform_add_module(name DEPS ...)
# picks up every .cpp of platform/<name>/ and, when tests/unit/<name>/ exists,
# builds its GoogleTest binary test_<name> and registers it with CTest.
function(platform_add_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/${name}/*.cpp)
  if(sources)
    add_library(platform_${name} STATIC ${sources})
    target_include_directories(platform_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(platform_${name} PUBLIC ${ARG_DEPS})
  else()
    # Not written yet: a header-only placeholder keeps the graph whole.
    add_library(platform_${name} INTERFACE)
    target_include_directories(platform_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(platform_${name} INTERFACE ${ARG_DEPS})
  endif()
  add_unit_tests(${name} platform_${name})
endfunction()

# Unit tests of one folder: tests/unit/<name>/*.cpp linked with the given libraries.
function(add_unit_tests name)
  set(dir ${CMAKE_SOURCE_DIR}/tests/unit/${name})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(tests)
    add_executable(test_${name} ${tests})
    target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
    target_compile_definitions(test_${name} PRIVATE
      VALDORIA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VALDORIA_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME unit_${name} COMMAND test_${name})
  endif()
endfunction()
