# Writes the "BuildInfo" resource from the project version and the git checkout, at build
# time so that the commit is the one being built. Run as:
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -DBUILD_TYPE=... -DENVIRONMENT=...
#         -DDISTRIBUTOR=... -P WriteBuildInfo.cmake
# The file is rewritten only when its text changes.

function(json_escape out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REGEX REPLACE "[\r\n\t]" " " value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(git_output out)
  execute_process(COMMAND git -C "${SOURCE_DIR}" ${ARGN}
    OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(text "")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

git_output(commit rev-parse HEAD)
git_output(branch rev-parse --abbrev-ref HEAD)
git_output(count rev-list --count HEAD)
if(NOT count MATCHES "^[0-9]+$" OR count GREATER 2147483647)
  set(count 0)
endif()
set(run_id "$ENV{NUMBERS_BUILD_RUN_ID}")
if(NOT run_id MATCHES "^[0-9]+$")
  set(run_id 0)
endif()

json_escape(BUILD_VERSION "${VERSION}")
set(BUILD_NUMBER "${count}")
json_escape(BUILD_TYPE "${BUILD_TYPE}")
json_escape(BUILD_ENVIRONMENT "${ENVIRONMENT}")
json_escape(BUILD_DISTRIBUTOR "${DISTRIBUTOR}")
json_escape(BUILD_BRANCH "${branch}")
json_escape(BUILD_COMMIT "${commit}")
json_escape(BUILD_NOTES "$ENV{NUMBERS_BUILD_NOTES}")
set(BUILD_RUN_ID "${run_id}")
json_escape(BUILD_ACTOR "$ENV{NUMBERS_BUILD_ACTOR}")

get_filename_component(template "${CMAKE_CURRENT_LIST_DIR}/BuildInfo.json.in" ABSOLUTE)
# A temporary of our own, renamed over the old file: builds of several presets at once never
# leave a half-written resource.
string(RANDOM LENGTH 8 suffix)
set(temporary "${OUTPUT}.${suffix}.tmp")
configure_file("${template}" "${temporary}" @ONLY)
file(SHA256 "${temporary}" new_hash)
set(old_hash "")
if(EXISTS "${OUTPUT}")
  file(SHA256 "${OUTPUT}" old_hash)
endif()
if(new_hash STREQUAL old_hash)
  file(REMOVE "${temporary}")
else()
  file(RENAME "${temporary}" "${OUTPUT}")
endif()
