# Cross-building for 64-bit Windows with Debian's mingw-w64: the program,
# the device check (tools/windows-check) and the guest's wine test programs.
# The posix thread-model compilers, as Qt was built with them: the win32
# model has no std::thread, and mixing the two runtimes breaks at load time.
# The program needs the Qt prefix with -DCMAKE_PREFIX_PATH=<prefix>
# (tools/windows/build.sh passes it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Qt's own prefix joins the search roots, so find_package(Qt5) finds the
# Windows build and never the host's Linux Qt.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
