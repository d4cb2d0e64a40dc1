# Writes a menu entry at install time, when the installed programs' full paths are known: a
# package installs under /usr, "cmake --install" under its prefix. The game's entry and the
# parents' program's both start either program: @exec@ is the game's command, @parents_exec@
# the parents' program's.
#
#   set(source ...) set(output ...) set(program ...) set(parents_program ...)
#   include(desktop-entry.cmake)
#
# A path goes into an Exec line as the desktop entry format asks: "%" doubled, and quoted,
# with '"', '`', '$' and '\' escaped, when it holds a space or another reserved character; then
# every backslash doubled once more, as in any string value of the file.

function(vostrel_exec_value path out)
    if(path MATCHES "[\n\r]")
        message(FATAL_ERROR "The install path of a program holds a line break: ${path}")
    endif()
    set(exec "${path}")
    if(exec MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
        string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
        set(exec "\"${exec}\"")
    endif()
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "%" "%%" exec "${exec}")
    set(${out} "${exec}" PARENT_SCOPE)
endfunction()

vostrel_exec_value("${program}" exec)
vostrel_exec_value("${parents_program}" parents_exec)
configure_file("${source}" "${output}" @ONLY)
