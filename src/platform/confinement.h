#pragma once
// A process that confines itself for good: no new privileges, the files it may still reach
// (Landlock) and the system calls it may still make (seccomp). What a confined program may
// reach is its own decision; this layer only holds the kernel's means.
//
// Once confined, a file outside the rules cannot be opened (EACCES), no program can be run,
// no socket made or connected and no process traced: those calls fail with EPERM, so that
// a refused call is an error the program reports, not a silent death. Descriptors opened
// before keep working: the caller's line, the terminal, the signal pipe.

#include <string>
#include <vector>

namespace bravano {

// Paths a confined process may still reach. Each is resolved to the file or folder it names
// (links followed) when the rules are made; a path that is not there adds nothing.
struct FileAccessRules {
  // Folders whose files may be read and whose entries listed, and everything beneath them.
  std::vector<std::string> readableFolders{};
  // Folders whose entries may be listed (to find a file in any letter case), not read.
  std::vector<std::string> listableFolders{};
  std::vector<std::string> readableFiles{};
  // Files that may be read, written and cut short.
  std::vector<std::string> writableFiles{};
  // Folders in which new files may be made, and written, read and cut short; beneath them too.
  std::vector<std::string> creatableFolders{};
  // Devices that may be read, written and set (ioctl): a serial line, a terminal.
  std::vector<std::string> devices{};
};

// What the kernel offers to confine a process with.
struct ConfinementSupport {
  int landlockVersion = 0;  // 0: no Landlock (too old a kernel, or turned off at boot)
  bool seccomp = false;
};
ConfinementSupport confinementSupport();

// What confine() did: each part the kernel lacks is left out, and the process runs as it
// would without it.
struct ConfinementApplied {
  bool noNewPrivileges = false;
  bool landlock = false;
  bool seccomp = false;
};

// Confines the calling process, every thread of it that is made afterwards and every child,
// for the rest of its life. Throws RunTimeError when the kernel offers a part but refuses to
// apply it: a process meant to be confined must not go on unconfined unawares.
ConfinementApplied confine(const FileAccessRules& rules);

}  // namespace bravano
