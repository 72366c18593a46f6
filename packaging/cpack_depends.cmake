# Run by cpack after it packages: a .deb without Depends would install
# without Qt and not start, so it is removed and the build fails.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    execute_process(COMMAND dpkg-deb --field "${deb}" Depends
                    OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR depends STREQUAL "")
        file(REMOVE "${deb}")
        message(FATAL_ERROR "${deb} has no Depends (dpkg-shlibdeps found none), so it is "
                            "removed: run tools/deps.sh deb, then cpack again.")
    endif()
    message(STATUS "Depends: ${depends}")
endforeach()
