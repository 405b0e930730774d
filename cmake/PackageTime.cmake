# Read by cpack before it packs: every file in the package is given one time, the packager's
# SOURCE_DATE_EPOCH when it is set, else the time of the last commit. A source tree without its
# history and without SOURCE_DATE_EPOCH packs the files' own times.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(git_executable git)
  if(git_executable)
    execute_process(COMMAND ${git_executable} -C ${CPACK_MOLVARA_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(commit_time MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
    endif()
  endif()
endif()
