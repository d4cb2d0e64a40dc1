// Start-up time and memory: from exec until the program's main window is mapped on the X
// server, and the program's resident memory once that window has been drawn and the program
// has settled, for the game and for a bare Qt Widgets window that shows text, interleaved over
// several runs. Medians and their ratios are printed.
//
//   startup RUNS GAME_DIR GAME_PROGRAM BARE_PROGRAM [TITLE]
//
// TITLE is the program's window title ("VOSTREL" unless given): "Espace parents"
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

// Runs program in folder: the seconds until a window named title is mapped, and its memory then.
Start TimeToMap(Display* display, const char* folder, const char* program, const std::string& title) {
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
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: startup RUNS GAME_DIR GAME_PROGRAM BARE_PROGRAM [TITLE]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char* title = argc == 6 ? argv[5] : "VOSTREL";
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup: no X display\n");
        return 2;
    }
    std::vector<double> game, bare;
    std::vector<long> gameKb, bareKb;
    for (int i = 0; i < runs; ++i) {
        const Start b = TimeToMap(display, argv[2], argv[4], "bare");
        const Start g = TimeToMap(display, argv[2], argv[3], title);
        bare.push_back(b.seconds);
        bareKb.push_back(b.residentKb);
        game.push_back(g.seconds);
        gameKb.push_back(g.residentKb);
    }
    const double g = Median(game), b = Median(bare);
    const long gk = Median(gameKb), bk = Median(bareKb);
    std::printf("bare window: median %.3f s (min %.3f), %.1f MiB resident\n", b,
                *std::min_element(bare.begin(), bare.end()), bk / 1024.0);
    std::printf("%-12s median %.3f s (min %.3f), %.1f MiB resident\n", argc == 6 ? "program:" : "vostrel:", g,
                *std::min_element(game.begin(), game.end()), gk / 1024.0);
    std::printf("ratio:       %s %.2f, memory %.2f\n", argc == 6 ? "window" : "first problem", g / b,
                static_cast<double>(gk) / bk);
    XCloseDisplay(display);
    return 0;
}
