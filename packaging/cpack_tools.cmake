# Read by cpack before it packages. The package's Depends come from
# dpkg-shlibdeps, which needs `file` as well; without them CPack either stops
# with a riddle or makes a package that installs without Qt.
if(CPACK_GENERATOR STREQUAL "DEB")
    cmake_policy(SET CMP0109 NEW) # a program is what can be run, not read
    find_program(VELLOMIN_FILE_TOOL file)
    find_program(VELLOMIN_SHLIBDEPS dpkg-shlibdeps)
    if(NOT VELLOMIN_FILE_TOOL OR NOT VELLOMIN_SHLIBDEPS)
        message(FATAL_ERROR "The Debian package needs `file` and dpkg-shlibdeps (dpkg-dev) "
                            "to find its dependencies: run tools/deps.sh deb, then cpack again.")
    endif()
endif()
