#include "platform/confinement.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/run_time_error.h"

namespace bravano {
namespace {

// ---- Landlock ----

// The kernel's Landlock interface as its later versions have it; this system's header may
// predate them. Each version adds the rights a ruleset of that version handles.
struct LandlockRulesetAttributes {
  std::uint64_t handledAccessFs = 0;
  std::uint64_t handledAccessNet = 0;
  std::uint64_t scoped = 0;
};
constexpr std::uint64_t kExecute = 1ULL << 0;
constexpr std::uint64_t kWriteFile = 1ULL << 1;
constexpr std::uint64_t kReadFile = 1ULL << 2;
constexpr std::uint64_t kReadDir = 1ULL << 3;
constexpr std::uint64_t kMakeRegular = 1ULL << 8;
constexpr std::uint64_t kTruncate = 1ULL << 14;     // version 3
constexpr std::uint64_t kIoctlDevice = 1ULL << 15;  // version 5
// The file-system rights of version 1 (executing to making a symbolic link), then each one
// a later version added: moving a file between folders (2), cutting a file short (3), the
// ioctl calls on a device (5).
constexpr std::uint64_t kVersionOneRights = (1ULL << 13) - 1;
constexpr std::uint64_t kReferRight = 1ULL << 13;
constexpr int kReferVersion = 2;
constexpr int kTruncateVersion = 3;
constexpr int kNetworkVersion = 4;
constexpr int kIoctlDeviceVersion = 5;
constexpr int kScopeVersion = 6;
// Version 4: binding and connecting TCP sockets. Version 6: abstract Unix sockets and
// signals to processes outside the confinement.
constexpr std::uint64_t kNetBindTcp = 1ULL << 0;
constexpr std::uint64_t kNetConnectTcp = 1ULL << 1;
constexpr std::uint64_t kScopeAbstractUnixSocket = 1ULL << 0;
constexpr std::uint64_t kScopeSignal = 1ULL << 1;
// The rights a rule on a file (not a folder) may give.
constexpr std::uint64_t kFileRights = kExecute | kWriteFile | kReadFile | kTruncate | kIoctlDevice;

constexpr std::uint64_t kReadFolderRights = kReadFile | kReadDir;
constexpr std::uint64_t kReadFileRights = kReadFile;
constexpr std::uint64_t kWriteFileRights = kReadFile | kWriteFile | kTruncate;
constexpr std::uint64_t kCreateRights = kReadFolderRights | kWriteFileRights | kMakeRegular;
constexpr std::uint64_t kDeviceRights = kReadFile | kWriteFile | kIoctlDevice;

int landlockVersion() {
  const long version =
      ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  return version < 0 ? 0 : static_cast<int>(version);
}

std::uint64_t handledFileRights(int version) {
  std::uint64_t rights = kVersionOneRights;
  if (version >= kReferVersion) rights |= kReferRight;
  if (version >= kTruncateVersion) rights |= kTruncate;
  if (version >= kIoctlDeviceVersion) rights |= kIoctlDevice;
  return rights;
}

// Closes a descriptor when its scope ends.
class OwnedDescriptor {
 public:
  explicit OwnedDescriptor(int fd) : fd_(fd) {}
  ~OwnedDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void refused(const char* what) {
  throw RunTimeError(ErrorNumber::PermissionDenied, what, systemReason(errno));
}

class LandlockRuleset {
 public:
  explicit LandlockRuleset(int version)
      : handled_(handledFileRights(version)), fd_(create(version, handled_)) {
    if (fd_.get() < 0) refused("Landlock");
  }

  // The rights on the file or folder the path leads to, links followed; a path that leads
  // nowhere adds nothing.
  void allow(const std::string& path, std::uint64_t rights) {
    const OwnedDescriptor target(::open(path.c_str(), O_PATH | O_CLOEXEC));
    struct stat info {};
    if (target.get() < 0 || ::fstat(target.get(), &info) != 0) return;
    if (!S_ISDIR(info.st_mode)) rights &= kFileRights;
    landlock_path_beneath_attr rule{};
    rule.allowed_access = rights & handled_;
    rule.parent_fd = target.get();
    if (rule.allowed_access == 0) return;
    if (::syscall(SYS_landlock_add_rule, fd_.get(), LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0) {
      refused(path.c_str());
    }
  }

  void restrictSelf() {
    if (::syscall(SYS_landlock_restrict_self, fd_.get(), 0) != 0) refused("Landlock");
  }

 private:
  static int create(int version, std::uint64_t handled) {
    LandlockRulesetAttributes attributes;
    attributes.handledAccessFs = handled;
    // No network rule follows: no TCP port can be bound or connected to.
    size_t size = sizeof attributes.handledAccessFs;
    if (version >= kNetworkVersion) {
      attributes.handledAccessNet = kNetBindTcp | kNetConnectTcp;
      size = offsetof(LandlockRulesetAttributes, scoped);
    }
    if (version >= kScopeVersion) {
      attributes.scoped = kScopeAbstractUnixSocket | kScopeSignal;
      size = sizeof attributes;
    }
    return static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0));
  }

  std::uint64_t handled_;
  OwnedDescriptor fd_;
};

// A build with the address and undefined-behaviour checks has a runtime of its own that
// works at report and exit time; it is never shipped.
constexpr bool kSanitizedBuild =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

void applyLandlock(int version, const FileAccessRules& rules) {
  LandlockRuleset ruleset(version);
  for (const auto& path : rules.readableFolders) ruleset.allow(path, kReadFolderRights);
  for (const auto& path : rules.listableFolders) ruleset.allow(path, kReadDir);
  for (const auto& path : rules.readableFiles) ruleset.allow(path, kReadFileRights);
  for (const auto& path : rules.writableFiles) ruleset.allow(path, kWriteFileRights);
  for (const auto& path : rules.creatableFolders) ruleset.allow(path, kCreateRights);
  for (const auto& path : rules.devices) ruleset.allow(path, kDeviceRights);
  // The leak check at exit lists the process's threads and maps in /proc.
  if (kSanitizedBuild) ruleset.allow("/proc", kReadFolderRights);
  ruleset.restrictSelf();
}

// ---- seccomp ----

// The system calls a confined process may still make, a group of names to a line; every other
// one fails with EPERM. Each is named as this system's libseccomp knows it; a name this
// architecture lacks (open on arm64, say) is passed over.
const char* const kAllowedCalls[] = {
    // Reading and writing the descriptors already open, and the files Landlock leaves
    // reachable: the record files (positioned reads and writes, cut short, put on the
    // disk, locked), the logs (appended), the text files and the caller's line.
    "read write readv writev pread64 pwrite64 lseek close fcntl ftruncate fsync fdatasync flock",
    // Finding files by name in any letter case: opening, looking at and listing them.
    "openat open stat lstat fstat newfstatat statx getdents64",
    "access faccessat faccessat2 readlink readlinkat getcwd",
    // Waiting for the caller, the keyboard, the signal pipe and a lock's deadline.
    "poll ppoll select pselect6 nanosleep clock_nanosleep",
    // The inherited telnet socket: sending, receiving and closing it. No socket can be made,
    // bound or connected to, and none accepted.
    "sendto recvfrom sendmsg recvmsg shutdown getsockopt setsockopt getsockname getpeername",
    // Memory.
    "brk mmap munmap mremap mprotect madvise",
    // The clock, and the timer that wakes a wait for a lock.
    "clock_gettime gettimeofday time timer_create timer_settime timer_delete futex",
    // The kernel's randomness, which the signature library takes when it first checks the
    // league's standings.
    "getrandom",
    // Signals: their handlers and masks, and the return from a handler.
    "rt_sigaction rt_sigprocmask rt_sigreturn sigaltstack restart_syscall getpid gettid",
    // The end.
    "exit exit_group",
};

// The runtime of a sanitized build: the check of an object's type tries whether memory can
// be read by writing it to a pipe of its own; the leak check at exit lists the threads (with
// the older getdents), stops them from a clone of the process, which traces them, and both
// wait for each other; a report looks at the process's limits and at its parent.
const char* const kSanitizerCalls[] = {
    "pipe pipe2 getdents",
    "clone ptrace wait4 waitid prctl sched_yield sched_getaffinity kill tgkill",
    "getrlimit prlimit64 setrlimit getppid",
};

// The ioctl requests of the terminal and the serial line: their settings (isatty too), the
// sysop's window size, the modem's lines (the carrier) and a flush of output. Not one that
// pushes bytes into a terminal's input, nor a console's own.
const std::initializer_list<unsigned long> kAllowedIoctls = {
    TCGETS, TCSETS, TCSETSW, TCSETSF, TIOCGWINSZ, TIOCMGET, TCFLSH,
};

// The seccomp context, released when its scope ends.
class SeccompFilter {
 public:
  SeccompFilter() : context_(seccomp_init(SCMP_ACT_ERRNO(EPERM))) {
    if (context_ == nullptr) refused("seccomp");
  }
  ~SeccompFilter() { seccomp_release(context_); }
  SeccompFilter(const SeccompFilter&) = delete;
  SeccompFilter& operator=(const SeccompFilter&) = delete;

  // Every call of a group of names, each followed by a blank or the end.
  void allow(std::string_view names) {
    while (!names.empty()) {
      const size_t blank = std::min(names.find(' '), names.size());
      const std::string name(names.substr(0, blank));
      names.remove_prefix(std::min(blank + 1, names.size()));
      const int call = seccomp_syscall_resolve_name(name.c_str());
      if (call != __NR_SCMP_ERROR) check(seccomp_rule_add(context_, SCMP_ACT_ALLOW, call, 0));
    }
  }

  void allowIoctl(unsigned long request) {
    // The request is an int to the kernel: its upper half is ignored.
    check(seccomp_rule_add(context_, SCMP_ACT_ALLOW, SCMP_SYS(ioctl), 1,
                           SCMP_A1_32(SCMP_CMP_EQ, static_cast<std::uint32_t>(request))));
  }

  // A signal to the process itself (raise, abort), to no other.
  void allowSignalsToSelf() {
    const auto self = static_cast<scmp_datum_t>(::getpid());
    check(
        seccomp_rule_add(context_, SCMP_ACT_ALLOW, SCMP_SYS(kill), 1, SCMP_A0(SCMP_CMP_EQ, self)));
    check(seccomp_rule_add(context_, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                           SCMP_A0(SCMP_CMP_EQ, self)));
  }

  void load() { check(seccomp_load(context_)); }

 private:
  static void check(int result) {
    if (result < 0) {
      errno = -result;
      refused("seccomp");
    }
  }

  scmp_filter_ctx context_;
};

bool seccompFilters() {
  std::uint32_t action = SECCOMP_RET_ERRNO;
  return ::syscall(SYS_seccomp, SECCOMP_GET_ACTION_AVAIL, 0, &action) == 0;
}

void applySeccomp() {
  SeccompFilter filter;
  for (const char* names : kAllowedCalls) filter.allow(names);
  for (const unsigned long request : kAllowedIoctls) filter.allowIoctl(request);
  if (kSanitizedBuild) {
    for (const char* names : kSanitizerCalls) filter.allow(names);
  } else {
    filter.allowSignalsToSelf();
  }
  filter.load();
}

}  // namespace

ConfinementSupport confinementSupport() {
  return ConfinementSupport{.landlockVersion = landlockVersion(), .seccomp = seccompFilters()};
}

ConfinementApplied confine(const FileAccessRules& rules) {
  const ConfinementSupport support = confinementSupport();
  // The C library reads the time zone once, when the local time is first asked for: now,
  // while /etc/localtime can still be read.
  ::tzset();
  ConfinementApplied applied;
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) refused("no_new_privs");
  applied.noNewPrivileges = true;
  if (support.landlockVersion > 0) {
    applyLandlock(support.landlockVersion, rules);
    applied.landlock = true;
  }
  if (support.seccomp) {
    applySeccomp();
    applied.seccomp = true;
  }
  return applied;
}

}  // namespace bravano
