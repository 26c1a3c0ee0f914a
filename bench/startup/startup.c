// SPDX-License-Identifier: MIT
// Start-up and key latency of X11 programs, seen from outside them: launch to map, launch to
// the first damage after the map and the processor time spent until then, RSS, PSS and private
// memory at map + 1 s (private memory also by kind of mapping), a synthetic key press to the
// next damage, with the area that key repaints, and the instructions run to the first damage
// (under callgrind, which counts them exactly; the process is ended at that damage, and the
// least of the counted runs is given: what a program runs between its damage and its end adds
// to a run's count as the signal happens to land, never takes from it).
//
// Usage: velmo-startup [--runs N] [--keys N] [--counted N] [--reference NAME] NAME=COMMAND...
//        velmo-startup --xlib-window      (a bare Xlib window of 648x400: the machine's floor)
// --counted N runs each program N times under callgrind (0: none; 3 by default); --keep DIR
// keeps each counted run's profile there as NAME.RUN.callgrind, for callgrind_annotate.
// A COMMAND is split at spaces (no shell, so the launched pid is the program's own); an optional
// "@KEY/RESET" suffix on NAME picks the key timed and the key typed after each timed one so
// that the display never fills up (X keysym names; "5" and "BackSpace" by default).
// The programs run interleaved, one at a time, on the display of $DISPLAY, which should have no
// window manager: the first top-level window the launched process maps is the one measured.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <fcntl.h>
#include <math.h>
#include <poll.h>
#include <signal.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxPrograms = 16, kMaxRuns = 200, kMaxKeys = 100, kMaxArgs = 32 };

// A window is quiet when it has had no damage for this long; keys are typed only then.
static const double kQuietMs = 120.0;
static const double kLaunchTimeoutMs = 15000.0;
static const double kKeyTimeoutMs = 2000.0;
static const double kMemoryDelayMs = 1000.0;
// Under callgrind a program runs some fifty times slower.
static const double kCountedTimeoutMs = 120000.0;

// The kinds of mapping private memory is counted by, as /proc/PID/smaps names them.
typedef enum {
    kHeap,           // [heap]: small allocations
    kAnonymous,      // unnamed: large allocations, thread stacks, the allocator's arenas
    kProgramCode,    // the executable's own pages: code,
    kProgramData,    // and everything else of it (read-only data, resources, relocations)
    kQtLibraries,    // libQt6*
    kOtherLibraries, // every other shared object
    kFonts,          // font files and fontconfig's caches
    kSharedMemory,   // System V or POSIX shared memory, memfd (the window's back buffer)
    kOtherMapping,   // stack, locale archive, anything else
    kMappingKinds
} MappingKind;
static const char* const kMappingNames[kMappingKinds] = {
    "heap", "anonymous", "program code", "program data", "Qt libraries", "other libraries", "fonts",
    "shared memory", "other"};

typedef struct {
    double mapMs, paintMs, paintCpuMs, firstKeyMs;
    double rssKiB, pssKiB, privateKiB;
    double privateByKindKiB[kMappingKinds], dirtyByKindKiB[kMappingKinds];
    bool ok;
} Run;

typedef struct {
    const char* name;
    char* argv[kMaxArgs];
    KeySym key, reset;
    Run runs[kMaxRuns];
    double laterKeys[kMaxRuns * kMaxKeys];
    double keyAreas[kMaxRuns * kMaxKeys];
    int laterKeyCount;
    double instructions[kMaxRuns];  // to the first damage, one per counted run
    int countedRuns;
} Program;

static Display* display;
static Window root;
static int damageEventBase;

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Windows come and go while we watch them: errors on vanished ones are expected.
static int ignoreXError(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0;
}

static pid_t clientPid(Window w)
{
    XResClientIdSpec query = {w, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = NULL;
    pid_t pid = -1;
    if (XResQueryClientIds(display, 1, &query, &count, &values) == Success) {
        for (long i = 0; i < count; ++i)
            if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID)
                pid = XResGetClientPid(&values[i]);
        XResClientIdsDestroy(count, values);
    }
    return pid;
}

// What one X event tells about the program being measured.
typedef struct {
    pid_t pid;
    Window window;
    XRectangle bounds;
    double startAt, mapAt, lastDamageAt;
    int damageEvents;
    // The bounding box of the damage since the last resetBox, in root coordinates.
    int boxLeft, boxTop, boxRight, boxBottom;
} Watch;

static void resetBox(Watch* watch)
{
    watch->boxLeft = watch->boxTop = 1 << 30;
    watch->boxRight = watch->boxBottom = -(1 << 30);
}

static double boxArea(const Watch* watch)
{
    if (watch->boxRight <= watch->boxLeft || watch->boxBottom <= watch->boxTop)
        return 0;
    return (double)(watch->boxRight - watch->boxLeft) * (watch->boxBottom - watch->boxTop);
}

static bool overlaps(const XRectangle* a, const XRectangle* b)
{
    return a->x < b->x + b->width && b->x < a->x + a->width && a->y < b->y + b->height && b->y < a->y + a->height;
}

static void handleEvent(Watch* watch, const XEvent* e)
{
    if (e->type == MapNotify && e->xmap.event == root && !e->xmap.override_redirect) {
        const double at = nowMs();
        XWindowAttributes a;
        if (watch->window == None && clientPid(e->xmap.window) == watch->pid &&
            XGetWindowAttributes(display, e->xmap.window, &a)) {
            watch->window = e->xmap.window;
            watch->bounds = (XRectangle){a.x, a.y, a.width, a.height};
            watch->mapAt = at;
        }
    } else if (e->type == damageEventBase + XDamageNotify) {
        // The screen's damage, in root coordinates: only one program runs at a time.
        const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)e;
        if (watch->window != None && overlaps(&d->area, &watch->bounds)) {
            watch->lastDamageAt = nowMs();
            ++watch->damageEvents;
            const XRectangle* r = &d->area;
            if (r->x < watch->boxLeft)
                watch->boxLeft = r->x;
            if (r->y < watch->boxTop)
                watch->boxTop = r->y;
            if (r->x + r->width > watch->boxRight)
                watch->boxRight = r->x + r->width;
            if (r->y + r->height > watch->boxBottom)
                watch->boxBottom = r->y + r->height;
        }
    }
}

// Handles events until done() holds or the deadline passes; false on the deadline.
static bool pump(Watch* watch, double deadline, bool (*done)(const Watch*, const void*), const void* arg)
{
    for (;;) {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            handleEvent(watch, &e);
            if (done && done(watch, arg))
                return true;
        }
        if (done && done(watch, arg))
            return true;
        const double left = deadline - nowMs();
        if (left <= 0)
            return false;
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, (int)ceil(left < 5 ? left : 5));
    }
}

static bool damagedSince(const Watch* watch, const void* arg)
{
    return watch->damageEvents > *(const int*)arg;
}

static bool mapped(const Watch* watch, const void* arg)
{
    (void)arg;
    return watch->window != None;
}

// Waits until the window has had no damage for kQuietMs.
static void waitQuiet(Watch* watch)
{
    const double giveUp = nowMs() + 3000.0;
    for (;;) {
        const double quietUntil = watch->lastDamageAt + kQuietMs;
        if (nowMs() >= quietUntil || nowMs() >= giveUp)
            return;
        pump(watch, quietUntil, NULL, NULL);
    }
}

static MappingKind mappingKind(const char* path, const char* permissions, const char* executable)
{
    if (!*path)
        return kAnonymous;
    if (!strcmp(path, "[heap]"))
        return kHeap;
    if (!strcmp(path, executable))
        return strchr(permissions, 'x') ? kProgramCode : kProgramData;
    if (strstr(path, "/libQt6"))
        return kQtLibraries;
    if (strstr(path, ".so"))
        return kOtherLibraries;
    if (strstr(path, "/fonts/") || strstr(path, "fontconfig"))
        return kFonts;
    if (!strncmp(path, "/SYSV", 5) || !strncmp(path, "/dev/shm/", 9) || !strncmp(path, "/memfd:", 7))
        return kSharedMemory;
    return kOtherMapping;
}

// RSS, PSS and private memory from /proc/PID/smaps, private memory also by kind of mapping.
static void readMemory(pid_t pid, Run* run)
{
    char path[64], executable[4096] = "";
    snprintf(path, sizeof path, "/proc/%d/exe", (int)pid);
    const ssize_t length = readlink(path, executable, sizeof executable - 1);
    executable[length > 0 ? length : 0] = '\0';
    snprintf(path, sizeof path, "/proc/%d/smaps", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return;
    char line[4352];
    MappingKind kind = kOtherMapping;
    while (fgets(line, sizeof line, f)) {
        char permissions[8], name[4096] = "";
        double value;
        // A mapping's first line: "start-end perms offset dev inode [path]".
        if (sscanf(line, "%*x-%*x %7s %*x %*s %*u %4095[^\n]", permissions, name) >= 1) {
            kind = mappingKind(name, permissions, executable);
        } else if (sscanf(line, "Rss: %lf kB", &value) == 1) {
            run->rssKiB += value;
        } else if (sscanf(line, "Pss: %lf kB", &value) == 1) {
            run->pssKiB += value;
        } else if (sscanf(line, "Private_Clean: %lf kB", &value) == 1) {
            run->privateKiB += value;
            run->privateByKindKiB[kind] += value;
        } else if (sscanf(line, "Private_Dirty: %lf kB", &value) == 1) {
            run->privateKiB += value;
            run->privateByKindKiB[kind] += value;
            run->dirtyByKindKiB[kind] += value;
        }
    }
    fclose(f);
}

// The processor time the process's threads have run so far (their schedstat), in ms: steadier
// than the wall clock, which also counts the waits on the X server and the scheduler.
static double cpuMs(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    if (!tasks)
        return NAN;
    double total = 0;
    for (struct dirent* t; (t = readdir(tasks));) {
        if (t->d_name[0] == '.')
            continue;
        char stat[96];
        snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", (int)pid, t->d_name);
        FILE* f = fopen(stat, "r");
        unsigned long long ns = 0;
        if (f && fscanf(f, "%llu", &ns) == 1)
            total += ns / 1e6;
        if (f)
            fclose(f);
    }
    closedir(tasks);
    return total;
}

static void typeKey(KeyCode code)
{
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

// Ends the launched program and everything it started; graceMs is what it is given to exit.
static void stop(pid_t pid, double graceMs)
{
    kill(-pid, SIGTERM);
    const double giveUp = nowMs() + graceMs;
    while (waitpid(pid, NULL, WNOHANG) == 0) {
        if (nowMs() > giveUp) {
            kill(-pid, SIGKILL);
            waitpid(pid, NULL, 0);
            break;
        }
        usleep(2000);
    }
    XSync(display, False);
    // Drop what the closing windows sent.
    while (XPending(display)) {
        XEvent e;
        XNextEvent(display, &e);
    }
}

// Starts argv in a process group of its own and waits for its window's first damage; the pid,
// or -1 (the program ended) when it maps or paints nothing within timeoutMs.
static pid_t launch(const char* name, char* const argv[], double timeoutMs, Watch* watch)
{
    XSync(display, False);
    memset(watch, 0, sizeof *watch);
    watch->startAt = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[0], argv);
        _exit(127);
    }
    setpgid(pid, pid);
    watch->pid = pid;
    if (!pump(watch, watch->startAt + timeoutMs, mapped, NULL)) {
        fprintf(stderr, "%s: no window within %.0f ms\n", name, timeoutMs);
        stop(pid, 3000.0);
        return -1;
    }
    const int none = 0;
    if (!pump(watch, watch->startAt + timeoutMs, damagedSince, &none)) {
        fprintf(stderr, "%s: no paint after the map\n", name);
        stop(pid, 3000.0);
        return -1;
    }
    return pid;
}

static void measure(Program* p, int keys, Run* run, double* laterKeys, double* keyAreas, int* laterKeyCount)
{
    memset(run, 0, sizeof *run);
    Watch watch;
    const pid_t pid = launch(p->name, p->argv, kLaunchTimeoutMs, &watch);
    if (pid < 0)
        return;
    run->paintCpuMs = cpuMs(pid);
    const double start = watch.startAt;
    run->mapMs = watch.mapAt - start;
    run->paintMs = watch.lastDamageAt - start;

    pump(&watch, watch.mapAt + kMemoryDelayMs, NULL, NULL);
    readMemory(pid, run);

    // What a window manager does on a click: give the window the keyboard.
    XSetInputFocus(display, watch.window, RevertToPointerRoot, CurrentTime);
    XFlush(display);
    const KeyCode code = XKeysymToKeycode(display, p->key);
    const KeyCode reset = XKeysymToKeycode(display, p->reset);
    for (int k = 0; k < keys; ++k) {
        waitQuiet(&watch);
        const int before = watch.damageEvents;
        resetBox(&watch);
        const double pressed = nowMs();
        typeKey(code);
        if (!pump(&watch, pressed + kKeyTimeoutMs, damagedSince, &before)) {
            fprintf(stderr, "%s: no repaint after key %d\n", p->name, k + 1);
            stop(pid, 3000.0);
            return;
        }
        const double latency = watch.lastDamageAt - pressed;
        waitQuiet(&watch);
        if (k == 0) {
            run->firstKeyMs = latency;
        } else {
            keyAreas[*laterKeyCount] = boxArea(&watch) / 1000;
            laterKeys[(*laterKeyCount)++] = latency;
        }
        const int typed = watch.damageEvents;
        typeKey(reset);
        pump(&watch, nowMs() + kKeyTimeoutMs, damagedSince, &typed);
    }
    run->ok = true;
    stop(pid, 3000.0);
}

// The instructions the program runs from its start to its first damage, counted by callgrind,
// which writes its totals (to outFile) when the program is ended there; NAN if it could not be
// counted.
static double countInstructions(Program* p, const char* outFile)
{
    char outOption[4096 + 64];
    snprintf(outOption, sizeof outOption, "--callgrind-out-file=%s", outFile);
    unlink(outFile);
    char* argv[kMaxArgs + 4] = {"valgrind", "--tool=callgrind", "--quiet", outOption};
    for (int i = 0; p->argv[i]; ++i)
        argv[4 + i] = p->argv[i];
    Watch watch;
    const pid_t pid = launch(p->name, argv, kCountedTimeoutMs, &watch);
    if (pid < 0)
        return NAN;
    stop(pid, 60000.0);
    FILE* f = fopen(outFile, "r");
    double total = NAN;
    char line[256];
    while (f && fgets(line, sizeof line, f))
        if (sscanf(line, "totals: %lf", &total) == 1)
            break;
    if (f)
        fclose(f);
    return total;
}

static int compareDoubles(const void* a, const void* b)
{
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double least(const double* values, int n)
{
    double low = NAN;
    for (int i = 0; i < n; ++i)
        if (isnan(low) || values[i] < low)
            low = values[i];
    return low;
}

static double median(double* values, int n)
{
    if (n == 0)
        return NAN;
    qsort(values, n, sizeof *values, compareDoubles);
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

typedef struct {
    double map, paint, paintCpu, rss, pss, priv, firstKey, laterKeys, keyArea, instructions;
    double privByKind[kMappingKinds], dirtyByKind[kMappingKinds];
    int runs;
} Summary;

static Summary summarise(Program* p, int runs)
{
    double map[kMaxRuns], paint[kMaxRuns], paintCpu[kMaxRuns], rss[kMaxRuns], pss[kMaxRuns], priv[kMaxRuns], firstKey[kMaxRuns];
    double byKind[kMappingKinds][kMaxRuns], dirtyByKind[kMappingKinds][kMaxRuns];
    int n = 0;
    for (int r = 0; r < runs; ++r) {
        const Run* run = &p->runs[r];
        if (!run->ok)
            continue;
        map[n] = run->mapMs;
        paint[n] = run->paintMs;
        paintCpu[n] = run->paintCpuMs;
        rss[n] = run->rssKiB / 1024;
        pss[n] = run->pssKiB / 1024;
        priv[n] = run->privateKiB / 1024;
        firstKey[n] = run->firstKeyMs;
        for (int k = 0; k < kMappingKinds; ++k) {
            byKind[k][n] = run->privateByKindKiB[k] / 1024;
            dirtyByKind[k][n] = run->dirtyByKindKiB[k] / 1024;
        }
        ++n;
    }
    Summary s = {median(map, n),   median(paint, n),    median(paintCpu, n), median(rss, n),
                 median(pss, n),   median(priv, n),     median(firstKey, n),
                 median(p->laterKeys, p->laterKeyCount), median(p->keyAreas, p->laterKeyCount),
                 least(p->instructions, p->countedRuns), {0}, {0}, n};
    for (int k = 0; k < kMappingKinds; ++k) {
        s.privByKind[k] = median(byKind[k], n);
        s.dirtyByKind[k] = median(dirtyByKind[k], n);
    }
    return s;
}

static void cell(double value, const char* unit, double reference, bool ratio)
{
    if (isnan(value)) {
        printf(" – |");
        return;
    }
    printf(" %.*f %s", value < 10 ? 1 : 0, value, unit);
    if (ratio && reference > 0)
        printf(" (%.2f ×)", value / reference);
    printf(" |");
}

static bool parseProgram(Program* p, char* argument)
{
    char* equals = strchr(argument, '=');
    if (!equals)
        return false;
    *equals = '\0';
    p->name = argument;
    p->key = XK_5;
    p->reset = XK_BackSpace;
    char* at = strchr(argument, '@');
    if (at) {
        *at = '\0';
        char* slash = strchr(at + 1, '/');
        if (slash) {
            *slash = '\0';
            p->reset = XStringToKeysym(slash + 1);
        }
        p->key = XStringToKeysym(at + 1);
        if (p->key == NoSymbol || p->reset == NoSymbol)
            return false;
    }
    int n = 0;
    for (char* word = strtok(equals + 1, " "); word && n < kMaxArgs - 1; word = strtok(NULL, " "))
        p->argv[n++] = word;
    p->argv[n] = NULL;
    return n > 0;
}

// The machine's floor: one window that fills itself on every expose and key press.
static int xlibWindow(void)
{
    Display* d = XOpenDisplay(NULL);
    if (!d)
        return 1;
    const int screen = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 648, 400, 0, BlackPixel(d, screen),
                                   WhitePixel(d, screen));
    XSetWindowBackgroundPixmap(d, w, None);
    XSelectInput(d, w, ExposureMask | KeyPressMask);
    XMapWindow(d, w);
    GC gc = XCreateGC(d, w, 0, NULL);
    unsigned long shade = 0x406080;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == KeyPress)
            shade ^= 0x202020;
        else if (e.type != Expose || e.xexpose.count != 0)
            continue;
        XSetForeground(d, gc, shade);
        XFillRectangle(d, w, gc, 0, 0, 648, 400);
        XFlush(d);
    }
}

typedef struct {
    Program programs[kMaxPrograms];
    int programCount, runs, keys, counted;
    const char* reference;
    const char* keep;
} Options;

// Reads the command line into options; false on a usage error, reported.
static bool parseArguments(int argc, char* argv[], Options* o)
{
    o->runs = 10;
    o->keys = 8;
    o->counted = 3;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--runs") && i + 1 < argc)
            o->runs = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--keys") && i + 1 < argc)
            o->keys = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--counted") && i + 1 < argc)
            o->counted = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--reference") && i + 1 < argc)
            o->reference = argv[++i];
        else if (!strcmp(argv[i], "--keep") && i + 1 < argc)
            o->keep = argv[++i];
        else if (o->programCount < kMaxPrograms && parseProgram(&o->programs[o->programCount], argv[i]))
            ++o->programCount;
        else {
            fprintf(stderr, "usage: %s [--runs N] [--keys N] [--counted N] [--keep DIR] [--reference NAME] NAME[@KEY]=COMMAND...\n",
                    argv[0]);
            return false;
        }
    }
    if (o->programCount == 0 || o->runs < 1 || o->runs > kMaxRuns || o->keys < 2 || o->keys > kMaxKeys ||
        o->counted < 0 || o->counted > kMaxRuns) {
        fprintf(stderr, "%s: give programs, 1 to %d runs, 2 to %d keys and 0 to %d counted runs\n", argv[0], kMaxRuns,
                kMaxKeys, kMaxRuns);
        return false;
    }
    return true;
}

// Opens $DISPLAY and watches every window on it for maps and damage; false if it cannot.
static bool watchDisplay(const char* self)
{
    display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "%s: cannot open display\n", self);
        return false;
    }
    int major = 0, minor = 0, error = 0;
    if (!XDamageQueryExtension(display, &damageEventBase, &error) ||
        !XResQueryVersion(display, &major, &minor) || !XTestQueryExtension(display, &error, &error, &major, &minor)) {
        fprintf(stderr, "%s: the display lacks DAMAGE, X-Resource or XTEST\n", self);
        return false;
    }
    XSetErrorHandler(ignoreXError);
    root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // Damage on the root window reports drawing into every window on the screen.
    XDamageCreate(display, root, XDamageReportRawRectangles);
    signal(SIGPIPE, SIG_IGN);
    return true;
}

// The timed rounds, each program once a round, after one warm-up round (it fills the page
// cache and font caches; it is not counted); then the counted runs, also interleaved.
static void runAll(Options* o)
{
    for (int r = -1; r < o->runs; ++r) {
        for (int i = 0; i < o->programCount; ++i) {
            Program* p = &o->programs[i];
            Run scratch;
            double later[kMaxKeys], areas[kMaxKeys];
            int laterCount = 0;
            if (r < 0)
                measure(p, 2, &scratch, later, areas, &laterCount);
            else
                measure(p, o->keys, &p->runs[r], p->laterKeys, p->keyAreas, &p->laterKeyCount);
        }
        fprintf(stderr, "\rrun %d of %d", r + 1, o->runs);
    }
    fprintf(stderr, "\n");
    if (o->counted == 0)
        return;
    char scratch[] = "/tmp/velmo-startup-XXXXXX";
    if (!mkdtemp(scratch)) {
        perror("mkdtemp");
        return;
    }
    char outFile[4096];
    for (int r = 0; r < o->counted; ++r) {
        for (int i = 0; i < o->programCount; ++i) {
            Program* p = &o->programs[i];
            if (o->keep)
                snprintf(outFile, sizeof outFile, "%s/%s.%d.callgrind", o->keep, p->name, r + 1);
            else
                snprintf(outFile, sizeof outFile, "%s/callgrind.out", scratch);
            const double count = countInstructions(p, outFile);
            if (!isnan(count))
                p->instructions[p->countedRuns++] = count;
        }
        fprintf(stderr, "\rcounted run %d of %d", r + 1, o->counted);
    }
    fprintf(stderr, "\n");
    snprintf(outFile, sizeof outFile, "%s/callgrind.out", scratch);
    unlink(outFile);
    rmdir(scratch);
}

static void printTables(const Options* o)
{
    Summary summaries[kMaxPrograms];
    Summary ref = {0};
    for (int i = 0; i < o->programCount; ++i) {
        summaries[i] = summarise((Program*)&o->programs[i], o->runs);
        if (o->reference && !strcmp(o->programs[i].name, o->reference))
            ref = summaries[i];
    }
    printf("Medians of %d runs, %d keys each, instructions the least of %d counted runs (ratios to %s):\n\n", o->runs, o->keys,
           o->counted, o->reference ? o->reference : "none");
    // PSS and private memory both depend on which other processes map the same
    // libraries at the time: compare programs within one run, RSS across runs.
    // The area repainted for a key: the bounding box of its damage, in thousands of pixels.
    printf("| program | map | first paint | CPU to paint | instructions to paint | RSS | PSS | private | first key → repaint | later keys → repaint | key repaint area | runs |\n");
    printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (int i = 0; i < o->programCount; ++i) {
        const Summary* s = &summaries[i];
        printf("| %s |", o->programs[i].name);
        cell(s->map, "ms", ref.map, false);
        cell(s->paint, "ms", ref.paint, true);
        cell(s->paintCpu, "ms", ref.paintCpu, true);
        cell(s->instructions / 1e6, "M", ref.instructions / 1e6, true);
        cell(s->rss, "MiB", ref.rss, false);
        cell(s->pss, "MiB", ref.pss, true);
        cell(s->priv, "MiB", ref.priv, true);
        cell(s->firstKey, "ms", ref.firstKey, true);
        cell(s->laterKeys, "ms", ref.laterKeys, true);
        cell(s->keyArea, "kpx", ref.keyArea, false);
        printf(" %d |\n", s->runs);
    }

    // Clean private pages are file pages no other process maps at the time: a second
    // instance shares them and the kernel may drop them; dirty ones are the process's own.
    printf("\nPrivate memory by mapping, MiB (of which dirty):\n\n| program |");
    for (int k = 0; k < kMappingKinds; ++k)
        printf(" %s |", kMappingNames[k]);
    printf("\n|---|");
    for (int k = 0; k < kMappingKinds; ++k)
        printf("---|");
    printf("\n");
    for (int i = 0; i < o->programCount; ++i) {
        printf("| %s |", o->programs[i].name);
        for (int k = 0; k < kMappingKinds; ++k)
            printf(" %.2f (%.2f) |", summaries[i].privByKind[k], summaries[i].dirtyByKind[k]);
        printf("\n");
    }
}

int main(int argc, char* argv[])
{
    if (argc == 2 && !strcmp(argv[1], "--xlib-window"))
        return xlibWindow();
    static Options options;
    if (!parseArguments(argc, argv, &options))
        return 2;
    if (!watchDisplay(argv[0]))
        return 1;
    runAll(&options);
    printTables(&options);
    return 0;
}
