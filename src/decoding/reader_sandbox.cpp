#include "reader_sandbox.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <string>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define MOLVARA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOLVARA_SANITIZED 1
#endif
#endif

namespace molvara {

namespace {

// The rights over files each version of Landlock knows; older kernel headers lack the later ones.
constexpr __u64 FileRightsOfVersion1 = (1ULL << 13) - 1; // execute .. make symbolic link
constexpr __u64 Refer = 1ULL << 13;                      // version 2
constexpr __u64 Truncate = 1ULL << 14;                   // version 3
constexpr __u64 DeviceIoctl = 1ULL << 15;                // version 5
constexpr __u64 TcpBindAndConnect = 3;                   // version 4
constexpr __u64 AbstractSocketsAndSignals = 3;           // version 6: scopes
constexpr __u64 ReadFile = 1ULL << 2;
constexpr __u64 ReadFolder = 1ULL << 3;
constexpr __u32 CreateRulesetVersion = 1;
constexpr int PathBeneathRule = 1;

// The ruleset's attributes as the newest kernels read them; older ones are given a prefix.
struct RulesetAttributes
{
    __u64 handledFileAccess;
    __u64 handledNetworkAccess;
    __u64 scoped;
};

struct [[gnu::packed]] PathBeneath
{
    __u64 allowedAccess;
    __s32 parent;
};

class Descriptor
{
public:
    explicit Descriptor(int value) : m_value(value) {}
    ~Descriptor()
    {
        if (m_value >= 0)
            ::close(m_value);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int value() const { return m_value; }

private:
    int m_value;
};

// The step that failed, with what the kernel said, for the window's report.
SandboxFailure failure(SandboxFailure step, const char* what, const std::string& where = {},
                       int error = errno)
{
    std::fprintf(stderr, "molvara-picture-reader: cannot shut itself in: %s%s%s: %s\n", what,
                 where.empty() ? "" : " ", where.c_str(), std::strerror(error));
    return step;
}

// Landlock and the mount namespace bind the calling thread only, and a user namespace cannot be
// entered by a process with more: a thread started before would stay outside. AddressSanitizer
// runs one of its own, which watches the reader's memory (hard_rss_limit_mb) and runs nothing
// of the decoders; the filter binds it too.
bool hasOnlyItsOwnThreads()
{
#ifdef MOLVARA_SANITIZED
    constexpr int Allowed = 2;
#else
    constexpr int Allowed = 1;
#endif
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Threads:")) {
            char* end = nullptr;
            const long threads = std::strtol(line.c_str() + 8, &end, 10);
            return end != line.c_str() + 8 && threads >= 1 && threads <= Allowed;
        }
    return false;
}

// Reading is allowed beneath each folder, nothing else anywhere: no writing, making or removing
// files, no running programs and, where the kernel knows them, no network and no signals or
// abstract sockets outside the process. What versions before 6 lack, the system call filter
// forbids anyway (sockets, truncating, linking, renaming, ioctl, signals to others).
SandboxFailure confineFilesWithLandlock(const ReaderConfinement& confinement)
{
    const int version = confinement.landlock;
    RulesetAttributes attributes{FileRightsOfVersion1, 0, 0};
    size_t attributesSize = sizeof attributes.handledFileAccess;
    if (version >= 2)
        attributes.handledFileAccess |= Refer;
    if (version >= 3)
        attributes.handledFileAccess |= Truncate;
    if (version >= 4) {
        attributes.handledNetworkAccess = TcpBindAndConnect;
        attributesSize = offsetof(RulesetAttributes, scoped);
    }
    if (version >= 5)
        attributes.handledFileAccess |= DeviceIoctl;
    if (version >= 6) {
        attributes.scoped = AbstractSocketsAndSignals;
        attributesSize = sizeof attributes;
    }
    const bool breakRuleset = confinement.failLandlockAt == SandboxFailure::LandlockRuleset;
    const Descriptor ruleset(int(
        ::syscall(SYS_landlock_create_ruleset, &attributes, breakRuleset ? size_t(1) : attributesSize, 0)));
    if (ruleset.value() < 0)
        return failure(SandboxFailure::LandlockRuleset, "landlock_create_ruleset");
    for (const std::string& name : confinement.readableFolders) {
        const Descriptor path(::open(name.c_str(), O_PATH | O_CLOEXEC));
        struct stat status
        {
        };
        // fontconfig names folders a user may never have made: nothing there to allow.
        if (path.value() < 0 || ::fstat(path.value(), &status) != 0)
            continue;
        const bool breakRule = confinement.failLandlockAt == SandboxFailure::LandlockRule;
        const PathBeneath rule{S_ISDIR(status.st_mode) ? ReadFile | ReadFolder : ReadFile,
                               breakRule ? -1 : path.value()};
        if (::syscall(SYS_landlock_add_rule, ruleset.value(), PathBeneathRule, &rule, 0) != 0)
            return failure(SandboxFailure::LandlockRule, "landlock_add_rule", name);
    }
    const bool breakRestrict = confinement.failLandlockAt == SandboxFailure::LandlockRestrict;
    if (::syscall(SYS_landlock_restrict_self, breakRestrict ? -1 : ruleset.value(), 0) != 0)
        return failure(SandboxFailure::LandlockRestrict, "landlock_restrict_self");
    return SandboxFailure::None;
}

// Qt sizes its thread pools by the processors the process may run on: a couple keep them to a
// couple of threads each.
constexpr int ProcessorsForThreads = 2;

// The processes and threads the kernel counts against RLIMIT_NPROC: those of the user's real
// id, each thread one. What /proc does not show (another PID namespace) is missed.
long tasksOfUser(uid_t user)
{
    DIR* const processes = ::opendir("/proc");
    if (!processes)
        return -1;
    long tasks = 0;
    while (const dirent* entry = ::readdir(processes)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        const Descriptor status(::openat(::dirfd(processes), (std::string(entry->d_name) + "/status").c_str(),
                                         O_RDONLY | O_CLOEXEC));
        char text[4096];
        const ssize_t length = status.value() < 0 ? -1 : ::read(status.value(), text, sizeof text - 1);
        if (length <= 0)
            continue; // ended meanwhile
        text[length] = '\0';
        const char* const uid = std::strstr(text, "\nUid:");
        const char* const threads = std::strstr(text, "\nThreads:");
        if (uid && threads && std::strtoul(uid + 5, nullptr, 10) == user)
            tasks += std::strtol(threads + 9, nullptr, 10);
    }
    ::closedir(processes);
    return tasks;
}

// The kernel refuses a new thread or process once the user runs RLIMIT_NPROC of them, so the
// limit is what the user runs now plus the threads allowed. The user's other programs may start
// some of their own meanwhile, which the allowance has to absorb too: one it takes away makes a
// pool thread fail to start, and the picture take too long. Root is exempt in the kernel.
SandboxFailure boundThreads(int threads)
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (::sched_getaffinity(0, sizeof processors, &processors) == 0) {
        int kept = 0;
        for (int processor = 0; processor < CPU_SETSIZE; ++processor)
            if (CPU_ISSET(processor, &processors) && ++kept > ProcessorsForThreads)
                CPU_CLR(processor, &processors);
        ::sched_setaffinity(0, sizeof processors, &processors);
    }
    const long running = tasksOfUser(::getuid());
    if (running < 1)
        return failure(SandboxFailure::ThreadLimit, "counting the user's processes in /proc", {}, ESRCH);
    const rlimit limit{rlim_t(running + threads), rlim_t(running + threads)};
    if (::setrlimit(RLIMIT_NPROC, &limit) != 0)
        return failure(SandboxFailure::ThreadLimit, "setrlimit(RLIMIT_NPROC)");
    return SandboxFailure::None;
}

bool writeWhole(const char* path, const std::string& text)
{
    const Descriptor file(::open(path, O_WRONLY | O_CLOEXEC));
    return file.value() >= 0 && ::write(file.value(), text.data(), text.size()) == ssize_t(text.size());
}

// The mount flags a bind mount of `path` must keep: in a user namespace, those of the original
// that the kernel locks (nosuid, nodev, noexec, the access time flags) cannot be dropped.
unsigned long lockedFlagsOf(const char* path)
{
    struct statvfs status
    {
    };
    if (::statvfs(path, &status) != 0)
        return 0;
    unsigned long flags = 0;
    for (const auto& [kept, mountFlag] :
         {std::pair{ST_NOATIME, MS_NOATIME}, std::pair{ST_NODIRATIME, MS_NODIRATIME},
          std::pair{ST_RELATIME, MS_RELATIME}})
        if (status.f_flag & kept)
            flags |= mountFlag;
    return flags;
}

// Without Landlock: a mount namespace of the reader's own whose root is an empty, read-only
// folder in memory that holds only the readable folders, bound read-only at their own paths.
// Nothing else of the file system, not even /proc, can be named any more. The user namespace
// that allows it gives no rights outside it, and the filter forbids mounting anything after.
SandboxFailure confineFilesWithNamespaces(const ReaderConfinement& confinement)
{
    if (!confinement.namespaces)
        return failure(SandboxFailure::NoNamespace, "unshare", {}, ENOSYS);
    const std::string user = std::to_string(::getuid());
    const std::string group = std::to_string(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return failure(SandboxFailure::NoNamespace, "unshare");
    // The same user and group inside as outside, so that files are read with the same rights.
    if (!writeWhole("/proc/self/setgroups", "deny") ||
        !writeWhole("/proc/self/uid_map", user + ' ' + user + " 1") ||
        !writeWhole("/proc/self/gid_map", group + ' ' + group + " 1"))
        return failure(SandboxFailure::NoNamespace, "user namespace map");
    constexpr unsigned long Closed = MS_NOSUID | MS_NODEV | MS_NOEXEC;
    // /tmp is there on every system; the mount covers it inside this namespace only.
    const std::string root = "/tmp";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("molvara-picture-reader", root.c_str(), "tmpfs", Closed, "size=64k,mode=0755") != 0)
        return failure(SandboxFailure::NoNamespace, "mount", root);
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    for (const std::string& folder : confinement.readableFolders) {
        std::error_code error;
        const fs::path real = fs::canonical(folder, error);
        if (!error)
            folders.push_back(real.string());
    }
    std::sort(folders.begin(), folders.end()); // a folder before those beneath it, which it holds already
    std::string bound;
    for (const std::string& source : folders) {
        if (!bound.empty() && (source == bound || source.starts_with(bound + '/')))
            continue;
        const std::string target = root + source;
        std::error_code error;
        const bool isFolder = fs::is_directory(source, error);
        fs::create_directories(isFolder ? fs::path(target) : fs::path(target).parent_path(), error);
        const bool madeTarget =
            !error && (isFolder ||
                       Descriptor(::open(target.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644)).value() >= 0);
        if (!madeTarget || ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
            return failure(SandboxFailure::NoNamespace, "bind", source);
        // Read-only too, though the filter already refuses every way of writing.
        ::mount(nullptr, target.c_str(), nullptr,
                MS_REMOUNT | MS_BIND | MS_RDONLY | Closed | lockedFlagsOf(source.c_str()), nullptr);
        if (isFolder)
            bound = source;
    }
    // The new root over the old, which is then let go of.
    if (::chdir(root.c_str()) != 0 || ::syscall(SYS_pivot_root, ".", ".") != 0 ||
        ::umount2(".", MNT_DETACH) != 0 || ::chdir("/") != 0)
        return failure(SandboxFailure::NoNamespace, "pivot_root", root);
    ::mount(nullptr, "/", nullptr, MS_REMOUNT | MS_RDONLY | Closed, nullptr);
    return SandboxFailure::None;
}

class SystemCallFilter
{
public:
    // A call of another architecture (x32's numbers, say) ends the process too, not just the
    // thread that made it, which is libseccomp's default.
    SystemCallFilter() : m_context(::seccomp_init(SCMP_ACT_KILL_PROCESS))
    {
        if (!m_context || ::seccomp_attr_set(m_context, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) != 0)
            m_complete = false;
    }
    ~SystemCallFilter() { ::seccomp_release(m_context); }
    SystemCallFilter(const SystemCallFilter&) = delete;
    SystemCallFilter& operator=(const SystemCallFilter&) = delete;

    template <typename... Conditions> void allow(const char* name, Conditions... conditions)
    {
        add(SCMP_ACT_ALLOW, name, conditions...);
    }
    template <typename... Conditions> void refuse(const char* name, int error, Conditions... conditions)
    {
        add(SCMP_ACT_ERRNO(std::uint32_t(error)), name, conditions...);
    }
    // Every thread, also those started before, and those started later, which inherit it.
    bool load()
    {
        return m_context && m_complete && ::seccomp_attr_set(m_context, SCMP_FLTATR_CTL_TSYNC, 1) == 0 &&
               ::seccomp_load(m_context) == 0;
    }

private:
    template <typename... Conditions>
    void add(std::uint32_t action, const char* name, Conditions... conditions)
    {
        const int number = ::seccomp_syscall_resolve_name(name);
        // A call this architecture does not have, as open on those that only have openat.
        if (number == __NR_SCMP_ERROR || !m_context)
            return;
        const scmp_arg_cmp arguments[] = {conditions..., scmp_arg_cmp{}};
        if (::seccomp_rule_add_array(m_context, action, number, sizeof...(conditions), arguments) != 0)
            m_complete = false;
    }

    scmp_filter_ctx m_context;
    bool m_complete = true;
};

scmp_arg_cmp argumentIs(unsigned argument, scmp_datum_t value)
{
    return {argument, SCMP_CMP_EQ, value, 0};
}

// The argument's bits in `mask` are those of `value`.
scmp_arg_cmp argumentBits(unsigned argument, scmp_datum_t mask, scmp_datum_t value)
{
    return {argument, SCMP_CMP_MASKED_EQ, mask, value};
}

// Every call allowed, with the arguments it is allowed with, and why decoding needs it.
bool installSystemCallFilter(bool opensFiles, bool startsThreads)
{
    // Flags with which open would write, truncate or make a file.
    constexpr scmp_datum_t Writing =
        O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND | (O_TMPFILE & ~O_DIRECTORY);
    const scmp_datum_t itself = scmp_datum_t(::getpid());
    SystemCallFilter filter;
    // The decoded picture to the window, messages to its standard error (a pipe the window
    // reads with a cap), wake-ups of the event loop. The descriptors are the reader's own; none
    // open for writing can be made. lseek: FreeType reads fonts through stdio.
    for (const char* name : {"read", "readv", "pread64", "write", "writev", "lseek", "close"})
        filter.allow(name);
    if (opensFiles) {
        // Fonts that text in a metafile asks for are opened as it is drawn: for reading only, and
        // only in the fonts' folders (Landlock, or the mount namespace that holds nothing else).
        // Landlock does not govern O_PATH, which tells whether a file exists anywhere.
        filter.allow("openat", argumentBits(2, Writing | O_PATH, 0));
        filter.refuse("openat", EACCES, argumentBits(2, O_PATH, O_PATH));
        filter.allow("open", argumentBits(1, Writing | O_PATH, 0));
        filter.refuse("open", EACCES, argumentBits(1, O_PATH, O_PATH));
        for (const char* name : {"getdents64", "fadvise64"})
            filter.allow(name);
        // Nor does it govern looking at a path: existence, size, owner and times of any file.
        // Fonts are looked at through their descriptors; refused rather than fatal, as a
        // library may look (Qt reads /proc/self/exe).
        for (const char* name :
             {"readlink", "readlinkat", "access", "faccessat", "faccessat2", "statfs", "stat", "lstat"})
            filter.refuse(name, EACCES);
        filter.refuse("newfstatat", EACCES, argumentBits(3, AT_EMPTY_PATH, 0));
        filter.refuse("statx", EACCES, argumentBits(2, AT_EMPTY_PATH, 0));
    } else {
        // A raster picture is decoded from memory: nothing is opened, not even for reading,
        // whether or not Landlock is there. Refused rather than fatal, as a library may look.
        filter.refuse("openat", EACCES);
        filter.refuse("open", EACCES);
    }
    // Looking at the descriptors the reader has: its picture, the fonts it opened. glibc's
    // fstat is newfstatat with an empty path.
    for (const char* name : {"fstat", "fstatfs"})
        filter.allow(name);
    filter.allow("newfstatat", argumentBits(3, AT_EMPTY_PATH, AT_EMPTY_PATH));
    filter.allow("statx", argumentBits(2, AT_EMPTY_PATH, AT_EMPTY_PATH));
    // fcntl only to read and set a descriptor's own flags and to copy it above the standard
    // ones: no owner or signal for the pipe (F_SETOWN, F_SETSIG, O_ASYNC would signal any
    // process of the user), no lease, no lock.
    for (const scmp_datum_t command : {F_GETFD, F_SETFD, F_GETFL, F_DUPFD_CLOEXEC})
        filter.allow("fcntl", argumentIs(1, command));
    filter.allow("fcntl", argumentIs(1, F_SETFL), argumentBits(2, O_ASYNC, 0));
    // Memory, but no new executable memory: everything that runs was loaded before. Nothing
    // locked in memory, no huge pages, no stack that grows by itself.
    constexpr scmp_datum_t StrangeMappings = MAP_LOCKED | MAP_GROWSDOWN | MAP_HUGETLB | MAP_SYNC;
    filter.allow("mmap", argumentBits(2, PROT_EXEC, 0), argumentBits(3, StrangeMappings, 0));
    filter.allow("mprotect", argumentBits(2, PROT_EXEC, 0));
    for (const char* name : {"munmap", "mremap", "brk"})
        filter.allow(name);
    // malloc gives memory back and glibc's threads their stacks' unused part; nothing else
    // (no merging, poisoning, copying into children).
    for (const scmp_datum_t advice :
         {MADV_DONTNEED, MADV_FREE, MADV_WILLNEED, MADV_HUGEPAGE, MADV_NOHUGEPAGE})
        filter.allow("madvise", argumentIs(2, advice));
    if (startsThreads) {
        // Threads, which Qt starts to convert and scale large pictures (as many as the kernel's
        // limit leaves), but no processes and no namespaces: clone only with CLONE_THREAD and
        // nothing that makes a namespace or traces. clone3 hides its flags from the filter:
        // refused, glibc falls back to clone.
        constexpr scmp_datum_t Required = CLONE_THREAD | CLONE_VM | CLONE_SIGHAND;
        constexpr scmp_datum_t Forbidden = CLONE_NEWNS | CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET |
                                           CLONE_NEWIPC | CLONE_NEWUTS | CLONE_NEWCGROUP | CLONE_PTRACE |
                                           CLONE_UNTRACED | CLONE_PARENT | CLONE_VFORK;
        filter.allow("clone", argumentBits(0, Required | Forbidden, Required));
        filter.refuse("clone3", ENOSYS);
        filter.allow("eventfd2"); // the event loop Qt gives every thread it starts
    }
    // Waiting, thread bookkeeping, and signal masks and handlers of its own.
    for (const char* name : {"futex", "set_robust_list", "rseq", "sched_yield", "exit", "exit_group",
                             "rt_sigprocmask", "rt_sigaction", "rt_sigreturn", "getpid", "gettid"})
        filter.allow(name);
    // How many threads to start (Qt), of the reader itself only. Another id is answered "not
    // implemented", which glibc's pthread_getattr_np, naming a thread by its own id, takes as
    // no affinity to tell.
    filter.allow("sched_getaffinity", argumentIs(0, 0));
    filter.allow("sched_getaffinity", argumentIs(0, itself));
    filter.refuse("sched_getaffinity", ENOSYS, scmp_arg_cmp{0, SCMP_CMP_GT, 0, 0});
    filter.allow("prctl", argumentIs(0, PR_SET_NAME)); // a thread's name
    // abort() signals the process itself; no other process can be signalled.
    filter.allow("tgkill", argumentIs(0, itself));
    // Clocks and sleeps; fontconfig's and Qt's hash seeds.
    for (const char* name :
         {"clock_gettime", "clock_getres", "gettimeofday", "nanosleep", "clock_nanosleep", "getrandom"})
        filter.allow(name);
    // glibc's qsort asks for the machine's memory size before sorting a large array, as
    // fontconfig does with every font when text needs a fallback.
    filter.allow("sysinfo");
#ifdef MOLVARA_SANITIZED
    // UndefinedBehaviorSanitizer checks that memory can be read by writing it into a pipe;
    // AddressSanitizer gives every thread a stack of its own for signals, advises the kernel on
    // its shadow memory in ways of its own, and its thread measures the reader's memory, with
    // getrusage as /proc cannot be read.
    filter.allow("pipe2");
    filter.allow("sigaltstack");
    filter.allow("madvise");
    filter.allow("getrusage", argumentIs(0, scmp_datum_t(RUSAGE_SELF)));
#endif
    return filter.load();
}

} // namespace

int landlockVersion()
{
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, CreateRulesetVersion);
    return version < 0 ? 0 : int(version);
}

SandboxFailure enterReaderSandbox(const ReaderConfinement& confinement)
{
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return failure(SandboxFailure::NoNewPrivileges, "prctl(PR_SET_NO_NEW_PRIVS)");
    if (!hasOnlyItsOwnThreads())
        return failure(SandboxFailure::MoreThanOneThread, "more than one thread", {}, EBUSY);
    if (confinement.threads > 0)
        if (const SandboxFailure bounded = boundThreads(confinement.threads); bounded != SandboxFailure::None)
            return bounded;
    const bool opensFiles = !confinement.readableFolders.empty();
    const int kernelVersion = landlockVersion();
    const int landlock =
        confinement.landlock < 0 ? kernelVersion : std::min(confinement.landlock, kernelVersion);
    // A raster reader opens nothing, which the filter alone ensures; its Landlock domain also
    // keeps it from other processes' memory. Version 1 is enough: the filter forbids what later
    // ones add.
    SandboxFailure confined = SandboxFailure::None;
    if (landlock >= 1)
        confined = confineFilesWithLandlock({confinement.readableFolders, confinement.threads, landlock,
                                             confinement.namespaces, confinement.failLandlockAt});
    else if (opensFiles)
        confined = confineFilesWithNamespaces(confinement);
    if (confined != SandboxFailure::None)
        return confined;
    if (!installSystemCallFilter(opensFiles, confinement.threads > 0))
        return failure(SandboxFailure::Filter, "seccomp", {}, EINVAL);
    return SandboxFailure::None;
}

} // namespace molvara
