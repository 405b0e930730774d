# The hardening Debian builds its packages with (the values `dpkg-buildflags` gives): a stack
# protector, checked string and memory functions, and a relocation table made read-only before
# the program runs. The picture reader parses files from anywhere, so a plain build carries
# them too. A packager's own flags come first: a kind of flag that the packager's CXXFLAGS or
# LDFLAGS already set or unset is not added again. (CMake ignores CPPFLAGS; debhelper passes
# them in CXXFLAGS.) Set for the folder, so that they reach every target and generated code.
if(NOT MOLVARA_HARDENING)
  return()
endif()
if(MOLVARA_SANITIZE)
  message(STATUS "Hardening left out: the sanitizers check more, and _FORTIFY_SOURCE hides calls from them")
  return()
endif()

# CMake takes CXXFLAGS and LDFLAGS from the environment into CMAKE_CXX_FLAGS and
# CMAKE_EXE_LINKER_FLAGS on the first configure.
if(NOT CMAKE_CXX_FLAGS MATCHES "-f(no-)?stack-protector")
  add_compile_options(-fstack-protector-strong)
endif()

# _FORTIFY_SOURCE checks only what the optimiser can see, and glibc warns without it. Some
# compilers define it themselves, so it is undefined first.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  if(CMAKE_CXX_FLAGS MATCHES "(^| )-O[1-9sz]")
    set(optimised 1)
  else()
    set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  endif()
  add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

if(NOT CMAKE_EXE_LINKER_FLAGS MATCHES "relro")
  add_link_options(LINKER:-z,relro)
endif()
if(NOT CMAKE_EXE_LINKER_FLAGS MATCHES "-z[, ]?now")
  add_link_options(LINKER:-z,now)
endif()
