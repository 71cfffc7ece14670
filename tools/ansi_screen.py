"""A small ANSI terminal emulator for the measuring tools: what a program's
output puts on a screen of rows x columns, cell by cell.

It knows what full-screen programs send to xterm-like terminals: UTF-8 text
(every character one cell wide), CR, LF, BS, TAB, cursor positioning and
relative motion, erase in display and line, insert/delete of lines and
characters, scrolling regions, SGR (attributes, 8, 16 and 256 colours), the
VT100 line-drawing set and the wrap held back after the last column. Other
sequences are read and ignored.
"""

import re

_CSI = re.compile(rb"\x1b\[([0-?]*)([ -/]*)([@-~])")
_OSC = re.compile(rb"\x1b\][^\x07\x1b]*(\x07|\x1b\\)")
_LINE_DRAWING = dict(zip("`afgjklmnopqrstuvwxyz{|}~",
                         "◆▒°±┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·"))

BLANK_PEN = (None, None, frozenset())


class Screen:
    def __init__(self, rows=25, columns=80):
        self.rows, self.columns = rows, columns
        self.cells = [[(" ", BLANK_PEN)] * columns for _ in range(rows)]
        self.row = self.column = 0
        self.pending_wrap = False
        self.pen = BLANK_PEN
        self.g0_lines = self.g1_lines = self.shifted = False
        self.top, self.bottom = 0, rows - 1
        self.saved = (0, 0)
        self._rest = b""

    # The screen as a tuple of rows of (character, pen), to compare two states.
    def snapshot(self):
        return tuple(tuple(row) for row in self.cells)

    def feed(self, data):
        data = self._rest + data
        self._rest = b""
        i = 0
        while i < len(data):
            byte = data[i]
            if byte == 0x1B:
                consumed = self._escape(data, i)
                if consumed is None:
                    self._rest = data[i:]
                    return
                i += consumed
            elif byte < 0x20 or byte == 0x7F:
                self._control(byte)
                i += 1
            elif byte < 0x80:
                self._put(chr(byte))
                i += 1
            else:
                length = 2 if byte < 0xE0 else 3 if byte < 0xF0 else 4
                if i + length > len(data):
                    self._rest = data[i:]
                    return
                self._put(data[i:i + length].decode("utf-8", "replace"))
                i += length

    def _escape(self, data, i):
        if i + 1 >= len(data):
            return None
        kind = data[i + 1:i + 2]
        if kind == b"[":
            match = _CSI.match(data, i)
            if match is None:
                return None if len(data) - i < 64 else 2
            self._csi(match.group(1).decode(), match.group(3).decode())
            return match.end() - i
        if kind == b"]":
            match = _OSC.match(data, i)
            return None if match is None else match.end() - i
        if kind in (b"(", b")"):
            if i + 2 >= len(data):
                return None
            lines = data[i + 2:i + 3] == b"0"
            if kind == b"(":
                self.g0_lines = lines
            else:
                self.g1_lines = lines
            return 3
        if kind == b"7":
            self.saved = (self.row, self.column)
        elif kind == b"8":
            self.row, self.column = self.saved
        elif kind == b"M":
            if self.row == self.top:
                self._scroll(-1)
            else:
                self.row = max(self.row - 1, 0)
        elif kind == b"c":
            self.__init__(self.rows, self.columns)
        return 2

    def _control(self, byte):
        if byte == 0x0D:
            self.column, self.pending_wrap = 0, False
        elif byte == 0x0A:
            self._line_feed()
        elif byte == 0x08:
            if self.column > 0 and not self.pending_wrap:
                self.column -= 1
            self.pending_wrap = False
        elif byte == 0x09:
            self.column = min((self.column // 8 + 1) * 8, self.columns - 1)
        elif byte == 0x0E:
            self.shifted = True
        elif byte == 0x0F:
            self.shifted = False

    def _line_feed(self):
        self.pending_wrap = False
        if self.row == self.bottom:
            self._scroll(1)
        elif self.row < self.rows - 1:
            self.row += 1

    def _scroll(self, lines):
        region = self.cells[self.top:self.bottom + 1]
        blank = [(" ", (None, self.pen[1], frozenset()))] * self.columns
        for _ in range(abs(lines)):
            if lines > 0:
                region = region[1:] + [list(blank)]
            else:
                region = [list(blank)] + region[:-1]
        self.cells[self.top:self.bottom + 1] = region

    def _put(self, character):
        if self.pending_wrap:
            self.column = 0
            self._line_feed()
        if self.g1_lines if self.shifted else self.g0_lines:
            character = _LINE_DRAWING.get(character, character)
        row = list(self.cells[self.row])
        row[self.column] = (character, self.pen)
        self.cells[self.row] = row
        if self.column + 1 < self.columns:
            self.column += 1
        else:
            self.pending_wrap = True

    def _erase(self, row, start, end):
        cells = list(self.cells[row])
        for column in range(start, end):
            cells[column] = (" ", (None, self.pen[1], frozenset()))
        self.cells[row] = cells

    def _sgr(self, numbers):
        foreground, background, flags = self.pen
        flags = set(flags)
        i = 0
        while i < len(numbers):
            n = numbers[i]
            if n == 0:
                foreground, background, flags = None, None, set()
            elif n in (1, 2, 3, 4, 5, 7, 8, 9):
                flags.add(n)
            elif n in (21, 22):
                flags -= {1, 2}
            elif 23 <= n <= 29:
                flags.discard(n - 20)
            elif 30 <= n <= 37:
                foreground = n - 30
            elif 40 <= n <= 47:
                background = n - 40
            elif 90 <= n <= 97:
                foreground = n - 90 + 8
            elif 100 <= n <= 107:
                background = n - 100 + 8
            elif n == 39:
                foreground = None
            elif n == 49:
                background = None
            elif n in (38, 48) and i + 2 < len(numbers) and numbers[i + 1] == 5:
                if n == 38:
                    foreground = numbers[i + 2]
                else:
                    background = numbers[i + 2]
                i += 2
            i += 1
        self.pen = (foreground, background, frozenset(flags))

    def _csi(self, parameters, final):
        if parameters.startswith(("?", ">", "=")):
            return  # private modes: cursor, alternate screen, keypad and the like
        numbers = [int(p) if p.isdigit() else 0 for p in parameters.split(";")] if parameters else [0]
        first = max(numbers[0], 1)
        if final == "m":
            self._sgr(numbers)
            return
        self.pending_wrap = False
        if final in "Hf":
            self.row = min(first, self.rows) - 1
            column = numbers[1] if len(numbers) > 1 else 1
            self.column = min(max(column, 1), self.columns) - 1
        elif final == "A":
            self.row = max(self.row - first, 0)
        elif final == "B":
            self.row = min(self.row + first, self.rows - 1)
        elif final == "C":
            self.column = min(self.column + first, self.columns - 1)
        elif final == "D":
            self.column = max(self.column - first, 0)
        elif final == "G":
            self.column = min(first, self.columns) - 1
        elif final == "d":
            self.row = min(first, self.rows) - 1
        elif final == "J":
            mode = numbers[0]
            if mode == 0:
                self._erase(self.row, self.column, self.columns)
                for row in range(self.row + 1, self.rows):
                    self._erase(row, 0, self.columns)
            elif mode == 1:
                for row in range(self.row):
                    self._erase(row, 0, self.columns)
                self._erase(self.row, 0, self.column + 1)
            else:
                for row in range(self.rows):
                    self._erase(row, 0, self.columns)
        elif final == "K":
            mode = numbers[0]
            start, end = {0: (self.column, self.columns), 1: (0, self.column + 1)}.get(
                mode, (0, self.columns))
            self._erase(self.row, start, end)
        elif final == "X":
            self._erase(self.row, self.column, min(self.column + first, self.columns))
        elif final in "PM@L":
            self._shift(final, first)
        elif final == "r":
            self.top = max(numbers[0], 1) - 1
            self.bottom = (numbers[1] if len(numbers) > 1 and numbers[1] else self.rows) - 1
            self.row = self.column = 0
        elif final == "S":
            self._scroll(first)
        elif final == "T":
            self._scroll(-first)

    def _shift(self, final, count):
        blank = (" ", (None, self.pen[1], frozenset()))
        if final in "P@":
            row = list(self.cells[self.row])
            if final == "P":
                row = row[:self.column] + row[self.column + count:] + [blank] * count
            else:
                row = row[:self.column] + [blank] * count + row[self.column:]
            self.cells[self.row] = row[:self.columns]
        elif self.top <= self.row <= self.bottom:
            saved_top = self.top
            self.top = self.row
            self._scroll(count if final == "M" else -count)
            self.top = saved_top


def changed_cells(before, after):
    """The cells whose character or attributes differ between two snapshots."""
    return sum(1 for row_before, row_after in zip(before, after)
               for a, b in zip(row_before, row_after) if a != b)


def _number_length(n):
    return len(str(n))


def least_bytes(before, after, at=None, pen=None):
    """The bytes an ANSI writer needs at least to turn one screen into the
    other, from the cursor position at (row, column from 0) and the attributes
    pen: the changed cells in UTF-8, the shortest motion to each run of them
    (absolute or relative moves, or rewriting a few unchanged cells in
    between), and one SGR per change of attributes with only the parameters
    that change. Moving the cursor after the frame is not counted."""
    total = 0
    for r, (row_before, row_after) in enumerate(zip(before, after)):
        for c, (old, new) in enumerate(zip(row_before, row_after)):
            if old == new:
                continue
            if at != (r, c):
                absolute = 3 + _number_length(r + 1) + (1 + _number_length(c + 1) if c else 0)
                moves = [absolute]
                if at is not None and at[0] == r and c > at[1]:
                    moves.append(3 + (_number_length(c - at[1]) if c - at[1] > 1 else 0))
                    gap = row_after[at[1]:c]
                    if all(cell[1] == pen for cell in gap):
                        moves.append(sum(len(cell[0].encode()) for cell in gap))
                elif at is not None and at[0] == r and c < at[1]:
                    back = at[1] - c
                    moves.append(back if back <= 3 else 3 + _number_length(back))
                elif at is not None and at[0] < r:
                    down = r - at[0]
                    moves.append(min(down, 3 + _number_length(down)) + 1 +
                                 (3 + _number_length(c) if c else 0))
                total += min(moves)
            if new[1] != pen:
                total += _sgr_length(pen, new[1])
                pen = new[1]
            total += len(new[0].encode())
            at = (r, c + 1)
    return total


def _sgr_length(old, new):
    foreground, background, flags = new
    if old is None or (old[2] - flags) or (old[0] is not None and foreground is None) or (
            old[1] is not None and background is None):
        parameters = ["0"] + [str(f) for f in sorted(flags)]
        old = (None, None, frozenset())
    else:
        parameters = [str(f) for f in sorted(flags - old[2])]
    for value, before, base, bright in ((foreground, old[0], 30, 90), (background, old[1], 40, 100)):
        if value is not None and value != before:
            parameters.append(str(base + value if value < 8 else bright + value - 8)
                              if value < 16 else f"{base + 8};5;{value}")
    return 3 + len(";".join(parameters))
