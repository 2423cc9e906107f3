#!/usr/bin/env python3
"""Writes share/BRAVANO.CRD, the 55 card pictures of the door.

Line n (1..54) is the picture of card number n: 1..13 are the two to the ace of
Diamonds, 14..26 of Clubs, 27..39 of Hearts, 40..52 of Spades, 53 and 54 the jokers.
Line 55 is the card back the game draws over a card the player picks for discard.

Each picture is bytes of the PC character set with ANSI sequences. The game places the
cursor at the picture's top-left corner and writes the line unchanged, so a picture
draws its 15 columns by 7 rows itself: it moves down a row with "ESC[B ESC[15D", sets
its own colours, writes every cell of its box and nothing outside it, and ends with
"ESC[0m". Only sequences a DOS ANSI console driver knows are used (cursor moves and
SGR 0, 1, 30-37, 40-47). The colours are chosen so that a picture needs few colour
changes, and the encoder finds the fewest colour bytes that draw each picture's cells: a
caller at 2400 bps waits for every byte. The cursor moves between rows are the shortest
a picture may use: one down and 15 back. Saving and restoring the cursor would be
shorter, but the discard dialogue saves the cursor around every picture it draws.

Usage: make-cards.py [OUTPUT]   (default: share/BRAVANO.CRD beside this script)
Prints the bytes of each picture: its cells, cursor moves and colours.
"""

import os
import re
import sys

WIDTH = 15
HEIGHT = 7

# PC text colours. A foreground above 7 is its dark colour drawn bold; a background
# can only be one of the first eight.
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, WHITE = range(8)
GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, YELLOW, BRIGHT_WHITE = range(8, 16)
BRIGHT = 8

# ANSI colour numbers in PC order: the PC's blue is ANSI's 4, its red ANSI's 1.
ANSI_OF_PC = [0, 4, 2, 6, 1, 5, 3, 7]

# Bytes of the PC character set used in the pictures.
HEART, DIAMOND, CLUB, SPADE = 3, 4, 5, 6
SPACE = 0x20
FULL_BLOCK, LOWER_HALF, LEFT_HALF, RIGHT_HALF, UPPER_HALF = 0xDB, 0xDC, 0xDD, 0xDE, 0xDF

ESC = b"\x1b["
NEXT_ROW = ESC + b"B" + ESC + str(WIDTH).encode() + b"D"
RESET = ESC + b"0m"

FACE = WHITE  # the brightest background the PC has
ANY = None  # a colour that does not show: the ink of a space, the paper of a full block

SUITS = [  # in card-number order: (byte, colour)
    (DIAMOND, RED),
    (CLUB, BLACK),
    (HEART, RED),
    (SPADE, BLACK),
]
RANK_LABELS = {11: "J", 12: "Q", 13: "K", 14: "A"}


# --- Cells -------------------------------------------------------------------------
# A cell is described by what it must look like; `ways` lists the (byte, ink, paper)
# triples that show it, so the encoder can pick the one needing the fewest changes.


def glyph(byte, ink, paper):
    if byte == SPACE:
        return [(SPACE, ANY, paper)]
    if byte == FULL_BLOCK:
        return [(FULL_BLOCK, ink, ANY)]
    return [(byte, ink, paper)]


def solid(colour):
    ways = [(FULL_BLOCK, colour, ANY)]
    if colour < BRIGHT:
        ways.append((SPACE, ANY, colour))
    return ways


def split(first, second, first_half, second_half):
    """A cell whose halves differ: first_half/second_half are the glyphs that put ink on
    the first or the second half (upper/lower or left/right)."""
    if first == second:
        return solid(first)
    ways = []
    if second < BRIGHT:
        ways.append((first_half, first, second))
    if first < BRIGHT:
        ways.append((second_half, second, first))
    if not ways:  # two bright colours: the second one dims
        ways.append((first_half, first, second - BRIGHT))
    return ways


def over(top, bottom):
    return split(top, bottom, UPPER_HALF, LOWER_HALF)


def beside(left, right):
    return split(left, right, LEFT_HALF, RIGHT_HALF)


class Picture:
    """A 15 x 7 box of cells; rows and columns count from 0."""

    def __init__(self):
        self.cells = [[solid(BLACK) for _ in range(WIDTH)] for _ in range(HEIGHT)]

    def put(self, row, column, ways):
        self.cells[row][column] = ways

    def text(self, row, column, text, ink, paper):
        for offset, char in enumerate(text):
            self.put(row, column + offset, glyph(ord(char), ink, paper))

    def sprite(self, top_pixel, left, rows, palette, paper):
        """Pixel art drawn with half blocks, two pixels one above the other per cell.

        rows are strings of palette keys, one pixel each; '.' lets the paper show.
        top_pixel counts half rows from the top of the box.
        """
        def pixel(y, x):
            y -= top_pixel
            if 0 <= y < len(rows) and rows[y][x] != ".":
                return palette[rows[y][x]]
            return paper

        for y in range(top_pixel - top_pixel % 2, top_pixel + len(rows), 2):
            for x in range(len(rows[0])):
                self.put(y // 2, left + x, over(pixel(y, x), pixel(y + 1, x)))


# --- Encoding ----------------------------------------------------------------------
# The terminal's state is (ink, bold, paper): ink and paper a colour 0..7, or None where
# not known (after a reset that set none); bold True or False. A cell's ink above 7 is its
# dark colour with bold on. SGR codes: 0 resets all, 1 turns bold on (only a reset turns
# it off), 30-37 the ink, 40-47 the paper. Before a picture the state is not known at all
# (the door may have left blink on, too), so every picture starts with a reset.

UNKNOWN_STATE = (None, None, None)


def shows(state, ink, paper):
    """Whether the state draws a cell's ink on its paper (either may be ANY)."""
    colour, bold, paper_now = state
    if ink is not ANY and (colour != ink % BRIGHT or bold != (ink >= BRIGHT)):
        return False
    return paper is ANY or paper_now == paper


def sgr_codes(source, target):
    """The shortest SGR parameters that take the terminal from source to target."""
    colour, bold, paper = source
    new_colour, new_bold, new_paper = target
    # With a reset: everything is forgotten, then set again as far as the target knows it.
    reset = ["0"] + (["1"] if new_bold else [])
    if new_colour is not None:
        reset.append(str(30 + ANSI_OF_PC[new_colour]))
    if new_paper is not None:
        reset.append(str(40 + ANSI_OF_PC[new_paper]))
    # Without one: bold stays on once on, and nothing known can become unknown again.
    if source == UNKNOWN_STATE or (bold and not new_bold) or \
            (new_colour is None and colour is not None) or (new_paper is None and paper is not None):
        return reset
    codes = []
    if new_bold and not bold:
        codes.append("1")
    if new_colour != colour:
        codes.append(str(30 + ANSI_OF_PC[new_colour]))
    if new_paper != paper:
        codes.append(str(40 + ANSI_OF_PC[new_paper]))
    return min([codes, reset], key=lambda option: (len(";".join(option)), option))


def sgr_bytes(codes):
    return ESC + ";".join(codes).encode() + b"m" if codes else b""


def states_for(picture):
    """Every state worth being in: the colours the picture uses, or None, with bold on or
    off. Setting a colour that no cell shows never shortens a picture."""
    inks, papers = {None}, {None}
    for row in picture.cells:
        for ways in row:
            for _, ink, paper in ways:
                if ink is not ANY:
                    inks.add(ink % BRIGHT)
                if paper is not ANY:
                    papers.add(paper)
    return [(ink, bold, paper) for ink in inks for bold in (False, True) for paper in papers]


def encode(picture):
    """The picture's bytes with the fewest colour bytes: a shortest path through the
    cells, where each cell may be shown in any of its ways, and the one SGR sequence
    before a cell may also set what later cells need (it saves the bytes that open and
    close a sequence of their own) or reset the terminal early."""
    states = states_for(picture)
    moves = {}  # (source, target) -> SGR bytes
    for source in states + [UNKNOWN_STATE]:
        for target in states:
            moves[source, target] = sgr_bytes(sgr_codes(source, target))
    best = {UNKNOWN_STATE: b""}  # state -> shortest bytes reaching it
    for row_number, row in enumerate(picture.cells):
        for column, ways in enumerate(row):
            step = {}
            move = NEXT_ROW if row_number and column == 0 else b""
            for target in states:
                glyphs = [byte for byte, ink, paper in ways if shows(target, ink, paper)]
                if not glyphs:
                    continue
                for source, sofar in best.items():
                    candidate = sofar + move + moves[source, target] + bytes([min(glyphs)])
                    known = step.get(target)
                    if known is None or (len(candidate), candidate) < (len(known), known):
                        step[target] = candidate
            best = step
    # Ties are broken by the bytes themselves, so the output never depends on dict order.
    return min(best.values(), key=lambda b: (len(b), b)) + RESET


# --- The cards ---------------------------------------------------------------------

# Inside the face: rows 1..5 and columns 1..13 of the box.
TOP, BOTTOM, LEFT, RIGHT = 1, HEIGHT - 2, 1, WIDTH - 2


def blank_card(paper=FACE):
    """A face of 13 x 5 cells inside half-block edges. The box's outer half cells stay
    black: that rounds the corners and leaves a gap between cards side by side."""
    picture = Picture()
    for column in range(LEFT, RIGHT + 1):
        picture.put(0, column, over(BLACK, FACE))
        picture.put(HEIGHT - 1, column, over(FACE, BLACK))
    for row in range(TOP, BOTTOM + 1):
        picture.put(row, 0, beside(BLACK, FACE))
        picture.put(row, WIDTH - 1, beside(FACE, BLACK))
        for column in range(LEFT, RIGHT + 1):
            picture.put(row, column, solid(paper))
    return picture


# Pip columns of the number cards; a layout lists the (row, column) of each pip.
PIP_LEFT, PIP_CENTRE, PIP_RIGHT = 4, 7, 10
SIX = [(r, c) for r in (1, 3, 5) for c in (PIP_LEFT, PIP_RIGHT)]
EIGHT_SIDES = [(r, c) for r in (1, 2, 4, 5) for c in (PIP_LEFT, PIP_RIGHT)]
PIP_LAYOUTS = {
    2: [(1, PIP_CENTRE), (5, PIP_CENTRE)],
    3: [(1, PIP_CENTRE), (3, PIP_CENTRE), (5, PIP_CENTRE)],
    4: [(1, PIP_LEFT), (1, PIP_RIGHT), (5, PIP_LEFT), (5, PIP_RIGHT)],
    5: [(1, PIP_LEFT), (1, PIP_RIGHT), (3, PIP_CENTRE), (5, PIP_LEFT), (5, PIP_RIGHT)],
    6: SIX,
    7: SIX + [(2, PIP_CENTRE)],
    8: SIX + [(2, PIP_CENTRE), (4, PIP_CENTRE)],
    9: EIGHT_SIDES + [(3, PIP_CENTRE)],
    10: EIGHT_SIDES + [(2, PIP_CENTRE), (4, PIP_CENTRE)],
}

# The ace's big suit, 7 pixels wide; '#' is the suit's colour.
BIG_SUITS = {
    HEART: [
        ".##.##.",
        "#######",
        "#######",
        "#######",
        ".#####.",
        "..###..",
        "...#...",
    ],
    DIAMOND: [
        "...#...",
        "..###..",
        ".#####.",
        "#######",
        "#######",
        ".#####.",
        "..###..",
        "...#...",
    ],
    SPADE: [
        "...#...",
        "..###..",
        ".#####.",
        "#######",
        "#######",
        "##.#.##",
        "...#...",
        "..###..",
    ],
    CLUB: [
        "..###..",
        ".#####.",
        "..###..",
        "##.#.##",
        "#######",
        "##.#.##",
        "...#...",
        "..###..",
    ],
}

# The court, 7 by 10 pixels over the middle of the face: '#' the suit's colour,
# 'Y' gold, 'N' hair, 'K' black.
COURT = {
    13: [  # the king: crown, hair and beard, a robe with a clasp
        "Y.Y.Y.Y",
        "YYYYYYY",
        "N.....N",
        "N.K.K.N",
        "N.....N",
        "NNNNNNN",
        "#NNNNN#",
        "##NNN##",
        "###Y###",
        "#######",
    ],
    12: [  # the queen: tiara, long hair, a necklace
        "...Y...",
        ".YYYYY.",
        "NN...NN",
        "N.K.K.N",
        "N.....N",
        "N..#..N",
        "NN...NN",
        "#.Y.Y.#",
        "##.Y.##",
        "#######",
    ],
    11: [  # the jack: a feathered cap, a gold collar
        "......Y",
        "..###Y.",
        ".#####.",
        "#######",
        "NN...NN",
        "N.K.K.N",
        ".......",
        "..KKK..",
        "YYYYYYY",
        "#######",
    ],
}
COURT_TOP_PIXEL = 2


def index_corners(picture, label, suit_byte, colour):
    """The rank and suit in the top-left corner and, turned round, the bottom-right."""
    picture.text(TOP, LEFT, label, colour, FACE)
    picture.put(TOP + 1, LEFT, glyph(suit_byte, colour, FACE))
    picture.text(BOTTOM, RIGHT + 1 - len(label), label, colour, FACE)
    picture.put(BOTTOM - 1, RIGHT, glyph(suit_byte, colour, FACE))


def card_picture(number):
    suit_byte, colour = SUITS[(number - 1) // 13]
    rank = (number - 1) % 13 + 2
    picture = blank_card()
    index_corners(picture, RANK_LABELS.get(rank, str(rank)), suit_byte, colour)
    if rank in PIP_LAYOUTS:
        for row, column in PIP_LAYOUTS[rank]:
            picture.put(row, column, glyph(suit_byte, colour, FACE))
    elif rank == 14:
        art = BIG_SUITS[suit_byte]
        top_pixel = 2 + (2 * (BOTTOM - TOP + 1) - len(art)) // 2  # centred on the face
        picture.sprite(top_pixel, PIP_LEFT, art, {"#": colour}, FACE)
    else:
        palette = {"#": colour, "Y": YELLOW, "N": BROWN, "K": BLACK}
        picture.sprite(COURT_TOP_PIXEL, PIP_LEFT, COURT[rank], palette, FACE)
    return picture


# The two jokers: a jester's head in the middle, JOKER down both sides. One is drawn
# in colour, the other in black and grey, as in many decks.
JESTER = [
    "Y..Y..Y",
    "A..B..A",
    "AA.B.AA",
    ".AABAA.",
    ".YYYYY.",
    ".......",
    ".K...K.",
    ".......",
    ".K...K.",
    "..KKK..",
]
JOKER_STYLES = {
    53: {"letters": [RED, BLUE, RED, BLUE, RED], "A": RED, "B": BLUE, "Y": YELLOW},
    54: {"letters": [BLACK] * 5, "A": BLACK, "B": GREY, "Y": BRIGHT_WHITE},
}


def joker_picture(number):
    style = JOKER_STYLES[number]
    picture = blank_card()
    for offset, letter in enumerate("JOKER"):
        ink = style["letters"][offset]
        picture.put(TOP + offset, LEFT, glyph(ord(letter), ink, FACE))
        picture.put(TOP + offset, RIGHT, glyph(ord(letter), ink, FACE))
    palette = {"A": style["A"], "B": style["B"], "Y": style["Y"], "K": BLACK}
    picture.sprite(COURT_TOP_PIXEL, PIP_LEFT, JESTER, palette, FACE)
    return picture


def back_picture():
    """Blue with a lattice of diamonds, inside the same white edge as a face."""
    picture = blank_card(paper=BLUE)
    for row in range(TOP, BOTTOM + 1):
        for column in range(LEFT, RIGHT + 1):
            if (row + column) % 2:
                picture.put(row, column, glyph(DIAMOND, LIGHT_CYAN, BLUE))
    return picture


def all_pictures():
    pictures = [card_picture(number) for number in range(1, 53)]
    pictures += [joker_picture(53), joker_picture(54), back_picture()]
    return pictures


SGR_SEQUENCE = re.compile(rb"\x1b\[[0-9;]*m")


def byte_counts(line):
    """The bytes of a picture that draw cells, move the cursor and set colours."""
    moves = line.count(NEXT_ROW) * len(NEXT_ROW)
    colours = sum(len(sequence) for sequence in SGR_SEQUENCE.findall(line))
    return len(line) - moves - colours, moves, colours


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "share", "BRAVANO.CRD")
    lines = [encode(picture) for picture in all_pictures()]
    with open(output, "wb") as file:
        for line in lines:
            file.write(line + b"\r\n")
    # What a slow line pays for each picture.
    for number, line in enumerate(lines, 1):
        cells, moves, colours = byte_counts(line)
        print(f"picture {number:2}: {len(line):3} bytes ({cells} cells, {moves} cursor moves, "
              f"{colours} colours)")
    total = sum(len(line) for line in lines)
    print(f"all {len(lines)} pictures: {total} bytes, {total / len(lines):.1f} a picture")


if __name__ == "__main__":
    main()
