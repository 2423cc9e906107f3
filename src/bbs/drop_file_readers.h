#pragma once
// The reader of each drop-file format, and the field helpers they share. Each reader sets
// all five caller values: callerFullName, connectSpeed, graphicsMode, eightDataBits and
// localDisplayOn.

#include <string>
#include <string_view>
#include <vector>

#include "core/door_session.h"
#include "platform/file_system.h"

namespace bravano::dropfile {

// The data-bits field of a caller on a 7-bit line with even parity.
constexpr double kSevenDataBits = 7;
// The connect speed of a log-on at the BBS's own keyboard.
constexpr double kLocalSpeed = 0;

void readPcBoard(FileSystem& files, DoorSession& session, const std::string& path);
void readMessages(FileSystem& files, DoorSession& session, const std::string& path);
void readCallInfo(FileSystem& files, DoorSession& session, const std::string& path);
void readDorInfo(FileSystem& files, DoorSession& session, const std::string& path);
void readDoorSys(FileSystem& files, DoorSession& session, const std::string& path);
void readDoor32Sys(FileSystem& files, DoorSession& session, const std::string& path);
void readChainTxt(FileSystem& files, DoorSession& session, const std::string& path);
void readDoorFileSr(FileSystem& files, DoorSession& session, const std::string& path);
void readSfDoorsDat(FileSystem& files, DoorSession& session, const std::string& path);
void readTriBbsSys(FileSystem& files, DoorSession& session, const std::string& path);

// The first lines of a text drop file, as many as the reader needs; fewer is error 62
// (input past end), and so is a line past kSettingLineLimit. The lines after them are not
// read.
std::vector<std::string> readLinesAtLeast(FileSystem& files, const std::string& path,
                                          size_t needed);

// The text without its control characters (codes below 32, and 127). A name a drop file
// gives goes on to the player file and to other callers' screens, where an escape
// sequence would act on their terminals.
std::string withoutControlCharacters(std::string_view text);

// Whether the text holds nothing but blanks.
bool isBlank(std::string_view text);

// A one-word name ("Cher"), which today's BBSes allow, is a first name with an empty last
// name: a blank after it lets the name split, and the player file keys the record by the
// word. A name with no word at all stays without a blank (error 5, as in every format).
std::string oneWordAllowed(const std::string& name);

// The node the drop file names counts only when the command line gave none.
void takeNode(DoorSession& session, std::string_view text);

// length bytes of a record from offset, as stored.
std::string recordField(const std::string& record, size_t offset, size_t length);

// A line number of a text drop file, counted from 1.
inline const std::string& line(const std::vector<std::string>& lines, size_t number) {
  return lines.at(number - 1);
}

inline bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace bravano::dropfile
