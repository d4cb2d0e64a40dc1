#include "rules.h"
#include "telling.h"

namespace game {

void ClockTick(MainWindow& window) {
    if (ClockOn && ClockRunning) TimeLeft = WrapSub(TimeLeft, 1);
    window.SetText(Box::edit4, ClockOn ? FormatInteger(TimeLeft) : std::string());
    if (TimeLeft < 0 && ClockOn) {
        // The game ends under the problem on screen: an answer waiting on it goes no further.
        BeginShowing();
        PutLossFrames();
        PlayCueIfSoundOn(window, Cue::Loss);
        ClockOn = false;
        ClockWasOn = true;
        FrameIndex = 1;
        FrameEnd = LossEnd;
        window.LoadGlyph(GlyphLost);
        TellGameEnded(Ending::LostOnTime);
        window.ShowPlayAgain();
    }
}

}  // namespace game
