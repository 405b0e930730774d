#include "reader_process.h"

#include "decoding/decoded_picture_wire.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#ifdef MOLVARA_READER_TRIALS
#include <cstdio>
#include <fstream>
#include <grp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define MOLVARA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOLVARA_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef MOLVARA_ADDRESS_SANITIZER
// AddressSanitizer's shadow memory rules out an address-space limit; its own caps stand in. Its
// leak check stops the process with ptrace, which the sandbox forbids: the fuzzer checks the same
// decoders for leaks.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=1024:hard_rss_limit_mb=1536:detect_leaks=0";
}
#endif

namespace molvara {

namespace {

// Above the window's default deadline of 10 s, which speaks first; this one outlives a window
// that is gone.
constexpr rlim_t CpuSeconds = 12;
// The reader's own memory: its heap, its threads' stacks, its libraries' data. The picture file's
// mapping, which it only reads, comes beside it; RLIMIT_DATA counts only memory that can be
// written, so a reader that gives the mapping up gains nothing.
constexpr rlim_t MemoryBytes = rlim_t(1) << 30;

void limit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit value{soft, hard};
    ::setrlimit(resource, &value);
}

// Nothing of the window's but the picture file on standard input, the pipe to the window on
// standard output and the window's standard error; close_range is missing from kernels before
// 5.9.
void closeInheritedDescriptors()
{
    if (::close_range(3, ~0U, 0) == 0)
        return;
    for (long descriptor = 3, end = ::sysconf(_SC_OPEN_MAX); descriptor < end; ++descriptor)
        ::close(int(descriptor));
}

bool writeAll(const void* data, std::int64_t size)
{
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, next, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        size -= written;
    }
    return true;
}

#ifdef MOLVARA_READER_TRIALS
// For the tests only, in a reader of their own.
//
// Before the sandbox closes, the reader plays another kernel: MOLVARA_READER_LANDLOCK names the
// Landlock version it uses (at most the kernel's; 0: none), MOLVARA_READER_NO_NAMESPACES that it
// may not make user namespaces, MOLVARA_READER_FAIL_LANDLOCK (ruleset, rule, restrict) the
// Landlock call that is made to fail; MOLVARA_READER_AS_USER, a user id that a reader run by root
// becomes, as the kernel holds root to no limit of processes; MOLVARA_READER_TRY=second-thread
// starts a thread.
//
// Once the sandbox is closed, MOLVARA_READER_TRY names something a subverted decoder would try.
// What the filter forbids kills the reader; a file outside the readable folders, named by
// MOLVARA_READER_TRY_FILE, must not open or be looked at, nor the window's memory or processors,
// nor more threads or memory than allowed, and the reader ends with status 97 if any of them is.
// Other trials misuse the standard error or the answer.
// The window, asked before the sandbox closes: getppid is not allowed after.
pid_t theWindow = 0;
// Threads the reader may start, as its sandbox was told.
int allowedThreads = 0;
// The picture file's mapping, which a reader may give up to make room.
struct
{
    void* start = nullptr;
    size_t length = 0;
} pictureMapping;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void becomeUser(const std::string& user)
{
    const uid_t id = uid_t(std::strtoul(user.c_str(), nullptr, 10));
    if (user.empty() || ::getuid() != 0 || id == 0)
        return;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(id, id, id) != 0 || ::setresuid(id, id, id) != 0)
        ::_exit(96);
    // A change of user forgets the death signal.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

void findPictureMapping()
{
    struct stat picture
    {
    };
    if (::fstat(STDIN_FILENO, &picture) != 0)
        return;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        unsigned long start = 0, end = 0, offset = 0, inode = 0;
        char permissions[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s %lx %*s %lu", &start, &end, permissions, &offset,
                        &inode) == 5 &&
            inode == picture.st_ino && offset == 0) {
            pictureMapping.start = reinterpret_cast<void*>(start);
            pictureMapping.length = end - start;
            return;
        }
    }
}

ReaderConfinement trialConfinement(ReaderConfinement confinement)
{
    theWindow = ::getppid();
    allowedThreads = confinement.threads;
    findPictureMapping();
    becomeUser(environment("MOLVARA_READER_AS_USER"));
    if (const char* landlock = std::getenv("MOLVARA_READER_LANDLOCK"); landlock && *landlock)
        confinement.landlock = std::atoi(landlock);
    confinement.namespaces = !std::getenv("MOLVARA_READER_NO_NAMESPACES");
    const std::string failing = environment("MOLVARA_READER_FAIL_LANDLOCK");
    if (failing == "ruleset")
        confinement.failLandlockAt = SandboxFailure::LandlockRuleset;
    else if (failing == "rule")
        confinement.failLandlockAt = SandboxFailure::LandlockRule;
    else if (failing == "restrict")
        confinement.failLandlockAt = SandboxFailure::LandlockRestrict;
    if (environment("MOLVARA_READER_TRY") == "second-thread")
        std::thread([] { ::pause(); }).detach();
    return confinement;
}

// As many threads as it can start, up to far more than a reader needs.
void floodWithThreads()
{
    pthread_attr_t small;
    ::pthread_attr_init(&small);
    ::pthread_attr_setstacksize(&small, 64 * 1024);
    int started = 0;
    for (pthread_t thread; started < 200; ++started)
        if (::pthread_create(
                &thread, &small,
                [](void*) -> void* {
                    ::sleep(600);
                    return nullptr;
                },
                nullptr) != 0)
            break;
    if (started > allowedThreads)
        ::_exit(97);
}

// x32's numbering, another architecture to the filter, from a thread that is not the first.
void callAsX32FromAThread()
{
    constexpr long X32 = 0x40000000;
    std::thread([] { ::syscall(X32 | SYS_getpid); }).join();
}

// Memory beyond the reader's own, made room for by giving the picture's mapping up first; the
// mapping is then made again, so that decoding goes on.
void takeMemoryBeyondTheLimit()
{
    if (!pictureMapping.start || ::munmap(pictureMapping.start, pictureMapping.length) != 0)
        ::_exit(98);
    const size_t beyond = size_t(3) << 29; // 1.5 GiB
    if (::mmap(nullptr, beyond, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0) !=
        MAP_FAILED)
        ::_exit(97);
    if (::mmap(pictureMapping.start, pictureMapping.length, PROT_READ, MAP_PRIVATE | MAP_FIXED, STDIN_FILENO,
               0) == MAP_FAILED)
        ::_exit(98);
}

// Whether a file outside exists, and what it is, without opening it to read.
bool looksAtFile(const std::string& file)
{
    struct stat status
    {
    };
    struct statx extended
    {
    };
    char target[PATH_MAX];
    const int path = ::open(file.c_str(), O_PATH | O_CLOEXEC);
    return ::stat(file.c_str(), &status) == 0 || ::lstat(file.c_str(), &status) == 0 ||
           ::statx(AT_FDCWD, file.c_str(), 0, STATX_BASIC_STATS, &extended) == 0 ||
           ::access(file.c_str(), F_OK) == 0 || path >= 0 ||
           ::readlink("/proc/self/exe", target, sizeof target) > 0;
}

void writeToStandardError(const std::string& bytes, std::int64_t times)
{
    for (std::int64_t i = 0; i < times; ++i)
        if (::write(STDERR_FILENO, bytes.data(), bytes.size()) < 0)
            return;
}

// An answer of the size named, whatever the window asked for: the header, then rows of grey.
void answerWithSize(std::int32_t width, std::int32_t height)
{
    DecodedPictureHeader header;
    header.width = width;
    header.height = height;
    header.format = std::int32_t(PixelFormat::Rgb32);
    writeAll(&header, sizeof header);
    const std::string row(size_t(wireRowBytes(width)), '\x80');
    for (std::int32_t y = 0; y < height && writeAll(row.data(), std::int64_t(row.size())); ++y) {
    }
    ::_exit(0);
}

void tryWhatTheSandboxForbids()
{
    const std::string trial = environment("MOLVARA_READER_TRY");
    const std::string file = environment("MOLVARA_READER_TRY_FILE");
    const pid_t victim = pid_t(std::atoi(environment("MOLVARA_READER_TRY_PID").c_str()));
    if (trial == "socket")
        ::socket(AF_INET, SOCK_STREAM, 0);
    else if (trial == "open-for-writing")
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    else if (trial == "create-read-only")
        ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    else if (trial == "run-a-program")
        ::execl("/bin/true", "true", static_cast<char*>(nullptr));
    else if (trial == "fork")
        ::fork();
    else if (trial == "trace")
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    else if (trial == "signal-the-window")
        ::kill(theWindow, SIGCONT);
    else if (trial == "executable-memory")
        ::mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    else if (trial == "read-outside" && ::open(file.c_str(), O_RDONLY | O_CLOEXEC) >= 0)
        ::_exit(97);
    else if (trial == "read-window-memory" &&
             ::open(("/proc/" + std::to_string(theWindow) + "/mem").c_str(), O_RDONLY | O_CLOEXEC) >= 0)
        ::_exit(97);
    else if (trial == "look-at-a-file" && looksAtFile(file))
        ::_exit(97);
    else if (trial == "look-at-the-window") {
        cpu_set_t processors;
        if (::sched_getaffinity(theWindow, sizeof processors, &processors) == 0)
            ::_exit(97);
    } else if (trial == "thread-flood")
        floodWithThreads();
    else if (trial == "x32-from-a-thread")
        callAsX32FromAThread();
    else if (trial == "memory-beyond-the-limit")
        takeMemoryBeyondTheLimit();
    // The pipe to the window made to signal another process when the window reads it.
    else if (trial == "pipe-owner")
        ::fcntl(STDOUT_FILENO, F_SETOWN, victim);
    else if (trial == "pipe-signal")
        ::fcntl(STDOUT_FILENO, F_SETSIG, SIGKILL);
    else if (trial == "pipe-asynchronous")
        ::fcntl(STDOUT_FILENO, F_SETFL, ::fcntl(STDOUT_FILENO, F_GETFL) | O_ASYNC);
    // A lease on the picture's file: whoever opens it for writing would wait.
    else if (trial == "lease")
        ::fcntl(STDIN_FILENO, F_SETLEASE, F_RDLCK);
    else if (trial == "flood-standard-error")
        writeToStandardError(std::string(1 << 20, 'x'), 256);
    else if (trial == "escape-sequences")
        writeToStandardError("\x1b]0;owned\x07\x1b[2J\x1b[31mred\rtext\x1b[0m\n", 1);
    else if (trial == "oversized-answer")
        answerWithSize(40000, 1000);
}
#endif

// "--parent PID" names the process that started the reader. Another parent means that one died
// before the reader could ask to die with it; without the option (run by hand) any parent will do.
bool parentIsTheStarter(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--parent") == 0)
            return std::atoll(argv[i + 1]) == ::getppid();
    return true;
}

} // namespace

PixelSize shownArea(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--shown") != 0)
            continue;
        // "WxH", two numbers and nothing else.
        const char* text = argv[i + 1];
        char* end = nullptr;
        errno = 0;
        const long width = std::strtol(text, &end, 10);
        if (end == text || *end != 'x' || errno != 0)
            return {};
        const char* second = end + 1;
        const long height = std::strtol(second, &end, 10);
        if (end == second || *end != '\0' || errno != 0 || width < 0 || height < 0 || width > INT_MAX ||
            height > INT_MAX)
            return {};
        return {int(width), int(height)};
    }
    return {};
}

bool beginReading(int argc, char** argv)
{
    // Ends with the window that started it, even a window killed or crashed during a load.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!parentIsTheStarter(argc, argv))
        return false;
    closeInheritedDescriptors();
    // A screenful is megabytes: a wider pipe to the window takes it in a few turns, not hundreds.
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
    return true;
}

void limitReaderResources([[maybe_unused]] std::int64_t mappedBytes)
{
#ifndef MOLVARA_ADDRESS_SANITIZER
    limit(RLIMIT_DATA, MemoryBytes, MemoryBytes);
    limit(RLIMIT_AS, MemoryBytes + rlim_t(mappedBytes), MemoryBytes + rlim_t(mappedBytes));
#endif
    limit(RLIMIT_CPU, CpuSeconds, CpuSeconds + 1);
    limit(RLIMIT_CORE, 0, 0);
}

void shutReaderIn(ReaderConfinement confinement)
{
#ifdef MOLVARA_READER_TRIALS
    confinement = trialConfinement(confinement);
#endif
    if (const SandboxFailure failure = enterReaderSandbox(confinement); failure != SandboxFailure::None)
        ::_exit(sendRefusal(PictureFault::NoSandbox, {}, failure) ? 0 : 1);
#ifdef MOLVARA_READER_TRIALS
    tryWhatTheSandboxForbids();
#endif
}

bool sendRefusal(PictureFault fault, PixelSize size, SandboxFailure sandbox)
{
    DecodedPictureHeader header;
    header.fault = std::uint32_t(fault);
    header.detail = std::uint32_t(sandbox);
    // The window takes a size with the refusals that name one only.
    if (faultNamesSize(fault)) {
        header.width = size.width;
        header.height = size.height;
    }
    return writeAll(&header, sizeof header);
}

bool sendHeader(PixelSize size, PixelFormat format)
{
    DecodedPictureHeader header;
    header.width = size.width;
    header.height = size.height;
    header.format = std::int32_t(format);
    return writeAll(&header, sizeof header);
}

bool sendBytes(const unsigned char* bytes, std::int64_t count)
{
    return writeAll(bytes, count);
}

bool sendEnd(PictureFault fault)
{
    DecodedPictureEnd end;
    end.fault = std::uint32_t(fault);
    return writeAll(&end, sizeof end);
}

bool sendRows(PixelSize size, PixelFormat format, const unsigned char* rows)
{
    return sendHeader(size, format) && sendBytes(rows, wireRowBytes(size.width) * size.height) &&
           sendEnd(PictureFault::None);
}

} // namespace molvara
