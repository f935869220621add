# One static library per subsystem, built from every source file in its folder.
# Sources are globbed so that adding a file needs no edit here.
function(wb_add_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SYSTEM_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  # A subsystem of headers alone (interfaces whose implementations are still
  # to come) is an interface library, so that its users can name it.
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} ${ARG_SYSTEM_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${ARG_SYSTEM_LIBS})
  wb_unity_build(${name})
endfunction()

# A library or program of several files is compiled a batch of files at a
# time (WB_UNITY_BATCH_SIZE), so its files share one translation unit with
# their neighbours: a file's own helpers live in a namespace named after the
# file (or in one shared definition where two files need the same one), its
# macros are undefined at its end, and a using-directive at file scope
# reaches the files after it.
function(wb_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                        UNITY_BUILD_BATCH_SIZE ${WB_UNITY_BATCH_SIZE})
endfunction()

# A test that takes many times longer than most, with about the seconds it
# takes under the sanitizers. ctest starts the tests of the highest cost
# first, but a fresh build has no record of earlier runs: without a cost, a
# long test may start last and leave the other cores idle while it
# finishes, and the long ones start longest first only when their costs
# tell them apart. Without the seconds, a test counts as longer than any.
function(wb_long_test name)
  set(seconds 1000)
  if(ARGC GREATER 1)
    set(seconds ${ARGV1})
  endif()
  if(TEST ${name})
    set_tests_properties(${name} PROPERTIES COST ${seconds})
  endif()
endfunction()

# One GoogleTest executable per subsystem, from every test file in its folder,
# run by ctest as one entry.
function(wb_add_subsystem_tests name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources OR NOT TARGET ${name})
    return()
  endif()
  add_executable(${name}_tests ${sources})
  # The readable sources of the installation, which fixtures build from.
  target_compile_definitions(${name}_tests PRIVATE WB_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  wb_test_compile_options(${name}_tests)
  # One ctest entry per executable: a sanitizer process per test case costs
  # far more than the tests themselves. GoogleTest's own report names every
  # failed case at the end of the output.
  add_test(NAME ${name}_tests COMMAND ${name}_tests --gtest_color=no)
  set_tests_properties(${name}_tests PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
endfunction()

# Test code is not what the optimised build ships: compiled at -O1 it builds
# in half the time, while the libraries under test keep their full
# optimisation. In the sanitizer build (Debug at -O1, so that the libraries'
# faults show as the optimiser leaves them) test code is compiled at -O0:
# still instrumented by both sanitizers, in well under half the time the
# instrumented framework macros take to optimise.
#
# Test files are compiled a batch at a time (a unity build): most of a test
# file's compile time goes to the test framework's and the system's headers
# and to the framework's templates, which a batch parses and instantiates
# once. Batches of 16 files took a fifth less compile time than batches of
# 8, and a whole suite as one unit a third less again (the storage suite
# 148 step-seconds against 232 in three batches); the suites still compile
# side by side. Helpers of one test file therefore must not clash with
# another's: a file
# whose helpers share a name with another file's keeps its code in a
# namespace named after the file.
function(wb_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>
                                           $<$<CONFIG:Debug>:-O0>)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${WB_TEST_UNITY_BATCH_SIZE})
endfunction()
