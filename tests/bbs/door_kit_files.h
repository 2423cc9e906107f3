#pragma once
// A small drop file of each format that door kits read besides DOOR.SYS, as its BBS writes
// it: every caller has ANSI and is on a line (not at the BBS's keyboard).

#include <string>
#include <vector>

namespace bravano::test_files::door_kit {

// WWIV, a caller at 2400 bits per second with ANSI and 45 minutes (2700 seconds) left.
inline std::vector<std::string> chainLines() {
  return {"27",
          "EDITOR",    // 2 handle
          "Bob Marx",  // 3 real name
          "",
          "25",
          "M",
          "100",
          "10/14/91",
          "80",
          "25",
          "255",
          "0",
          "0",
          "1",  // 14 ANSI
          "0",
          "2700",  // 16 seconds left
          "C:\\WWIV\\GFILES\\",
          "C:\\WWIV\\DATA\\",
          "911022.LOG",
          "BBS.LOG",
          "2400",  // 21 speed, KB at the keyboard
          "1",
          "B.U.G. Bytes BBS",
          "Pat Marr",
          "64000",
          "0",
          "1079",
          "19",
          "2",
          "2",
          "8N1"};  // 31 line format
}

// A caller on COM2 at 14400 with ANSI and 30 minutes left; line 1 the handle.
inline std::vector<std::string> doorFileSrLines() {
  return {"Ace", "1", "1", "25", "14400", "2", "30", "Ann Archer"};
}

// Spitfire, a caller at 9600 on node 3 with ANSI and 50 minutes left.
inline std::vector<std::string> sfDoorsLines() {
  std::vector<std::string> lines = {"12",    "CAROL WHITE", "SECRET",   "CAROL", "9600",  "1",
                                    "50",    "43200",       "C:\\SF\\", "TRUE",  "50",    "3",
                                    "4",     "60",          "43000",    "0",     "FALSE", "FALSE",
                                    "FALSE", "38400",       "TRUE",     "1",     "1",     "3"};
  for (const char* rest : {"0", "0", "0", "0", "0", "0", "555-1234", "Buffalo Creek"}) {
    lines.emplace_back(rest);
  }
  return lines;
}

// TriBBS, a caller at 14400 on node 4 with ANSI and 60 minutes left.
inline std::vector<std::string> triBbsLines() {
  return {"1",     "Dave Dent", "Something", "200",      "Y",         "Y",
          "60",    "555",       "Town",      "12/18/77", "4",         "2",
          "14400", "38400",     "Y",         "Y",        "The Board", "Sam Sysop"};
}

}  // namespace bravano::test_files::door_kit
