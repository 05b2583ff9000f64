# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix
# threads variant, which std::thread and std::mutex need). The project runs
# what is built under Wine (see TETELEK_WINEPREFIX in CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TETELEK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TETELEK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TETELEK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TETELEK_MINGW}-windres)
set(CMAKE_AR ${TETELEK_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TETELEK_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TETELEK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static, libgcc, libstdc++ and winpthread included: the program
# then imports system DLLs only and runs from a bare folder or a zip.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
