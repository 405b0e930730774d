# libemf2svg and the libuemf it uses, compiled from Debian's source packages (tests/fuzz/run
# unpacks them) with the fuzzer's sanitizers and coverage, so that libFuzzer follows their
# branches and AddressSanitizer sees their reads and writes. Linked statically into the fuzzer
# only: the program itself keeps Debian's libraries.
enable_language(C)
set(MOLVARA_EMF2SVG_SOURCE_DIR "" CACHE PATH "Debian's libemf2svg source, unpacked")
set(MOLVARA_UEMF_SOURCE_DIR "" CACHE PATH "Debian's libuemf source, unpacked")
# Where the archive serves no sources (Debian's unstable snapshot here), the fuzzer links Debian's
# library as installed: it then neither follows its branches nor sees its memory faults, but our
# decoders and their checks are fuzzed all the same.
if(MOLVARA_EMF2SVG_SOURCE_DIR STREQUAL "" AND MOLVARA_UEMF_SOURCE_DIR STREQUAL "")
  find_path(EMF2SVG_INCLUDE_DIR emf2svg.h REQUIRED)
  find_library(EMF2SVG_LIBRARY emf2svg REQUIRED)
  add_library(emf2svg_fuzzed INTERFACE)
  target_include_directories(emf2svg_fuzzed SYSTEM INTERFACE ${EMF2SVG_INCLUDE_DIR})
  target_link_libraries(emf2svg_fuzzed INTERFACE ${EMF2SVG_LIBRARY})
  return()
endif()
foreach(folder MOLVARA_EMF2SVG_SOURCE_DIR MOLVARA_UEMF_SOURCE_DIR)
  if(NOT IS_DIRECTORY "${${folder}}")
    message(FATAL_ERROR "${folder} must name an unpacked source (tests/fuzz/run sets it)")
  endif()
endforeach()
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)

set(sanitized -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# The file list and language level of each package's own build; their warnings are not ours.
set(uemf ${MOLVARA_UEMF_SOURCE_DIR})
add_library(uemf_instrumented STATIC
  ${uemf}/uemf.c ${uemf}/uemf_print.c ${uemf}/uemf_endian.c ${uemf}/uemf_safe.c ${uemf}/uemf_utf.c
  ${uemf}/uwmf.c ${uemf}/uwmf_print.c ${uemf}/uwmf_endian.c ${uemf}/upmf.c ${uemf}/upmf_print.c)
target_include_directories(uemf_instrumented SYSTEM PUBLIC ${uemf})
target_compile_options(uemf_instrumented PRIVATE $<$<COMPILE_LANGUAGE:C>:-std=c99> -w ${sanitized})
target_link_libraries(uemf_instrumented PUBLIC m)

set(emf2svg ${MOLVARA_EMF2SVG_SOURCE_DIR})
add_library(emf2svg_instrumented STATIC
  ${emf2svg}/src/lib/pmf2svg.c ${emf2svg}/src/lib/pmf2svg_print.c ${emf2svg}/src/lib/emf2svg_utils.c
  ${emf2svg}/src/lib/emf2svg_img_utils.c ${emf2svg}/src/lib/emf2svg_clip_utils.c
  ${emf2svg}/src/lib/emf2svg_rec_control.c ${emf2svg}/src/lib/emf2svg_rec_object_creation.c
  ${emf2svg}/src/lib/emf2svg_rec_path.c ${emf2svg}/src/lib/emf2svg_rec_clipping.c
  ${emf2svg}/src/lib/emf2svg_rec_drawing.c ${emf2svg}/src/lib/emf2svg_rec_bitmap.c
  ${emf2svg}/src/lib/emf2svg_rec_object_manipulation.c ${emf2svg}/src/lib/emf2svg_rec_comment.c
  ${emf2svg}/src/lib/emf2svg_rec_transform.c ${emf2svg}/src/lib/emf2svg_rec_state_record.c
  ${emf2svg}/src/lib/emf2svg_print.c ${emf2svg}/src/lib/emf2svg.c)
target_include_directories(emf2svg_instrumented SYSTEM PUBLIC ${emf2svg}/inc)
target_compile_definitions(emf2svg_instrumented PRIVATE "E2S_VERSION=\"instrumented\"")
target_compile_options(emf2svg_instrumented PRIVATE $<$<COMPILE_LANGUAGE:C>:-std=c11> -w ${sanitized})
target_link_libraries(emf2svg_instrumented PUBLIC uemf_instrumented PNG::PNG Freetype::Freetype Fontconfig::Fontconfig)
# Plain C, no Qt: CMake 3.31 (Debian 13) would otherwise give each a moc file to compile as C++.
set_target_properties(uemf_instrumented emf2svg_instrumented PROPERTIES AUTOMOC OFF)
add_library(emf2svg_fuzzed INTERFACE)
target_link_libraries(emf2svg_fuzzed INTERFACE emf2svg_instrumented)
