#include <gtest/gtest.h>

#include <random>

#include "bbs/drop_file.h"
#include "bbs/test_files.h"
#include "platform/fakes/memory_file_system.h"

namespace bravano {
namespace {

using test_files::placeAt;
using test_files::sessionReading;

constexpr size_t kRecord = 128;

std::string pcBoard12Record() {
  std::string record(kRecord, ' ');
  placeAt(record, 0, "-1");
  placeAt(record, 10, "2400");
  placeAt(record, 14, "JOHN SMITH");
  placeAt(record, 56, "-1");
  return record;
}

std::string pcBoard14Record() {
  std::string record(kRecord, ' ');
  placeAt(record, 0, "-1");
  placeAt(record, 11, "Y");
  placeAt(record, 18, "14400");
  placeAt(record, 84, "MARY JONES");
  return record;
}

DoorSession readPcBoard(const std::string& content, bool version14) {
  MemoryFileSystem files;
  files.files["/bbs/PCBOARD.SYS"] = content;
  DoorSession session = sessionReading("/bbs/PCBOARD.SYS");
  session.pcboard14 = version14;
  readDropFile(files, session);
  return session;
}

TEST(PcBoardDropFile, Version12Layout) {
  const DoorSession session = readPcBoard(pcBoard12Record(), false);
  EXPECT_TRUE(session.localDisplayOn);
  EXPECT_EQ(session.connectSpeed, 2400);
  EXPECT_EQ(session.callerFullName, "JOHN SMITH" + std::string(17, ' '));
  EXPECT_EQ(session.graphicsMode, 2);
  EXPECT_TRUE(session.eightDataBits);

  std::string plain = pcBoard12Record();
  placeAt(plain, 0, " 0");
  placeAt(plain, 56, " 0");
  const DoorSession plainSession = readPcBoard(plain, false);
  EXPECT_FALSE(plainSession.localDisplayOn);
  EXPECT_EQ(plainSession.graphicsMode, 0);
}

TEST(PcBoardDropFile, Version14LayoutWithTheSwitch) {
  const DoorSession session = readPcBoard(pcBoard14Record(), true);
  EXPECT_TRUE(session.localDisplayOn);
  EXPECT_EQ(session.graphicsMode, 2);
  EXPECT_EQ(session.connectSpeed, 14400);
  EXPECT_EQ(session.callerFullName, "MARY JONES" + std::string(15, ' '));
  EXPECT_TRUE(session.eightDataBits);

  std::string noColour = pcBoard14Record();
  placeAt(noColour, 11, "N");
  EXPECT_EQ(readPcBoard(noColour, true).graphicsMode, 1);
  placeAt(noColour, 11, "y");  // only a capital Y is colour
  EXPECT_EQ(readPcBoard(noColour, true).graphicsMode, 1);

  // Without /P=14 the same file is taken by the version 12 layout.
  const DoorSession as12 = readPcBoard(pcBoard14Record(), false);
  EXPECT_EQ(as12.connectSpeed, 0);  // " Y  ", no number
  EXPECT_EQ(as12.callerFullName.substr(4, 5), "14400");
}

TEST(PcBoardDropFile, MissingFileIsCreatedEmptyAndReadsAsZeroBytes) {
  for (const bool version14 : {false, true}) {
    MemoryFileSystem files;
    DoorSession session = sessionReading("/bbs/pcboard.sys");
    session.pcboard14 = version14;
    readDropFile(files, session);
    ASSERT_EQ(files.files.size(), 1u);
    EXPECT_EQ(files.files.begin()->second, "");
    EXPECT_EQ(session.callerFullName, "");  // zero bytes, none of them kept
    EXPECT_EQ(session.connectSpeed, 0);
    EXPECT_FALSE(session.localDisplayOn);
    EXPECT_EQ(session.graphicsMode, version14 ? 1 : 0);
  }
}

TEST(PcBoardDropFile, ShortFileReadsZeroBytesBeyondItsEnd) {
  const DoorSession session = readPcBoard(pcBoard12Record().substr(0, 50), false);
  EXPECT_EQ(session.callerFullName, "JOHN SMITH" + std::string(17, ' '));
  EXPECT_EQ(session.graphicsMode, 0);  // offset 56 lies beyond the end
}

std::string messagesRecord(const std::string& name, const std::string& speed) {
  std::string record(kRecord, ' ');
  placeAt(record, 0, name);
  placeAt(record, 41, "-1");
  placeAt(record, 52, " 2");
  placeAt(record, 57, "-1");
  placeAt(record, 59, speed);
  return record;
}

TEST(MessagesDropFile, RecordOfTheNode) {
  const std::string content = messagesRecord("NODE ONE", "1200") +
                              messagesRecord("NODE TWO", "2400") +
                              messagesRecord("NODE THREE", "9600");
  const struct {
    float node;
    float nodeAfter;
    const char* name;
    double speed;
  } cases[] = {
      {0, 1, "NODE ONE", 1200},
      {2, 2, "NODE TWO", 2400},
      {3, 3, "NODE THREE", 9600},
  };
  for (const auto& c : cases) {
    MemoryFileSystem files;
    files.files["MESSAGES"] = content;
    DoorSession session = sessionReading("messages");
    session.nodeNumber = c.node;
    readDropFile(files, session);
    EXPECT_EQ(session.nodeNumber, c.nodeAfter);
    EXPECT_EQ(session.callerFullName, c.name + std::string(31 - strlen(c.name), ' '));
    EXPECT_EQ(session.connectSpeed, c.speed);
    EXPECT_TRUE(session.eightDataBits);
    EXPECT_EQ(session.graphicsMode, 2);
    EXPECT_TRUE(session.localDisplayOn);
  }
}

TEST(MessagesDropFile, FlagFields) {
  std::string record = messagesRecord("JOHN SMITH", "2400");
  placeAt(record, 41, " 0");
  placeAt(record, 52, " 1");
  placeAt(record, 57, " 0");
  MemoryFileSystem files;
  files.files["/rbbs/MESSAGES"] = record;
  DoorSession session = sessionReading("/rbbs/MESSAGES");
  readDropFile(files, session);
  EXPECT_FALSE(session.eightDataBits);
  EXPECT_EQ(session.graphicsMode, 1);  // taken as it stands
  EXPECT_FALSE(session.localDisplayOn);
}

TEST(MessagesDropFile, NodeBeyondTheFileReadsAsZeroBytes) {
  for (const float node : {4.0f, 1e9f, 1e30f}) {
    MemoryFileSystem files;
    files.files["MESSAGES"] = messagesRecord("NODE ONE", "1200") + std::string(20, 'x');
    DoorSession session = sessionReading("MESSAGES");
    session.nodeNumber = node;
    readDropFile(files, session);
    EXPECT_EQ(session.callerFullName, "") << node;
    EXPECT_EQ(session.connectSpeed, 0);
    EXPECT_FALSE(session.eightDataBits);
    EXPECT_EQ(session.graphicsMode, 0);
  }
}

// Records of random bytes give whatever values they give, never a crash.
TEST(RecordDropFiles, RandomBytesAreReadWithoutFault) {
  std::mt19937 random(11);
  for (int i = 0; i < 300; ++i) {
    std::string content(random() % (3 * kRecord), '\0');
    for (char& c : content) c = static_cast<char>(random());
    for (const char* path : {"PCBOARD.SYS", "MESSAGES"}) {
      MemoryFileSystem files;
      files.files[path] = content;
      DoorSession session = sessionReading(path);
      session.pcboard14 = i % 2 == 0;
      session.nodeNumber = static_cast<float>(i % 4);
      readDropFile(files, session);
      EXPECT_EQ(files.files[path], content);  // only read, never written
    }
  }
}

}  // namespace
}  // namespace bravano
