#!/usr/bin/env python3
"""Marks the break points of the Japanese text in a manual page.

groff breaks a line only at spaces and at \\: marks, and Japanese text has no
spaces: this puts \\: between two characters of a text line (not a request or
macro line) wherever a Japanese line may break, and nowhere before closing
punctuation, small kana or the prolonged sound mark, or after an opening
bracket. Marks already there stay; running it again changes nothing.
Usage: scripts/man-break-points.py < PAGE > PAGE.marked
"""
import sys, unicodedata
NO_BEFORE = set('、。，．・：；？！ー）」』】〕〉》ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ〜…')
NO_AFTER = set('（「『【〔〈《')
def cjk(c):
    o = ord(c)
    return (0x3000 <= o <= 0x30ff) or (0x3400 <= o <= 0x9fff) or (0xff00 <= o <= 0xffef) or (0xf900 <= o <= 0xfaff)
def breakable(c, d):
    if d in NO_BEFORE or c in NO_AFTER:
        return False
    if cjk(c) and cjk(d):
        return True
    if cjk(c) and d.isascii():
        return d.isalnum() or d == '('
    if cjk(d) and c.isascii():
        return c.isalnum() or c == ')'
    return False
def convert_text(line):
    out = []
    i = 0
    n = len(line)
    while i < n:
        c = line[i]
        out.append(c)
        if c == '\\':  # copy an escape as it is: \(xx, \fB, \- and the like
            if i + 1 < n:
                nxt = line[i+1]
                if nxt == '(':
                    out.append(line[i+1:i+4]); i += 4; continue
                if nxt in 'f' and i + 2 < n:
                    out.append(line[i+1:i+3]); i += 3; continue
                out.append(nxt); i += 2; continue
        if i + 1 < n:
            d = line[i+1]
            if breakable(c, d):
                out.append('\\:')
        i += 1
    return ''.join(out)
def convert_line(line):
    if line.startswith('.') or line.startswith("'"):
        return line
    return convert_text(line)
sys.stdout.write('\n'.join(convert_line(line) for line in sys.stdin.read().split('\n')))
