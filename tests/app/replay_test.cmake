# Replay files end to end: a headless run of the built-in player is recorded; the replay, with no
# player of its own, ends byte for byte in the same summary and leaves the player's progress alone. A
# replay made with other data is refused naming both hashes (and played with --replay-anyway), a
# damaged one is refused by name, one that plays differently says so, and a run on another screen
# replays on that screen.
#   cmake -DCHAINPAW=<program> -DWORK_DIR=<dir> -DFRAMES=<n> -P replay_test.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(replay ${WORK_DIR}/stage2.replay.json)

function(run_chainpaw out_code out_text)
  execute_process(COMMAND ${CHAINPAW} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(${out_code} "${code}" PARENT_SCOPE)
  set(${out_text} "${stdout}${stderr}" PARENT_SCOPE)
endfunction()

function(expect_contains text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected to find '${what}' in:\n${text}")
  endif()
endfunction()

# The recording.
run_chainpaw(code text --headless --autoplay --stage 2 --seed 5 --frames ${FRAMES}
             --data-dir ${WORK_DIR}/recorded --record ${replay} --summary ${WORK_DIR}/recorded.json)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the recorded run failed (${code}):\n${text}")
endif()
expect_contains("${text}" "pointer event(s) to ${replay}")
file(READ ${WORK_DIR}/recorded.json recorded_summary)
string(JSON touches GET "${recorded_summary}" touches)
if(touches LESS 3)
  message(FATAL_ERROR "the recorded run made too few touches to test anything: ${recorded_summary}")
endif()
file(READ ${replay} replay_text)
# The ending travels with the replay: the result and hit points, and the summary itself.
string(JSON recorded_result GET "${recorded_summary}" result)
string(JSON recorded_hp GET "${recorded_summary}" hp)
string(JSON file_result GET "${replay_text}" result)
string(JSON file_hp GET "${replay_text}" hp)
string(JSON file_summary GET "${replay_text}" summary)
if(NOT file_result STREQUAL recorded_result OR NOT file_hp EQUAL recorded_hp OR
   NOT file_summary STREQUAL recorded_summary)
  message(FATAL_ERROR "the replay holds another ending (${file_result}, ${file_hp} hp) than the run's:\n${recorded_summary}")
endif()
string(JSON seed GET "${replay_text}" seed)
string(JSON stage GET "${replay_text}" stage)
string(JSON hash GET "${replay_text}" dataHash)
if(NOT seed EQUAL 5 OR NOT stage STREQUAL "2")
  message(FATAL_ERROR "the replay holds seed ${seed} and stage ${stage}, not 5 and 2")
endif()

# A place that cannot be written is refused before the run, not after it.
run_chainpaw(code text --headless --autoplay --stage 1 --seed 1 --frames 10 --data-dir ${WORK_DIR}/unwritable
             --record ${WORK_DIR}/no/such/folder/run.json)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "a replay to an unwritable place gave exit code ${code}, not 1:\n${text}")
endif()
expect_contains("${text}" "cannot record the replay to ${WORK_DIR}/no/such/folder/run.json")
string(FIND "${text}" "ran 10 frames" ran)
if(NOT ran EQUAL -1)
  message(FATAL_ERROR "the run was played before its replay was found unwritable:\n${text}")
endif()

# The replay, without the built-in player (which may not even be asked for).
run_chainpaw(code text --headless --replay ${replay} --data-dir ${WORK_DIR}/replayed --summary ${WORK_DIR}/replayed.json)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the replay failed (${code}):\n${text}")
endif()
expect_contains("${text}" "the replay ended as recorded")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/recorded.json ${WORK_DIR}/replayed.json
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(READ ${WORK_DIR}/replayed.json replayed_summary)
  message(FATAL_ERROR "the summaries differ:\nrecorded: ${recorded_summary}replayed: ${replayed_summary}")
endif()
if(EXISTS ${WORK_DIR}/replayed/progress.db)
  message(FATAL_ERROR "the replay wrote a progress store in its data directory")
endif()
run_chainpaw(code text --headless --replay ${replay} --autoplay --data-dir ${WORK_DIR}/refused_autoplay)
if(code EQUAL 0)
  message(FATAL_ERROR "a replay with the built-in player was accepted:\n${text}")
endif()

# Other data: refused, naming both hashes; played when asked.
string(REPLACE "${hash}" "fnv1a64:00000000deadbeef" other_text "${replay_text}")
file(WRITE ${WORK_DIR}/other_data.replay.json "${other_text}")
run_chainpaw(code text --headless --replay ${WORK_DIR}/other_data.replay.json --data-dir ${WORK_DIR}/other)
if(NOT code EQUAL 4)
  message(FATAL_ERROR "a replay of other data gave exit code ${code}, not 4:\n${text}")
endif()
expect_contains("${text}" "fnv1a64:00000000deadbeef")
expect_contains("${text}" "${hash}")
expect_contains("${text}" "--replay-anyway")
run_chainpaw(code text --headless --replay ${WORK_DIR}/other_data.replay.json --replay-anyway --data-dir ${WORK_DIR}/other)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "--replay-anyway did not play the replay (${code}):\n${text}")
endif()
expect_contains("${text}" "played anyway")

# Another version with the same data: said, and played; the ending check tells whether it still
# plays the same (here it does).
string(JSON version GET "${replay_text}" gameVersion)
string(REPLACE "\"gameVersion\":\"${version}\"" "\"gameVersion\":\"0.0.1-old\"" old_text "${replay_text}")
file(WRITE ${WORK_DIR}/old_version.replay.json "${old_text}")
run_chainpaw(code text --headless --replay ${WORK_DIR}/old_version.replay.json --data-dir ${WORK_DIR}/old)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "a replay of another version with the same data failed (${code}):\n${text}")
endif()
expect_contains("${text}" "was recorded by version 0.0.1-old of the game, this is ${version}")
expect_contains("${text}" "the replay ended as recorded")

# A damaged file: refused by name, no crash.
string(LENGTH "${replay_text}" length)
math(EXPR half "${length} / 2")
string(SUBSTRING "${replay_text}" 0 ${half} cut_text)
file(WRITE ${WORK_DIR}/cut.replay.json "${cut_text}")
run_chainpaw(code text --headless --replay ${WORK_DIR}/cut.replay.json --data-dir ${WORK_DIR}/cut)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "a cut-off replay gave exit code ${code}, not 1:\n${text}")
endif()
expect_contains("${text}" "${WORK_DIR}/cut.replay.json is damaged: not valid JSON")
run_chainpaw(code text --headless --replay ${WORK_DIR}/missing.replay.json --data-dir ${WORK_DIR}/cut)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "a missing replay gave exit code ${code}, not 1:\n${text}")
endif()
expect_contains("${text}" "missing.replay.json cannot be read")

# A replay that plays differently (here: another seed deals another board) says so.
string(REPLACE "\"seed\":5," "\"seed\":6," diverging_text "${replay_text}")
file(WRITE ${WORK_DIR}/diverging.replay.json "${diverging_text}")
run_chainpaw(code text --headless --replay ${WORK_DIR}/diverging.replay.json --data-dir ${WORK_DIR}/diverging)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "a replay that played differently gave exit code ${code}, not 1:\n${text}")
endif()
expect_contains("${text}" "the replay did not end as recorded")

# A run recorded on another screen (here the 540 x 960 one a headless screenshot draws on) replays on
# that screen.
run_chainpaw(code text --headless --autoplay --stage 1 --seed 2 --frames 3000 --screenshot ${WORK_DIR}/small.png
             --data-dir ${WORK_DIR}/small --record ${WORK_DIR}/small.replay.json --summary ${WORK_DIR}/small.json)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the run on the small screen failed (${code}):\n${text}")
endif()
file(READ ${WORK_DIR}/small.replay.json small_text)
string(JSON first_screen GET "${small_text}" input 0 screen)
if(NOT first_screen MATCHES "540.*960")
  message(FATAL_ERROR "the small screen's recording names the screen ${first_screen}")
endif()
run_chainpaw(code text --headless --replay ${WORK_DIR}/small.replay.json --data-dir ${WORK_DIR}/small_replayed
             --summary ${WORK_DIR}/small_replayed.json)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the replay of the small screen's run failed (${code}):\n${text}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/small.json ${WORK_DIR}/small_replayed.json
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the small screen's run replayed to another summary")
endif()
