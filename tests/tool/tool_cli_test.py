#!/usr/bin/env python3
"""brassleaf-tool run from outside, as a person or a script runs it.

Usage: tool_cli_test.py TOOL SUITE   (SUITE: one of the test classes below)

The fixture account is written by make_account.py beside this file; the expected
exports in expected/ were written by hand from the rules of CSV, QIF and OFX. The OFX
exports and libofx's sample files are also read by other programs' OFX readers: libofx's
ofxdump, python3-ofxparse and ledger-autosync (Debian packages the setup installs).
"""
import csv
import glob
import gzip
import io
import os
import re
import shutil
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
        for form in ("csv", "qif", "ofx", "ofx2"):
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
        ofx_out = run("export", source, "--format", "ofx2")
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

    def test_ofx2_parses_as_xml_with_a_balance_that_sums_its_transactions(self):
        out = run("export", self.fixture(), "--format", "ofx2")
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

    def test_ofx2_of_damaged_texts_is_still_xml(self):
        records = [make_account.record(b"", "20040102", b"1\x01", b"Bell \x07 & <tab>\x1f", payment=1.0),
                   make_account.record(b"", "20040103", b"", b"x" * 89, payment=2.0)]
        out = run("export", self.fixture(records), "--format", "ofx2")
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
        out = run("export", self.fixture(records), "--format", "ofx2")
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
            (("import", good), 4, "import needs --new ACCOUNT.BLF", ""),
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


def read_account(path):
    """An account file's header and records, read from the layout alone."""
    with open(path, "rb") as f:
        data = f.read()
    header = {"type": data[0:2], "name": data[2:91].split(b"\0")[0],
              "balance": struct.unpack("<d", data[91:99])[0], "date": data[99:108].split(b"\0")[0].decode(),
              "year_day": struct.unpack("<HH", data[108:112])}
    records = []
    for at in range(128, len(data) - 127, 128):
        r = data[at:at + 128]
        records.append({"mark": r[0:1].strip(b"\0"), "date": r[2:11].split(b"\0")[0].decode(),
                        "year_day": struct.unpack("<HH", r[11:15]), "number": r[15:20].split(b"\0")[0],
                        "description": r[22:112].split(b"\0")[0], "payment": struct.unpack("<d", r[112:120])[0],
                        "deposit": struct.unpack("<d", r[120:128])[0]})
    return header, records


ENTRY_LINE = re.compile(r"^  (\d{4})-(\d\d)-(\d\d)  (.{4})  (.)  +(-?\d+\.\d\d)  (.*)$")


def imported(stdout):
    """What import --dry-run printed: the opening balance and the entries."""
    text = stdout.decode("utf-8")
    opening = re.search(r"^opening balance: (-?\d+\.\d\d) on (\S+)", text, re.M)
    entries = [(m.group(1) + m.group(2) + m.group(3), m.group(4).strip(), round(float(m.group(6)) * 100), m.group(7))
               for m in map(ENTRY_LINE.match, text.splitlines()) if m]
    return (round(float(opening.group(1)) * 100) if opening else None), entries


def ofxdump(path):
    """ofxdump's report of an OFX file: the accounts by id with their type, every
    transaction (account, date, cents, check number) and each statement's ledger balance."""
    out = subprocess.run(["ofxdump", path], capture_output=True, timeout=60).stdout.decode("utf-8", "replace")
    accounts, transactions, ledgers = {}, [], {}
    for block in re.split(r"\n(?=ofx_proc_\w+\(\):)", out):
        fields = {}
        for line in block.splitlines()[1:]:
            key, _, value = line.strip().partition(":")
            fields.setdefault(key.strip(), value.strip())
        if block.startswith("ofx_proc_account()"):
            accounts[fields.get("Account ID", "")] = fields.get("Account type", "")
        elif block.startswith("ofx_proc_transaction()") and "Total money amount" in fields:
            posted = fields.get("Date posted", "")
            date = ""
            if posted:
                import datetime
                date = datetime.datetime.strptime(posted.replace("  ", " "), "%a %b %d %H:%M:%S %Y UTC").strftime("%Y%m%d")
            transactions.append((fields.get("Account ID", ""), date,
                                 round(float(fields["Total money amount"]) * 100), fields.get("Check number", "")))
        elif block.startswith("ofx_proc_statement()") and "Ledger balance" in fields:
            ledgers[fields.get("Account ID", "")] = round(float(fields["Ledger balance"]) * 100)
    return accounts, transactions, ledgers


class ReadByOtherOfxReaders(Workspace):
    """The OFX exports as libofx (ofxdump), ofxparse and ledger-autosync read them."""

    NAMES = ["OPENING BALANCE", "Grocer's, \"Fine\" Foods", "ATM <cash> & fees", "Salary \u2013 January \u20ac",
             "A description that is much longe", "Coffee", "Coffee"]
    CENTS = [123456, -4510, -6000, 200000, -12025, -350, -350]

    def export(self, form):
        target = self.path("export." + form)
        out = run("export", self.fixture(), "--format", form, "-o", target)
        self.assertEqual(out.returncode, 0, out.stderr)
        return target

    def check_ofxdump(self, path, accents):
        accounts, transactions, ledgers = ofxdump(path)
        self.assertEqual([t[2] for t in transactions], self.CENTS)
        self.assertEqual([t[1] for t in transactions][:2], ["20040101", "20040105"])
        self.assertEqual([t[3] for t in transactions][1], "101")
        self.assertEqual(list(ledgers.values()), [300221])
        account = list(accounts)[0]
        if accents:
            self.assertEqual(account, "000000000  Household caf\u00e9")
            out = subprocess.run(["ofxdump", path], capture_output=True, timeout=60).stdout.decode("utf-8")
            names = re.findall(r"Name of payee or transaction description: (.*)", out)
            self.assertEqual(names, self.NAMES)

    def check_ofxparse(self, path):
        import ofxparse
        with open(path, "rb") as f:
            parsed = ofxparse.OfxParser.parse(f)
        self.assertEqual(parsed.account.account_id, "Household caf\u00e9")
        transactions = parsed.account.statement.transactions
        self.assertEqual([t.payee for t in transactions], self.NAMES)
        self.assertEqual([round(t.amount * 100) for t in transactions], self.CENTS)
        self.assertEqual(transactions[1].checknum, "101")
        self.assertEqual(round(parsed.account.statement.balance * 100), 300221)

    def check_ledger_autosync(self, path):
        env = {k: v for k, v in os.environ.items() if k != "LEDGER_FILE"}
        env["HOME"] = self.folder.name
        out = subprocess.run(["ledger-autosync", "-a", "Assets:Checking", path], capture_output=True, timeout=120,
                             env=env)
        self.assertEqual(out.returncode, 0, out.stderr)
        text = out.stdout.decode("utf-8")
        self.assertEqual(len(re.findall(r"; ofxid: Brassleaf\.Household_caf\u00e9\.", text)), 7, text)
        self.assertIn("2004/01/15 Salary \u2013 January \u20ac", text)
        self.assertIn("2004/01/05 (101) Grocer's, \"Fine\" Foods", text)
        self.assertIn("-$45.10", text)

    def test_ofx_version_1_every_entry_and_accent(self):
        target = self.export("ofx")
        with open(target, "rb") as f:
            head = f.read(200)
        self.assertTrue(head.startswith(b"OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n"))
        self.assertIn(b"CHARSET:1252\r\n", head)
        self.check_ofxdump(target, accents=True)
        self.check_ofxparse(target)
        self.check_ledger_autosync(target)

    def test_ofx_version_2_every_entry(self):
        target = self.export("ofx2")
        with open(target, "rb") as f:
            data = f.read()
        self.assertTrue(all(byte < 0x80 for byte in data), "OFX 2 is written in ASCII")
        # libofx drops character references, so only ofxparse and ledger-autosync see the accents.
        self.check_ofxdump(target, accents=False)
        self.check_ofxparse(target)
        self.check_ledger_autosync(target)


class ImportRoundTrip(Workspace):
    """An export read back by import gives the account's entries again."""

    def test_each_export_imports_as_the_same_entries(self):
        source = self.fixture()
        _, original = read_account(source)
        original = [r for r in original if r["date"] or r["description"]]
        for form in ("csv", "qif", "ofx", "ofx2"):
            with self.subTest(form=form):
                exported = self.path("round." + form)
                self.assertEqual(run("export", source, "--format", form, "-o", exported).returncode, 0)
                made = self.path("round-" + form + ".blf")
                out = run("import", exported, "--new", made, "--name", "Household caf\u00e9")
                self.assertEqual(out.returncode, 0, out.stderr)
                header, records = read_account(made)
                self.assertEqual(header["type"], b"\xfe\x00")
                self.assertEqual(header["name"], b"Household caf\xe9")
                self.assertEqual((header["date"], header["balance"], header["year_day"]), ("20040101", 1234.56, (2004, 1)))
                keys = ("date", "year_day", "number", "description", "payment", "deposit")
                self.assertEqual([{k: r[k] for k in keys} for r in records],
                                 [{k: r[k] for k in keys} for r in original])
                # OFX has no reconciled state; CSV and QIF carry the R mark.
                marks = [r["mark"] for r in records]
                if form in ("csv", "qif"):
                    self.assertEqual(marks, [r["mark"] for r in original])
                else:
                    self.assertEqual(marks, [b"R"] + [b""] * (len(records) - 1))
                self.assertEqual(run("check", made).returncode, 0)

    def test_a_bank_download_becomes_an_account_the_tool_checks_sound(self):
        made = self.path("bank.blf")
        out = run("import", os.path.join(HERE, "import", "statement.ofx"), "--new", made)
        self.assertEqual(out.returncode, 1, out.stderr)   # one transaction has no amount
        check = run("check", made)
        self.assertEqual(check.returncode, 0, check.stdout)
        listed = run("list", made, "--view", "all").stdout.decode("utf-8")
        self.assertIn("Account: 000123456", listed)
        self.assertIn("Ending Balance       3,315.25", listed)   # the bank's own ledger balance
        self.assertIn("Caf\u00e9 Central & Co", listed)


class ImportCommandLine(Workspace):
    """import's exit statuses, messages, and what it never does."""

    def bank(self, name, text):
        target = self.path(name)
        with open(target, "wb") as f:
            f.write(text if isinstance(text, bytes) else text.encode("utf-8"))
        return target

    def test_exit_statuses_and_messages(self):
        qif = self.bank("two.qif", "!Account\nNOne\nTBank\n^\n!Type:Bank\nD01/02/2026\nT-1\n^\n"
                                   "!Account\nNTwo\nTBank\n^\n!Type:Bank\nD01/03/2026\nT-2\n^\n")
        faulty = self.bank("faulty.csv", "Date,Description,Amount\n2026-01-02,ok,1.00\n2026-01-03,bad,x\n")
        words = self.bank("words.txt", "nothing to see here\n")
        columns = self.bank("columns.csv", "When,What\n1,2\n")
        empty = self.bank("empty.csv", "Date,Description,Amount\n")
        cases = [
            (("import", self.path("missing.ofx"), "--new", self.path("a.blf")), 3, "cannot open", ""),
            (("import", words, "--new", self.path("a.blf")), 2, "is not OFX, QFX, QIF or CSV", ""),
            (("import", qif, "--new", self.path("a.blf")), 1, "holds 2 accounts",
             "  One  (Bank, 1 entry)\n  Two  (Bank, 1 entry)"),
            (("import", qif, "--new", self.path("a.blf"), "--account", "Three"), 1, "no account \"Three\"", "  One"),
            (("import", columns, "--new", self.path("a.blf")), 1, "the columns cannot be told", ""),
            (("import", empty, "--new", self.path("a.blf")), 1, "no entry to make an account from", ""),
            (("import", faulty, "--new", self.path("a.blf"), "--dry-run"), 1, "1 item of the file could not be read",
             "line 3: the amount \"x\" is not a number"),
            (("import", qif, "--new", self.path("a.blf"), "--format", "xls"), 4, "unknown format \"xls\"", ""),
            (("import", qif, "--new", self.path("a.blf"), "--date-order", "ymd"), 4, "unknown date order", ""),
            (("import", qif, "--new"), 4, "the option --new needs a value", ""),
            (("import", qif, "--new", self.path("a.blf"), "--dry-run=yes"), 4, "unknown option --dry-run", ""),
        ]
        for args, status, message, report in cases:
            with self.subTest(args=args[1:]):
                out = run(*args)
                self.assertEqual(out.returncode, status, out.stderr)
                self.assertIn(message, out.stderr.decode())
                self.assertIn(report, out.stdout.decode())
                self.assertTrue(out.stderr.startswith(b"brassleaf-tool: "), out.stderr)
        self.assertFalse(os.path.exists(self.path("a.blf")))

    def test_an_existing_file_is_never_replaced_and_nothing_is_left_behind(self):
        bank = self.bank("bank.csv", "Date,Description,Amount\n2026-01-02,ok,1.00\n")
        existing = self.fixture()
        with open(existing, "rb") as f:
            before = f.read()
        out = run("import", bank, "--new", existing)
        self.assertEqual(out.returncode, 4)
        self.assertIn(b"exists: import only makes a new account file", out.stderr)
        with open(existing, "rb") as f:
            self.assertEqual(f.read(), before)
        # A dry run writes nothing; a real one writes the account and nothing else.
        made = self.path("made.blf")
        self.assertEqual(run("import", bank, "--new", made, "--dry-run").returncode, 0)
        self.assertFalse(os.path.exists(made))
        out = run("import", bank, "--new", made)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertIn(b"written: " + made.encode(), out.stdout)
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["bank.csv", "fixture.blf", "made.blf"])
        self.assertEqual(os.stat(made).st_mode & 0o777, 0o644)

    def test_the_callers_choices(self):
        qif = self.bank("a.qif", "!Type:Bank\nD01/02/2026\nT-1\nPCaf\u00e9\n^\n")
        out = run("import", qif, "--new", self.path("x.blf"), "--dry-run", "--date-order", "dmy",
                  "--name", "Compte \u2192 courant")
        self.assertEqual(out.returncode, 0, out.stderr)
        text = out.stdout.decode("utf-8")
        self.assertIn("account: Compte ? courant\n", text)
        self.assertIn("2026-02-01", text)
        self.assertIn("characters Windows-1252 cannot hold, written as '?': 1\n", text)
        # The file named as one format is read as that one.
        forced = run("import", qif, "--new", self.path("x.blf"), "--dry-run", "--format", "csv")
        self.assertEqual(forced.returncode, 1)
        self.assertIn(b"the columns cannot be told", forced.stderr)


class LibofxSamples(Workspace):
    """libofx's own sample files: the entries and balances ofxdump reports for them."""

    SAMPLES = "/usr/share/doc/libofx-dev/ofx_sample_files"
    BANK_TYPES = ("CHECKING", "SAVINGS", "MONEYMRKT", "CREDITLINE", "CREDITCARD")

    def samples(self):
        found = []
        for path in sorted(glob.glob(os.path.join(self.SAMPLES, "*"))):
            name = os.path.basename(path)
            plain = name[:-3] if name.endswith(".gz") else name
            if not plain.endswith((".ofx", ".xml", ".sgml")):
                continue
            target = self.path(plain)
            with (gzip.open(path, "rb") if name.endswith(".gz") else open(path, "rb")) as f, open(target, "wb") as out:
                shutil.copyfileobj(f, out)
            found.append(target)
        return found

    def test_each_sample_reads_as_ofxdump_reads_it(self):
        samples = self.samples()
        self.assertGreaterEqual(len(samples), 20, "libofx-doc's samples are installed by scripts/setup")
        compared = 0
        for sample in samples:
            with self.subTest(sample=os.path.basename(sample)):
                accounts, transactions, ledgers = ofxdump(sample)
                banks = {a for a, kind in accounts.items() if kind.split(":")[0].strip() in self.BANK_TYPES}
                out = run("import", sample, "--new", self.path("x.blf"), "--dry-run")
                self.assertIn(out.returncode, (0, 1, 2), out.stderr)
                listed = re.findall(r"^  (\S+)  \((\w+), \d+ entr", out.stdout.decode(), re.M)
                ids = [i for i, _ in listed] if b"holds" in out.stderr and listed else None
                expected = {a: [t for t in transactions if t[0] == a] for a in banks}
                expected = {a: t for a, t in expected.items() if t}
                if not expected:
                    opening, entries = imported(out.stdout)
                    self.assertEqual(entries, [], "ofxdump reports no bank transaction")
                    continue
                for account, wanted in expected.items():
                    ours = out
                    if ids is not None:
                        acctid = [i for i in ids if account.endswith(i)]
                        self.assertEqual(len(acctid), 1, (account, ids))
                        ours = run("import", sample, "--new", self.path("x.blf"), "--dry-run", "--account", acctid[0])
                    opening, entries = imported(ours.stdout)
                    self.assertEqual(len(entries), len(wanted), ours.stdout)
                    self.assertEqual(sorted(e[2] for e in entries), sorted(t[2] for t in wanted))
                    self.assertEqual(sorted(e[0] for e in entries), sorted(t[1] for t in wanted))
                    self.assertEqual(sorted(e[1] for e in entries if e[1]), sorted(t[3] for t in wanted if t[3]))
                    if account in ledgers:
                        self.assertEqual(opening, ledgers[account] - sum(t[2] for t in wanted))
                    compared += 1
        self.assertGreaterEqual(compared, 8)


if __name__ == "__main__":
    TOOL = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
