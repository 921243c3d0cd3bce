# Installs the build into a fresh prefix in the temp folder and runs the installed program there,
# away from the source tree and without the build tree's pointer to it.
#   cmake -DBUILD_DIR=... -DCONFIG=... -DSOURCE_DIR=... -DFONT_NAME=... -DINSTALLED_ROOT=...
#         -DBIN_DIR=... -DPOINTER_FILE=... -P install_test.cmake
cmake_minimum_required(VERSION 3.25)

function(fail message)
  if(DEFINED top)
    file(REMOVE_RECURSE "${top}")
  endif()
  message(FATAL_ERROR "${message}")
endfunction()

set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp "/tmp")
endif()
string(RANDOM LENGTH 10 tag)
set(top "${tmp}/chainpaw-install-test-${tag}")
cmake_path(IS_PREFIX SOURCE_DIR "${top}" NORMALIZE inside)
if(inside)
  fail("the temp folder ${top} is inside the source tree; set TMPDIR elsewhere")
endif()
set(prefix "${top}/prefix")
set(run "${top}/run")
file(MAKE_DIRECTORY "${run}")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" --config "${CONFIG}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}):\n${out}")
endif()

set(program "${prefix}/${BIN_DIR}/chainpaw")
set(root "${prefix}/${INSTALLED_ROOT}")
cmake_path(GET FONT_NAME FILENAME font_file)
set(font "${root}/assets/fonts/${font_file}")
foreach(path "${program}" "${root}/data/stage_table.json" "${root}/assets" "${font}")
  if(NOT EXISTS "${path}")
    fail("the install left out ${path}")
  endif()
endforeach()
# Only the build tree's programs point at the source tree.
if(EXISTS "${prefix}/${BIN_DIR}/${POINTER_FILE}")
  fail("the install copied the build tree's ${POINTER_FILE}")
endif()

# Runs the installed program (or a copy) from the run folder; sets `out` and `rc` in the caller.
function(run_program exe)
  execute_process(COMMAND "${exe}" ${ARGN} WORKING_DIRECTORY "${run}"
    RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(out "${text}" PARENT_SCOPE)
  set(rc "${code}" PARENT_SCOPE)
endfunction()

function(expect_in text wanted what)
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    fail("${what}: expected \"${wanted}\" in:\n${text}")
  endif()
endfunction()

function(expect_no_error_lines text what)
  string(FIND "${text}" "[error]" at)
  if(NOT at EQUAL -1)
    fail("${what}: logged an error:\n${text}")
  endif()
endfunction()

# A short battle by the built-in player, from the installed data.
run_program("${program}" --headless --stage 1 --autoplay --frames 900 --seed 1
  --data-dir "${run}/autoplay" --summary "${run}/summary.json")
if(NOT rc EQUAL 0)
  fail("the installed autoplay run failed (${rc}):\n${out}")
endif()
expect_in("${out}" "data from ${root}/data, art from ${root}/assets" "autoplay")
expect_no_error_lines("${out}" "autoplay")
if(NOT EXISTS "${run}/summary.json")
  fail("the installed autoplay run wrote no summary:\n${out}")
endif()

# A drawn battle: the installed art and font, and no picture or font that cannot be read.
run_program("${program}" --headless --stage 1 --frames 90 --seed 1
  --data-dir "${run}/shot" --screenshot "${run}/battle.png")
if(NOT rc EQUAL 0)
  fail("the installed screenshot run failed (${rc}):\n${out}")
endif()
expect_in("${out}" "art from ${root}/assets" "screenshot")
expect_in("${out}" "font ${font}" "screenshot")
expect_no_error_lines("${out}" "screenshot")
file(SIZE "${run}/battle.png" png_size)
if(png_size LESS 1000)
  fail("the installed screenshot run wrote a picture of only ${png_size} bytes")
endif()

# A lone copy of the program, with no data beside it, above it or pointed at: every place is named.
set(lone_bin "${top}/lone/bin")
file(MAKE_DIRECTORY "${lone_bin}")
file(COPY "${program}" DESTINATION "${lone_bin}")
run_program("${lone_bin}/chainpaw" --headless --frames 1 --data-dir "${run}/lone")
if(rc EQUAL 0)
  fail("a lone program started without any data:\n${out}")
endif()
expect_in("${out}" "${lone_bin} (beside the program: no data/stage_table.json)" "lone program")
expect_in("${out}" "${top}/lone/${INSTALLED_ROOT} (installed: no such folder)" "lone program")
expect_in("${out}" "${lone_bin}/${POINTER_FILE} (a build tree's pointer to its source tree: absent" "lone program")

# A data root that holds nothing is refused by name, though the installed one is there.
run_program("${program}" --headless --frames 1 --data-dir "${run}/empty" --data-root "${run}")
if(rc EQUAL 0)
  fail("an empty --data-root was used:\n${out}")
endif()
expect_in("${out}" "looked in: ${run} (the data root asked for: no data/stage_table.json)" "empty --data-root")

file(REMOVE_RECURSE "${top}")
