# The include check on made-up modules: each case is one line in a file of a module with its allowed
# folders, and whether the check must refuse it. A refusal must fail the check and name the header.
#
#   cmake -DCHECKER=<check_includes.cmake> -DWORK_DIR=<scratch dir> -P include_check_test.cmake

cmake_minimum_required(VERSION 3.25)

# folder | folders it links (comma-separated) | the line | REFUSED or ACCEPTED
set(cases
  [=[engine/core||#include "lib/ui/on_off.h"|REFUSED]=]
  [=[engine/core||#include "game/battle/battle_model.h"|REFUSED]=]
  [=[engine/ui|engine/core|#include "engine/render/sprite.h"|REFUSED]=]
  [=[lib/ui|engine/core,engine/ui|#include "game/widgets/hud_widgets.h"|REFUSED]=]
  [=[game/battle|engine/core,game/common|#include "game/ui/stage_start_notice_ui.h"|REFUSED]=]
  [=[game/battle|engine/core,game/common|#include <game/ui/stage_start_notice_ui.h>|REFUSED]=]
  [=[game/battle|engine/core,game/common|  #  include "game/ui/stage_start_notice_ui.h"|REFUSED]=]
  [=[game/ui|game/common|#include "game/ui_kit/panel.h"|REFUSED]=]
  [=[game/ui|game/common|#include "game/common_extra/panel.h"|REFUSED]=]
  [=[game/battle|engine/core,game/common|#include "game/common/cell_color.h"|ACCEPTED]=]
  [=[game/battle|engine/core,game/common|#include "game/battle/turn_manager.h"|ACCEPTED]=]
  [=[game/battle|engine/core,game/common|#include "engine/core/object.h"|ACCEPTED]=]
  [=[game/battle|engine/core,game/common|#include <SDL.h>|ACCEPTED]=]
  [=[game/battle|engine/core,game/common|// #include "game/ui/stage_start_notice_ui.h"|ACCEPTED]=]
  [=[game/battle|engine/core,game/common|#include "support/frame_steps.h"|ACCEPTED]=]
)

set(failures 0)
set(n 0)
foreach(c IN LISTS cases)
  math(EXPR n "${n} + 1")
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  list(GET parts 2 line)
  list(GET parts 3 expect)
  string(REPLACE "," ";" allowed "${allowed}")
  set(dir ${WORK_DIR}/case${n})
  file(REMOVE_RECURSE ${dir})
  # A good include around the case's line, so a check that stops at the first line cannot pass.
  file(WRITE ${dir}/${folder}/piece.cpp "#include \"${folder}/piece.h\"\n\n${line}\n\nint Piece() { return 1; }\n")
  file(WRITE ${dir}/${folder}/piece.h "#pragma once\n#include <string>\n")
  file(WRITE ${dir}/manifest.cmake
    "set(MODULE_TARGET \"case${n}\")\nset(MODULE_FOLDER \"${folder}\")\n"
    "set(ALLOWED_FOLDERS \"${allowed}\")\n"
    "set(MODULE_FILES \"${dir}/${folder}/piece.h;${dir}/${folder}/piece.cpp\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${dir}/manifest.cmake -DSTAMP=${dir}/stamp -P ${CHECKER}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCH "[\"<]([^\">]*)[\">]" quoted "${line}")
  set(header "${CMAKE_MATCH_1}")
  if(expect STREQUAL "REFUSED")
    string(FIND "${err}" "includes \"${header}\"" named)
    if(rc EQUAL 0 OR named EQUAL -1 OR EXISTS ${dir}/stamp)
      message("case ${n} (${folder}: ${line}): expected a refusal naming ${header}; got exit ${rc}:\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    if(NOT rc EQUAL 0 OR NOT EXISTS ${dir}/stamp)
      message("case ${n} (${folder}: ${line}): expected it accepted; got exit ${rc}:\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of ${n} include-check cases went wrong")
endif()
message("${n} include-check cases as expected")
