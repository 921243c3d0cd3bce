# The layers of the source tree as build targets: one library per engine module, lib folder and game
# folder. Each links only what it may use (PUBLIC what its headers show, PRIVATE the rest),
# and the build refuses a module that includes a header of a folder it does not link itself, before
# it compiles it (see check_includes.cmake).
#
#   chainpaw_module(<target> <folder> [PUBLIC <link>...] [PRIVATE <link>...])
#   chainpaw_folder(<folder> [PUBLIC <link>...] [PRIVATE <link>...])   (the target is named after it)
#
# <folder> is relative to the source tree (engine/core, lib/ui, game/battle); every .cpp under it is
# compiled into <target>, a folder of headers only gives an INTERFACE library. A <link> is another
# module's folder (game/common: its target cp_game_common) or any other target (SDL2::SDL2).
# Modules are listed in the global property CHAINPAW_MODULES; chainpaw_aggregate() joins them under
# one INTERFACE name.

set(CHAINPAW_INCLUDE_CHECKER ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

function(chainpaw_target_of folder out)
  string(REPLACE "/" "_" name "cp_${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(chainpaw_folder folder)
  chainpaw_target_of(${folder} target)
  chainpaw_module(${target} ${folder} ${ARGN})
endfunction()

function(chainpaw_module target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PUBLIC;PRIVATE")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "chainpaw_module(${target}): unexpected ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(kind PUBLIC PRIVATE)
    set(named "")
    foreach(l ${arg_${kind}})
      if(l MATCHES "^(engine|lib|game)/")
        chainpaw_target_of(${l} l)
      endif()
      # What a module links exists already: modules come after the ones they use, so the links
      # cannot close a cycle.
      if(NOT TARGET ${l})
        message(FATAL_ERROR "${folder} links ${l}, which is not defined (yet): define a module after "
                            "the modules it links")
      endif()
      list(APPEND named ${l})
    endforeach()
    set(arg_${kind} ${named})
  endforeach()
  set(dir ${CMAKE_SOURCE_DIR}/${folder})
  if(NOT IS_DIRECTORY ${dir})
    message(FATAL_ERROR "chainpaw_module(${target}): no folder ${folder}")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${CHAINPAW_UNITY} UNITY_BUILD_BATCH_SIZE 8)
  else()
    add_library(${target} INTERFACE ${headers})
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${arg_PUBLIC} ${arg_PRIVATE})
  endif()
  set_target_properties(${target} PROPERTIES CHAINPAW_FOLDER ${folder}
    CHAINPAW_LINKS "${arg_PUBLIC};${arg_PRIVATE}" CHAINPAW_FILES "${sources};${headers}")
  set_property(GLOBAL APPEND PROPERTY CHAINPAW_MODULES ${target})
endfunction()

# An INTERFACE target linking every module whose folder starts with <prefix> (engine/, lib, game/),
# for the programs and tests that take a whole layer.
function(chainpaw_aggregate name prefix)
  get_property(modules GLOBAL PROPERTY CHAINPAW_MODULES)
  add_library(${name} INTERFACE)
  foreach(m ${modules})
    get_target_property(folder ${m} CHAINPAW_FOLDER)
    string(FIND "${folder}" "${prefix}" at)
    if(at EQUAL 0)
      target_link_libraries(${name} INTERFACE ${m})
    endif()
  endforeach()
endfunction()

# Called once every module exists: gives each module a check of its includes against the folders of
# the modules it links, run as part of the build before the module compiles. The manifests it writes
# (one per module, under <build>/layers) are what the checker reads, in the build and in the tests.
function(chainpaw_check_layers)
  get_property(modules GLOBAL PROPERTY CHAINPAW_MODULES)
  set(out ${CMAKE_BINARY_DIR}/layers)
  # Manifests of modules that are gone would be checked again by the tree's test.
  file(GLOB manifests ${out}/*.cmake)
  foreach(manifest ${manifests})
    get_filename_component(name ${manifest} NAME_WE)
    if(NOT name IN_LIST modules)
      file(REMOVE ${manifest})
    endif()
  endforeach()
  # A folder of sources that no module owns would not be built (or checked) at all.
  set(owned "")
  foreach(m ${modules})
    get_target_property(folder ${m} CHAINPAW_FOLDER)
    list(APPEND owned ${folder})
  endforeach()
  foreach(layer engine lib game)
    file(GLOB entries RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${layer}/*)
    foreach(entry ${entries})
      if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${entry})
        file(GLOB_RECURSE code ${CMAKE_SOURCE_DIR}/${entry}/*.cpp ${CMAKE_SOURCE_DIR}/${entry}/*.h)
        if(code AND NOT entry IN_LIST owned)
          message(FATAL_ERROR "${entry} holds sources but no module: add chainpaw_folder(${entry} ...) to "
                              "${layer}/CMakeLists.txt, after the folders it links")
        endif()
      elseif(entry MATCHES "\\.(cpp|h)$")
        message(FATAL_ERROR "${entry} belongs to no module: sources go in a module's folder")
      endif()
    endforeach()
  endforeach()
  foreach(m ${modules})
    get_target_property(folder ${m} CHAINPAW_FOLDER)
    get_target_property(links ${m} CHAINPAW_LINKS)
    get_target_property(files ${m} CHAINPAW_FILES)
    set(allowed "")
    foreach(l ${links})
      if(TARGET ${l})
        get_target_property(linked ${l} CHAINPAW_FOLDER)
        if(linked)
          list(APPEND allowed ${linked})
        endif()
      endif()
    endforeach()
    set(manifest ${out}/${m}.cmake)
    file(CONFIGURE OUTPUT ${manifest} CONTENT
      "set(MODULE_TARGET \"${m}\")\nset(MODULE_FOLDER \"${folder}\")\nset(ALLOWED_FOLDERS \"${allowed}\")\nset(MODULE_FILES \"${files}\")\n")
    set(stamp ${out}/${m}.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DSTAMP=${stamp} -P ${CHAINPAW_INCLUDE_CHECKER}
      DEPENDS ${manifest} ${files} ${CHAINPAW_INCLUDE_CHECKER}
      COMMENT "Checking the includes of ${folder}"
      VERBATIM)
    add_custom_target(${m}_includes ALL DEPENDS ${stamp})
    get_target_property(type ${m} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${m} ${m}_includes)
    endif()
  endforeach()
endfunction()
