# add_guest_test(NAME TARGET|PROGRAM
#                [WINE]                 the host's root and a wine prefix (run_guest.sh --wine);
#                                       PROGRAM (a path) then runs there as it is
#                [HOST_ROOT]            the host's root alone (run_guest.sh --host-root)
#                [ARGS arg...]          arguments for the test binary
#                [DEVICES "args"...]    one uhid_device per entry, started before the test
#                [TIMEOUT seconds])     CTest limit, default 300
# Runs TARGET inside a QEMU guest through run_guest.sh. Needs the uhid_device
# target, i.e. add_subdirectory(tests/guest) before the first call.

option(VELLOMIN_GUEST_SKIP_MISSING
       "Report guest tests as skipped (not failed) when qemu or the guest kernel is missing" OFF)

function(add_guest_test name target)
    cmake_parse_arguments(PARSE_ARGV 2 G "WINE;HOST_ROOT" "TIMEOUT" "ARGS;DEVICES")
    if(G_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "add_guest_test(${name}): unknown arguments ${G_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT G_TIMEOUT)
        set(G_TIMEOUT 300)
    endif()
    # The runner's own limit fires first, so a hang is reported with the guest's output.
    math(EXPR runner_timeout "${G_TIMEOUT} - 20")

    set(cmd "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run_guest.sh"
        --uhid-device "$<TARGET_FILE:uhid_device>" --timeout ${runner_timeout})
    if(G_WINE)
        list(APPEND cmd --wine)
    elseif(G_HOST_ROOT)
        list(APPEND cmd --host-root)
    endif()
    foreach(item IN LISTS G_DEVICES)
        list(APPEND cmd --device "${item}")
    endforeach()

    if(TARGET ${target})
        set(program "$<TARGET_FILE:${target}>")
    else()
        set(program "${target}")
    endif()
    add_test(NAME ${name} COMMAND ${cmd} -- "${program}" ${G_ARGS})

    set(env "VELLOMIN_GUEST_CACHE=${CMAKE_BINARY_DIR}/guest-cache")
    if(VELLOMIN_GUEST_SKIP_MISSING)
        list(APPEND env "VELLOMIN_GUEST_SKIP_MISSING=1")
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${G_TIMEOUT}
        SKIP_RETURN_CODE 77
        ENVIRONMENT "${env}"
        LABELS guest)
endfunction()
