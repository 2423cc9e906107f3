// The file system on disk and in memory behave alike: names without regard to case, text
// lines, record files that read zero bytes past their end and hold a record old or new
// after a failed write, appending, the error numbers. Then what only the real one has:
// symbolic links, a full disk, a read-only one, and a lock another process holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/disk_file_system.h"
#include "platform/fakes/file_faults.h"
#include "platform/fakes/memory_file_system.h"
#include "platform/run_time_error.h"
#include "support/lock_holder.h"

namespace bravano {
namespace {

// Bounds that the small files of these tests keep well within.
constexpr TextBounds kRoomy{.longestLine = 4096, .mostBytes = 65536};

int errorNumberOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return 0;
}

// One file system under test, with a way to put a file there and read it back directly.
class Folder {
 public:
  virtual ~Folder() = default;
  virtual FileSystem& files() = 0;
  virtual FileFaults& faults() = 0;
  // The path of a folder that is not there.
  virtual std::string missingFolder() = 0;
  virtual std::string path(const std::string& name) = 0;
  virtual void put(const std::string& name, const std::string& content) = 0;
  virtual std::string get(const std::string& name) = 0;
  virtual bool has(const std::string& name) = 0;
};

class MemoryFolder : public Folder {
 public:
  FileSystem& files() override { return files_; }
  FileFaults& faults() override { return files_.faults; }
  std::string missingFolder() override {
    files_.missingFolders.insert("gone");
    return "gone";
  }
  std::string path(const std::string& name) override { return name; }
  void put(const std::string& name, const std::string& content) override {
    files_.files[name] = content;
  }
  std::string get(const std::string& name) override { return files_.files.at(name); }
  bool has(const std::string& name) override { return files_.files.count(name) > 0; }

 private:
  MemoryFileSystem files_;
};

class DiskFolder : public Folder {
 public:
  DiskFolder() {
    char pattern[] = "/tmp/bravano-files-XXXXXX";
    folder_ = ::mkdtemp(pattern);
  }
  ~DiskFolder() override { std::filesystem::remove_all(folder_); }
  FileSystem& files() override { return files_; }
  FileFaults& faults() override { return files_.faults; }
  std::string missingFolder() override { return path("gone"); }
  std::string path(const std::string& name) override { return folder_ + "/" + name; }
  void put(const std::string& name, const std::string& content) override {
    std::ofstream(path(name), std::ios::binary) << content;
  }
  std::string get(const std::string& name) override {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool has(const std::string& name) override { return std::filesystem::exists(path(name)); }

 private:
  std::string folder_;
  DiskFileSystem disk_;
  // The real one, with failures on demand for the tests that ask for them.
  FaultyFileSystem files_{disk_};
};

class FileSystems : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      folder_ = std::make_unique<DiskFolder>();
    } else {
      folder_ = std::make_unique<MemoryFolder>();
    }
  }
  Folder& folder() { return *folder_; }
  FileSystem& files() { return folder_->files(); }
  FileFaults& faults() { return folder_->faults(); }

 private:
  std::unique_ptr<Folder> folder_;
};

TEST_P(FileSystems, FindNamesWithoutRegardToCase) {
  folder().put("Bravano.Cfg", "x");
  EXPECT_EQ(files().find(folder().path("BRAVANO.CFG")), folder().path("Bravano.Cfg"));
  EXPECT_EQ(files().find(folder().path("Bravano.Cfg")), folder().path("Bravano.Cfg"));
  EXPECT_EQ(files().find(folder().path("OTHER.CFG")), std::nullopt);
  EXPECT_TRUE(files().exists(folder().path("bravano.cfg")));
}

TEST_P(FileSystems, ReadLinesEndAtCrLfAtLfOrAtALoneCrAndAreNotTrimmed) {
  const struct {
    const char* content;
    std::vector<std::string> lines;
  } cases[] = {
      {"one \r\n\r\n  two\nthree\r\nlast", {"one ", "", "  two", "three", "last"}},
      {"", {}},
      {"a\rb\rc\r", {"a", "b", "c"}},  // the old line ends of a Mac, or a BBS's editor
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb\r\n", {"a", "", "b"}},  // LF CR is two line ends; CR LF is one
      {"\r\n", {""}},
      {"x\x1b[1;31mred\x1b[0m\r\n", {"x\x1b[1;31mred\x1b[0m"}},
  };
  for (const auto& c : cases) {
    folder().put("T.TXT", c.content);
    EXPECT_EQ(files().readAllLines(folder().path("t.txt"), kRoomy), c.lines) << c.content;
  }
}

// The file is read in blocks: a CR LF that the end of a block cuts in two is one line end.
TEST_P(FileSystems, ACrLfAcrossTwoReadsIsOneLineEnd) {
  for (const size_t length : {16382, 16383, 16384}) {
    folder().put("T.TXT", std::string(length, 'x') + "\r\nlast");
    EXPECT_EQ(files().readAllLines(folder().path("T.TXT"), {.longestLine = 20000}),
              (std::vector<std::string>{std::string(length, 'x'), "last"}))
        << length;
  }
}

TEST_P(FileSystems, AMissingTextFileIsError53) {
  try {
    files().readLines(folder().path("MISSING.TXT"), 1, kRoomy);
    ADD_FAILURE() << "read a missing file";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::FileNotFound);
  }
}

// A reader takes what it asks for and no more: a line past its bound, or more bytes in all,
// is a damaged file (error 62), and so is a file that ends before the lines asked for.
TEST_P(FileSystems, TextPastItsBoundsIsADamagedFile) {
  const std::string eight(8, 'x');
  const struct {
    const char* what;
    std::string content;
    size_t count;
    TextBounds bounds;
    int number;
  } cases[] = {
      {"lines at their bound", eight + "\r\n" + eight, 2, {.longestLine = 8}, 0},
      {"a line past its bound", eight + "\r\n" + eight + "x", 2, {.longestLine = 8}, 62},
      {"a line without an end past its bound", eight + "x", 1, {.longestLine = 8}, 62},
      {"the bytes in all, line ends counted",
       "ab\r\ncd\r\n",
       2,
       {.longestLine = 8, .mostBytes = 8},
       0},
      {"a byte past them", "ab\r\ncd\r\ne", 3, {.longestLine = 8, .mostBytes = 8}, 62},
      {"a file that ends before the lines asked for", "a\r\nb\r\n", 3, {.longestLine = 8}, 62},
      {"an empty file", "", 1, {.longestLine = 8}, 62},
      // What follows the lines asked for is not read: neither a long line nor the end.
      {"a long line after the lines asked for",
       "a\r\nb\r\n" + std::string(100, 'x'),
       2,
       {.longestLine = 8},
       0},
  };
  for (const auto& c : cases) {
    folder().put("T.TXT", c.content);
    EXPECT_EQ(errorNumberOf([&] { files().readLines(folder().path("T.TXT"), c.count, c.bounds); }),
              c.number)
        << c.what;
  }
}

TEST_P(FileSystems, AFileInAFolderThatIsNotThereIsError76) {
  const std::string missing = folder().missingFolder() + "/BRAVANO.CFG";
  const std::function<void()> operations[] = {
      [&] { files().readLines(missing, 1, kRoomy); },
      [&] { files().openRecords(missing, 4); },
      [&] { files().append(missing, "x"); },
  };
  for (const auto& operation : operations) {
    try {
      operation();
      ADD_FAILURE() << "found a folder that is not there";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), ErrorNumber::PathNotFound);
    }
  }
}

TEST_P(FileSystems, RecordFilesAreCreatedEmptyAndReadZeroBytesPastTheirEnd) {
  auto records = files().openRecords(folder().path("bravano.usr"), 4);
  EXPECT_TRUE(folder().has("BRAVANO.USR"));
  EXPECT_EQ(records->sizeInBytes(), 0);
  EXPECT_EQ(records->read(3), std::string(4, '\0'));
  records->write(2, "ab");
  EXPECT_EQ(records->sizeInBytes(), 8);
  EXPECT_EQ(records->recordCount(), 2);
  EXPECT_EQ(records->read(2), std::string("ab\0\0", 4));
  EXPECT_EQ(records->read(1), std::string(4, '\0'));
  records->write(1, "wxyz-cut");
  EXPECT_EQ(records->read(1), "wxyz");
  records.reset();
  EXPECT_EQ(folder().get("BRAVANO.USR"), std::string("wxyzab\0\0", 8));
}

TEST_P(FileSystems, ARecordThatIsCutShortReadsZeroBytesForTheRest) {
  folder().put("S.STS", "abcdef");
  auto records = files().openRecords(folder().path("S.STS"), 4);
  EXPECT_EQ(records->recordCount(), 1);
  EXPECT_EQ(records->read(2), std::string("ef\0\0", 4));
}

TEST_P(FileSystems, AppendCreatesTheFileInUpperCaseOrAppendsToTheOneThere) {
  files().append(folder().path("orlenby.err"), "one\r\n");
  EXPECT_TRUE(folder().has("ORLENBY.ERR"));
  files().append(folder().path("Orlenby.Err"), "two\r\n");
  EXPECT_EQ(folder().get("ORLENBY.ERR"), "one\r\ntwo\r\n");
  EXPECT_EQ(files().readAllLines(folder().path("ORLENBY.ERR"), kRoomy),
            (std::vector<std::string>{"one", "two"}));
}

TEST_P(FileSystems, RecordsComeInBlocks) {
  folder().put("B.USR", "aaaabbbbccccdd");
  auto records = files().openRecords(folder().path("B.USR"), 4);
  EXPECT_EQ(records->readRecords(2, 2), "bbbbcccc");
  EXPECT_EQ(records->readRecords(3, 2), std::string("ccccdd\0\0", 8));
  EXPECT_EQ(records->readRecords(1, 0), "");
}

// A disk that fills up in the middle of a write: the file keeps the old record (and its
// old size), never the first half of the new one.
TEST_P(FileSystems, AWriteCutShortLeavesTheOldRecord) {
  const std::string before = "aaaabbbbcc";
  const struct {
    const char* what;
    long record;
    FileFault fault;
  } cases[] = {
      {"a record in the file, cut short",
       2,
       {.nth = 1, .kind = FileOperation::Write, .error = ENOSPC, .shortWrite = true}},
      {"the partial record at the end",
       3,
       {.nth = 1, .kind = FileOperation::Write, .error = ENOSPC, .shortWrite = true}},
      {"a new record after the end",
       5,
       {.nth = 1, .kind = FileOperation::Write, .error = ENOSPC, .shortWrite = true}},
      {"a write that fails outright", 1, {.nth = 1, .kind = FileOperation::Write, .error = EIO}},
  };
  for (const auto& c : cases) {
    folder().put("S.STS", before);
    auto records = files().openRecords(folder().path("S.STS"), 4);
    faults().plan(c.fault);
    try {
      records->write(c.record, "NEW!");
      ADD_FAILURE() << c.what << ": the write went through";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), errorNumberFromErrno(c.fault.error)) << c.what;
    }
    faults().clear();
    records.reset();
    EXPECT_EQ(folder().get("S.STS"), before) << c.what;
  }
}

TEST_P(FileSystems, ADropFileIsOpenedForReadingOnly) {
  folder().put("PCBOARD.SYS", "abcd");
  auto records = files().openRecords(folder().path("pcboard.sys"), 4, RecordAccess::ReadOnly);
  EXPECT_EQ(records->read(1), "abcd");
  try {
    records->write(1, "wxyz");
    ADD_FAILURE() << "wrote into a file opened for reading";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::BadFileNameOrNumber);
  }
  EXPECT_EQ(folder().get("PCBOARD.SYS"), "abcd");
  // A missing one is created empty all the same.
  EXPECT_EQ(files().openRecords(folder().path("messages"), 4, RecordAccess::ReadOnly)->read(1),
            std::string(4, '\0'));
  EXPECT_TRUE(folder().has("MESSAGES"));
}

INSTANTIATE_TEST_SUITE_P(DiskAndMemory, FileSystems, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& instance) {
                           return instance.param ? "Disk" : "Memory";
                         });

class DiskErrors : public testing::Test {
 protected:
  DiskFolder folder;
  DiskFileSystem files;
};

std::string detailOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RunTimeError& error) {
    return error.detail();
  }
  return "";
}

// Each error names the file as the door asked for it (or the path it found in another case)
// and says why, in the system's words or the door's own.
TEST_F(DiskErrors, WhatStandsInTheWayOfAPath) {
  std::filesystem::create_symlink(folder.path("LOOP.B"), folder.path("LOOP.A"));
  std::filesystem::create_symlink(folder.path("LOOP.A"), folder.path("LOOP.B"));
  std::filesystem::create_directory(folder.path("BRAVANO.USR"));
  folder.put("PLAIN", "a file, not a folder");
  folder.put("short.cfg", "one line\r\n");
  folder.put("BRAVANO.ANS", std::string(100, 'x'));
  const struct {
    const char* what;
    std::function<void()> operation;
    int number;
    std::string detail;
  } cases[] = {
      {"a symbolic link loop, read", [&] { files.readLines(folder.path("LOOP.A"), 1, kRoomy); },
       ErrorNumber::PathNotFound, folder.path("LOOP.A") + ": Too many levels of symbolic links"},
      {"a symbolic link loop, records", [&] { files.openRecords(folder.path("LOOP.A"), 4); },
       ErrorNumber::PathNotFound, folder.path("LOOP.A") + ": Too many levels of symbolic links"},
      {"a file where a folder should be",
       [&] { files.readLines(folder.path("PLAIN/X.CFG"), 1, kRoomy); }, ErrorNumber::PathNotFound,
       folder.path("PLAIN/X.CFG") + ": Not a directory"},
      {"a file where a folder should be, created",
       [&] { files.append(folder.path("PLAIN/ORLENBY.ERR"), "x"); }, ErrorNumber::PathNotFound,
       folder.path("PLAIN/ORLENBY.ERR") + ": Not a directory"},
      {"a folder that is not there",
       [&] { files.readLines(folder.path("gone/DOOR32.SYS"), 1, kRoomy); },
       ErrorNumber::PathNotFound, folder.path("gone/DOOR32.SYS") + ": No such file or directory"},
      {"a folder that is not there, created",
       [&] { files.openRecords(folder.path("gone/MESSAGES"), 128); }, ErrorNumber::PathNotFound,
       folder.path("gone/MESSAGES") + ": No such file or directory"},
      {"a folder where a record file should be",
       [&] { files.openRecords(folder.path("bravano.usr"), 44); }, ErrorNumber::BadFileName,
       folder.path("BRAVANO.USR") + ": Is a directory"},
      {"a folder where a text file should be",
       [&] { files.readLines(folder.path("BRAVANO.USR"), 1, kRoomy); }, ErrorNumber::BadFileName,
       folder.path("BRAVANO.USR") + ": Is a directory"},
      {"a file that is not there", [&] { files.readLines(folder.path("BRAVANO.CRD"), 1, kRoomy); },
       ErrorNumber::FileNotFound, folder.path("BRAVANO.CRD") + ": No such file or directory"},
      {"a file too short", [&] { files.readLines(folder.path("SHORT.CFG"), 8, kRoomy); },
       ErrorNumber::InputPastEnd, folder.path("SHORT.CFG") + ": only 1 of 8 lines"},
      {"a line too long",
       [&] { files.readLines(folder.path("BRAVANO.ANS"), 1, {.longestLine = 80}); },
       ErrorNumber::InputPastEnd, folder.path("BRAVANO.ANS") + ": a line longer than 80 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(errorNumberOf(c.operation), c.number);
    EXPECT_EQ(detailOf(c.operation), c.detail);
  }
}

// A log that is a named pipe nobody reads fails at once instead of holding the door.
TEST_F(DiskErrors, AnAppendToAPipeThatNobodyReadsDoesNotWait) {
  ASSERT_EQ(::mkfifo(folder.path("BRAVANO.LOG").c_str(), 0644), 0);
  EXPECT_EQ(errorNumberOf([&] { files.append(folder.path("bravano.log"), "a line\n"); }),
            ErrorNumber::DeviceUnavailable);
  EXPECT_EQ(detailOf([&] { files.append(folder.path("BRAVANO.LOG"), "a line\n"); }),
            folder.path("BRAVANO.LOG") + ": No such device or address");
}

// A write that takes no bytes and reports no error must not be tried for ever.
TEST(RecordFile, AWriteThatTakesNothingIsDiskFull) {
  class TakesNothing : public FileHandle {
   public:
    size_t readAt(char*, size_t, long) override { return 0; }
    size_t writeAt(std::string_view, long) override { return 0; }
    long size() override { return 0; }
    void truncate(long) override {}
    void lock(const LockWait&) override {}
    void unlock() override {}
    void sync() override {}
  };
  RecordFile records(std::make_unique<TakesNothing>(), 4);
  EXPECT_EQ(errorNumberOf([&] { records.write(1, "abcd"); }), ErrorNumber::DiskFull);
}

// A small file system of its own, mounted for the test: only where the test may mount.
class MountedFolder {
 public:
  explicit MountedFolder(const char* options) {
    mounted_ = ::mount("tmpfs", folder_.path("").c_str(), "tmpfs", 0, options) == 0;
  }
  ~MountedFolder() {
    if (mounted_) ::umount2(folder_.path("").c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  std::string path(const std::string& name) { return folder_.path(name); }

 private:
  DiskFolder folder_;
  bool mounted_ = false;
};

TEST(RealDisk, AFullDiskIsError61AndLeavesTheRecordsWhole) {
  MountedFolder disk("size=64k");
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a file system here";
  DiskFileSystem files;
  std::string statsBefore(48, 's');
  {
    auto stats = files.openRecords(disk.path("BRAVANO.STS"), 48);
    stats->write(1, statsBefore);
  }
  // Fill the disk to its last byte.
  {
    std::ofstream filler(disk.path("FILLER"), std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }
  auto players = files.openRecords(disk.path("BRAVANO.USR"), 44);
  EXPECT_EQ(errorNumberOf([&] { players->write(1, std::string(44, 'p')); }), ErrorNumber::DiskFull);
  EXPECT_EQ(players->sizeInBytes(), 0);
  EXPECT_EQ(errorNumberOf([&] { files.append(disk.path("ORLENBY.ERR"), std::string(8192, 'e')); }),
            ErrorNumber::DiskFull);
  EXPECT_EQ(detailOf([&] { files.append(disk.path("ORLENBY.ERR"), std::string(8192, 'e')); }),
            disk.path("ORLENBY.ERR") + ": No space left on device");
  // A record rewritten in place needs no new room.
  auto stats = files.openRecords(disk.path("BRAVANO.STS"), 48);
  stats->write(1, std::string(48, 'n'));
  stats->sync();
  EXPECT_EQ(stats->read(1), std::string(48, 'n'));
}

TEST(RealDisk, AReadOnlyDiskIsError70ForWritingAndReadsAsEver) {
  MountedFolder disk("size=64k");
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a file system here";
  std::ofstream(disk.path("BRAVANO.CFG")) << "Sam\r\nSysop\r\n";
  ASSERT_EQ(::mount(nullptr, disk.path("").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  DiskFileSystem files;
  EXPECT_EQ(files.readLines(disk.path("BRAVANO.CFG"), 2, kRoomy),
            (std::vector<std::string>{"Sam", "Sysop"}));
  EXPECT_EQ(errorNumberOf([&] { files.openRecords(disk.path("BRAVANO.USR"), 44); }),
            ErrorNumber::PermissionDenied);
  EXPECT_EQ(errorNumberOf([&] { files.append(disk.path("ORLENBY.ERR"), "x"); }),
            ErrorNumber::PermissionDenied);
  EXPECT_EQ(detailOf([&] { files.append(disk.path("ORLENBY.ERR"), "x"); }),
            disk.path("ORLENBY.ERR") + ": Read-only file system");
  EXPECT_EQ(errorNumberOf([&] { files.openRecords(disk.path("BRAVANO.CFG"), 44); }),
            ErrorNumber::PermissionDenied);
  // The drop file of a BBS is only read, so a folder the door may not write is no matter.
  EXPECT_EQ(files.openRecords(disk.path("BRAVANO.CFG"), 4, RecordAccess::ReadOnly)->read(1),
            "Sam\r");
}

using std::chrono::milliseconds;
using std::chrono::steady_clock;

double secondsSince(steady_clock::time_point start) {
  return std::chrono::duration<double>(steady_clock::now() - start).count();
}

class HeldLock : public testing::Test {
 protected:
  DiskFolder folder;
  DiskFileSystem files;
};

TEST_F(HeldLock, TheWaitEndsAfterItsPatienceWithError70) {
  LockHolder holder(folder.path("BRAVANO.USR"));
  auto records = files.openRecords(folder.path("BRAVANO.USR"), 44);
  const auto start = steady_clock::now();
  EXPECT_EQ(errorNumberOf([&] { records->lock({.patience = milliseconds(300)}); }),
            ErrorNumber::PermissionDenied);
  EXPECT_GE(secondsSince(start), 0.3);
  EXPECT_LT(secondsSince(start), 2.0);
}

// The watch looks at the caller while the wait goes on: a caller who has gone ends it.
TEST_F(HeldLock, TheWatchEndsTheWaitAtOnce) {
  struct CallerGone {};
  LockHolder holder(folder.path("BRAVANO.USR"));
  auto records = files.openRecords(folder.path("BRAVANO.USR"), 44);
  int looks = 0;
  const auto start = steady_clock::now();
  EXPECT_THROW(records->lock({.patience = milliseconds(5000),
                              .watch =
                                  [&] {
                                    if (++looks == 3) throw CallerGone{};
                                  }}),
               CallerGone);
  EXPECT_LT(secondsSince(start), 1.0);
}

TEST_F(HeldLock, TheLockIsTakenAsSoonAsItsHolderLetsGo) {
  LockHolder holder(folder.path("BRAVANO.USR"));
  auto records = files.openRecords(folder.path("BRAVANO.USR"), 44);
  const auto start = steady_clock::now();
  std::thread letGo([&] {
    std::this_thread::sleep_for(milliseconds(200));
    holder.release();
  });
  records->lock({.patience = milliseconds(5000)});
  const double waited = secondsSince(start);
  letGo.join();
  EXPECT_GE(waited, 0.15);
  EXPECT_LT(waited, 1.0);
  records->unlock();
}

// What may stand in a text file's place on a Linux machine: a device, a pipe, a file of
// gigabytes. The reader ends on each within its bounds, in memory and in time: a device or
// a file that never ends at its first line, a pipe that nobody writes after its patience.
class TextFilesOnDisk : public testing::Test {
 protected:
  static constexpr TextBounds kBounds{.longestLine = 4096, .patience = milliseconds(300)};

  std::string pipe(const std::string& name) {
    std::string path = folder.path(name);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  int errorReading(const std::string& path, size_t count = 11) {
    return errorNumberOf([&] { files.readLines(path, count, kBounds); });
  }

  DiskFolder folder;
  DiskFileSystem files;
};

// Opens a pipe for writing once its reader has it open, within a second: a reader that
// never comes leaves the test waiting no longer.
int openForWriting(const std::string& path) {
  const auto giveUp = steady_clock::now() + std::chrono::seconds(1);
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != ENXIO || steady_clock::now() >= giveUp) return fd;
    std::this_thread::sleep_for(milliseconds(5));
  }
}

TEST_F(TextFilesOnDisk, AnEndlessDeviceIsDamagedAtItsFirstLine) {
  ASSERT_EQ(::symlink("/dev/zero", folder.path("DOOR32.SYS").c_str()), 0);
  EXPECT_EQ(errorReading(folder.path("DOOR32.SYS")), ErrorNumber::InputPastEnd);
}

TEST_F(TextFilesOnDisk, AHugeSparseFileIsDamagedAtItsFirstLine) {
  folder.put("DOOR32.SYS", "");
  constexpr off_t kSixtyFourGigabytes = off_t{1} << 36;
  if (::truncate(folder.path("DOOR32.SYS").c_str(), kSixtyFourGigabytes) != 0) {
    GTEST_SKIP() << "this file system takes no file of 64 GB";
  }
  EXPECT_EQ(errorReading(folder.path("DOOR32.SYS")), ErrorNumber::InputPastEnd);
}

TEST_F(TextFilesOnDisk, ALineOfAMegabyteIsDamaged) {
  folder.put("DOOR32.SYS", "2\r\n" + std::string(1 << 20, '7') + "\r\n38400\r\n");
  EXPECT_EQ(errorReading(folder.path("DOOR32.SYS")), ErrorNumber::InputPastEnd);
}

TEST_F(TextFilesOnDisk, TheEmptyDeviceIsAnEmptyFile) {
  ASSERT_EQ(::symlink("/dev/null", folder.path("BRAVANO.INS").c_str()), 0);
  EXPECT_EQ(files.readAllLines(folder.path("BRAVANO.INS"), kBounds), std::vector<std::string>{});
  EXPECT_EQ(errorReading(folder.path("BRAVANO.INS"), 1), ErrorNumber::InputPastEnd);
}

// Nobody opens it for writing, or a program holds it open and writes nothing.
TEST_F(TextFilesOnDisk, APipeThatNobodyWritesIsDamagedAfterThePatience) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held open" : "never opened");
    const std::string path = pipe(held ? "HELD.SYS" : "NEVER.SYS");
    const int writer = held ? ::open(path.c_str(), O_RDWR | O_CLOEXEC) : -1;
    const auto start = steady_clock::now();
    EXPECT_EQ(errorReading(path), ErrorNumber::InputPastEnd);
    EXPECT_GE(secondsSince(start), 0.3);
    EXPECT_LT(secondsSince(start), 2.0);
    if (writer >= 0) ::close(writer);
  }
}

// A program that writes the drop file into a pipe and closes it, before the door reads or
// while it waits, hands it over as a file on the disk would.
TEST_F(TextFilesOnDisk, APipeWrittenOnceAndClosedIsReadAsAFile) {
  for (const int lateBy : {0, 100}) {
    SCOPED_TRACE(lateBy);
    const std::string path = pipe("DOOR32." + std::to_string(lateBy));
    std::thread program([&] {
      std::this_thread::sleep_for(milliseconds(lateBy));
      const int fd = openForWriting(path);
      ASSERT_GE(fd, 0);
      EXPECT_EQ(::write(fd, "2\r\n-1\r\n38400", 12), 12);
      ::close(fd);
    });
    EXPECT_EQ(files.readAllLines(path, kBounds), (std::vector<std::string>{"2", "-1", "38400"}));
    program.join();
  }
}

// Only the lines asked for are read: a pipe still held open gives them at once.
TEST_F(TextFilesOnDisk, APipeHeldOpenGivesTheLinesAskedForWithoutWaiting) {
  const std::string path = pipe("DOOR32.SYS");
  const int writer = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::write(writer, "2\r\n-1\r\n", 7), 7);
  const auto start = steady_clock::now();
  EXPECT_EQ(files.readLines(path, 2, kBounds), (std::vector<std::string>{"2", "-1"}));
  EXPECT_LT(secondsSince(start), 0.3);
  ::close(writer);
}

// A record drop file (PCBOARD.SYS) that is a pipe nobody writes: neither its opening nor
// its reading waits.
TEST_F(TextFilesOnDisk, ARecordFileThatIsAPipeFailsAtOnce) {
  const std::string path = pipe("PCBOARD.SYS");
  const auto start = steady_clock::now();
  EXPECT_NE(errorNumberOf([&] { files.openRecords(path, 128, RecordAccess::ReadOnly)->read(1); }),
            0);
  EXPECT_LT(secondsSince(start), 0.3);
}

}  // namespace
}  // namespace bravano
