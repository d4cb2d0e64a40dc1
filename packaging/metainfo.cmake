# Writes the AppStream metainfo. Software centres show the screenshot from the web, so it is
# given only when the build names the address where it is published; without one the metainfo
# has no screenshot rather than an address that leads nowhere.
#
#   set(source ...) set(output ...) set(screenshot_url ...) set(PROJECT_VERSION ...)
#   include(metainfo.cmake)

set(VOSTREL_METAINFO_SCREENSHOTS "")
if(NOT screenshot_url STREQUAL "")
    if(NOT screenshot_url MATCHES "^https://[^ <>&\"']+$")
        message(FATAL_ERROR "The screenshot's address must be an https address: ${screenshot_url}")
    endif()
    string(CONCAT VOSTREL_METAINFO_SCREENSHOTS
        "  <screenshots>\n"
        "    <screenshot type=\"default\">\n"
        "      <caption>A sum to solve, and the little character</caption>\n"
        "      <caption xml:lang=\"fr\">Une opération à résoudre, et le petit personnage</caption>\n"
        "      <image>${screenshot_url}</image>\n"
        "    </screenshot>\n"
        "  </screenshots>\n")
endif()
configure_file("${source}" "${output}" @ONLY)
