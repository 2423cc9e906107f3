#include "screens/high_scores_screen.h"

#include "records/high_score_list.h"
#include "term/caller_lock_wait.h"

namespace bravano {
namespace {

// Lines of the list on one screen; the pause prompt takes the row below them.
constexpr int kListLinesPerPage = 22;
// The heading before the first entry: a blank line, "The USER to beat is: ", the starred
// line with the best player, and a blank line.
constexpr int kHeadingLines = 4;

}  // namespace

bool showHighScores(Door& door) {
  Terminal& terminal = door.terminal;
  HighScores scores(door.devices.files, kListLinesPerPage - kHeadingLines,
                    callerLockWait(terminal));
  terminal.showLine(Colour::Yellow, "");
  terminal.showLine("The USER to beat is: ");
  terminal.showLine(Colour::BrightWhite | Colour::Blink, "*****[ " + scores.bestText() + " ]*****");
  terminal.showLine("");
  int linesOnPage = kHeadingLines;
  for (size_t position = 0; position < scores.size(); ++position) {
    // A list longer than the screen would scroll away unread.
    if (linesOnPage == kListLinesPerPage) {
      if (terminal.pressAnyKey()) return true;
      linesOnPage = 0;
    }
    terminal.showLine(Colour::LightBlue, scores.line(position));
    ++linesOnPage;
  }
  terminal.showLine("");
  return false;
}

}  // namespace bravano
