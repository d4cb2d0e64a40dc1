// Start-up time: from exec until the program's main window is mapped on the X server, for the
// game and for a bare Qt Widgets window, interleaved over several runs.
//
//   startup RUNS GAME_DIR GAME_PROGRAM BARE_PROGRAM [PLAYER...]
//
// Needs DISPLAY (an Xvfb is fine). The game draws its first problem before its window is
// mapped, so the map is the moment a child can see a problem. With players named, the game is
// also started as each player's ("--joueur PLAYER", the record in $XDG_DATA_HOME), in the same
// interleaved rounds, and each is compared with the first of them.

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

// Runs program in folder, with a player's name when one is given, and returns the seconds until
// a window named title is mapped.
double TimeToMap(Display* display, const char* folder, const char* program, const std::string& title,
                 const char* player = nullptr) {
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder) != 0) _exit(127);
        if (player)
            execl(program, program, "--joueur", player, static_cast<char*>(nullptr));
        else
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
    if (argc < 5) {
        std::fprintf(stderr, "usage: startup RUNS GAME_DIR GAME_PROGRAM BARE_PROGRAM [PLAYER...]\n");
        return 2;
    }
    const std::vector<const char*> players(argv + 5, argv + argc);
    const int runs = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup: no X display\n");
        return 2;
    }
    std::vector<double> game, bare;
    std::vector<std::vector<double>> played(players.size());
    for (int i = 0; i < runs; ++i) {
        bare.push_back(TimeToMap(display, argv[2], argv[4], "bare"));
        game.push_back(TimeToMap(display, argv[2], argv[3], "VOSTREL"));
        // Each round in another order, so that none always follows another.
        for (std::size_t k = 0; k < players.size(); ++k) {
            const std::size_t p = (k + std::size_t(i)) % players.size();
            played[p].push_back(TimeToMap(display, argv[2], argv[3], "VOSTREL", players[p]));
        }
    }
    const double g = Median(game), b = Median(bare);
    std::printf("bare window: median %.3f s (min %.3f)\n", b, *std::min_element(bare.begin(), bare.end()));
    std::printf("vostrel:     median %.3f s (min %.3f)\n", g, *std::min_element(game.begin(), game.end()));
    std::printf("ratio:       %.2f\n", g / b);
    for (std::size_t p = 0; p < players.size(); ++p) {
        const double m = Median(played[p]);
        std::printf("--joueur %-10s median %.3f s (min %.3f), %.2f x the bare window, %.3f x --joueur %s\n", players[p],
                    m, *std::min_element(played[p].begin(), played[p].end()), m / b, m / Median(played[0]), players[0]);
    }
    XCloseDisplay(display);
    return 0;
}
