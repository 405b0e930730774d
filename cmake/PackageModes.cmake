# Run by cpack twice. Before packing (no package files yet): every folder of the staging tree is
# given 755, as cpack makes the top ones with the packer's umask; the install rules gave the files
# theirs. After packing: the members of each .deb's ar archive (debian-binary, control.tar.*,
# data.tar.*) are marked 644, where cpack copies the modes the umask gave its scratch files. The
# archive is patched in place, the mode field of each member's header, with dd, as CMake cannot
# write bytes.
set(folder_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(NOT CPACK_PACKAGE_FILES)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
      file(CHMOD "${entry}" PERMISSIONS ${folder_mode})
    endif()
  endforeach()
  return()
endif()

set(mode_file "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
file(WRITE "${mode_file}" "100644")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" size)
  set(offset 8) # past "!<arch>\n"
  while(offset LESS size)
    # A member's header: name 16, date 12, owner 6, group 6, mode 8, size 10, "`\n"; as hex.
    file(READ "${package}" header OFFSET ${offset} LIMIT 60 HEX)
    string(SUBSTRING "${header}" 80 16 mode)
    string(SUBSTRING "${header}" 96 20 member_size)
    string(REGEX REPLACE "(20)+$" "" member_size "${member_size}")
    string(REGEX REPLACE "3([0-9])" "\\1" member_size "${member_size}")
    # "100" and three octal digits, then blanks: a regular file.
    if(NOT mode MATCHES "^3130303[0-7]3[0-7]3[0-7]2020$" OR NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: a member at ${offset} is not one this script knows")
    endif()
    math(EXPR mode_at "${offset} + 40")
    execute_process(COMMAND dd "of=${package}" bs=1 seek=${mode_at} count=6 conv=notrunc status=none
      INPUT_FILE "${mode_file}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${package}: cannot set the mode of a member (${status})")
    endif()
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
  file(CHMOD "${package}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
file(REMOVE "${mode_file}")
