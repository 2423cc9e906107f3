#pragma once
// The BBS's drop file: the caller's name, speed, graphics mode, line format and whether the
// local screen shows the session.

#include <string>

#include "core/door_session.h"
#include "platform/file_system.h"

namespace bravano {

enum class DropFileKind {
  PcBoard,    // PCBOARD.SYS: one 128-byte record, version 12 or 14 layout
  CallInfo,   // CALLINFO.BBS: 31 lines
  DorInfo,    // DORINFOx.DEF: 12 lines
  Messages,   // MESSAGES: one 128-byte record per node
  DoorSys,    // DOOR.SYS: 52 lines, or 31 in the older layout
  Door32Sys,  // DOOR32.SYS: 11 lines

  ChainTxt,    // CHAIN.TXT (WWIV): 31 lines
  DoorFileSr,  // DOORFILE.SR (Solar Realms-style doors): 8 lines
  SfDoorsDat,  // SFDOORS.DAT (Spitfire): 32 lines, of which 24 are needed
  TriBbsSys,   // TRIBBS.SYS (TriBBS): 18 lines, of which 13 are needed
};

// The format of a drop file by its upper-cased path: a file named DOOR.SYS, DOOR32.SYS,
// CHAIN.TXT, DOORFILE.SR, SFDOORS.DAT or TRIBBS.SYS is read as such; any other path by its
// last three characters, SYS PcBoard, BBS CallInfo, DEF DorInfo, anything else Messages.
DropFileKind dropFileKindOf(const std::string& upperCasedPath);

// The drop file of the session: /D= when the command line names one, else configuration
// line 3 as the sysop wrote it.
const std::string& dropFilePathOf(const DoorSession& session);

// Reads the drop file named on configuration line 3 into the caller's part of the session.
// The file is opened by the path as the sysop wrote it, else by its name in any case; the
// upper-cased path only chooses the format. Text formats: a missing file is error 53, too
// few lines error 62. Record formats: a missing file is created empty and a record beyond
// the end reads as zero bytes. The /STDIO and /H= switches then override the channel.
void readDropFile(FileSystem& files, DoorSession& session);

}  // namespace bravano
