#!/usr/bin/env python3
"""Writes the title screens of the door: share/BRAVANO.ANS (ANSI colour, PC character
set) and share/BRAVANO.ASC (plain ASCII, for callers without ANSI).

The door shows a title file line by line, each line followed by a line end, on a
window of 23 rows, and then asks for a key on the last row. So a title file keeps to
22 lines of at most 79 columns: more would scroll its top away, and a line that reached
the 80th column would wrap before its line end.

Usage: make-titles.py [FOLDER]   (default: share/ beside this script)
"""

import os
import sys

MAX_LINES = 22
MAX_COLUMNS = 79
CRLF = b"\r\n"

# PC text colours.
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, WHITE = range(8)
GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, YELLOW, BRIGHT_WHITE = range(8, 16)
BRIGHT = 8
ANSI_OF_PC = [0, 4, 2, 6, 1, 5, 3, 7]

HEART, DIAMOND, CLUB, SPADE = "\x03", "\x04", "\x05", "\x06"
FULL_BLOCK, LOWER_HALF, LEFT_HALF, RIGHT_HALF, UPPER_HALF = "\xdb", "\xdc", "\xdd", "\xde", "\xdf"

# The name in letters ten pixels tall and seven wide ('!' two), drawn with half blocks
# as five rows of text.
FONT = {
    "B": ["######.", "#######", "##...##", "##...##", "######.",
          "######.", "##...##", "##...##", "#######", "######."],
    "R": ["######.", "#######", "##...##", "##...##", "#######",
          "######.", "##..##.", "##...##", "##...##", "##...##"],
    "A": ["..###..", ".#####.", "##...##", "##...##", "#######",
          "#######", "##...##", "##...##", "##...##", "##...##"],
    "V": ["##...##", "##...##", "##...##", "##...##", "##...##",
          "##...##", ".##.##.", ".#####.", "..###..", "...#..."],
    "N": ["##...##", "###..##", "###..##", "####.##", "##.#.##",
          "##.#.##", "##.####", "##..###", "##..###", "##...##"],
    "O": [".#####.", "#######", "##...##", "##...##", "##...##",
          "##...##", "##...##", "##...##", "#######", ".#####."],
    "!": ["##", "##", "##", "##", "##", "##", "..", "..", "##", "##"],
}
LETTER_GAP = 2
# Colours of the logo's five rows, top to bottom.
LOGO_COLOURS = [YELLOW, YELLOW, LIGHT_RED, LIGHT_RED, RED]


def logo_rows(word):
    """The word as five rows of text cells: (half-block char or ' ', pixel set) per cell."""
    rows = []
    for text_row in range(5):
        cells = []
        for index, letter in enumerate(word):
            if index:
                cells += [" "] * LETTER_GAP
            pixels = FONT[letter]
            top, bottom = pixels[2 * text_row], pixels[2 * text_row + 1]
            for x in range(len(top)):
                upper, lower = top[x] == "#", bottom[x] == "#"
                cells.append(FULL_BLOCK if upper and lower else UPPER_HALF if upper
                             else LOWER_HALF if lower else " ")
        rows.append("".join(cells))
    return rows


class AnsiLine:
    """One line of the ANSI title: text pieces in colours, ended by a reset."""

    def __init__(self):
        self.bytes = bytearray()
        self.width = 0
        self.state = None

    def colour(self, ink, paper=BLACK):
        if self.state == (ink, paper):
            return self
        codes = ["0"]
        if ink >= BRIGHT:
            codes.append("1")
        codes += [str(30 + ANSI_OF_PC[ink % BRIGHT]), str(40 + ANSI_OF_PC[paper])]
        self.bytes += b"\x1b[" + ";".join(codes).encode() + b"m"
        self.state = (ink, paper)
        return self

    def text(self, text, ink=None, paper=BLACK):
        if ink is not None:
            self.colour(ink, paper)
        self.bytes += text.encode("latin-1")
        self.width += len(text)
        return self

    def done(self):
        assert self.width <= MAX_COLUMNS, self.width
        return bytes(self.bytes) + (b"\x1b[0m" if self.state else b"")


def centred(width):
    return (MAX_COLUMNS - width) // 2


def suit_border():
    line = AnsiLine().text(" ")
    suits = [(SPADE, WHITE), (HEART, RED), (CLUB, WHITE), (DIAMOND, RED)]
    count = (MAX_COLUMNS - 2) // 3
    for i in range(count):
        suit, ink = suits[i % len(suits)]
        line.text(" " + suit + " ", ink)
    return line.done()


# The best hand of the game on a strip of green felt: four aces and a joker.
FELT = GREEN
MINI_WIDTH = 7  # columns of a small card, edges included
MINI_GAP = 3
HAND = [("A", SPADE, BLACK), ("A", HEART, RED), ("A", CLUB, BLACK), ("A", DIAMOND, RED),
        (None, None, None)]


def felt_line(draw_cards):
    """A felt line; draw_cards(line, card) draws one card's cells of this line."""
    line = AnsiLine()
    width = len(HAND) * MINI_WIDTH + (len(HAND) - 1) * MINI_GAP
    left = centred(width)
    line.text(" " * left, WHITE, FELT)
    for index, card in enumerate(HAND):
        if index:
            line.text(" " * MINI_GAP, WHITE, FELT)
        draw_cards(line, card)
    line.text(" " * (MAX_COLUMNS - left - width), WHITE, FELT)
    return line.done()


def mini_card_lines():
    def top(line, card):
        line.text(" ", WHITE, FELT).text(LOWER_HALF * (MINI_WIDTH - 2), WHITE, FELT)
        line.text(" ", WHITE, FELT)

    def bottom(line, card):
        line.text(" ", WHITE, FELT).text(UPPER_HALF * (MINI_WIDTH - 2), WHITE, FELT)
        line.text(" ", WHITE, FELT)

    def upper(line, card):
        rank, suit, ink = card
        line.text(RIGHT_HALF, WHITE, FELT)
        if rank is None:
            for letter, letter_ink in zip("JOKER", [RED, BLUE, RED, BLUE, RED]):
                line.text(letter, letter_ink, WHITE)
        else:
            line.text(rank + suit + "   ", ink, WHITE)
        line.text(LEFT_HALF, WHITE, FELT)

    def lower(line, card):
        rank, suit, ink = card
        line.text(RIGHT_HALF, WHITE, FELT)
        if rank is None:
            line.text(SPADE, BLACK, WHITE).text(HEART, RED, WHITE).text(" ", RED, WHITE)
            line.text(CLUB, BLACK, WHITE).text(DIAMOND, RED, WHITE)
        else:
            line.text("   " + suit + rank, ink, WHITE)
        line.text(LEFT_HALF, WHITE, FELT)

    blank = felt_line(lambda line, card: line.text(" " * MINI_WIDTH, WHITE, FELT))
    return [blank, felt_line(top), felt_line(upper), felt_line(lower), felt_line(bottom), blank]


def centred_text(text, ink):
    return AnsiLine().text(" " * centred(len(text))).text(text, ink).done()


TAGLINES = [
    ("Five-card draw poker against the house", LIGHT_CYAN),
    ("Two jokers wild  " + "\xfa" + "  Five of a Kind beats them all", YELLOW),
]


def ansi_title():
    logo = logo_rows("BRAVANO!")
    lines = [b"", suit_border(), b""]
    for row, colour in zip(logo, LOGO_COLOURS):
        lines.append(AnsiLine().text(" " * centred(len(logo[0]))).text(row, colour).done())
    lines.append(b"")
    lines += [centred_text(text, ink) for text, ink in TAGLINES]
    lines.append(b"")
    lines += mini_card_lines()
    lines.append(b"")
    lines.append(suit_border())
    assert len(lines) <= MAX_LINES, len(lines)
    return lines


def plain_title():
    """The same logo in ASCII, drawn with '#' where the PC letters have ink."""
    to_ascii = str.maketrans({FULL_BLOCK: "#", UPPER_HALF: "#", LOWER_HALF: "#"})
    logo = [row.translate(to_ascii) for row in logo_rows("BRAVANO!")]
    indent = " " * centred(len(logo[0]))
    border = " " + "  ".join(["<>"] * 26)
    lines = ["", border[:MAX_COLUMNS], ""]
    lines += [indent + row for row in logo]
    lines.append("")
    for text, _ in TAGLINES:
        text = text.replace("\xfa", "-")
        lines.append(" " * centred(len(text)) + text)
    lines += ["", ""]
    hand = "[A Spades]  [A Hearts]  [A Clubs]  [A Diamonds]  [* Joker *]"
    lines.append(" " * centred(len(hand)) + hand)
    lines += ["", "", border[:MAX_COLUMNS]]
    lines = [line.rstrip() for line in lines]
    assert len(lines) <= MAX_LINES and all(len(line) <= MAX_COLUMNS for line in lines)
    return [line.encode("ascii") for line in lines]


def write_lines(path, lines):
    with open(path, "wb") as file:
        for line in lines:
            file.write(line + CRLF)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "share")
    write_lines(os.path.join(folder, "BRAVANO.ANS"), ansi_title())
    write_lines(os.path.join(folder, "BRAVANO.ASC"), plain_title())


if __name__ == "__main__":
    main()
