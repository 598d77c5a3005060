# Cross-builds the Windows programs with Debian's mingw-w64 (the POSIX-threads flavour, for
# std::thread) and runs what the build runs (test discovery, ctest) under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LUMO_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${LUMO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMO_MINGW_PREFIX}-windres)
set(CMAKE_STRIP ${LUMO_MINGW_PREFIX}-strip)

# Where scripts/build-windows puts the dependencies it builds for Windows.
if(NOT LUMO_WINDOWS_DEPS)
  if(DEFINED ENV{LUMO_WINDOWS_DEPS})
    set(LUMO_WINDOWS_DEPS $ENV{LUMO_WINDOWS_DEPS})
  else()
    get_filename_component(LUMO_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build/win64-deps/prefix ABSOLUTE)
  endif()
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LUMO_WINDOWS_DEPS)

# The dependencies built for Windows (scripts/build-windows) come first; nothing from the host's
# own /usr/include or /usr/lib may be found.
set(CMAKE_FIND_ROOT_PATH /usr/${LUMO_MINGW_PREFIX} ${LUMO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe with its C and C++ runtimes inside: nothing to ship beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# wine64 through a wrapper that keeps the build's own wine prefix (cmake/wine-emulator).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-emulator)
