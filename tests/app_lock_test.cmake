# A second game on a data folder in use: it says so, naming the folder, and leaves with code 2 before
# it touches anything there. The folder is held here as a running game holds it, by a lock on its lock
# file; then, let go, the same folder plays.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(LOCK ${WORK_DIR}/chainpaw.lock)
execute_process(COMMAND ${GAME} --headless --stage 1 --frames 5 --seed 1 --data-dir ${WORK_DIR}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 2)
  message(FATAL_ERROR "a second game on the folder ended with ${code}, not 2:\n${out}${err}")
endif()
string(FIND "${err}" "the game is already running with the data folder ${WORK_DIR}" at)
if(at LESS 0)
  message(FATAL_ERROR "the second game did not say the folder is in use:\n${err}")
endif()
file(GLOB left RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
if(NOT left STREQUAL "chainpaw.lock")
  message(FATAL_ERROR "the second game touched the folder: ${left}")
endif()
file(LOCK ${WORK_DIR}/chainpaw.lock RELEASE)
execute_process(COMMAND ${GAME} --headless --stage 1 --frames 5 --seed 1 --data-dir ${WORK_DIR}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "with the folder free the game ended with ${code}:\n${out}${err}")
endif()
