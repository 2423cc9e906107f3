#pragma once
// The bytes a caller receives for the colour question, as a line-by-line reading of what
// the door sends: each line's colour, its text, CR, ESC [0m, LF.

#include <string>

namespace bravano::test_support {

inline const std::string kBrown = "\x1b[0;33;40m";
inline const std::string kBlue = "\x1b[0;34;40m";
inline const std::string kBlinkingBrightWhite = "\x1b[0;1;5;37;40m";
inline const std::string kWhite = "\x1b[0;37;40m";

// Every line is its colour, the text, CR, ESC [0m and LF; a text without a line end has no
// CR and LF. With the local display on, each piece of output is followed by its colour
// once more.
inline std::string shownLine(bool localDisplayOn, const std::string& colour,
                             const std::string& text) {
  return colour + text + "\r\x1b[0m\n" + (localDisplayOn ? colour : "");
}
inline std::string shownText(bool localDisplayOn, const std::string& colour,
                             const std::string& text) {
  return colour + text + "\x1b[0m" + (localDisplayOn ? colour : "");
}

// What the caller receives for the colour question, up to the wait for the answer.
inline std::string colourQuestionBytes(bool localDisplayOn) {
  const auto line = [&](const std::string& colour, const std::string& text) {
    return shownLine(localDisplayOn, colour, text);
  };
  std::string bytes;
  bytes += line(kBrown, "");
  bytes +=
      line(kBrown, "Your color selection mode indicates that in the main BBS you prefer plain");
  bytes += line(kBrown, "ASCII text. Color is recommended for this game.  You may change to color");
  bytes += line(kBrown, "mode inside this game (affects this game only and this session only)");
  bytes += line(kBlue, "");
  bytes += line(kBlue, "Your system is capable of supporting Ansi-Color if this paragraph is");
  bytes += line(kBlue, "a different color than the last  -- or if the question below blinks.");
  bytes += line(kBlue, "");
  bytes += shownText(localDisplayOn, kBlinkingBrightWhite, "      Use COLOR (Y/n)? ");
  bytes += shownText(localDisplayOn, kWhite, "");
  // The answer's colour, before the wait.
  bytes += kWhite;
  return bytes;
}

// The answer key (CR for Enter) echoed, then the line end, in white.
inline std::string colourAnswerBytes(bool localDisplayOn, char answer) {
  std::string bytes;
  if (answer != '\r') bytes += answer;
  return bytes + shownLine(localDisplayOn, kWhite, "");
}

}  // namespace bravano::test_support
