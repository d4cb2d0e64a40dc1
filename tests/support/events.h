#pragma once
// Running the event loop from a test: until something holds, or so that an action happens
// inside whatever modal loop is running by then. Nothing here waits for a length of time;
// where a test needs time to pass it ticks the game's timers itself (platform::Timer's
// simulated time).

#include <functional>

// Runs the event loop over what is waiting already (posted events, the window system's events,
// timers that are due) without waiting for anything more.
void RunPending();
// Runs action from the event loop (inside whatever modal loop is running) as soon as condition
// holds, checking every few milliseconds for at most ms.
void When(std::function<bool()> condition, std::function<void()> action, int ms = 10000);
// Runs the event loop until condition holds or ms pass; returns whether it held.
bool WaitFor(const std::function<bool()>& condition, int ms = 3000);
