# Shared build settings and the helpers every folder uses.

add_library(numbers_options INTERFACE)
target_compile_options(numbers_options INTERFACE -Wall -Wextra -Wpedantic
  -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(numbers_options INTERFACE -Wshadow=local)
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # With optimisation g++ 12 warns of overlapping copies inside libstdc++'s own
    # "text" + std::string (gcc bug 105329), wherever a string is joined that way.
    target_compile_options(numbers_options INTERFACE -Wno-restrict)
  endif()
endif()
if(NUMBERS_WERROR)
  target_compile_options(numbers_options INTERFACE -Werror)
endif()
if(NUMBERS_SANITIZE)
  target_compile_options(numbers_options INTERFACE -fsanitize=address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(numbers_options INTERFACE -fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14 cannot emit the function-type check for coroutine bodies (llvm issue 49689).
    target_compile_options(numbers_options INTERFACE -fno-sanitize=function)
  endif()
endif()

# numbers_library(<name> <folder> [DEPS ...] [PUBLIC_LIBS ...])
# One library per source folder; its .cpp files are found by glob so that adding a file
# needs no edit here. A folder without .cpp files becomes a header-only library.
function(numbers_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC numbers_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE numbers_options ${ARG_DEPS})
  endif()
endfunction()

# numbers_tests(<folder> DEPS ...): one test program per tests/ folder.
function(numbers_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target "test_${folder}")
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE numbers_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    NUMBERS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" NUMBERS_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  # NO_PRETTY_VALUES: a test name never holds the bytes of its parameter, so it is the same every run.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
