# qv_library(<name> DEPS ...): one static library of the folder's own .cpp
# files (not its subfolders, which are libraries of their own), included from
# the repository root.
function(qv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/") # test support: GoogleTest too
      qv_use_pch(${name} test)
    else()
      qv_use_pch(${name} base)
    endif()
  else() # headers only, for now
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# qv_test(<name> DEPS ...): one GoogleTest executable of the folder's .cpp
# files, registered with CTest as one test that runs every case in one
# process (a case leaves the process as it found it). CTest runs the
# programs side by side, the one with the most files first until it has
# timed them; a failure prints the failed cases (--gtest_brief).
function(qv_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qv_test_support GTest::gtest GTest::gmock)
  if(NOT ARG_DEPS MATCHES "Qt6::") # Qt's programs make their own
    qv_use_pch(${name} test)
  endif()
  list(LENGTH sources files)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QV_RESOURCES=${PROJECT_SOURCE_DIR}/resources"
    COST ${files} TIMEOUT 1800)
endfunction()

# Adds every folder below `root` that has a CMakeLists.txt, in path order.
function(qv_add_folders root)
  file(GLOB_RECURSE lists RELATIVE ${root} CONFIGURE_DEPENDS ${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list ${lists})
    get_filename_component(dir ${list} DIRECTORY)
    if(NOT dir MATCHES "(^|/)(fixtures|build)(/|$)")
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${root}/${dir})
      add_subdirectory(${root}/${dir} ${PROJECT_BINARY_DIR}/${rel})
    endif()
  endforeach()
endfunction()
