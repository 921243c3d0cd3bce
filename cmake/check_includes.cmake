# Refuses includes that cross the layers: every `#include "engine/...", "lib/..." or "game/..."` (or
# with <>) in a module's files must name a header of the module's own folder or of a folder it links.
#
#   cmake -DMANIFEST=<file> [-DSTAMP=<file>] -P check_includes.cmake
#   cmake -DMANIFEST_DIR=<dir> -P check_includes.cmake      (every *.cmake manifest in dir)
#
# A manifest sets MODULE_TARGET, MODULE_FOLDER, ALLOWED_FOLDERS and MODULE_FILES. Every refused
# include is listed, with its file and the folders the module may use; then the check fails.
# On success STAMP is touched, so the build runs the check again only when a file changes.

cmake_minimum_required(VERSION 3.25)

if(DEFINED MANIFEST_DIR)
  file(GLOB manifests ${MANIFEST_DIR}/*.cmake)
  if(NOT manifests)
    message(FATAL_ERROR "No module manifests in ${MANIFEST_DIR}")
  endif()
elseif(DEFINED MANIFEST)
  set(manifests ${MANIFEST})
else()
  message(FATAL_ERROR "check_includes.cmake: give -DMANIFEST=<file> or -DMANIFEST_DIR=<dir>")
endif()

set(refused 0)
foreach(manifest ${manifests})
  unset(MODULE_TARGET)
  unset(MODULE_FOLDER)
  unset(ALLOWED_FOLDERS)
  unset(MODULE_FILES)
  include(${manifest})
  if(NOT MODULE_FOLDER)
    message(FATAL_ERROR "${manifest}: no MODULE_FOLDER")
  endif()
  set(may ${MODULE_FOLDER} ${ALLOWED_FOLDERS})
  foreach(file ${MODULE_FILES})
    if(NOT EXISTS ${file})
      continue()  # removed since the build was configured; the next configure drops it
    endif()
    # Only the include lines: the rest of a C++ file (brackets, semicolons) does not read as a list.
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]((engine|lib|game)/[^\">]*)[\">]")
        continue()
      endif()
      set(header ${CMAKE_MATCH_1})
      set(ok FALSE)
      foreach(folder ${may})
        string(FIND "${header}" "${folder}/" at)
        if(at EQUAL 0)
          set(ok TRUE)
          break()
        endif()
      endforeach()
      if(NOT ok)
        math(EXPR refused "${refused} + 1")
        string(REPLACE ";" ", " listed "${may}")
        message("${file}: ${MODULE_TARGET} (${MODULE_FOLDER}) includes \"${header}\", "
                "a header of a folder it does not link; it may include: ${listed}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(refused GREATER 0)
  message(FATAL_ERROR "${refused} include(s) cross the layers: link the module that owns the header, "
                      "or move the header down to a folder both may use")
endif()
if(DEFINED STAMP)
  file(TOUCH ${STAMP})
endif()
