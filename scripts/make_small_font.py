#!/usr/bin/env python3
"""Writes assets/fonts/orx_small.hex, the editor's picture of the panel's
small font: printable ASCII (0x20 to 0x7E), 8 dots high, proportional.

Each glyph below is drawn as ASCII art, '#' for a lit dot and '.' for an
unlit one, 8 rows high and as wide as the letter needs. Capitals and digits
stand in rows 0 to 6, lower-case letters in rows 2 to 6, and g, j, p, q, y and
a few signs reach down into row 7. Every glyph gets one blank column on its
right, so its width in the file is its advance: the panel sets small text by
putting the glyphs side by side.

The file uses the hex font format with the width written out:

    CODE:WIDTH:HEX

CODE is the character's code (four hex digits), WIDTH its advance in dots and
HEX its 8 rows from the top, each row ceil(WIDTH / 8) bytes, most significant
bit first, 1 for a lit dot. Lines starting with '#' are comments.

Usage: make_small_font.py [OUTPUT]   (default: assets/fonts/orx_small.hex
beside this script's folder). Python 3 standard library only.
"""
import os
import sys

HEIGHT = 8
SPACING = 1  # blank columns after every glyph

# Each block: a header line "XX" (the code in hex, the character after it for
# the reader) and then the 8 rows of the glyph.
GLYPHS = r"""
20 space
...
...
...
...
...
...
...
...

21 !
#
#
#
#
#
.
#
.

22 "
#.#
#.#
...
...
...
...
...
...

23 #
.#.#.
.#.#.
#####
.#.#.
#####
.#.#.
.#.#.
.....

24 $
..#..
.####
#.#..
.###.
..#.#
####.
..#..
.....

25 %
##...
##..#
...#.
..#..
.#...
#..##
...##
.....

26 &
.##..
#..#.
#.#..
.#...
#.#.#
#..#.
.##.#
.....

27 '
#
#
.
.
.
.
.
.

28 (
..#
.#.
#..
#..
#..
.#.
..#
...

29 )
#..
.#.
..#
..#
..#
.#.
#..
...

2A *
.....
..#..
#.#.#
.###.
#.#.#
..#..
.....
.....

2B +
.....
..#..
..#..
#####
..#..
..#..
.....
.....

2C ,
..
..
..
..
..
##
.#
#.

2D -
....
....
....
####
....
....
....
....

2E .
..
..
..
..
..
##
##
..

2F /
.....
....#
...#.
..#..
.#...
#....
.....
.....

30 0
.###.
#...#
#..##
#.#.#
##..#
#...#
.###.
.....

31 1
..#..
.##..
..#..
..#..
..#..
..#..
.###.
.....

32 2
.###.
#...#
....#
...#.
..#..
.#...
#####
.....

33 3
#####
...#.
..#..
...#.
....#
#...#
.###.
.....

34 4
...#.
..##.
.#.#.
#..#.
#####
...#.
...#.
.....

35 5
#####
#....
####.
....#
....#
#...#
.###.
.....

36 6
..##.
.#...
#....
####.
#...#
#...#
.###.
.....

37 7
#####
....#
...#.
..#..
.#...
.#...
.#...
.....

38 8
.###.
#...#
#...#
.###.
#...#
#...#
.###.
.....

39 9
.###.
#...#
#...#
.####
....#
...#.
.##..
.....

3A :
..
##
##
..
##
##
..
..

3B ;
..
##
##
..
##
##
.#
#.

3C <
...#
..#.
.#..
#...
.#..
..#.
...#
....

3D =
.....
.....
#####
.....
#####
.....
.....
.....

3E >
#...
.#..
..#.
...#
..#.
.#..
#...
....

3F ?
.###.
#...#
....#
...#.
..#..
.....
..#..
.....

40 @
.###.
#...#
....#
.##.#
#.#.#
#.#.#
.###.
.....

41 A
.###.
#...#
#...#
#####
#...#
#...#
#...#
.....

42 B
####.
#...#
#...#
####.
#...#
#...#
####.
.....

43 C
.###.
#...#
#....
#....
#....
#...#
.###.
.....

44 D
###..
#..#.
#...#
#...#
#...#
#..#.
###..
.....

45 E
#####
#....
#....
####.
#....
#....
#####
.....

46 F
#####
#....
#....
####.
#....
#....
#....
.....

47 G
.###.
#...#
#....
#.###
#...#
#...#
.####
.....

48 H
#...#
#...#
#...#
#####
#...#
#...#
#...#
.....

49 I
###
.#.
.#.
.#.
.#.
.#.
###
...

4A J
..###
...#.
...#.
...#.
...#.
#..#.
.##..
.....

4B K
#...#
#..#.
#.#..
##...
#.#..
#..#.
#...#
.....

4C L
#...
#...
#...
#...
#...
#...
####
....

4D M
#...#
##.##
#.#.#
#.#.#
#...#
#...#
#...#
.....

4E N
#...#
#...#
##..#
#.#.#
#..##
#...#
#...#
.....

4F O
.###.
#...#
#...#
#...#
#...#
#...#
.###.
.....

50 P
####.
#...#
#...#
####.
#....
#....
#....
.....

51 Q
.###.
#...#
#...#
#...#
#.#.#
#..#.
.##.#
.....

52 R
####.
#...#
#...#
####.
#.#..
#..#.
#...#
.....

53 S
.####
#....
#....
.###.
....#
....#
####.
.....

54 T
#####
..#..
..#..
..#..
..#..
..#..
..#..
.....

55 U
#...#
#...#
#...#
#...#
#...#
#...#
.###.
.....

56 V
#...#
#...#
#...#
#...#
#...#
.#.#.
..#..
.....

57 W
#...#
#...#
#...#
#.#.#
#.#.#
#.#.#
.#.#.
.....

58 X
#...#
#...#
.#.#.
..#..
.#.#.
#...#
#...#
.....

59 Y
#...#
#...#
.#.#.
..#..
..#..
..#..
..#..
.....

5A Z
#####
....#
...#.
..#..
.#...
#....
#####
.....

5B [
###
#..
#..
#..
#..
#..
###
...

5C backslash
.....
#....
.#...
..#..
...#.
....#
.....
.....

5D ]
###
..#
..#
..#
..#
..#
###
...

5E ^
..#..
.#.#.
#...#
.....
.....
.....
.....
.....

5F _
.....
.....
.....
.....
.....
.....
.....
#####

60 `
#.
.#
..
..
..
..
..
..

61 a
.....
.....
.###.
....#
.####
#...#
.####
.....

62 b
#....
#....
#.##.
##..#
#...#
#...#
####.
.....

63 c
....
....
.###
#...
#...
#...
.###
....

64 d
....#
....#
.##.#
#..##
#...#
#...#
.####
.....

65 e
.....
.....
.###.
#...#
#####
#....
.###.
.....

66 f
..##
.#..
.#..
####
.#..
.#..
.#..
....

67 g
.....
.....
.####
#...#
#...#
.####
....#
.###.

68 h
#....
#....
#.##.
##..#
#...#
#...#
#...#
.....

69 i
#
.
#
#
#
#
#
.

6A j
..#
...
..#
..#
..#
..#
#.#
.#.

6B k
#...
#...
#..#
#.#.
##..
#.#.
#..#
....

6C l
#.
#.
#.
#.
#.
#.
.#
..

6D m
.....
.....
##.#.
#.#.#
#.#.#
#.#.#
#.#.#
.....

6E n
.....
.....
#.##.
##..#
#...#
#...#
#...#
.....

6F o
.....
.....
.###.
#...#
#...#
#...#
.###.
.....

70 p
.....
.....
####.
#...#
#...#
####.
#....
#....

71 q
.....
.....
.####
#...#
#...#
.####
....#
....#

72 r
.....
.....
#.##.
##..#
#....
#....
#....
.....

73 s
.....
.....
.####
#....
.###.
....#
####.
.....

74 t
.#..
.#..
####
.#..
.#..
.#..
..##
....

75 u
.....
.....
#...#
#...#
#...#
#..##
.##.#
.....

76 v
.....
.....
#...#
#...#
#...#
.#.#.
..#..
.....

77 w
.....
.....
#...#
#...#
#.#.#
#.#.#
.#.#.
.....

78 x
.....
.....
#...#
.#.#.
..#..
.#.#.
#...#
.....

79 y
.....
.....
#...#
#...#
#...#
.####
....#
.###.

7A z
.....
.....
#####
...#.
..#..
.#...
#####
.....

7B {
..#
.#.
.#.
#..
.#.
.#.
..#
...

7C |
#
#
#
#
#
#
#
.

7D }
#..
.#.
.#.
..#
.#.
.#.
#..
...

7E ~
.....
.....
.#...
#.#.#
...#.
.....
.....
.....
"""


def parse_glyphs(text):
    """Returns {code: [row strings]} and stops on any drawing mistake."""
    glyphs = {}
    for block in text.strip().split("\n\n"):
        lines = block.strip().split("\n")
        header, rows = lines[0], lines[1:]
        code = int(header.split()[0], 16)
        where = "glyph %02X" % code
        if code in glyphs:
            sys.exit("%s is drawn twice" % where)
        if len(rows) != HEIGHT:
            sys.exit("%s has %d rows, not %d" % (where, len(rows), HEIGHT))
        width = len(rows[0])
        if width < 1 or any(len(r) != width for r in rows):
            sys.exit("%s has rows of different widths" % where)
        if any(c not in "#." for r in rows for c in r):
            sys.exit("%s uses characters other than '#' and '.'" % where)
        glyphs[code] = rows
    missing = sorted(set(range(0x20, 0x7F)) - set(glyphs))
    extra = sorted(set(glyphs) - set(range(0x20, 0x7F)))
    if missing or extra:
        sys.exit("glyphs missing: %s; glyphs not printable ASCII: %s"
                 % (" ".join("%02X" % c for c in missing), " ".join("%02X" % c for c in extra)))
    return glyphs


def glyph_line(code, rows):
    width = len(rows[0]) + SPACING
    stride = (width + 7) // 8
    data = []
    for row in rows:
        bits = row.ljust(stride * 8, ".")
        for i in range(stride):
            byte = 0
            for c in bits[i * 8:(i + 1) * 8]:
                byte = (byte << 1) | (1 if c == "#" else 0)
            data.append(byte)
    return "%04X:%d:%s" % (code, width, "".join("%02X" % b for b in data))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "fonts", "orx_small.hex")
    glyphs = parse_glyphs(GLYPHS)
    lines = [
        "# ORX-Editor small panel font: printable ASCII, 8 dots high, proportional.",
        "# Written by scripts/make_small_font.py; edit the drawings there, not this file.",
        "# CODE:WIDTH:HEX - WIDTH is the advance in dots (the glyph plus one blank",
        "# column); HEX holds 8 rows from the top, ceil(WIDTH/8) bytes each, MSB first.",
    ]
    lines += [glyph_line(code, glyphs[code]) for code in sorted(glyphs)]
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
