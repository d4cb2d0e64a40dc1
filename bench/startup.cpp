// Start-up time: from exec until the program's main window is mapped on the X server, for the
// game and for a bare Qt Widgets window, interleaved over several runs.
//
//   startup RUNS GAME_DIR GAME_PROGRAM BARE_PROGRAM [TITLE]
//
// TITLE is the program's window title ("VOSTREL" unless given): "VOSTREL – Espace parents"
// times the parents' program, whose window shows the first player's figures when it maps.
// Needs DISPLAY (an Xvfb is fine). The game draws its first problem before its window is
// mapped, so the map is the moment a child can see a problem.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool HasName(Display* display, Window window, const std::string& name) {
    char* title = nullptr;
    bool match = false;
    if (XFetchName(display, window, &title) && title) {
        match = name == title;
        XFree(title);
    }
    return match;
}

// Runs program in folder and returns the seconds until a window named title is mapped.
double TimeToMap(Display* display, const char* folder, const char* program, const std::string& title) {
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder) != 0) _exit(127);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    double seconds = -1;
    while (seconds < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && HasName(display, event.xmap.window, title))
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (std::chrono::duration<double>(Clock::now() - start).count() > 30) break;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: startup RUNS GAME_DIR GAME_PROGRAM BARE_PROGRAM [TITLE]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup: no X display\n");
        return 2;
    }
    std::vector<double> game, bare;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(TimeToMap(display, argv[2], argv[4], "bare"));
        game.push_back(TimeToMap(display, argv[2], argv[3], argc == 6 ? argv[5] : "VOSTREL"));
    }
    const double g = Median(game), b = Median(bare);
    std::printf("bare window: median %.3f s (min %.3f)\n", b, *std::min_element(bare.begin(), bare.end()));
    std::printf("%-12s median %.3f s (min %.3f)\n", argc == 6 ? "program:" : "vostrel:", g,
                *std::min_element(game.begin(), game.end()));
    std::printf("ratio:       %.2f\n", g / b);
    XCloseDisplay(display);
    return 0;
}
