# The fuzz build may take libtelnet and libvterm from public source checkouts on the
# developer's machine instead of Debian's libraries, built with the fuzz build's own flags
# (the fuzzer's coverage, AddressSanitizer, UndefinedBehaviorSanitizer), so the fuzzer sees
# into them and the sanitizers catch what goes wrong inside them:
#
#   LIBTELNET_SRC  a checkout of libtelnet (its libtelnet.c and libtelnet.h at the top)
#   LIBVTERM_SRC   a checkout of libvterm 0.1 (src/, include/, src/encoding/*.tbl)
#
# Either may be left empty, and the system's library is linked. Nothing is downloaded: the
# checkouts are the developer's. Every other build, and the corpus replay of make test,
# links Debian's libraries.
#
# Sets BRAVANO_TELNET_LIBRARY and BRAVANO_VTERM_LIBRARY to what the door links.

set(LIBTELNET_SRC "$ENV{LIBTELNET_SRC}" CACHE PATH
  "Fuzz build: a libtelnet checkout to build instrumented instead of the system's library")
set(LIBVTERM_SRC "$ENV{LIBVTERM_SRC}" CACHE PATH
  "Fuzz build: a libvterm 0.1 checkout to build instrumented instead of the system's library")

set(BRAVANO_TELNET_LIBRARY PkgConfig::TELNET)
set(BRAVANO_VTERM_LIBRARY PkgConfig::VTERM)

if(NOT BRAVANO_FUZZ OR (LIBTELNET_SRC STREQUAL "" AND LIBVTERM_SRC STREQUAL ""))
  return()
endif()

enable_language(C)
# Their own code, with their own warnings: none of ours, and none of theirs made errors.
set(instrumented_library_options -w)

if(NOT LIBTELNET_SRC STREQUAL "")
  if(NOT EXISTS ${LIBTELNET_SRC}/libtelnet.c OR NOT EXISTS ${LIBTELNET_SRC}/libtelnet.h)
    message(FATAL_ERROR "LIBTELNET_SRC=${LIBTELNET_SRC} holds no libtelnet.c and libtelnet.h")
  endif()
  find_package(ZLIB REQUIRED)
  add_library(bravano_instrumented_libtelnet STATIC ${LIBTELNET_SRC}/libtelnet.c)
  target_include_directories(bravano_instrumented_libtelnet BEFORE PUBLIC ${LIBTELNET_SRC})
  # As Debian builds it: with MCCP2 compression.
  target_compile_definitions(bravano_instrumented_libtelnet PRIVATE HAVE_ZLIB)
  target_compile_options(bravano_instrumented_libtelnet PRIVATE ${instrumented_library_options})
  target_link_libraries(bravano_instrumented_libtelnet PUBLIC ZLIB::ZLIB)
  set(BRAVANO_TELNET_LIBRARY bravano_instrumented_libtelnet)
  message(STATUS "Fuzz build: libtelnet from ${LIBTELNET_SRC}, instrumented")
endif()

if(NOT LIBVTERM_SRC STREQUAL "")
  file(GLOB vterm_sources ${LIBVTERM_SRC}/src/*.c)
  file(GLOB vterm_tables ${LIBVTERM_SRC}/src/encoding/*.tbl)
  if(NOT vterm_sources OR NOT EXISTS ${LIBVTERM_SRC}/include/vterm.h)
    message(FATAL_ERROR "LIBVTERM_SRC=${LIBVTERM_SRC} holds no src/*.c and include/vterm.h")
  endif()
  # The character set tables, written from their .tbl files by the checkout's own script.
  find_program(PERL perl REQUIRED)
  set(vterm_generated ${CMAKE_BINARY_DIR}/instrumented_libvterm)
  set(vterm_includes)
  foreach(table ${vterm_tables})
    get_filename_component(name ${table} NAME_WE)
    set(include_file ${vterm_generated}/encoding/${name}.inc)
    add_custom_command(OUTPUT ${include_file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${vterm_generated}/encoding
      COMMAND ${PERL} -CSD ${LIBVTERM_SRC}/tbl2inc_c.pl ${table} > ${include_file}
      DEPENDS ${table} ${LIBVTERM_SRC}/tbl2inc_c.pl
      VERBATIM)
    list(APPEND vterm_includes ${include_file})
  endforeach()
  add_library(bravano_instrumented_libvterm STATIC ${vterm_sources} ${vterm_includes})
  target_include_directories(bravano_instrumented_libvterm BEFORE PUBLIC ${LIBVTERM_SRC}/include)
  target_include_directories(bravano_instrumented_libvterm PRIVATE ${vterm_generated})
  set_target_properties(bravano_instrumented_libvterm PROPERTIES C_STANDARD 99)
  target_compile_options(bravano_instrumented_libvterm PRIVATE ${instrumented_library_options})
  set(BRAVANO_VTERM_LIBRARY bravano_instrumented_libvterm)
  message(STATUS "Fuzz build: libvterm from ${LIBVTERM_SRC}, instrumented")
endif()
