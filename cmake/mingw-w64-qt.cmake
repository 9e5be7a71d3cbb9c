# The client's Windows build (preset windows): the MinGW-w64 cross compiler
# of cmake/mingw-w64.cmake, and the static Qt for Windows that
# scripts/build-qt-windows.sh builds, named by the environment variable
# KIVOPEX_QT_WINDOWS. The Qt folder joins the find root, as Qt's own
# toolchain file does, so that its packages are found in a cross build.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

if(NOT "$ENV{KIVOPEX_QT_WINDOWS}" STREQUAL "")
  set(KIVOPEX_QT_WINDOWS "$ENV{KIVOPEX_QT_WINDOWS}" CACHE PATH "Qt for Windows (scripts/build-qt-windows.sh)")
endif()
if(KIVOPEX_QT_WINDOWS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${KIVOPEX_QT_WINDOWS})
  list(APPEND CMAKE_PREFIX_PATH ${KIVOPEX_QT_WINDOWS})
endif()
# Qt's tools (moc, rcc, uic) are the host's, of the same version.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
