# Precompiled headers. The headers that nearly every file includes (the
# standard library's, the JSON library, fmt) are compiled once per build, in
# qv_pch_base, and every library and program reuses them; test programs reuse
# qv_pch_test, which adds GoogleTest and gMock. Compiler options are the same
# for every target (they are set for the whole tree), which reuse needs.
# Targets on Qt are compiled as position-independent code and keep their own.
set(QV_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstdint> <cstring> <deque>
  <filesystem> <functional> <map> <memory> <mutex> <optional> <set> <sstream> <string>
  <string_view> <thread> <unordered_map> <unordered_set> <utility> <variant> <vector>)

function(qv_make_pch name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled headers' own translation unit.\n")
  add_library(${name} STATIC ${source})
  # Reusers take the same definitions from these libraries (fmt's FMT_SHARED,
  # GoogleTest's GTEST_HAS_PTHREAD), or the compiler would refuse the headers.
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  target_compile_options(${name} PUBLIC -Winvalid-pch)
endfunction()

qv_make_pch(qv_pch_base
  HEADERS ${QV_PCH_STD_HEADERS} <nlohmann/json.hpp> <fmt/format.h>
  DEPS fmt::fmt nlohmann_json::nlohmann_json)
qv_make_pch(qv_pch_test
  HEADERS ${QV_PCH_STD_HEADERS} <nlohmann/json.hpp> <fmt/format.h> <gtest/gtest.h> <gmock/gmock.h>
  DEPS fmt::fmt nlohmann_json::nlohmann_json GTest::gtest GTest::gmock)
# The tests' own code (and their support) is most of the compile time and
# little of the run time: it is compiled without optimisation, and the code
# under test at the build's level. Everything that reuses these headers gets
# the option with them, so the levels match.
target_compile_options(qv_pch_test PUBLIC $<$<NOT:$<CONFIG:Debug>>:-O0>)

# qv_use_pch(<target> base|test)
function(qv_use_pch target kind)
  target_precompile_headers(${target} REUSE_FROM qv_pch_${kind})
  target_link_libraries(${target} PRIVATE qv_pch_${kind})
endfunction()
