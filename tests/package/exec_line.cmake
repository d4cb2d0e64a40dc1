# The menu entries' Exec lines for install paths that hold characters the desktop entry format
# reserves: the game's entry starts the game and, as its action, the parents' program, which
# the parents' program's own entry starts too.
#   cmake -D entry_script=... -D template=... -D parents_template=... -D work=... -P exec_line.cmake
set(rows
    "/usr/games/vostrel" "/usr/games/vostrel"
    "/home/anne/Mes jeux/games/vostrel" "\"/home/anne/Mes jeux/games/vostrel\""
    "/opt/a$b/games/vostrel" "\"/opt/a\\\\$b/games/vostrel\""
    "/opt/50%/games/vostrel" "/opt/50%%/games/vostrel"
    "/opt/x\\y \"z\"/vostrel" "\"/opt/x\\\\\\\\y \\\\\"z\\\\\"/vostrel\""
)
set(failures 0)
# Compares the Exec lines of the entry written from `source` with `expected`, in order.
function(check_exec_lines source expected)
    set(output "${work}/exec-line.desktop")
    include("${entry_script}")
    file(STRINGS "${output}" lines REGEX "^Exec=")
    list(TRANSFORM expected PREPEND "Exec=")
    if(NOT lines STREQUAL expected)
        message(SEND_ERROR "${program}, ${source}: ${lines}, expected ${expected}")
        math(EXPR failures "${failures} + 1")
        set(failures ${failures} PARENT_SCOPE)
    endif()
endfunction()
while(rows)
    list(POP_FRONT rows program expected)
    # The parents' program lies beside the game.
    string(REGEX REPLACE "/vostrel$" "/vostrel-parents" parents_program "${program}")
    string(REGEX REPLACE "/vostrel(\"?)$" "/vostrel-parents\\1" parents_expected "${expected}")
    check_exec_lines("${template}" "${expected};${parents_expected}")
    check_exec_lines("${parents_template}" "${parents_expected}")
endwhile()
if(failures)
    message(FATAL_ERROR "${failures} Exec line(s) wrong")
endif()
