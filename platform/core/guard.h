#pragma once
// Every handler of the game (events, clicks, keys, timer ticks, creation) runs through the
// guard: an error ends the handler where it was raised and is shown in the error box, and the
// application goes on. No exception ever crosses a Qt frame.

#include <QString>

#include <functional>

namespace platform {

// Runs handler; an exception it throws is reported with ShowError.
void Guard(const std::function<void()>& handler);

// Runs the handler of a step that the game retries by itself (a timer tick, which tries a
// missing frame or glyph again 100 ms later). Its first failure is reported; the very same
// failure of the same step is reported again only once the step has succeeded or another
// report has come in between, so a failure that repeats for ever shows one box, not a new box
// the moment the last one is closed, and the player can still reach the menu to quit.
void GuardRetried(const void* step, const std::function<void()>& handler);

// The application's error box: the message (with a full stop added when its last character
// sorts after "."), the application's title as caption, an error icon and one "OK". Modal to
// the application; timers keep ticking meanwhile. While one box is open, further reports are
// dropped rather than stacked, so a tick that fails every 100 ms shows one box, not hundreds.
void ShowError(const QString& message);

// The text the error box shows for a message.
QString ErrorBoxText(const QString& message);

}  // namespace platform
