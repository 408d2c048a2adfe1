"""kavrel-calc --format: the rows of each format read back by Python's own
json and csv modules, for one case, invalid lines and a batch, in each
encoding and with either header; CSV also by a headless spreadsheet import
where one is installed.

Usage: formats_test.py KAVREL_CALC"""
import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata
import unittest
import xml.etree.ElementTree as ET

CALC = sys.argv.pop(1) if __name__ == "__main__" else None

TEXT_KEYS = ["spouse", "children", "property"]
RESULT_KEYS = ["taxable_price", "basic_deduction", "taxable_estate", "spouse_share",
               "spouse_tax", "child_share", "child_tax", "total_tax", "spouse_reduction",
               "net_tax"]
HEADER = TEXT_KEYS + RESULT_KEYS + ["error", "error_code"]
LABELS = ["配偶者", "子供の人数", "取得財産の価額", "課税価格", "基礎控除", "課税遺産総額",
          "配偶者相続額", "上記算出税額", "子供１人相続額", "上記算出税額", "算出税額合計",
          "配偶者税額軽減", "差し引き納税額", "エラー", "エラーコード"]

TYPICAL = [100000, 76500, 23500, 11750, 1412, 5875, 588, 2588, 1294, 1294]
NO_SPOUSE = [8402025, 95500, 8306525, 0, 0, 1661305, 1029363, 5146817, 0, 5146817]
NOT_CP932 = "the children text is not UTF-8 or has a character that code page 932 lacks"
NO_SPOUSE_RULE = "the spouse must be 1 (survives) or 0"
# The same in Japanese: the input dialog's message, and our own.
NO_SPOUSE_RULE_JA = "配偶者の有無"
NOT_CP932_JA = "子供の人数のテキストが UTF-8 でないか、コードページ 932 にない文字があります"


def row(texts, values=None, error=None, code=None):
    """A row as the JSON object has it: the input texts (when the line held
    three), then the ten amounts or the error and its code."""
    result = dict(zip(TEXT_KEYS, texts)) if texts else {}
    if values:
        result.update(zip(RESULT_KEYS, values))
    else:
        result["error"] = error
        result["error_code"] = code
    return result


# Input lines (bytes) and the row each must give; None for a line passed
# over.
BATCH = [
    (b"1 2 100000", row(["1", "2", "100000"], TYPICAL)),
    (b"0 5 8402025\r", row(["0", "5", "8402025"], NO_SPOUSE)),
    (b"1 2", row(None, error="expected three texts (SPOUSE CHILDREN PROPERTY), found 2",
                 code="wrong_field_count")),
    (b"9 0 5", row(["9", "0", "5"], error=NO_SPOUSE_RULE, code="invalid_spouse")),
    (b"1 \xef\xbc\x92\xef\xbc\x92 5",
     row(["1", "２２", "5"],
         error='the children text "２２" is 4 bytes in code page 932; its field holds 2 bytes',
         code="text_too_long")),
    # Comma-separated lines, quoted or not, white space around a field no part
    # of it; blank lines and header lines of either kind are passed over.
    (b"0,5,8402025", row(["0", "5", "8402025"], NO_SPOUSE)),
    (b" 1 , 2 ,\t100000 \r", row(["1", "2", "100000"], TYPICAL)),
    (b'"1", " 2", "100000"', row(["1", " 2", "100000"], TYPICAL)),
    (b"1,2", row(None, error="expected three texts (SPOUSE CHILDREN PROPERTY), found 2",
                 code="wrong_field_count")),
    (b"1,2,3,4", row(None, error="expected three texts (SPOUSE CHILDREN PROPERTY), found 4",
                     code="wrong_field_count")),
    (b',,', row(["", "", ""], error="every field must be filled in", code="empty_field")),
    (b'1,2,"3', row(None, error="a quoted field is not closed, or more than a comma follows it",
                    code="unclosed_quote")),
    (b"", None),
    (b" \t\r", None),
    (b"spouse children property", None),
    (b"spouse,children,property", None),
    ("配偶者,子供の人数,取得財産の価額".encode(), None),
    ("配偶者,子供の人数,取得財産の価額".encode("cp932"), None),
    # Undecodable bytes arrive as U+FFFD.
    (b"1 \xff 5", row(["1", "\ufffd", "5"], error=NOT_CP932, code="text_not_cp932")),
    # Ill-formed sequences each give U+FFFD for every maximal part that
    # cannot be completed, as Python's decoder does: an overlong form, a
    # surrogate, a code point past U+10FFFF, a sequence cut off at the end.
    *[(b"1 " + bad + b" 5",
       row(["1", bad.decode("utf-8", "replace"), "5"], error=NOT_CP932, code="text_not_cp932"))
      for bad in (b"\xc0\x80", b"\xe0\x80\x80", b"\xed\xa0\x80", b"\xf4\x90\x80\x80",
                  b"\xe3\x81", b"\xf0\x9f\x98")],
    # Control bytes, quotes, commas and backslashes survive every format; the
    # message quotes its text escaped.
    (b'1 \x01\x1b 5', row(["1", "\x01\x1b", "5"], [5, 57500] + [0] * 8)),
    (b'1, "2,", """\\,""7"', row(["1", "2,", '"\\,"7'],
                                 error="the acquired property must be 1 to 9999999 (thousands of yen)",
                                 code="invalid_property")),
    (b'1 2 "\\\x01abcde',
     row(["1", "2", '"\\\x01abcde'],
         error='the property text "\\"\\\\\\x01abcde" is 8 bytes in code page 932; its field '
               'holds 7 bytes', code="text_too_long")),
    (b"1 2 " + b"9" * 5000, row(None, error="the line is longer than 4096 bytes",
                                code="line_too_long")),
]


# The environment of a run in Japanese.
JAPANESE = {"LANGUAGE": "ja"}


def run_bytes(arguments, stdin=b"", env=None, program=None):
    done = subprocess.run([program or CALC] + arguments, input=stdin, capture_output=True,
                          timeout=60, env=dict(os.environ, **(env or {})))
    return done.returncode, done.stdout, done.stderr.decode("utf-8")


def run(arguments, stdin=b"", env=None, program=None):
    status, out, err = run_bytes(arguments, stdin, env, program)
    return status, out.decode("utf-8"), err


# The encodings of CSV and TSV with Python's codec for each; only utf-8-bom
# starts with the byte-order mark.
ENCODINGS = {"utf-8": "utf-8", "utf-8-bom": "utf-8-sig", "cp932": "cp932"}
# A few lines whose rows hold Japanese and a text that code page 932 lacks.
SMALL_BATCH = b"1 2 100000\n9 0 5\n1 \xff 5\n"


def small_batch_rows(encoding):
    """The rows of SMALL_BATCH in Japanese (JAPANESE)."""
    lacking = "?" if encoding == "cp932" else "\ufffd"
    return [row(["1", "2", "100000"], TYPICAL),
            row(["9", "0", "5"], error=NO_SPOUSE_RULE_JA, code="invalid_spouse"),
            row(["1", lacking, "5"], error=NOT_CP932_JA, code="text_not_cp932")]


def soffice_rows(path):
    """The cells of a flat OpenDocument spreadsheet: (type, value) for each,
    the type "float" for a number, "string" for a text, None for empty."""
    ns = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
          "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
          "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
    rows = []
    for record in ET.parse(path).iter("{%s}table-row" % ns["table"]):
        cells = []
        for cell in record.findall("table:table-cell", ns):
            repeated = int(cell.get("{%s}number-columns-repeated" % ns["table"], "1"))
            kind = cell.get("{%s}value-type" % ns["office"])
            value = (cell.get("{%s}value" % ns["office"]) if kind == "float" else
                     "".join(p.text or "" for p in cell.findall("text:p", ns)))
            cells += [(kind, value)] * repeated
        rows.append(cells)
    return rows


def unescape_tsv(field):
    out, chars = [], iter(field)
    for c in chars:
        if c == "\\":
            c = {"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}[next(chars)]
        out.append(c)
    return "".join(out)


def records_from(format_name, out):
    """The records of CSV or TSV text, header first."""
    if format_name == "csv":
        return list(csv.reader(io.StringIO(out, newline="")))
    return [[unescape_tsv(f) for f in line.split("\t")] for line in out.split("\n")[:-1]]


def rows_from(format_name, out, header=None):
    """The rows of an output, as JSON objects would hold them."""
    if format_name == "json":
        return [json.loads(line) for line in out.splitlines()]
    records = records_from(format_name, out)
    assert records[0] == (header or HEADER), records[0]
    rows = []
    for record in records[1:]:
        assert len(record) == len(HEADER), record
        fields = dict(zip(HEADER, record))
        texts = [fields[k] for k in TEXT_KEYS]
        computed = fields["error"] == "" and fields["error_code"] == ""
        values = [int(fields[k]) for k in RESULT_KEYS] if computed else None
        rows.append(row(texts if any(texts) else None, values, fields["error"],
                        fields["error_code"]))
    return rows


def as_separated(expected):
    """A row as CSV and TSV can tell it: three empty texts are none."""
    if all(expected.get(k) == "" for k in TEXT_KEYS):
        return {k: v for k, v in expected.items() if k not in TEXT_KEYS}
    return expected


class Formats(unittest.TestCase):
    def expected_batch(self):
        return [expected for _, expected in BATCH if expected is not None]

    def test_a_batch_reads_back_in_every_format(self):
        stdin = b"\n".join(line for line, _ in BATCH) + b"\n"
        for format_name in ("json", "csv", "tsv"):
            with self.subTest(format=format_name):
                status, out, err = run(["--batch", "--format=" + format_name], stdin)
                self.assertEqual(status, 2)
                self.assertEqual(err, "")
                self.assertNotIn("\r\n", out)
                expected = self.expected_batch()
                if format_name != "json":
                    expected = [as_separated(r) for r in expected]
                self.assertEqual(rows_from(format_name, out), expected)
                if format_name == "csv":  # a field with control bytes is quoted
                    self.assertIn(',"\x01\x1b",', out)

    def test_text_is_the_default_and_the_format_of_old(self):
        stdin = b"1 2 100000\n1 2\n"
        expected = (" ".join(map(str, TYPICAL)) + "\n"
                    "error: expected three texts (SPOUSE CHILDREN PROPERTY), found 2\n")
        self.assertEqual(run(["--batch"], stdin)[1], expected)
        self.assertEqual(run(["--batch", "--format=text"], stdin)[1], expected)

    def test_one_case_gives_the_rows_of_a_batch_of_one(self):
        cases = [
            (["1", "2", "100000"], 0, row(["1", "2", "100000"], TYPICAL)),
            (["9", "0", "5"], 2, row(["9", "0", "5"], error=NO_SPOUSE_RULE, code="invalid_spouse")),
            # An argument may hold what no batch line can: a line feed, a tab.
            (["1", "2\n", "1\t0"], 0, row(["1", "2\n", "1\t0"], [1, 76500] + [0] * 8)),
        ]
        for texts, status, expected in cases:
            for format_name in ("json", "csv", "tsv"):
                with self.subTest(texts=texts, format=format_name):
                    got_status, out, _ = run(["--format=" + format_name, "--"] + texts)
                    self.assertEqual(got_status, status)
                    self.assertEqual(rows_from(format_name, out), [expected])

    def test_each_encoding_and_header_reads_back_in_its_codec(self):
        for format_name in ("csv", "tsv"):
            for encoding, codec in ENCODINGS.items():
                for header, names in (("keys", HEADER), ("labels", LABELS)):
                    with self.subTest(format=format_name, encoding=encoding, header=header):
                        status, out, err = run_bytes(
                            ["--batch", "--format=" + format_name, "--encoding=" + encoding,
                             "--header=" + header], SMALL_BATCH, JAPANESE)
                        self.assertEqual((status, err), (2, ""))
                        self.assertEqual(out.startswith(b"\xef\xbb\xbf"),
                                         encoding == "utf-8-bom")
                        self.assertEqual(rows_from(format_name, out.decode(codec), names),
                                         small_batch_rows(encoding))

    def test_encoding_and_header_are_for_csv_and_tsv(self):
        for arguments in (["--format=json", "--encoding=cp932"], ["--header=labels"],
                          ["--format=csv", "--encoding=latin-1"], ["--format=csv", "--header=x"]):
            with self.subTest(arguments=arguments):
                status, out, err = run(arguments + ["1", "2", "100000"])
                self.assertEqual((status, out), (2, ""))
                self.assertIn("Try 'kavrel-calc --help'.", err)

    def test_a_spreadsheets_csv_goes_through_a_batch_and_back(self):
        cases = [["1", "2", "100000"], ["0", "10", "9999999"], ["1", "0", "1"], ["0", "1", "500"]]
        text = run(["--batch"], "".join(" ".join(c) + "\n" for c in cases).encode())[1]
        expected = [[int(v) for v in line.split()] for line in text.splitlines()]
        for encoding, header, quoting in (("utf-8-sig", LABELS[:3], csv.QUOTE_ALL),
                                          ("utf-8", TEXT_KEYS, csv.QUOTE_MINIMAL)):
            with self.subTest(encoding=encoding):
                sheet = io.StringIO(newline="")
                writer = csv.writer(sheet, quoting=quoting)  # CR LF line ends
                writer.writerow(header)
                writer.writerows(cases)
                sheet.write("\r\n")
                status, out, err = run(["--batch", "--format=csv"],
                                       sheet.getvalue().encode(encoding))
                self.assertEqual((status, err), (0, ""))
                rows = rows_from("csv", out)
                self.assertEqual([[r[k] for k in TEXT_KEYS] for r in rows], cases)
                self.assertEqual([[r[k] for k in RESULT_KEYS] for r in rows], expected)

    def test_a_spreadsheet_imports_the_header_and_amounts_as_numbers(self):
        soffice = shutil.which("soffice")
        if soffice is None:
            if os.environ.get("CI"):
                self.fail("CI installs LibreOffice (scripts/install-deps.sh)")
            self.skipTest("no headless LibreOffice (soffice) installed")
        # The encoding named in the filter: 76 is UTF-8, 64 code page 932.
        filters = {"utf-8": "76", "utf-8-bom": "76", "cp932": "64"}
        with tempfile.TemporaryDirectory() as folder:
            for encoding in ENCODINGS:
                status, out, _ = run_bytes(["--batch", "--format=csv", "--encoding=" + encoding,
                                            "--header=labels"], SMALL_BATCH, JAPANESE)
                with open(os.path.join(folder, encoding + ".csv"), "wb") as f:
                    f.write(out)
            for code in sorted(set(filters.values())):
                files = [os.path.join(folder, e + ".csv") for e, c in filters.items() if c == code]
                subprocess.run([soffice, "--headless", "-env:UserInstallation=file://" + folder,
                                "--infilter=CSV:44,34,%s,1" % code, "--convert-to", "fods",
                                "--outdir", folder] + files,
                               check=True, capture_output=True, timeout=120)
            for encoding in ENCODINGS:
                with self.subTest(encoding=encoding):
                    rows = soffice_rows(os.path.join(folder, encoding + ".fods"))
                    self.assertEqual(rows[0], [("string", name) for name in LABELS])
                    self.assertEqual(rows[1][:13], [("float", str(v)) for v in
                                                    [1, 2, 100000] + TYPICAL])
                    self.assertEqual(rows[2][13:], [("string", "配偶者の有無"),
                                                    ("string", "invalid_spouse")])

    def test_both_programs_speak_the_language_the_locale_asks_for(self):
        """Help, usage errors and messages; the hermetic default is C.UTF-8."""
        kavrel = os.path.join(os.path.dirname(CALC), "kavrel")
        programs = [p for p in (CALC, kavrel) if os.path.exists(p)]
        unset = {"LC_ALL": "", "LC_MESSAGES": "", "LANG": "", "LANGUAGE": ""}
        cases = [
            ("ja", dict(unset, LANG="ja_JP.UTF-8")),  # installed or not
            ("ja", dict(unset, LC_ALL="C.UTF-8", LANGUAGE="ja")),
            ("ja", dict(unset, LC_MESSAGES="ja_JP.UTF-8")),
            ("ja", dict(unset, LANG="xx_XX.UTF-8", LANGUAGE="ja")),  # no such locale
            ("en", {}),
            ("en", dict(unset, LC_ALL="C", LANGUAGE="ja")),  # C ignores LANGUAGE
            ("en", dict(unset, LANG="en_US.UTF-8")),
            ("en", dict(unset, LC_ALL="C.UTF-8", LANG="ja_JP.UTF-8")),
        ]
        usage = {"ja": "使い方: ", "en": "Usage: "}
        unknown = {"ja": "不明なオプション --x\\x1B[31m\n詳しくは '",
                   "en": "unknown option --x\\x1B[31m\nTry '"}
        for language, env in cases:
            for program in programs:
                name = os.path.basename(program)
                with self.subTest(env=env, program=name):
                    status, out, _ = run(["--help"], env=env, program=program)
                    self.assertEqual(status, 0)
                    self.assertTrue(out.startswith(usage[language] + name), out[:40])
                    # Within 80 terminal columns, a wide character taking two.
                    for line in out.splitlines():
                        columns = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1
                                      for c in line)
                        self.assertLessEqual(columns, 80, line)
                    status, out, err = run(["--x\x1b[31m"], env=env, program=program)
                    self.assertEqual((status, out), (2, ""))
                    self.assertTrue(err.startswith(name + ": " + unknown[language] + name +
                                                   " --help'"), err)
            with self.subTest(env=env, message="batch"):
                rows = rows_from("json", run(["--batch", "--format=json"], b"9 0 5\n", env)[1])
                self.assertEqual(rows[0]["error"],
                                 NO_SPOUSE_RULE_JA if language == "ja" else NO_SPOUSE_RULE)
                self.assertEqual(rows[0]["error_code"], "invalid_spouse")
                png_error = {"ja": "オプション --png にはファイル名が必要です",
                             "en": "option --png needs a file name"}[language]
                self.assertEqual(run(["--png", "", "1", "2", "3"], env=env)[2].splitlines()[0],
                                 "kavrel-calc: " + png_error)
                self.assertIn("計算の前提" if language == "ja" else "The model's assumptions",
                              run(["-h"], env=env)[1])

    def test_the_manual_page_names_every_option_and_no_other(self):
        """kavrel-calc(1)'s OPTIONS, in English and in Japanese (man/ja
        beside the English page), against the options of --help."""
        help_text = run(["--help"])[1].split("Options:\n")[1].split("\n\n")[0]
        options = set(re.findall(r"^ *(?:-\w, )?(--[\w-]+)", help_text, re.M))
        english = os.environ["KAVREL_CALC_MAN"]
        japanese = os.path.join(os.path.dirname(english), "ja", os.path.basename(english))
        for path, heading in ((english, "OPTIONS"), (japanese, "オプション")):
            with self.subTest(page=path):
                with open(path, encoding="utf-8") as f:
                    page = f.read()
                section = page.split(f"\n.SH {heading}\n")[1].split("\n.SH ")[0]
                # The head line of each entry, after .TP (the nested lists of
                # --format's values and the error codes are no options).
                heads = re.findall(r"^\.TP\n(.*)$", section, re.M)
                named = {m.replace("\\-", "-") for h in heads
                         for m in re.findall(r"(\\-\\-[a-z][\w\\-]*?)(?=[\s=\"]|$)", h)}
                self.assertEqual(named, options)

    def test_an_empty_batch_prints_the_header_alone(self):
        self.assertEqual(run(["--batch", "--format=csv"])[1], ",".join(HEADER) + "\n")
        self.assertEqual(run(["--batch", "--format=tsv"])[1], "\t".join(HEADER) + "\n")
        self.assertEqual(run(["--batch", "--format=json"])[1], "")


if __name__ == "__main__":
    unittest.main()
