#pragma once
// Running the event loop from a test: for a while, until something holds, or so that an action
// happens inside whatever modal loop is running by then.

#include <functional>

// Runs the event loop for ms milliseconds.
void Spin(int ms = 50);
// Runs f from the event loop after ms milliseconds (inside whatever modal loop is running).
void Later(int ms, std::function<void()> f);
// Runs action from the event loop (inside whatever modal loop is running) as soon as condition
// holds, checking every few milliseconds for at most ms.
void When(std::function<bool()> condition, std::function<void()> action, int ms = 10000);
// Runs the event loop until condition holds or ms pass; returns whether it held.
bool WaitFor(const std::function<bool()>& condition, int ms = 3000);
