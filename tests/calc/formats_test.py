"""kavrel-calc --format: the rows of each format read back by Python's own
json and csv modules, for one case, invalid lines and a batch.

Usage: formats_test.py KAVREL_CALC"""
import csv
import io
import json
import subprocess
import sys
import unittest

CALC = sys.argv.pop(1) if __name__ == "__main__" else None

TEXT_KEYS = ["spouse", "children", "property"]
RESULT_KEYS = ["taxable_price", "basic_deduction", "taxable_estate", "spouse_share",
               "spouse_tax", "child_share", "child_tax", "total_tax", "spouse_reduction",
               "net_tax"]
HEADER = TEXT_KEYS + RESULT_KEYS + ["error"]

TYPICAL = "100000 76500 23500 11750 1412 5875 588 2588 1294 1294".split()
NO_SPOUSE = "8402025 95500 8306525 0 0 1661305 1029363 5146817 0 5146817".split()


def row(texts, values=None, error=None):
    """A row as the JSON object has it: the input texts (when the line held
    three), then the ten values or the error."""
    result = dict(zip(TEXT_KEYS, texts)) if texts else {}
    if values:
        result.update(zip(RESULT_KEYS, values))
    else:
        result["error"] = error
    return result


# Input lines (bytes) and the row each must give.
BATCH = [
    (b"1 2 100000", row(["1", "2", "100000"], TYPICAL)),
    (b"0 5 8402025\r", row(["0", "5", "8402025"], NO_SPOUSE)),
    (b"1 2", row(None, error="expected three texts (SPOUSE CHILDREN PROPERTY), found 2")),
    (b"9 0 5", row(["9", "0", "5"], error="配偶者の有無")),
    (b"1 \xef\xbc\x92\xef\xbc\x92 5",
     row(["1", "２２", "5"],
         error='the children text "２２" is 4 bytes in code page 932; its field holds 2 bytes')),
    # Undecodable bytes arrive as U+FFFD.
    (b"1 \xff 5",
     row(["1", "\ufffd", "5"],
         error="the children text is not UTF-8 or has a character that code page 932 lacks")),
    # Ill-formed sequences each give U+FFFD for every maximal part that
    # cannot be completed, as Python's decoder does: an overlong form, a
    # surrogate, a code point past U+10FFFF, a sequence cut off at the end.
    *[(b"1 " + bad + b" 5",
       row(["1", bad.decode("utf-8", "replace"), "5"],
           error="the children text is not UTF-8 or has a character that code page 932 lacks"))
      for bad in (b"\xc0\x80", b"\xe0\x80\x80", b"\xed\xa0\x80", b"\xf4\x90\x80\x80",
                  b"\xe3\x81", b"\xf0\x9f\x98")],
    # Control bytes, quotes, commas and backslashes survive every format; the
    # message quotes its text escaped.
    (b'1 \x01\x1b 5', row(["1", "\x01\x1b", "5"], ["5", "57500"] + ["0"] * 8)),
    (b'1 2, "\\,"7', row(["1", "2,", '"\\,"7'], error="取得財産の価額")),
    (b'1 2 "\\\x01abcde',
     row(["1", "2", '"\\\x01abcde'],
         error='the property text "\\"\\\\\\x01abcde" is 8 bytes in code page 932; its field '
               'holds 7 bytes')),
    (b"1 2 " + b"9" * 5000, row(None, error="the line is longer than 4096 bytes")),
]


def run(arguments, stdin=b""):
    done = subprocess.run([CALC] + arguments, input=stdin, capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def unescape_tsv(field):
    out, chars = [], iter(field)
    for c in chars:
        if c == "\\":
            c = {"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}[next(chars)]
        out.append(c)
    return "".join(out)


def rows_from(format_name, out):
    """The rows of an output, as JSON objects would hold them."""
    if format_name == "json":
        return [json.loads(line) for line in out.splitlines()]
    if format_name == "csv":
        records = list(csv.reader(io.StringIO(out, newline="")))
    else:
        records = [[unescape_tsv(f) for f in line.split("\t")] for line in out.split("\n")[:-1]]
    assert records[0] == HEADER, records[0]
    rows = []
    for record in records[1:]:
        assert len(record) == len(HEADER), record
        fields = dict(zip(HEADER, record))
        texts = [fields[k] for k in TEXT_KEYS]
        values = [fields[k] for k in RESULT_KEYS]
        rows.append(row(texts if any(texts) else None,
                        values if fields["error"] == "" else None, fields["error"]))
    return rows


class Formats(unittest.TestCase):
    def expected_batch(self):
        return [expected for _, expected in BATCH]

    def test_a_batch_reads_back_in_every_format(self):
        stdin = b"\n".join(line for line, _ in BATCH) + b"\n"
        for format_name in ("json", "csv", "tsv"):
            with self.subTest(format=format_name):
                status, out, err = run(["--batch", "--format=" + format_name], stdin)
                self.assertEqual(status, 2)
                self.assertEqual(err, "")
                self.assertNotIn("\r\n", out)
                self.assertEqual(rows_from(format_name, out), self.expected_batch())
                if format_name == "csv":  # a field with control bytes is quoted
                    self.assertIn(',"\x01\x1b",', out)

    def test_text_is_the_default_and_the_format_of_old(self):
        stdin = b"1 2 100000\n1 2\n"
        expected = (" ".join(TYPICAL) + "\n"
                    "error: expected three texts (SPOUSE CHILDREN PROPERTY), found 2\n")
        self.assertEqual(run(["--batch"], stdin)[1], expected)
        self.assertEqual(run(["--batch", "--format=text"], stdin)[1], expected)

    def test_one_case_gives_the_rows_of_a_batch_of_one(self):
        cases = [
            (["1", "2", "100000"], 0, row(["1", "2", "100000"], TYPICAL)),
            (["9", "0", "5"], 2, row(["9", "0", "5"], error="配偶者の有無")),
            # An argument may hold what no batch line can: a line feed, a tab.
            (["1", "2\n", "1\t0"], 0, row(["1", "2\n", "1\t0"], ["1", "76500"] + ["0"] * 8)),
        ]
        for texts, status, expected in cases:
            for format_name in ("json", "csv", "tsv"):
                with self.subTest(texts=texts, format=format_name):
                    got_status, out, _ = run(["--format=" + format_name, "--"] + texts)
                    self.assertEqual(got_status, status)
                    self.assertEqual(rows_from(format_name, out), [expected])

    def test_an_empty_batch_prints_the_header_alone(self):
        self.assertEqual(run(["--batch", "--format=csv"])[1], ",".join(HEADER) + "\n")
        self.assertEqual(run(["--batch", "--format=tsv"])[1], "\t".join(HEADER) + "\n")
        self.assertEqual(run(["--batch", "--format=json"])[1], "")


if __name__ == "__main__":
    unittest.main()
