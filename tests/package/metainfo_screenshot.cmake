# The metainfo with and without the screenshot's address: each validates, and only the one
# made with an address gives a screenshot, at that address.
#   cmake -D metainfo_script=... -D template=... -D work=... -D PROJECT_VERSION=... -P metainfo_screenshot.cmake
set(source "${template}")
foreach(screenshot_url "" "https://example.org/vostrel/main-window.png")
    set(output "${work}/metainfo-screenshot.metainfo.xml")
    include("${metainfo_script}")
    execute_process(COMMAND appstreamcli validate --no-net "${output}" RESULT_VARIABLE status OUTPUT_VARIABLE said
        ERROR_VARIABLE said)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "address '${screenshot_url}': appstreamcli validate failed:\n${said}")
    endif()
    file(READ "${output}" written)
    string(FIND "${written}" "<screenshot" at)
    if(screenshot_url STREQUAL "" AND NOT at EQUAL -1)
        message(FATAL_ERROR "a screenshot is given without an address:\n${written}")
    endif()
    if(NOT screenshot_url STREQUAL "" AND NOT written MATCHES "<image>${screenshot_url}</image>")
        message(FATAL_ERROR "the screenshot's address is missing:\n${written}")
    endif()
endforeach()
