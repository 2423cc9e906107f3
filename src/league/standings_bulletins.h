#pragma once
// Bulletins of the standings for a BBS to show: ANSI (PC colours, the PC's character set),
// plain ASCII text (the PC's character set, CR LF line ends) and an HTML page (UTF-8). Each
// lists the boards, then the players, as the door's screen lays out its lines.

#include <string>

#include "league/standings.h"

namespace bravano {

std::string standingsBulletinAscii(const Standings& standings);
std::string standingsBulletinAnsi(const Standings& standings);
std::string standingsBulletinHtml(const Standings& standings);

}  // namespace bravano
