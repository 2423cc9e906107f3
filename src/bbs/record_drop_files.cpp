// The drop files of fixed 128-byte records: PCBOARD.SYS and the RBBS node file MESSAGES.
// A missing one is created empty, and a record beyond the end reads as zero bytes: the name
// is then zero bytes too, which the name split turns into error 5 before any port is
// opened.

#include <cmath>
#include <limits>

#include "bbs/drop_file_readers.h"
#include "core/number_text.h"

namespace bravano::dropfile {
namespace {

constexpr int kRecordLength = 128;
constexpr long kMaxRecordNumber = std::numeric_limits<int32_t>::max();

// RBBS writes flags as -1 for true and 0 for false.
constexpr double kRbbsTrue = -1;

// PCBOARD.SYS version 14.
constexpr size_t kPc14DisplayOffset = 0, kPc14DisplayLength = 2;
constexpr size_t kPc14GraphicsOffset = 11;
constexpr size_t kPc14SpeedOffset = 18, kPc14SpeedLength = 5;
constexpr size_t kPc14NameOffset = 84, kPc14NameLength = 25;

// PCBOARD.SYS version 12.
constexpr size_t kPc12DisplayOffset = 0, kPc12DisplayLength = 2;
constexpr size_t kPc12SpeedOffset = 10, kPc12SpeedLength = 4;
constexpr size_t kPc12NameOffset = 14, kPc12NameLength = 27;
constexpr size_t kPc12GraphicsOffset = 56, kPc12GraphicsLength = 2;

// MESSAGES, one record per node.
constexpr size_t kRbbsNameOffset = 0, kRbbsNameLength = 31;
constexpr size_t kRbbsEightBitsOffset = 41, kRbbsEightBitsLength = 2;
constexpr size_t kRbbsGraphicsOffset = 52, kRbbsGraphicsLength = 2;
constexpr size_t kRbbsDisplayOffset = 57, kRbbsDisplayLength = 2;
constexpr size_t kRbbsSpeedOffset = 59, kRbbsSpeedLength = 4;

constexpr float kPcBoardColourOff = 1;  // version 14 has no plain mode, only "not colour"

double fieldNumber(const std::string& record, size_t offset, size_t length) {
  return textToNumber(recordField(record, offset, length));
}

// A record number from the node number: rounded to a whole number as a record number is,
// and kept inside the range of record numbers; any record that far out reads as zero bytes.
long recordNumberOf(float nodeNumber) {
  const double rounded = std::nearbyint(static_cast<double>(nodeNumber));
  if (!(rounded >= 1)) return 1;
  return rounded > kMaxRecordNumber ? kMaxRecordNumber : static_cast<long>(rounded);
}

// One record of the drop file. The file is only read, never opened for writing: the door
// may run as a user whom the BBS lets read its drop files and no more. A missing one is
// created empty, as a file opened for records is; a record beyond the end reads as zero
// bytes.
std::string readRecord(FileSystem& files, const std::string& path, long recordNumber) {
  return files.openRecords(path, kRecordLength, RecordAccess::ReadOnly)->read(recordNumber);
}

}  // namespace

void readPcBoard(FileSystem& files, DoorSession& session, const std::string& path) {
  const std::string record = readRecord(files, path, 1);
  if (session.pcboard14) {
    session.localDisplayOn = fieldNumber(record, kPc14DisplayOffset, kPc14DisplayLength) != 0;
    session.graphicsMode = record[kPc14GraphicsOffset] == 'Y' ? kAnsiGraphics : kPcBoardColourOff;
    session.connectSpeed = textToNumber(recordField(record, kPc14SpeedOffset, kPc14SpeedLength));
    session.callerFullName = recordField(record, kPc14NameOffset, kPc14NameLength);
  } else {
    session.localDisplayOn = fieldNumber(record, kPc12DisplayOffset, kPc12DisplayLength) != 0;
    session.connectSpeed = textToNumber(recordField(record, kPc12SpeedOffset, kPc12SpeedLength));
    session.callerFullName = recordField(record, kPc12NameOffset, kPc12NameLength);
    session.graphicsMode = fieldNumber(record, kPc12GraphicsOffset, kPc12GraphicsLength) != 0
                               ? kAnsiGraphics
                               : kPlainGraphics;
  }
  session.eightDataBits = true;
}

void readMessages(FileSystem& files, DoorSession& session, const std::string& path) {
  if (session.nodeNumber == 0) session.nodeNumber = 1;
  const std::string record = readRecord(files, path, recordNumberOf(session.nodeNumber));
  session.callerFullName = recordField(record, kRbbsNameOffset, kRbbsNameLength);
  session.eightDataBits =
      fieldNumber(record, kRbbsEightBitsOffset, kRbbsEightBitsLength) == kRbbsTrue;
  session.graphicsMode =
      textToSingle(recordField(record, kRbbsGraphicsOffset, kRbbsGraphicsLength));
  session.localDisplayOn = fieldNumber(record, kRbbsDisplayOffset, kRbbsDisplayLength) != 0;
  session.connectSpeed = textToNumber(recordField(record, kRbbsSpeedOffset, kRbbsSpeedLength));
}

}  // namespace bravano::dropfile
