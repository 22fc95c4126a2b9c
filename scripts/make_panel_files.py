#!/usr/bin/env python3
"""Writes the panel-side files of the installation that PLC.INI names.

  Protocols/ch1_nouse.drv, ch2_nouse.drv   panel driver files of an unused channel
  Protocols/nx_series.drv, nx_links.drv    panel driver files of the NX PLC types
  Protocols/LANG_ENG.CST, LANG_KOR.CST     language constant files
  images/Connect/*.bmp                     wiring diagrams and the PC-to-panel cable

The editor downloads a panel driver file into the panel's driver memory (the
channel 1 file at 0 with room for 0x3000 bytes, the channel 2 file at 0x3000)
and a language constant file into its constant memory (0x2000 bytes, the
first six bytes overwritten by the editor with the length and checksum). The
panel reads both directly, so every multi-byte field is big-endian.

Panel driver file (".drv"):
  0   4  magic "ORXD"
  4   2  format version 0x0100
  6   2  PLC type code (0: no PLC on the channel)
  8   2  flags: bit 0 no PLC, bit 1 port settings fixed by the PLC side
  10  1  channel the file is made for (0 either, 1, 2)
  11  1  frame check: 0 none, 1 8-bit sum as two hex characters,
                      2 8-bit XOR, 3 CRC-16 (polynomial 0xA001)
  12  1  frame start byte
  13  1  frame end byte
  14  2  most words in one request
  16  2  most bits in one request
  18  2  pause between frames in milliseconds
  20  2  number of area entries
  22  2  offset of the area table
  24  2  offset of the PLC name (zero-terminated, 24-byte field)
  26  2  file length
  28  2  16-bit sum of the bytes from 32 to the end
  30  2  offset of the frame templates (four zero-terminated texts: read
         bits, write bits, read words, write words; 0 when none)
  area entry (12 bytes): area code (the same code the PLC driver library puts
  in its stored address form), access (1 bit device, 2 word, 3 bit of a word,
  4 double word), numbering base (10 or 16), flags (bit 0 read-only), the PLC's
  device letters (2 bytes, zero-padded), read command (2 letters), write
  command (2 letters, zero when read-only), highest device number (2 bytes).

Language constant file (".CST"):
  0   6  zero (the editor writes the length and checksum here)
  6   4  magic "ORXC"
  10  2  format version 0x0100
  12  2  language code (Windows language identifier, as in PLC.INI)
  14  2  code page of the texts (0 plain ASCII, 949 Korean)
  16  2  number of texts
  18  2  offset of the text offset table
  then one 2-byte offset per text, then the zero-terminated texts. Text
  numbers are the same in every language; the panel shows text n of the
  language the project selects.

Every output is byte-for-byte reproducible; run the script again after a
change and commit what it writes.

Usage: scripts/make_panel_files.py [assets-dir]   (default: assets/ of the repository)
"""

import os
import struct
import sys

DRIVER_ROOM = 0x3000     # the channel 1 file must leave the channel 2 offset free
CONSTANT_ROOM = 0x2000

# ------------------------------------------------------------ panel driver files

# Area codes are shared with plugins/plc/nx_common/NxAddress.cpp.
BIT, WORD, WORD_BIT, DWORD = 1, 2, 3, 4
NX_AREAS = [
    # code, access, base, read-only, device, read cmd, write cmd, highest
    (0x01, BIT, 16, True, b'X', b'RB', b'', 0x7FF),
    (0x02, BIT, 16, False, b'Y', b'RB', b'WB', 0x7FF),
    (0x03, BIT, 10, False, b'M', b'RB', b'WB', 8191),
    (0x04, BIT, 10, False, b'L', b'RB', b'WB', 8191),
    (0x05, BIT, 10, True, b'T', b'RB', b'', 511),
    (0x06, BIT, 10, True, b'C', b'RB', b'', 511),
    (0x10, WORD_BIT, 10, False, b'D', b'RW', b'WM', 9999),
    (0x10, WORD, 10, False, b'D', b'RW', b'WW', 9999),
    (0x11, WORD, 16, False, b'W', b'RW', b'WW', 0x1FFF),
    (0x12, WORD, 10, False, b'TN', b'RW', b'WW', 511),
    (0x13, WORD, 10, False, b'CN', b'RW', b'WW', 511),
    (0x14, WORD, 10, True, b'SD', b'RW', b'', 1023),
    (0x10, DWORD, 10, False, b'D', b'RD', b'WD', 9998),
    (0x11, DWORD, 16, False, b'W', b'RD', b'WD', 0x1FFE),
]

NX_TEMPLATES = [
    b'{STX}{STN:2X}{CMD}{DEV}{ADDR:6X}{CNT:2X}{CHK}{ETX}',
    b'{STX}{STN:2X}{CMD}{DEV}{ADDR:6X}{CNT:2X}{BITS}{CHK}{ETX}',
    b'{STX}{STN:2X}{CMD}{DEV}{ADDR:6X}{CNT:2X}{CHK}{ETX}',
    b'{STX}{STN:2X}{CMD}{DEV}{ADDR:6X}{CNT:2X}{WORDS:4X}{CHK}{ETX}',
]

FLAG_NO_PLC = 0x01
FLAG_FIXED_PORT = 0x02
HEADER_SIZE = 32
NAME_FIELD = 24


def driver_file(type_code, name, flags, channel, check, start, end, words, bits, gap,
                areas, templates):
    name_offset = HEADER_SIZE
    table_offset = name_offset + NAME_FIELD
    body = bytearray(name.encode('ascii').ljust(NAME_FIELD, b'\0'))
    for code, access, base, read_only, device, read_cmd, write_cmd, highest in areas:
        body += struct.pack('>BBBB2s2s2sH', code, access, base, 1 if read_only else 0,
                            device, read_cmd, write_cmd, highest)
    template_offset = 0
    if templates:
        template_offset = HEADER_SIZE + len(body)
        for t in templates:
            body += t + b'\0'
    while len(body) % 4:
        body += b'\0'
    length = HEADER_SIZE + len(body)
    header = struct.pack('>4sHHHBBBBHHHHHHHHH', b'ORXD', 0x0100, type_code, flags, channel,
                         check, start, end, words, bits, gap, len(areas), table_offset,
                         name_offset, length, sum(body) & 0xFFFF, template_offset)
    assert len(header) == HEADER_SIZE
    data = header + bytes(body)
    assert len(data) < DRIVER_ROOM, name
    return data


def nouse_file(channel):
    # The panel leaves the channel's port closed.
    return driver_file(0, 'NOT USED', FLAG_NO_PLC, channel, 0, 0, 0, 0, 0, 0, [], [])


def nx_series_file():
    return driver_file(1, 'NX SERIES', 0, 0, check=1, start=0x05, end=0x04, words=64,
                       bits=256, gap=5, areas=NX_AREAS, templates=NX_TEMPLATES)


def nx_links_file():
    return driver_file(2, 'NX LINK-S', FLAG_FIXED_PORT, 0, check=3, start=0x02, end=0x03,
                       words=32, bits=128, gap=10, areas=NX_AREAS, templates=NX_TEMPLATES)

# -------------------------------------------------------- language constant files

ENGLISH = [
    'ALARM', 'ALARM HISTORY', 'NO ALARM', 'PASSWORD', 'ENTER PASSWORD', 'WRONG PASSWORD',
    'COMM ERROR', 'CH1 TIMEOUT', 'CH2 TIMEOUT', 'CHECKSUM ERROR', 'NO SCREEN',
    'DOWNLOADING', 'DOWNLOAD COMPLETE', 'SET CLOCK', 'DATE', 'TIME',
    'SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT',
    'OK', 'CANCEL', 'BATTERY LOW', 'MEMORY ERROR', 'PLC NOT READY',
]

KOREAN = [
    '경보', '경보 이력', '경보 없음', '비밀번호', '비밀번호 입력', '비밀번호 오류',
    '통신 오류', 'CH1 응답 없음', 'CH2 응답 없음', '체크섬 오류', '화면 없음',
    '다운로드 중', '다운로드 완료', '시계 설정', '날짜', '시간',
    '일', '월', '화', '수', '목', '금', '토',
    '확인', '취소', '배터리 부족', '메모리 오류', 'PLC 준비 안 됨',
]


def constant_file(language_code, code_page, encoding, texts):
    count = len(texts)
    table_offset = 20
    data = bytearray(6) + struct.pack('>4sHHHHH', b'ORXC', 0x0100, language_code, code_page,
                                      count, table_offset)
    assert len(data) == table_offset
    encoded = [t.encode(encoding) + b'\0' for t in texts]
    offset = table_offset + 2 * count
    for e in encoded:
        data += struct.pack('>H', offset)
        offset += len(e)
    for e in encoded:
        data += e
    assert len(data) < CONSTANT_ROOM
    return bytes(data)

# ------------------------------------------------------------- wiring pictures

# A 5x7 face for the labels; only the characters the diagrams use.
FONT = {
    'A': ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'B': ['####.', '#...#', '#...#', '####.', '#...#', '#...#', '####.'],
    'C': ['.###.', '#...#', '#....', '#....', '#....', '#...#', '.###.'],
    'D': ['####.', '#...#', '#...#', '#...#', '#...#', '#...#', '####.'],
    'E': ['#####', '#....', '#....', '####.', '#....', '#....', '#####'],
    'F': ['#####', '#....', '#....', '####.', '#....', '#....', '#....'],
    'G': ['.###.', '#...#', '#....', '#.###', '#...#', '#...#', '.###.'],
    'H': ['#...#', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'I': ['.###.', '..#..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    'K': ['#...#', '#..#.', '#.#..', '##...', '#.#..', '#..#.', '#...#'],
    'L': ['#....', '#....', '#....', '#....', '#....', '#....', '#####'],
    'M': ['#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#'],
    'N': ['#...#', '##..#', '#.#.#', '#..##', '#...#', '#...#', '#...#'],
    'O': ['.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'P': ['####.', '#...#', '#...#', '####.', '#....', '#....', '#....'],
    'R': ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'],
    'S': ['.####', '#....', '#....', '.###.', '....#', '....#', '####.'],
    'T': ['#####', '..#..', '..#..', '..#..', '..#..', '..#..', '..#..'],
    'U': ['#...#', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'V': ['#...#', '#...#', '#...#', '#...#', '#...#', '.#.#.', '..#..'],
    'W': ['#...#', '#...#', '#...#', '#.#.#', '#.#.#', '##.##', '#...#'],
    'X': ['#...#', '#...#', '.#.#.', '..#..', '.#.#.', '#...#', '#...#'],
    'Y': ['#...#', '#...#', '.#.#.', '..#..', '..#..', '..#..', '..#..'],
    '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
    '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    '2': ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'],
    '3': ['####.', '....#', '....#', '.###.', '....#', '....#', '####.'],
    '4': ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'],
    '5': ['#####', '#....', '####.', '....#', '....#', '#...#', '.###.'],
    '6': ['.###.', '#....', '#....', '####.', '#...#', '#...#', '.###.'],
    '7': ['#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...'],
    '8': ['.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.'],
    '9': ['.###.', '#...#', '#...#', '.####', '....#', '....#', '.###.'],
    '-': ['.....', '.....', '.....', '#####', '.....', '.....', '.....'],
    '+': ['.....', '..#..', '..#..', '#####', '..#..', '..#..', '.....'],
    '/': ['....#', '....#', '...#.', '..#..', '.#...', '#....', '#....'],
    '(': ['...#.', '..#..', '.#...', '.#...', '.#...', '..#..', '...#.'],
    ')': ['.#...', '..#..', '...#.', '...#.', '...#.', '..#..', '.#...'],
    '.': ['.....', '.....', '.....', '.....', '.....', '.##..', '.##..'],
    ' ': ['.....'] * 7,
}


class Drawing:
    """Black lines on white paper: these pictures are shown on the PC."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.ink = [[False] * width for _ in range(height)]

    def dot(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.ink[y][x] = True

    def hline(self, x0, x1, y):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.dot(x, y)

    def vline(self, x, y0, y1):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.dot(x, y)

    def box(self, x0, y0, x1, y1):
        self.hline(x0, x1, y0)
        self.hline(x0, x1, y1)
        self.vline(x0, y0, y1)
        self.vline(x1, y0, y1)

    def text(self, x, y, s):
        for ch in s.upper():
            for j, row in enumerate(FONT[ch]):
                for i, c in enumerate(row):
                    if c == '#':
                        self.dot(x + i, y + j)
            x += 6

    def text_right(self, x_end, y, s):
        self.text(x_end - 6 * len(s) + 1, y, s)

    def bmp(self):
        """A bottom-up 1-bit BMP, palette 0 black, 1 white."""
        row_size = ((self.width + 31) // 32) * 4
        pixels = bytearray()
        for y in range(self.height - 1, -1, -1):
            row = bytearray(row_size)
            for x in range(self.width):
                if not self.ink[y][x]:
                    row[x // 8] |= 0x80 >> (x % 8)
            pixels += row
        palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
        offset = 14 + 40 + len(palette)
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 1, 0, len(pixels),
                           2835, 2835, 2, 2)
        header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
        return header + info + palette + bytes(pixels)


def wiring(title, left, left_port, right, right_port, wires, left_links=(), right_links=()):
    """A cable between two connectors.

    wires: (left pin, left signal, right pin, right signal) per row, joined
    straight across; left_links/right_links: pairs of row indexes bridged
    inside that connector's plug (for handshake lines the other side lacks).
    """
    row_h = 14
    top = 40
    height = top + row_h * len(wires) + 36
    d = Drawing(320, height)
    d.text(8, 6, title)
    d.hline(8, 311, 16)
    lx0, lx1, rx0, rx1 = 8, 104, 215, 311
    bottom = top + row_h * len(wires) + 4
    d.box(lx0, top - 18, lx1, bottom)
    d.box(rx0, top - 18, rx1, bottom)
    d.text(lx0 + 4, top - 14, left)
    d.text(rx0 + 4, top - 14, right)
    d.text(lx0, bottom + 6, left_port)
    d.text(rx0, bottom + 6, right_port)
    for i, (lp, ls, rp, rs) in enumerate(wires):
        y = top + 4 + i * row_h
        d.text(lx0 + 4, y - 3, lp)
        d.text_right(lx1 - 4, y - 3, ls)
        d.text(rx0 + 4, y - 3, rs)
        d.text_right(rx1 - 4, y - 3, rp)
        if ls and rs:
            d.hline(lx1, rx0, y)
    # A bridge sits inside one plug: a short stub out of each pin and a link.
    for a, b in left_links:
        ya, yb, x = top + 4 + a * row_h, top + 4 + b * row_h, lx1 + 8
        d.hline(lx1, x, ya)
        d.hline(lx1, x, yb)
        d.vline(x, ya, yb)
    for a, b in right_links:
        ya, yb, x = top + 4 + a * row_h, top + 4 + b * row_h, rx0 - 8
        d.hline(x, rx0, ya)
        d.hline(x, rx0, yb)
        d.vline(x, ya, yb)
    return d.bmp()


RS232_PANEL_TO_NX = [
    ('2', 'RXD', '3', 'TXD'),
    ('3', 'TXD', '2', 'RXD'),
    ('5', 'SG', '5', 'SG'),
    ('7', 'RTS', '8', 'CTS'),
    ('8', 'CTS', '7', 'RTS'),
]

RS422_PANEL_TO_NX = [
    ('1', 'TX+', '3', 'RX+'),
    ('2', 'TX-', '4', 'RX-'),
    ('3', 'RX+', '1', 'TX+'),
    ('4', 'RX-', '2', 'TX-'),
    ('5', 'SG', '5', 'SG'),
]

RS232_PANEL_TO_LINKS = [
    ('2', 'RXD', '2', 'TXD'),
    ('3', 'TXD', '3', 'RXD'),
    ('5', 'SG', '7', 'SG'),
    ('7', 'RTS', '', ''),
    ('8', 'CTS', '', ''),
]

RS422_PANEL_TO_LINKS = [
    ('1', 'TX+', '1', 'RDA'),
    ('2', 'TX-', '2', 'RDB'),
    ('3', 'RX+', '3', 'SDA'),
    ('4', 'RX-', '4', 'SDB'),
    ('5', 'SG', '5', 'SG'),
]

PC_TO_PANEL = [
    ('2', 'RXD', '3', 'TXD'),
    ('3', 'TXD', '2', 'RXD'),
    ('5', 'SG', '5', 'SG'),
    ('7', 'RTS', '7', 'RTS'),
    ('8', 'CTS', '8', 'CTS'),
]


def pictures():
    return {
        'NX_CH1.bmp': wiring('NX SERIES - CH1 (RS-232C)', 'ORX PANEL', 'CH1 D-SUB 9',
                             'NX CPU', 'PORT D-SUB 9', RS232_PANEL_TO_NX),
        'NX_CH2.bmp': wiring('NX SERIES - CH2 (RS-422/485)', 'ORX PANEL', 'CH2 TERMINAL',
                             'NX CPU', 'PORT2 TERMINAL', RS422_PANEL_TO_NX),
        'LINKS_CH1.bmp': wiring('NX LINK-S - CH1 (RS-232C)', 'ORX PANEL', 'CH1 D-SUB 9',
                                'LINK-S', 'RS-232C D-SUB 9', RS232_PANEL_TO_LINKS,
                                left_links=[(3, 4)]),
        'LINKS_CH2.bmp': wiring('NX LINK-S - CH2 (RS-422/485)', 'ORX PANEL', 'CH2 TERMINAL',
                                'LINK-S', 'RS-422 TERMINAL', RS422_PANEL_TO_LINKS),
        'PC_PANEL.bmp': wiring('PC - ORX PANEL (DOWNLOAD CABLE)', 'PC', 'COM D-SUB 9',
                               'ORX PANEL', 'PC PORT D-SUB 9', PC_TO_PANEL),
    }

# ------------------------------------------------------------------------ main


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)
    print(f'{os.path.normpath(path)}: {len(data)} bytes')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'assets')
    protocols = os.path.join(assets, 'Protocols')
    write(os.path.join(protocols, 'ch1_nouse.drv'), nouse_file(1))
    write(os.path.join(protocols, 'ch2_nouse.drv'), nouse_file(2))
    write(os.path.join(protocols, 'nx_series.drv'), nx_series_file())
    write(os.path.join(protocols, 'nx_links.drv'), nx_links_file())
    write(os.path.join(protocols, 'LANG_ENG.CST'), constant_file(0x0409, 0, 'ascii', ENGLISH))
    write(os.path.join(protocols, 'LANG_KOR.CST'), constant_file(0x0412, 949, 'cp949', KOREAN))
    for name, data in pictures().items():
        write(os.path.join(assets, 'images', 'Connect', name), data)


if __name__ == '__main__':
    assert len(ENGLISH) == len(KOREAN)
    main()
