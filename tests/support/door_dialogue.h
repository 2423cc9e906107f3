#pragma once
// The door's texts that the end-to-end tests wait for, and the caller's answers on the way
// from the colour question to the first hand and from there back to the BBS.

#include <chrono>
#include <string>
#include <vector>

#include "support/pty_session.h"

namespace bravano::test_support {

constexpr const char* kColourQuestion = "Use COLOR (Y/n)?";
constexpr const char* kFirstHand = "Your hand:";
constexpr const char* kClosingBanner = "Returning to Test BBS";

// How long a door under test may take to show the next text (generous for slow builds).
constexpr std::chrono::milliseconds kShowsWithin{10000};

// How long a door may take to end once its caller has hung up or the BBS has signalled it:
// room for a loaded machine and the sanitizers' exit, well short of the faults it tells
// apart (the lock's five seconds of patience, the idle limit's minutes).
constexpr std::chrono::milliseconds kEndsAtOnceWithin{3000};

struct Answer {
  const char* prompt;  // a part of the question that nothing else on the way shows
  const char* keys;
};

// From the colour question to the first hand: the title's pause and the instructions offer.
const std::vector<Answer> kWayIn = {
    {"ANY KEY", " "},
    {"instructions?", "N"},
};

// From the first hand to the closing banner: the caller quits at the betting choice (a
// pause answered with A would go back to the BBS as well); the end of the game then offers
// the high scores and the statistics.
const std::vector<Answer> kWayOut = {
    {"<Q>uit?", "Q"},
    {"ANY KEY", "A"},
    {"High Scores?", "N"},
    {"statistics?", "N"},
};

// Answers the door's questions until it shows the goal; false when the goal does not come
// in time (or a question comes that none of the answers fits).
bool answerUntil(PtySession& caller, const std::string& goal, const std::vector<Answer>& answers,
                 std::chrono::milliseconds limit = kShowsWithin);

// A local game of the door in a folder laid out for it (no drop file: the door asks the
// sysop's name), played as far as the title of the folder's BRAVANO.ANS and left with F8,
// exit status 0.
void playLocalGameToTheTitle(const std::string& door, const std::string& folder);

}  // namespace bravano::test_support
