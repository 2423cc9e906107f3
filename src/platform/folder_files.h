#pragma once
// Whole files in folders of the disk, for the tools that share folders with a mailer: a
// file is read only when it is a plain file of a bounded size, written whole under a
// temporary name and renamed into place, created only when it is not there yet, and moved
// aside without ever replacing another file. Failures are thrown as RunTimeError.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bravano {

// Modes of what the tools create: a file or folder that other users (the door's, the
// mailer's) read, and a secret that only its owner may read.
constexpr mode_t kSharedFileMode = 0644;
constexpr mode_t kSharedFolderMode = 0755;
constexpr mode_t kOwnerOnlyFileMode = 0600;

struct FileFacts {
  bool regular = false;  // a plain file: not a folder, a device or a symbolic link
  bool folder = false;
  off_t size = 0;
  mode_t permissions = 0;  // the nine permission bits
  uid_t owner = 0;
};

// What the path itself is (a symbolic link is not followed); nothing when it is not there.
std::optional<FileFacts> factsOf(const std::string& path);

// The names in a folder, "." and ".." left out, sorted. A missing folder: error 76.
std::vector<std::string> namesInFolder(const std::string& folder);

// How a bounded read ends.
struct BoundedRead {
  enum class Outcome { Read, Missing, NotRegular, TooLarge };
  Outcome outcome = Outcome::Missing;
  std::string bytes;  // when Read
};

// The whole file when it is a plain file (a symbolic link is not followed) of at most
// `limit` bytes. Anything larger is never read into memory, and what is no plain file (a
// folder, a pipe, a socket, a device) is never opened: NotRegular.
BoundedRead readBounded(const std::string& path, size_t limit);

// Puts the bytes in place as one step: written to a temporary file beside it, put on the
// disk, then renamed over the path, so a reader sees the old file or the new one, whole.
void writeFileAtomically(const std::string& path, const std::string& bytes,
                         mode_t mode = kSharedFileMode);

// Creates the file with exactly this mode whatever the umask, only when nothing is there
// yet (a symbolic link counts as something); false when something is.
bool createExclusively(const std::string& path, const std::string& bytes, mode_t mode);

// Renames the file unless the new name is taken; false when it is.
bool renameWithoutReplacing(const std::string& from, const std::string& to);

// Gives the file `from` a second name (a hard link, which a mailer that deletes what it has
// sent deletes on its own); where that cannot be, writes the bytes under the new name.
void linkOrWrite(const std::string& from, const std::string& to, const std::string& bytes);

// Removes the file; one that is not there is no failure.
void removeFile(const std::string& path);

// Makes the folder unless it is there.
void makeFolder(const std::string& path, mode_t mode = kSharedFolderMode);

// The path from the root, for a folder that exists; relative paths start at the current
// folder. A missing folder: error 76.
std::string absoluteFolder(const std::string& path);

}  // namespace bravano
