#pragma once
// FSRS-4.5, the memory model of the spaced-repetition program Anki, with its published default
// weights (fitted on real review logs). A fact's memory is its stability S (days until the
// chance of recalling it falls to 90%) and its difficulty D (1 to 10). After t days:
//
//   R(t, S) = (1 + 19 t / (81 S))^-0.5                          (so R(S, S) = 0.9)
//
// A review is rated Again (forgotten), Hard, Good or Easy (G = 1 to 4). A first review gives
//   S0 = w[G-1],  D0(G) = w4 - (G-3) w5;
// a later one, seen with retrievability R,
//   D' = w7 D0(3) + (1 - w7) (D - w6 (G-3)),                    clamped to [1, 10]
//   recalled (G >= 2):  S' = S (e^w8 (11-D) S^-w9 (e^(w10 (1-R)) - 1) h e + 1),
//                       h = w15 for Hard (else 1), e = w16 for Easy (else 1)
//   forgotten (G = 1):  S' = w11 D^-w12 ((S+1)^w13 - 1) e^(w14 (1-R)),
// both with the difficulty before the review.

#include <array>

namespace game::fsrs {

enum class Rating { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct Memory {
    double stability = 0;   // days
    double difficulty = 0;  // 1 to 10
};

inline constexpr std::array<double, 17> Weights = {0.4872, 1.4003, 3.7145, 13.8206, 5.1618, 1.2298,
                                                   0.8975, 0.031,  1.6474, 0.1367,  1.0461, 2.1072,
                                                   0.0793, 0.3246, 1.587,  0.2272,  2.8755};

// The chance of recalling a fact `elapsedDays` after its last review.
double Retrievability(double elapsedDays, double stability);

// The memory after a first review rated `rating`.
Memory First(Rating rating);

// The memory after a review rated `rating`, the fact's retrievability being `retrievability`.
Memory Review(const Memory& memory, double retrievability, Rating rating);

}  // namespace game::fsrs
