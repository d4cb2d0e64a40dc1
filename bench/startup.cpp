// Start-up time and memory: from exec until the program's main window is mapped on the X
// server, and the program's resident memory once that window has been drawn and the program
// has settled, for the game and for a bare Qt Widgets window that shows text, interleaved over
// several runs. Medians and their ratios are printed.
//
//   startup RUNS GAME_DIR GAME_PROGRAM BARE_PROGRAM [TITLE [PLAYER...]]
//
// TITLE is the program's window title ("VOSTREL" unless given): "Espace parents"
// times the parents' program, whose window shows the first player's figures when it maps.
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
#include <fstream>
#include <string>
#include <thread>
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

// How long the program is left after its window is mapped, to draw it and settle, before its
// memory is read.
constexpr std::chrono::milliseconds SettleTime{700};

// The resident memory of a process in kB, or -1.
long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

struct Start {
    double seconds = -1;   // until the window is mapped
    long residentKb = -1;  // once it is drawn
};

// Runs program in folder, with a player's name when one is given: the seconds until a window
// named title is mapped, and its memory then.
Start TimeToMap(Display* display, const char* folder, const char* program, const std::string& title,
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
    Start result{seconds, -1};
    if (seconds >= 0) {
        std::this_thread::sleep_for(SettleTime);
        result.residentKb = ResidentKb(child);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return result;
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: startup RUNS GAME_DIR GAME_PROGRAM BARE_PROGRAM [TITLE [PLAYER...]]\n");
        return 2;
    }
    const std::string title = argc > 5 ? argv[5] : "VOSTREL";
    const bool titled = title != "VOSTREL";  // another program than the game
    const std::vector<const char*> players(argv + std::min(argc, 6), argv + argc);
    const int runs = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup: no X display\n");
        return 2;
    }
    std::vector<double> game, bare;
    std::vector<long> gameKb, bareKb;
    std::vector<std::vector<double>> played(players.size());
    for (int i = 0; i < runs; ++i) {
        const Start b = TimeToMap(display, argv[2], argv[4], "bare");
        const Start g = TimeToMap(display, argv[2], argv[3], title);
        bare.push_back(b.seconds);
        bareKb.push_back(b.residentKb);
        game.push_back(g.seconds);
        gameKb.push_back(g.residentKb);
        // Each round in another order, so that none always follows another.
        for (std::size_t k = 0; k < players.size(); ++k) {
            const std::size_t p = (k + std::size_t(i)) % players.size();
            played[p].push_back(TimeToMap(display, argv[2], argv[3], title, players[p]).seconds);
        }
    }
    const double g = Median(game), b = Median(bare);
    const long gk = Median(gameKb), bk = Median(bareKb);
    std::printf("bare window: median %.3f s (min %.3f), %.1f MiB resident\n", b,
                *std::min_element(bare.begin(), bare.end()), bk / 1024.0);
    std::printf("%-12s median %.3f s (min %.3f), %.1f MiB resident\n", titled ? "program:" : "vostrel:", g,
                *std::min_element(game.begin(), game.end()), gk / 1024.0);
    std::printf("ratio:       %s %.2f, memory %.2f\n", titled ? "window" : "first problem", g / b,
                static_cast<double>(gk) / bk);
    for (std::size_t p = 0; p < players.size(); ++p) {
        const double m = Median(played[p]);
        std::printf("--joueur %-10s median %.3f s (min %.3f), %.2f x the bare window, %.3f x --joueur %s\n", players[p],
                    m, *std::min_element(played[p].begin(), played[p].end()), m / b, m / Median(played[0]), players[0]);
    }
    XCloseDisplay(display);
    return 0;
}
