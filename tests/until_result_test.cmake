# A headless battle asked to end at its result ends in that very frame, and its summary says which;
# the same battle run on past it names the same frame; a run that ends first names none.
#   cmake -DCHAINPAW=... -DWORK_DIR=... -P until_result_test.cmake
cmake_minimum_required(VERSION 3.25)

function(run_battle name frames)
  file(REMOVE_RECURSE "${WORK_DIR}/${name}")
  execute_process(COMMAND "${CHAINPAW}" --headless --stage 1 --autoplay --seed 1 --frames ${frames}
                          --data-dir "${WORK_DIR}/${name}" --summary "${WORK_DIR}/${name}.json" ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "chainpaw ${name} failed (${rc}):\n${out}")
  endif()
  file(READ "${WORK_DIR}/${name}.json" summary)
  set(${name} "${summary}" PARENT_SCOPE)
endfunction()

function(member out summary key)
  string(JSON value ERROR_VARIABLE missing GET "${summary}" ${key})
  if(missing)
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

run_battle(stopped 60000 --until-result)
member(result "${stopped}" result)
member(frames "${stopped}" frames)
member(resultFrame "${stopped}" resultFrame)
if(NOT result STREQUAL "Win" AND NOT result STREQUAL "Lose")
  message(FATAL_ERROR "no result before the end of the run: ${stopped}")
endif()
if(NOT frames EQUAL resultFrame OR frames GREATER_EQUAL 60000)
  message(FATAL_ERROR "the run did not end in the frame of its result: ${stopped}")
endif()

math(EXPR longer "${resultFrame} + 300")
run_battle(onward ${longer})
member(onwardFrames "${onward}" frames)
member(onwardResultFrame "${onward}" resultFrame)
if(NOT onwardFrames EQUAL longer OR NOT onwardResultFrame EQUAL resultFrame)
  message(FATAL_ERROR "run on past its result, the battle names another frame: ${onward}")
endif()

math(EXPR shorter "${resultFrame} - 1")
run_battle(early ${shorter} --until-result)
member(earlyResult "${early}" result)
member(earlyResultFrame "${early}" resultFrame)
if(NOT earlyResult STREQUAL "Playing" OR NOT earlyResultFrame STREQUAL "")
  message(FATAL_ERROR "a run that ended before the result names one: ${early}")
endif()
message(STATUS "the result came in frame ${resultFrame}, and the run ended there")
