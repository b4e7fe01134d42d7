# Compiler settings shared by every target of the project.
add_library(sqg_options INTERFACE)
target_compile_options(sqg_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(SQG_WERROR)
  target_compile_options(sqg_options INTERFACE -Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # g++ 12 reports impossible overlaps inside std::string concatenation at -O2
  # and above (a known false positive of its -Wrestrict); nothing of ours.
  target_compile_options(sqg_options INTERFACE -Wno-restrict)
endif()
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A unity build includes each source into a batch file, so g++ takes the
  # anonymous-namespace types of one source as a header's and warns when a
  # class or coroutine frame of that source holds one; nothing is shared.
  target_compile_options(sqg_options INTERFACE -Wno-subobject-linkage)
endif()
if(SQG_SANITIZE)
  target_compile_options(sqg_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(sqg_options INTERFACE -fsanitize=address,undefined)
  # The sanitizers' instrumentation makes g++ report uninitialised reads and
  # impossible buffer sizes deep inside the standard library (std::regex,
  # std::function, std::vector fills) that cannot happen.
  target_compile_options(sqg_options INTERFACE -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds)
endif()
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  # Development builds keep the save file readable and log with "Dev: " when testing.
  target_compile_definitions(sqg_options INTERFACE SQG_DEVELOPMENT_BUILD=1)
endif()
target_include_directories(sqg_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

# sqg_module(NAME SOURCES a.cpp b.cpp DEPS other_targets...)
# One static library per folder of a subsystem, with an explicit source list.
function(sqg_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_link_libraries(${name} PUBLIC sqg_options ${M_DEPS})
endfunction()

# sqg_test(NAME SOURCES a_test.cpp DEPS libs... [LABELS unit|e2e])
# One GoogleTest executable per tested folder; every case is a CTest test.
function(sqg_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE sqg_options ${T_DEPS} GTest::gmock GTest::gtest_main)
  # A test's own code only sets up and checks; the game's code it drives keeps
  # the build's optimisation. Unoptimised test code halves the build's time.
  target_compile_options(${name} PRIVATE -O0)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "SQG_SOURCE_DIR=${PROJECT_SOURCE_DIR};SQG_BINARY_DIR=${PROJECT_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# sqg_bench(NAME SOURCES a_bench.cpp DEPS libs...)
function(sqg_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE sqg_options ${B_DEPS} benchmark::benchmark)
  # Benchmarks count allocations by replacing the global operator new with
  # malloc/free; optimised builds misread that pairing as a mismatch.
  target_compile_options(${name} PRIVATE -Wno-mismatched-new-delete)
endfunction()

# Adds every listed sub-folder that has a CMakeLists.txt yet; folders are
# filled in as the subsystems grow.
macro(sqg_subdirs)
  foreach(sub ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endmacro()
