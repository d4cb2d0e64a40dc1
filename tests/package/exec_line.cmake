# The menu entry's Exec line for install paths that hold characters the desktop entry format
# reserves: cmake -D entry_script=... -D template=... -D work=... -P exec_line.cmake
set(rows
    "/usr/games/vostrel" "/usr/games/vostrel"
    "/home/anne/Mes jeux/games/vostrel" "\"/home/anne/Mes jeux/games/vostrel\""
    "/opt/a$b/games/vostrel" "\"/opt/a\\\\$b/games/vostrel\""
    "/opt/50%/games/vostrel" "/opt/50%%/games/vostrel"
    "/opt/x\\y \"z\"/vostrel" "\"/opt/x\\\\\\\\y \\\\\"z\\\\\"/vostrel\""
)
set(failures 0)
while(rows)
    list(POP_FRONT rows program expected)
    set(source "${template}")
    set(output "${work}/exec-line.desktop")
    include("${entry_script}")
    file(STRINGS "${output}" exec REGEX "^Exec=")
    if(NOT exec STREQUAL "Exec=${expected}")
        message(SEND_ERROR "${program}: ${exec}, expected Exec=${expected}")
        math(EXPR failures "${failures} + 1")
    endif()
endwhile()
if(failures)
    message(FATAL_ERROR "${failures} Exec line(s) wrong")
endif()
