// Starts a program on the current X display and times what a person sees: its first window
// mapped and painted, then, after Enter, its second window mapped and painted, with the
// resident memory a while after each and the CPU time the program spent getting there. Prints
// one JSON line: times in ms (the first window's since the fork, the second's since the Enter).
//
//   window_probe --first-title T [--second-title T] [--second-colours RRGGBB,...] -- PROGRAM ARGS
//
// Without --second-title only the first window is measured (a program with one window).
// Painting is watched with XDamage, so the probe sleeps until the program draws and costs the
// program no CPU while it starts; an image is fetched only after a damage report.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options
{
    std::string firstTitle;
    std::string secondTitle;
    std::vector<unsigned long> secondColours;
    long minimumPixels = 1000;
    int settleMs = 2000;
    // Before Enter, also wait (up to this long) until the program has stopped working: under a
    // profiler, what it does after its first frame can take longer than the settling time.
    int idleMs = 0;
    int timeoutMs = 30000;
    std::vector<char*> command;
};

// The program under measurement, ended with the probe whatever happens.
pid_t g_program = -1;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "window_probe: %s\n", message.c_str());
    if (g_program > 0) {
        kill(g_program, SIGKILL);
        waitpid(g_program, nullptr, 0);
    }
    std::exit(2);
}

std::vector<unsigned long> parseColours(const std::string& list)
{
    std::vector<unsigned long> colours;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        colours.push_back(std::stoul(list.substr(start, end - start), nullptr, 16));
        start = end + 1;
    }
    return colours;
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    int i = 1;
    auto value = [&](const char* name) -> std::string {
        if (i + 1 >= argc)
            fail(std::string(name) + " needs a value");
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--first-title")
            options.firstTitle = value("--first-title");
        else if (arg == "--second-title")
            options.secondTitle = value("--second-title");
        else if (arg == "--second-colours")
            options.secondColours = parseColours(value("--second-colours"));
        else if (arg == "--min-pixels")
            options.minimumPixels = std::stol(value("--min-pixels"));
        else if (arg == "--settle-ms")
            options.settleMs = std::stoi(value("--settle-ms"));
        else if (arg == "--wait-idle-ms")
            options.idleMs = std::stoi(value("--wait-idle-ms"));
        else if (arg == "--timeout-ms")
            options.timeoutMs = std::stoi(value("--timeout-ms"));
        else if (arg == "--") {
            for (++i; i < argc; ++i)
                options.command.push_back(argv[i]);
        } else
            fail("unknown option " + arg);
    }
    if (options.command.empty() || options.firstTitle.empty())
        fail("usage: window_probe --first-title T [--second-title T] [--second-colours RRGGBB,...] "
             "[--min-pixels N] [--settle-ms MS] [--wait-idle-ms MS] [--timeout-ms MS] -- PROGRAM [ARGS...]");
    options.command.push_back(nullptr);
    return options;
}

// Windows come and go under the probe's feet (Qt's helper windows, the closed splash window):
// a request on one that has gone is no failure of the measurement.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// CPU time the program's threads have run so far, from the scheduler's nanosecond counts: on a
// shared machine it moves far less with the load than the wall-clock time does.
// Whether any thread of the process is running or waiting to run.
bool isRunnable(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    bool runnable = false;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream stat(tasks + "/" + entry->d_name + "/stat");
            std::string line;
            std::getline(stat, line);
            // The state follows the command's closing parenthesis.
            const auto end = line.rfind(')');
            if (end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'R')
                runnable = true;
        }
        closedir(dir);
    }
    return runnable;
}

double cpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            double runNs = 0;
            if (schedstat >> runNs)
                total += runNs / 1e6;
        }
        closedir(dir);
    }
    return total;
}

class Probe
{
public:
    explicit Probe(Options options) : m_options(std::move(options))
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            fail("cannot open the display (is DISPLAY set?)");
        // The program must not inherit the probe's connection.
        fcntl(ConnectionNumber(m_display), F_SETFD, FD_CLOEXEC);
        XSetErrorHandler(ignoreXError);
        int error = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error))
            fail("the X server has no DAMAGE extension");
        int major = 0;
        int minor = 0;
        if (!XTestQueryExtension(m_display, &error, &error, &major, &minor))
            fail("the X server has no XTEST extension");
        m_root = DefaultRootWindow(m_display);
        m_netWmName = XInternAtom(m_display, "_NET_WM_NAME", False);
        m_utf8String = XInternAtom(m_display, "UTF8_STRING", False);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        XSync(m_display, False);
    }

    ~Probe() { XCloseDisplay(m_display); }

    void run()
    {
        m_start = Clock::now();
        const pid_t child = fork();
        if (child < 0)
            fail(std::string("fork: ") + std::strerror(errno));
        if (child == 0) {
            // The program goes with the probe, however the probe ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execvp(m_options.command[0], m_options.command.data());
            std::fprintf(stderr, "window_probe: cannot start %s: %s\n", m_options.command[0],
                         std::strerror(errno));
            _exit(127);
        }
        g_program = child;

        const Window first = waitForMap(m_options.firstTitle);
        const double firstMapped = elapsedMs();
        const double firstPainted =
            waitForPaint(first, [](const XImage* image) { return manyColours(image); });
        const double firstCpu = cpuMs(g_program);
        waitUntil(firstMapped + m_options.settleMs);
        const long firstResident = residentKiB(g_program);
        if (m_options.secondTitle.empty()) {
            std::printf(
                "{\"mapped_ms\": %.3f, \"painted_ms\": %.3f, \"cpu_ms\": %.3f, \"rss_first_kib\": %ld}\n",
                firstMapped, firstPainted, firstCpu, firstResident);
            endProgram();
            return;
        }

        waitForIdle();

        // Without a window manager nobody gives the window the keyboard focus.
        XSetInputFocus(m_display, first, RevertToParent, CurrentTime);
        XSync(m_display, False);
        waitUntil(elapsedMs() + 100);
        const KeyCode enter = XKeysymToKeycode(m_display, XK_Return);
        const double cpuBeforeEnter = cpuMs(g_program);
        const double enterSent = elapsedMs();
        XTestFakeKeyEvent(m_display, enter, True, CurrentTime);
        XTestFakeKeyEvent(m_display, enter, False, CurrentTime);
        XFlush(m_display);

        const Window second = waitForMap(m_options.secondTitle);
        const double secondMapped = elapsedMs();
        const double secondPainted =
            waitForPaint(second, [this](const XImage* image) { return showsColours(image); });
        const double secondCpu = cpuMs(g_program) - cpuBeforeEnter;
        waitUntil(secondMapped + m_options.settleMs);
        const long secondResident = residentKiB(g_program);

        std::printf("{\"mapped_ms\": %.3f, \"painted_ms\": %.3f, \"cpu_ms\": %.3f, \"rss_first_kib\": %ld, "
                    "\"handover_mapped_ms\": %.3f, \"handover_painted_ms\": %.3f, \"handover_cpu_ms\": %.3f, "
                    "\"rss_second_kib\": %ld}\n",
                    firstMapped, firstPainted, firstCpu, firstResident, secondMapped - enterSent,
                    secondPainted - enterSent, secondCpu, secondResident);
        endProgram();
    }

private:
    static void endProgram()
    {
        std::fflush(stdout);
        kill(g_program, SIGTERM);
        waitpid(g_program, nullptr, 0);
        g_program = -1;
    }

    double elapsedMs() const
    {
        return std::chrono::duration<double, std::milli>(Clock::now() - m_start).count();
    }

    void checkChildAlive()
    {
        int status = 0;
        if (waitpid(g_program, &status, WNOHANG) == g_program) {
            g_program = -1;
            fail("the program ended before the measurement was done");
        }
    }

    // Waits for the next X event or until `deadlineMs`; false when the deadline passed.
    bool nextEvent(XEvent& event, double deadlineMs)
    {
        while (!XPending(m_display)) {
            const double left = deadlineMs - elapsedMs();
            if (left <= 0)
                return false;
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            poll(&connection, 1, std::min(int(left) + 1, 100));
            checkChildAlive();
        }
        XNextEvent(m_display, &event);
        return true;
    }

    double deadline() const { return elapsedMs() + m_options.timeoutMs; }

    void watchDamage(Window window)
    {
        if (!m_damages.count(window))
            m_damages[window] = XDamageCreate(m_display, window, XDamageReportNonEmpty);
    }

    std::string titleOf(Window window)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(m_display, window, m_netWmName, 0, 1024, False, m_utf8String, &type, &format,
                               &count, &after, &data) == Success &&
            data && type == m_utf8String)
            title.assign(reinterpret_cast<char*>(data), count);
        if (data)
            XFree(data);
        if (title.empty()) {
            char* name = nullptr;
            if (XFetchName(m_display, window, &name) && name) {
                title = name;
                XFree(name);
            }
        }
        return title;
    }

    Window waitForMap(const std::string& title)
    {
        const double until = deadline();
        XEvent event;
        while (nextEvent(event, until)) {
            if (event.type == CreateNotify && !event.xcreatewindow.override_redirect)
                watchDamage(event.xcreatewindow.window);
            else if (event.type == MapNotify && titleOf(event.xmap.window) == title) {
                watchDamage(event.xmap.window);
                return event.xmap.window;
            }
        }
        fail("no window titled \"" + title + "\" was mapped in time");
    }

    // The window's part on the screen, or null while it cannot be read.
    XImage* capture(Window window)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable)
            return nullptr;
        int x = 0;
        int y = 0;
        Window child = None;
        XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child);
        const int screenWidth = DisplayWidth(m_display, DefaultScreen(m_display));
        const int screenHeight = DisplayHeight(m_display, DefaultScreen(m_display));
        const int left = std::max(0, -x);
        const int top = std::max(0, -y);
        const int right = std::min(attributes.width, screenWidth - x);
        const int bottom = std::min(attributes.height, screenHeight - y);
        if (right <= left || bottom <= top)
            return nullptr;
        return XGetImage(m_display, window, left, top, unsigned(right - left), unsigned(bottom - top),
                         AllPlanes, ZPixmap);
    }

    template <typename Painted> double waitForPaint(Window window, Painted painted)
    {
        const double until = deadline();
        // The program may have drawn before the damage watch began; the damage so far tells
        // without fetching an image, which would hold up the X server while the program starts.
        if (damagedSoFar(window) && isPainted(window, painted))
            return elapsedMs();
        XEvent event;
        while (nextEvent(event, until)) {
            if (event.type != m_damageEvent + XDamageNotify)
                continue;
            const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
            if (damage->drawable != window)
                continue;
            const double seen = elapsedMs();
            // Re-arm first, so drawing that follows the capture reports again.
            XDamageSubtract(m_display, damage->damage, None, None);
            if (isPainted(window, painted))
                return seen;
        }
        fail("the window was not painted in time");
    }

    bool damagedSoFar(Window window)
    {
        const XserverRegion parts = XFixesCreateRegion(m_display, nullptr, 0);
        XDamageSubtract(m_display, m_damages[window], None, parts);
        int count = 0;
        XRectangle* rectangles = XFixesFetchRegion(m_display, parts, &count);
        if (rectangles)
            XFree(rectangles);
        XFixesDestroyRegion(m_display, parts);
        return count > 0;
    }

    template <typename Painted> bool isPainted(Window window, Painted painted)
    {
        XImage* image = capture(window);
        if (!image)
            return false;
        const bool result = painted(image);
        XDestroyImage(image);
        return result;
    }

    template <typename Visit> static void forEachPixel(const XImage* image, Visit visit)
    {
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        for (int y = 0; y < image->height; ++y) {
            const char* row = image->data + std::ptrdiff_t(y) * image->bytes_per_line;
            for (int x = 0; x < image->width; ++x) {
                unsigned long pixel = 0;
                if (direct) {
                    std::uint32_t word = 0;
                    std::memcpy(&word, row + 4 * x, 4);
                    pixel = word;
                } else {
                    pixel = XGetPixel(const_cast<XImage*>(image), x, y);
                }
                if (!visit(pixel & 0xFFFFFFUL))
                    return;
            }
        }
    }

    static bool manyColours(const XImage* image)
    {
        bool first = true;
        unsigned long seen = 0;
        bool differs = false;
        forEachPixel(image, [&](unsigned long pixel) {
            if (first) {
                seen = pixel;
                first = false;
            } else if (pixel != seen) {
                differs = true;
            }
            return !differs;
        });
        return differs;
    }

    bool showsColours(const XImage* image) const
    {
        if (m_options.secondColours.empty())
            return manyColours(image);
        std::vector<long> counts(m_options.secondColours.size(), 0);
        forEachPixel(image, [&](unsigned long pixel) {
            for (std::size_t i = 0; i < counts.size(); ++i) {
                if (pixel == m_options.secondColours[i])
                    ++counts[i];
            }
            return true;
        });
        return std::all_of(counts.begin(), counts.end(),
                           [&](long n) { return n >= m_options.minimumPixels; });
    }

    // Sleeps until `whenMs`, draining events so the queue does not grow.
    // Idle: runnable in under half of 20 looks over a second. Whether it is runnable, unlike the
    // CPU time it gets, does not depend on what else the machine runs.
    void waitForIdle()
    {
        const double until = elapsedMs() + m_options.idleMs;
        while (elapsedMs() < until) {
            int runnable = 0;
            for (int look = 0; look < 20; ++look) {
                runnable += isRunnable(g_program) ? 1 : 0;
                waitUntil(elapsedMs() + 50);
            }
            if (runnable < 10)
                return;
        }
    }

    void waitUntil(double whenMs)
    {
        XEvent event;
        while (nextEvent(event, whenMs)) {
        }
    }

    Options m_options;
    Display* m_display = nullptr;
    Window m_root = None;
    Atom m_netWmName = None;
    Atom m_utf8String = None;
    int m_damageEvent = 0;
    std::map<Window, Damage> m_damages;
    Clock::time_point m_start;
};

} // namespace

int main(int argc, char** argv)
{
    Probe probe(parseOptions(argc, argv));
    probe.run();
    return 0;
}
