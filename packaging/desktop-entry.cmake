# Writes the menu entry at install time, when the installed program's full path is known: a
# package installs under /usr, "cmake --install" under its prefix.
#
#   set(source ...) set(output ...) set(program ...) include(desktop-entry.cmake)
#
# The path goes into the Exec line as the desktop entry format asks: "%" doubled, and quoted,
# with '"', '`', '$' and '\' escaped, when it holds a space or another reserved character; then
# every backslash doubled once more, as in any string value of the file.

if(program MATCHES "[\n\r]")
    message(FATAL_ERROR "The install path of the program holds a line break: ${program}")
endif()
set(exec "${program}")
if(exec MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
configure_file("${source}" "${output}" @ONLY)
