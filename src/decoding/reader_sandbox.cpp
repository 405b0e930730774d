#include "reader_sandbox.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// Reading is allowed beneath each folder, nothing else anywhere: no writing, making or removing
// files, no running programs and, where the kernel knows them, no network and no signals or
// abstract sockets outside the process. Said nothing of where Landlock is missing.
void confineFiles(const QStringList& readableFolders)
{
    const int version = landlockVersion();
    if (version < 1)
        return;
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
    const Descriptor ruleset(int(::syscall(SYS_landlock_create_ruleset, &attributes, attributesSize, 0)));
    if (ruleset.value() < 0)
        return;
    for (const QString& folder : readableFolders) {
        const Descriptor path(::open(QFile::encodeName(folder).constData(), O_PATH | O_CLOEXEC));
        struct stat status
        {
        };
        if (path.value() < 0 || ::fstat(path.value(), &status) != 0)
            continue;
        const PathBeneath rule{S_ISDIR(status.st_mode) ? ReadFile | ReadFolder : ReadFile, path.value()};
        ::syscall(SYS_landlock_add_rule, ruleset.value(), PathBeneathRule, &rule, 0);
    }
    ::syscall(SYS_landlock_restrict_self, ruleset.value(), 0);
}

class SystemCallFilter
{
public:
    SystemCallFilter() : m_context(::seccomp_init(SCMP_ACT_KILL_PROCESS)) {}
    ~SystemCallFilter() { ::seccomp_release(m_context); }
    SystemCallFilter(const SystemCallFilter&) = delete;
    SystemCallFilter& operator=(const SystemCallFilter&) = delete;

    template <typename... Conditions> void allow(const char* name, Conditions... conditions)
    {
        add(SCMP_ACT_ALLOW, name, conditions...);
    }
    void refuse(const char* name, int error) { add(SCMP_ACT_ERRNO(quint32(error)), name); }
    // Every thread, also those started before, and those started later, which inherit it.
    bool load()
    {
        return m_context && m_complete && ::seccomp_attr_set(m_context, SCMP_FLTATR_CTL_TSYNC, 1) == 0 &&
               ::seccomp_load(m_context) == 0;
    }

private:
    template <typename... Conditions> void add(quint32 action, const char* name, Conditions... conditions)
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

bool installSystemCallFilter()
{
    // Flags with which open would write, truncate or make a file.
    constexpr scmp_datum_t Writing =
        O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND | (O_TMPFILE & ~O_DIRECTORY);
    constexpr scmp_datum_t Thread = CLONE_THREAD;
    SystemCallFilter filter;
    // The decoded picture to the window, messages to its standard error, wake-ups of the event
    // loop; no descriptor open for writing can be made.
    for (const char* name : {"read", "readv", "pread64", "write", "writev", "lseek", "close"})
        filter.allow(name);
    // Fonts that text in a metafile asks for are opened when it is drawn, and fontconfig looks at
    // its folders first: for reading only, and only in those folders where Landlock is there.
    filter.allow("openat", argumentBits(2, Writing, 0));
    filter.allow("open", argumentBits(1, Writing, 0));
    for (const char* name : {"fstat", "newfstatat", "statx", "fstatfs", "statfs", "fadvise64", "getdents64",
                             "readlink", "readlinkat", "access", "faccessat", "faccessat2", "fcntl"})
        filter.allow(name);
    // Memory, but no new executable memory: everything that runs was loaded before.
    filter.allow("mmap", argumentBits(2, PROT_EXEC, 0));
    filter.allow("mprotect", argumentBits(2, PROT_EXEC, 0));
    for (const char* name : {"munmap", "mremap", "brk", "madvise"})
        filter.allow(name);
    // Threads, which Qt starts to convert and scale large pictures, but no processes. clone3
    // hides its flags from the filter: refused, glibc falls back to clone.
    filter.allow("clone", argumentBits(0, Thread, Thread));
    filter.refuse("clone3", ENOSYS);
    filter.allow("eventfd2"); // the event loop Qt gives every thread it starts
    for (const char* name :
         {"futex", "set_robust_list", "rseq", "sched_yield", "sched_getaffinity", "exit", "exit_group",
          "rt_sigprocmask", "rt_sigaction", "rt_sigreturn", "getpid", "gettid"})
        filter.allow(name);
    filter.allow("prctl", argumentIs(0, PR_SET_NAME)); // a thread's name
    // abort() signals the process itself; no other process can be signalled.
    filter.allow("tgkill", argumentIs(0, scmp_datum_t(::getpid())));
    for (const char* name :
         {"clock_gettime", "clock_getres", "gettimeofday", "nanosleep", "clock_nanosleep", "getrandom"})
        filter.allow(name);
    // glibc's qsort asks for the machine's memory size before sorting a large array, as
    // fontconfig does with every font when text needs a fallback.
    filter.allow("sysinfo");
#ifdef MOLVARA_SANITIZED
    // UndefinedBehaviorSanitizer checks that memory can be read by writing it into a pipe;
    // AddressSanitizer gives every thread a stack of its own for signals.
    filter.allow("pipe2");
    filter.allow("sigaltstack");
#endif
    return filter.load();
}

} // namespace

int landlockVersion()
{
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, CreateRulesetVersion);
    return version < 0 ? 0 : int(version);
}

bool enterReaderSandbox(const QStringList& readableFolders)
{
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    confineFiles(readableFolders);
    return installSystemCallFilter();
}

} // namespace molvara
