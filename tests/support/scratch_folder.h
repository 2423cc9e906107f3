#pragma once
// ScratchFolder: a fresh folder under /tmp for one run of the real door, removed with
// everything in it when the object goes.
//
//   ScratchFolder folder;
//   installShareFiles(folder);                 // as the sysop installs the door
//   folder.write("BRAVANO.CFG", config);
//   ... run the door with folder.path() as its working folder ...
//   EXPECT_EQ(folder.read("BRAVANO.USR"), record);

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bravano {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string pathOf(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, std::string_view content) const;
  // The file's bytes; empty when it is not there.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // The names of the files in the folder, sorted.
  std::vector<std::string> names() const;
  // The names and contents of the files in the folder.
  std::map<std::string, std::string> contents() const;
  // Copies every file of a folder here (nothing when the folder is not there).
  void copyFrom(const std::string& folder) const;

 private:
  std::string path_;
};

// The folder as the sysop installs the door: the files of share/ beside the program.
void installShareFiles(const ScratchFolder& folder);

// The names in any folder, sorted, without reading what they are (a pipe, /dev/zero).
std::vector<std::string> namesIn(const std::string& folder);

}  // namespace bravano
