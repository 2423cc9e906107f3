// The file system on disk and in memory behave alike: names without regard to case, text
// lines, record files that read zero bytes past their end, appending.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/disk_file_system.h"
#include "platform/fakes/memory_file_system.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

// One file system under test, with a way to put a file there and read it back directly.
class Folder {
 public:
  virtual ~Folder() = default;
  virtual FileSystem& files() = 0;
  virtual std::string path(const std::string& name) = 0;
  virtual void put(const std::string& name, const std::string& content) = 0;
  virtual std::string get(const std::string& name) = 0;
  virtual bool has(const std::string& name) = 0;
};

class MemoryFolder : public Folder {
 public:
  FileSystem& files() override { return files_; }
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
  DiskFileSystem files_;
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

TEST_P(FileSystems, ReadLinesEndAtCrLfAndAreNotTrimmed) {
  folder().put("T.TXT", "one \r\n\r\n  two\nthree\r\nlast");
  const std::vector<std::string> expected = {"one ", "", "  two", "three", "last"};
  EXPECT_EQ(files().readLines(folder().path("t.txt")), expected);
  folder().put("E.TXT", "");
  EXPECT_TRUE(files().readLines(folder().path("E.TXT")).empty());
}

TEST_P(FileSystems, AMissingTextFileIsError53) {
  try {
    files().readLines(folder().path("MISSING.TXT"));
    ADD_FAILURE() << "read a missing file";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::FileNotFound);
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
  EXPECT_EQ(files().readAll(folder().path("ORLENBY.ERR")), "one\r\ntwo\r\n");
}

INSTANTIATE_TEST_SUITE_P(DiskAndMemory, FileSystems, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& instance) {
                           return instance.param ? "Disk" : "Memory";
                         });

TEST(DiskFileSystem, AFolderThatIsNotThereIsAnError) {
  DiskFileSystem files;
  try {
    files.append("/nonexistent-bravano-folder/ORLENBY.ERR", "x");
    ADD_FAILURE() << "appended into nothing";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::FileNotFound);
  }
}

}  // namespace
}  // namespace bravano
