#!/usr/bin/env python3
"""brassleaf-tool run from outside, as a person or a script runs it.

Usage: tool_cli_test.py TOOL SUITE   (SUITE: one of the test classes below)

The fixture account is written by make_account.py beside this file; the expected
exports in expected/ were written by hand from the rules of CSV, QIF and OFX.
"""
import csv
import io
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_account  # noqa: E402

TOOL = None
DAMAGED_TEXT = "This is not a Brassleaf file or the file has been damaged!"


def run(*args):
    return subprocess.run([TOOL, *args], capture_output=True, timeout=60)


class Workspace(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def account(self, name, data):
        target = self.path(name)
        with open(target, "wb") as f:
            f.write(data)
        return target

    def fixture(self, records=None):
        header = make_account.header(b"Household caf\xe9", 1234.56, "20040101")
        return self.account("fixture.blf", header + b"".join(records or make_account.FIXTURE))


class ExportedFiles(Workspace):
    """Each export of the fixture, byte for byte, to standard output and to a file."""

    def test_each_format_matches_its_expected_file(self):
        source = self.fixture()
        for form in ("csv", "qif", "ofx"):
            with open(os.path.join(HERE, "expected", "fixture." + form), "rb") as f:
                expected = f.read()
            printed = run("export", source, "--format", form)
            self.assertEqual(printed.returncode, 0, printed.stderr)
            self.assertEqual(printed.stdout, expected, form)
            target = self.path("out." + form)
            written = run("export", source, "--format", form, "-o", target)
            self.assertEqual((written.returncode, written.stdout), (0, b""), written.stderr)
            with open(target, "rb") as f:
                self.assertEqual(f.read(), expected, form)

    def test_without_the_programs_opening_entry_qif_opens_at_zero(self):
        records = make_account.FIXTURE[2:4]
        out = run("export", self.fixture(records), "--format", "qif")
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stdout.decode("utf-8").split("\r\n"), [
            "!Type:Bank",
            "D01/01/2004", "T0.00", "CX", "POpening Balance", "L[Household caf\u00e9]", "^",
            "D01/10/2004", "T-60.00", "PATM <cash> & fees", "^",
            "D01/15/2004", "T2000.00", "PSalary \u2013 January \u20ac", "^",
            ""])

    def test_an_account_without_entries_exports_no_transaction(self):
        source = self.account("bare.blf", make_account.header(b"Bare", 50.0, "20040301"))
        csv_out = run("export", source, "--format", "csv")
        self.assertEqual((csv_out.returncode, csv_out.stdout),
                         (0, b"Date,Number,Description,Payment,Deposit,Amount,Cleared,Balance\r\n"))
        qif_out = run("export", source, "--format", "qif")
        self.assertEqual(qif_out.stdout, b"!Type:Bank\r\nD03/01/2004\r\nT0.00\r\nCX\r\nPOpening Balance\r\n"
                                         b"L[Bare]\r\n^\r\n")
        ofx_out = run("export", source, "--format", "ofx")
        self.assertEqual(ofx_out.returncode, 0, ofx_out.stderr)
        statement = ElementTree.fromstring(ofx_out.stdout).find("BANKMSGSRSV1/STMTTRNRS/STMTRS")
        self.assertEqual(statement.findall("BANKTRANLIST/STMTTRN"), [])
        self.assertEqual(statement.findtext("BANKTRANLIST/DTSTART"), "20040301")
        self.assertEqual(statement.findtext("LEDGERBAL/BALAMT"), "0.00")

    def test_the_account_file_is_never_written(self):
        source = self.fixture()
        with open(source, "rb") as f:
            before = f.read()
        stat = os.stat(source)
        for args in (("check", source), ("list", source), ("export", source, "--format", "csv")):
            self.assertEqual(run(*args).returncode, 0, args)
        with open(source, "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertEqual(os.stat(source).st_mtime_ns, stat.st_mtime_ns)


class ImportedByOtherReaders(Workspace):
    """The exports as Python's own readers see them."""

    def test_csv_reads_back_with_the_accounts_numbers(self):
        out = run("export", self.fixture(), "--format", "csv")
        self.assertEqual(out.returncode, 0, out.stderr)
        rows = list(csv.DictReader(io.StringIO(out.stdout.decode("utf-8"), newline="")))
        self.assertEqual(len(rows), 7)
        self.assertEqual(rows[1]["Description"], 'Grocer\'s, "Fine" Foods')
        self.assertEqual(rows[3]["Description"], "Salary \u2013 January \u20ac")
        self.assertEqual([r["Cleared"] for r in rows], ["R", "R", "", "", "", "", ""])
        running = 0
        for row in rows:
            cents = round(float(row["Amount"]) * 100)
            paid = round(float(row["Payment"] or 0) * 100)
            got = round(float(row["Deposit"] or 0) * 100)
            self.assertEqual(cents, got - paid, row)
            running += cents
            self.assertEqual(round(float(row["Balance"]) * 100), running, row)
        self.assertEqual(running, 300221)

    def test_ofx_parses_as_xml_with_a_balance_that_sums_its_transactions(self):
        out = run("export", self.fixture(), "--format", "ofx")
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertTrue(out.stdout.startswith(b'<?xml version="1.0" encoding="UTF-8"'))
        self.assertIn(b'<?OFX OFXHEADER="200" VERSION="211"', out.stdout)
        root = ElementTree.fromstring(out.stdout)
        self.assertEqual(root.tag, "OFX")
        statement = root.find("BANKMSGSRSV1/STMTTRNRS/STMTRS")
        self.assertEqual(statement.findtext("BANKACCTFROM/ACCTID"), "Household caf\u00e9")
        transactions = statement.findall("BANKTRANLIST/STMTTRN")
        self.assertEqual(len(transactions), 7)
        total = sum(round(float(t.findtext("TRNAMT")) * 100) for t in transactions)
        self.assertEqual(total, round(float(statement.findtext("LEDGERBAL/BALAMT")) * 100))
        self.assertEqual(transactions[2].findtext("NAME"), "ATM <cash> & fees")
        ids = [t.findtext("FITID") for t in transactions]
        self.assertEqual(len(set(ids)), len(ids))
        for t in transactions:
            self.assertLessEqual(len(t.findtext("NAME")), 32)

    def test_ofx_of_damaged_texts_is_still_xml(self):
        records = [make_account.record(b"", "20040102", b"1\x01", b"Bell \x07 & <tab>\x1f", payment=1.0),
                   make_account.record(b"", "20040103", b"", b"x" * 89, payment=2.0)]
        out = run("export", self.fixture(records), "--format", "ofx")
        self.assertEqual(out.returncode, 0, out.stderr)
        root = ElementTree.fromstring(out.stdout)
        names = [t.findtext("NAME") for t in root.iter("STMTTRN")]
        self.assertEqual(names, ["Bell \ufffd & <tab>\ufffd", "x" * 32])

    def test_qif_entries_sum_to_the_ending_balance(self):
        out = run("export", self.fixture(), "--format", "qif")
        self.assertEqual(out.returncode, 0, out.stderr)
        lines = out.stdout.decode("utf-8").split("\r\n")
        self.assertEqual(lines[0], "!Type:Bank")
        amounts = [round(float(line[1:]) * 100) for line in lines if line.startswith("T")]
        self.assertEqual(sum(amounts), 300221)
        self.assertEqual(lines.count("^"), 7)


class TransactionIds(Workspace):
    """FITIDs: the same on every export, and only the changed entry's id changes."""

    def ids(self, records):
        out = run("export", self.fixture(records), "--format", "ofx")
        self.assertEqual(out.returncode, 0, out.stderr)
        return [t.findtext("FITID") for t in ElementTree.fromstring(out.stdout).iter("STMTTRN")]

    def test_ids_stay_with_their_entries(self):
        records = list(make_account.FIXTURE)
        original = self.ids(records)
        self.assertEqual(self.ids(records), original)

        edited = list(records)
        edited[2] = make_account.record(b"", "20040110", b"", b"ATM <cash> & fees", payment=61.00)
        changed = self.ids(edited)
        self.assertNotEqual(changed[2], original[2])
        self.assertEqual(changed[:2] + changed[3:], original[:2] + original[3:])

        inserted = records[:3] + [make_account.record(b"", "20040111", b"", b"New", payment=1.0)] + records[3:]
        grown = self.ids(inserted)
        self.assertEqual(grown[:3] + grown[4:], original)

        # Reconciling an entry is not a new transaction.
        marked = list(records)
        marked[2] = make_account.record(b"R", "20040110", b"", b"ATM <cash> & fees", payment=60.00)
        self.assertEqual(self.ids(marked), original)

    def test_identical_entries_are_told_apart_by_their_order(self):
        ids = self.ids(make_account.FIXTURE)
        self.assertEqual(ids[5].split("-")[0], ids[6].split("-")[0])
        self.assertEqual([ids[5].split("-")[1], ids[6].split("-")[1]], ["1", "2"])


class CommandLine(Workspace):
    """Exit statuses and messages of every way a run can go wrong."""

    def test_exit_statuses_and_messages(self):
        good = self.fixture()
        bad_date = self.account("bad_date.blf", make_account.header(b"A", 0.0, "20040101") + b"".join([
            make_account.record(b"", "20040101", b"", b"ok", payment=1.0),
            make_account.record(b"", "20041301", b"", b"month 13", payment=1.0)]))
        undated = self.account("undated.blf", make_account.header(b"A", 0.0, "20040101") + b"".join([
            make_account.record(b"", "", b"", b"no date", payment=1.0)]))
        damaged = self.account("damaged.blf", b"\xfe\x00" + bytes(62))
        empty = self.account("empty.blf", b"")
        other = self.account("other.blf", b"MZ" + bytes(300))
        missing = self.path("missing.blf")
        cases = [
            (("check", good), 0, "", "result: sound"),
            (("check", bad_date), 1, "", "entry 2 (byte 256): the date text \"20041301\" is not a valid day"),
            (("check", damaged), 2, DAMAGED_TEXT, "64 bytes, shorter than the 128-byte header"),
            (("check", empty), 2, DAMAGED_TEXT, "the file is empty"),
            (("check", other), 2, DAMAGED_TEXT, "begins with bytes 4D 5A"),
            (("check", missing), 3, "cannot open " + missing, ""),
            (("list", damaged), 2, DAMAGED_TEXT, ""),
            (("list", missing), 3, "cannot open", ""),
            (("list", good, "--view", "all"), 0, "", "Ending Balance       3,002.21"),
            (("export", other, "--format", "qif"), 2, DAMAGED_TEXT, ""),
            (("export", bad_date, "--format", "csv"), 1, "entry 2: the date text \"20041301\" is not a valid day", ""),
            (("export", undated, "--format", "ofx"), 1, "entry 1 has no date", ""),
            (("export", undated, "--format", "qif"), 1, "entry 1 has no date", ""),
            (("export", undated, "--format", "csv"), 0, "", ",no date,1.00,,-1.00,,-1.00"),
            (("list", good, "--colour"), 4, "unknown option --colour", ""),
            (("check", good, "--format", "csv"), 4, "unknown option --format", ""),
            (("export", good), 4, "export needs --format", ""),
            (("frobnicate", good), 4, "unknown command", ""),
            ((), 4, "no command given", ""),
            (("--help",), 0, "", "usage: brassleaf-tool list"),
        ]
        for args, status, message, report in cases:
            with self.subTest(args=args):
                out = run(*args)
                self.assertEqual(out.returncode, status, out.stderr)
                self.assertIn(message, out.stderr.decode())
                self.assertIn(report, out.stdout.decode())
                if message:
                    self.assertTrue(out.stderr.startswith(b"brassleaf-tool: "), out.stderr)

    def test_version_is_the_projects(self):
        out = run("--version")
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stdout.decode(), "brassleaf-tool %s\n" % os.environ["BRASSLEAF_VERSION"])
        self.assertEqual(out.stderr, b"")
        # Only in the command's place: after a command it is an unknown option.
        self.assertEqual(run("check", "x.blf", "--version").returncode, 4)

    def test_an_account_file_is_never_the_output(self):
        good = self.fixture()
        with open(good, "rb") as f:
            before = f.read()
        renamed = self.account("account.dat", before)
        for target in (good, renamed, self.path("NEW.BLF"), self.path("new.blf")):
            with self.subTest(target=target):
                out = run("export", good, "--format", "csv", "-o", target)
                self.assertEqual(out.returncode, 4, out.stderr)
                self.assertIn(b"is an account file: the tool never writes one", out.stderr)
        for path in (good, renamed):
            with open(path, "rb") as f:
                self.assertEqual(f.read(), before)
        self.assertFalse(os.path.exists(self.path("NEW.BLF")))

    def test_an_output_that_cannot_be_made_fails(self):
        target = self.path("no/such/folder/out.csv")
        out = run("export", self.fixture(), "--format", "csv", "-o", target)
        self.assertEqual(out.returncode, 3)
        self.assertIn(b"cannot create " + target.encode(), out.stderr)

    def test_a_refused_export_leaves_no_output(self):
        bad = self.account("bad.blf", make_account.header(b"A", 0.0, "20040101") + make_account.record(
            b"", "20040101", b"", b"x", payment=-1.0))
        target = self.path("out.csv")
        out = run("export", bad, "--format", "csv", "-o", target)
        self.assertEqual(out.returncode, 1)
        self.assertIn(b"the payment is negative", out.stderr)
        self.assertFalse(os.path.exists(target))


if __name__ == "__main__":
    TOOL = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
