# The steps that write the installation's data (dictionaries, rule bases,
# tables) with the project's own tools.
#
# WB_DATA_CACHE_DIR names a folder where each step's results are kept under
# the hash of its commands and of the content of every file it reads (its
# tools' programs too), so that a build from scratch copies what an earlier
# build with the very same inputs wrote instead of running the step again
# (cmake/cached-step.sh). Empty: every step runs.
set(WB_DATA_CACHE_DIR "" CACHE PATH
    "a folder keeping the data steps' results under the hash of their inputs (empty: none)")

# wb_data_step(OUTPUT <file>... [PARTS <file>...] DEPENDS <target or file>...
#              COMMENT <text> COMMAND <word>... [COMMAND <word>...]...)
# add_custom_command for a data step. A PARTS output is one whose numbered
# further parts (<name>2.<ext>, ...) the step writes beside it when the
# data does not fit one file. Every file the step reads must be among the
# DEPENDS or named by its commands; a folder named by a command counts for
# nothing, the files read from it must be among the DEPENDS.
function(wb_data_step)
  set(outputs "")
  set(parts "")
  set(depends "")
  set(comment "")
  set(commands "")  # COMMAND <words> ... as add_custom_command takes them
  # The tools run in the same locale whatever the caller's: one the system
  # lacks made Apertium's lt-proc warn and fall back to plain ASCII.
  set(locale ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8)
  set(wrapped "")   # the same commands for cached-step.sh
  set(first_word FALSE)
  set(mode "")
  foreach(word IN LISTS ARGN)
    if(word MATCHES "^(OUTPUT|PARTS|DEPENDS|COMMENT|COMMAND)$")
      set(mode "${word}")
      if(mode STREQUAL "COMMAND")
        list(APPEND commands COMMAND ${locale})
        if(wrapped)
          list(APPEND wrapped --then)
        else()
          list(APPEND wrapped --run)
        endif()
        set(first_word TRUE)
      endif()
      continue()
    endif()
    if(mode STREQUAL "OUTPUT")
      list(APPEND outputs "${word}")
    elseif(mode STREQUAL "PARTS")
      list(APPEND parts "${word}")
    elseif(mode STREQUAL "DEPENDS")
      list(APPEND depends "${word}")
    elseif(mode STREQUAL "COMMENT")
      set(comment "${word}")
    elseif(mode STREQUAL "COMMAND")
      # A tool of the build is named by its program's path: add_custom_command
      # does that for a command's first word only, which here is the
      # locale's.
      if(first_word AND TARGET "${word}")
        list(APPEND commands "$<TARGET_FILE:${word}>")
        list(APPEND wrapped "$<TARGET_FILE:${word}>")
      else()
        list(APPEND commands "${word}")
        list(APPEND wrapped "${word}")
      endif()
      set(first_word FALSE)
    else()
      message(FATAL_ERROR "wb_data_step: ${word} before OUTPUT, DEPENDS or COMMAND")
    endif()
  endforeach()
  if(NOT WB_DATA_CACHE_DIR)
    add_custom_command(OUTPUT ${outputs} ${parts} ${commands} DEPENDS ${depends}
                       COMMENT "${comment}")
    return()
  endif()
  set(arguments "")
  foreach(output IN LISTS outputs)
    list(APPEND arguments --output "${output}")
  endforeach()
  foreach(output IN LISTS parts)
    list(APPEND arguments --parts "${output}")
  endforeach()
  foreach(input IN LISTS depends)
    if(TARGET "${input}")
      list(APPEND arguments --input "$<TARGET_FILE:${input}>")
    else()
      list(APPEND arguments --input "${input}")
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${outputs} ${parts}
    COMMAND bash "${PROJECT_SOURCE_DIR}/cmake/cached-step.sh" "${WB_DATA_CACHE_DIR}"
            ${arguments} ${wrapped}
    DEPENDS ${depends} "${PROJECT_SOURCE_DIR}/cmake/cached-step.sh"
    COMMENT "${comment}"
    VERBATIM)
endfunction()
