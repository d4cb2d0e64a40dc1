#pragma once
// The bytes the program holds on its heap right now, for the tests that watch memory over a
// long stretch of play.

#include <cstddef>

// Every block malloc has handed out and not had back: those in its arenas and the large ones it
// maps on their own (which of the two serves a picture's pixels depends on what was freed
// before, not on what is alive). Under AddressSanitizer, its own count of the same.
std::size_t HeapInUse();
