#pragma once
// The four cues, synthesised: sums of sines under smooth envelopes, never clipped, with almost
// nothing above 5 kHz. The cues of success sound the loudest; the wrong answer and the lost game
// stay gentle, a few loudness units under the win.

#include <cstdint>
#include <vector>

namespace datagen {

inline constexpr int SampleRate = 44100;

// A bright two-note chime rising a fifth, C6 then G6, for a right answer (about 0.3 s).
std::vector<std::int16_t> StepCue();
// A short rising fanfare ending on a held chord, for the won game (about 1.6 s).
std::vector<std::int16_t> WinCue();
// A soft springy "boing" for a wrong answer (about 0.4 s).
std::vector<std::int16_t> WrongCue();
// Four gentle falling notes for the lost game (about 1.1 s).
std::vector<std::int16_t> LossCue();

}  // namespace datagen
