#!/usr/bin/env python3
"""The kill drill's checks against data folders broken on purpose: each kind of
damage a kill could leave must be found, and a whole folder must pass.

  test_kill_checks.py PACK_DIR
"""

import importlib.machinery
import importlib.util
import os
import shutil
import sqlite3
import struct
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
loader = importlib.machinery.SourceFileLoader("kill", os.path.join(ROOT, "tools", "drills", "kill"))
spec = importlib.util.spec_from_loader("kill", loader)
kill = importlib.util.module_from_spec(spec)
loader.exec_module(kill)

PACK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "play", "assets")
WHOLE_STORE = "tasselfin-kv 1\ni\tAppLaunchCount\t3\nb\tTutorialCompleteFlag\t1\nend\n"
# The stand-in store's file of unfinished transactions, with {} for their lines.
STORE = "stand-in store 1\nstore\tab12\nnext\t8\n{}end\n"


class Checks(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="kill-checks-")
        self.folder = os.path.join(self.work, "data")
        os.makedirs(self.folder)
        self.db = os.path.join(self.folder, "tasselfin.db")
        shutil.copyfile(os.path.join(PACK, "db", "tasselfin.db"), self.db)
        self.sql("INSERT INTO coin (id, number) VALUES (1, 500), (2, 4);")
        self.write("settings.kv", WHOLE_STORE)
        self.tables = kill.asset_tables(PACK)

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def restart(self):
        self.tearDown()
        self.setUp()

    def sql(self, script):
        connection = sqlite3.connect(self.db)
        connection.executescript(script)
        connection.commit()
        connection.close()

    def write(self, name, data, mode="w"):
        with open(os.path.join(self.folder, name), mode) as f:
            f.write(data)

    def check(self, must_exist=True):
        return kill.check_folder(self.folder, os.path.join(self.work, "copy"), self.tables,
                                 must_exist)

    def test_a_whole_folder_passes_and_is_read_as_the_game_reads_it(self):
        problems, readings = self.check()
        self.assertEqual(problems, [])
        self.assertEqual((readings.normal, readings.golden, readings.launches, readings.tutorial),
                         (500, 4, 3, True))
        self.sql("DELETE FROM coin;")
        _, readings = self.check()
        self.assertEqual((readings.normal, readings.golden), (200, 0), "no row: the start coins")

    def test_every_kind_of_damage_is_found(self):
        with open(self.db, "rb") as f:
            database = f.read()
        cases = [
            ("a store cut inside an entry", lambda: self.write("settings.kv", WHOLE_STORE[:30]),
             "end line"),
            ("a store cut before its end line",
             lambda: self.write("settings.kv", WHOLE_STORE[:-4]), "end line"),
            ("a broken number", lambda: self.write(
                "settings.kv", WHOLE_STORE.replace("\t3\n", "\t3x\n")), "broken number"),
            ("no header", lambda: self.write("settings.kv", WHOLE_STORE[15:]), "no header"),
            ("a store set aside as damaged", lambda: self.write("settings.kv.damaged", "x"),
             "damaged"),
            ("no store", lambda: os.remove(os.path.join(self.folder, "settings.kv")),
             "settings.kv is gone"),
            ("no database", lambda: os.remove(self.db), "database is gone"),
            ("an empty database", lambda: self.write("tasselfin.db", ""), "empty file"),
            ("a database cut in half",
             lambda: self.write("tasselfin.db", database[:len(database) // 2], "wb"),
             ("integrity_check", "does not read")),
            ("a table missing", lambda: self.sql("DROP TABLE photo;"), "table photo is missing"),
            ("a table with other columns", lambda: self.sql(
                "DROP TABLE login; CREATE TABLE login (t INTEGER);"), "table login has columns"),
        ]
        for name, damage, found in cases:
            with self.subTest(name):
                self.restart()
                damage()
                problems, _ = self.check()
                wanted = found if isinstance(found, tuple) else (found,)
                self.assertTrue(any(w in p for p in problems for w in wanted), problems)

    def test_a_fresh_folder_may_lack_what_the_first_launch_makes(self):
        os.remove(self.db)
        os.remove(os.path.join(self.folder, "settings.kv"))
        problems, _ = self.check(must_exist=False)
        self.assertEqual(problems, [])
        shutil.rmtree(self.folder)
        problems, _ = self.check(must_exist=False)
        self.assertEqual(problems, [], "killed before the host made the folder")

    def test_values_that_went_back_are_losses(self):
        _, before = self.check()
        cases = [
            ("fewer normal coins", "UPDATE coin SET number = 499 WHERE id = 1;", None, "normal"),
            ("fewer golden coins", "UPDATE coin SET number = 3 WHERE id = 2;", None, "golden"),
            ("a lower launch count", "", WHOLE_STORE.replace("\t3\n", "\t2\n"), "launches"),
            ("the finished tutorial forgotten", "",
             WHOLE_STORE.replace("b\tTutorialCompleteFlag\t1\n", ""), "TutorialCompleteFlag"),
        ]
        for name, script, store, found in cases:
            with self.subTest(name):
                self.restart()
                if script:
                    self.sql(script)
                if store:
                    self.write("settings.kv", store)
                problems, after = self.check()
                self.assertEqual(problems, [])
                lost = after.went_back(before)
                self.assertTrue(any(found in text for text in lost), lost)
        self.restart()
        self.sql("UPDATE coin SET number = 900 WHERE id = 1;")
        _, after = self.check()
        self.assertEqual(after.went_back(before), [], "more is no loss")


def png(width=3, height=2):
    """A whole RGB picture, as the game writes them."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))
    rows = b"".join(b"\0" + b"\x10\x20\x30" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2,
                                                               0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def step(name):
    return next(s for s in kill.POINT_STEPS if s.name == name)


class PointChecks(unittest.TestCase):
    """The kill points' checks of each deal, on states made by hand from the step's own start:
    what a whole deal or no deal leaves passes, each half deal is found as what it is."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="kill-points-")
        self.made = 0

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def state(self, point_step, script="", files=None, store=None):
        """The state of the step's start folder changed by the SQL script and the files."""
        self.made += 1
        folder = os.path.join(self.work, "data-%d" % self.made)
        point_step.prepare(folder, PACK)
        connection = sqlite3.connect(os.path.join(folder, "tasselfin.db"))
        connection.executescript(script.format(now=kill.POINT_CLOCK))
        connection.commit()
        connection.close()
        for name, data in (files or {}).items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        for name, data in (store or {}).items():
            os.makedirs(folder + ".store", exist_ok=True)
            with open(os.path.join(folder + ".store", name), "wb") as f:
                f.write(data)
        copy = os.path.join(self.work, "copy-%d" % self.made)
        problems, _ = kill.check_folder(folder, copy, kill.asset_tables(PACK), True)
        self.assertEqual(problems, [])
        return kill.read_state(copy, folder + ".store")

    def judge(self, name, clean, cases, relaunched=False):
        """Each case (what, SQL of the state, files, "losses"/"duplications"/None) judged against
        the step's start and its clean end."""
        point_step = step(name)
        before = self.state(point_step)
        after = self.state(point_step, *clean)
        self.assertIsNone(point_step.played(before, after), "the clean end makes the deal")
        self.assertFalse(point_step.judge(before, after, before, relaunched) and not relaunched)
        self.assertFalse(point_step.judge(before, after, after, relaunched), "the whole deal")
        for what, script, files, found in cases:
            with self.subTest(name + ": " + what):
                verdict = point_step.judge(before, after, self.state(point_step, script, files),
                                           relaunched)
                for kind in ("losses", "duplications"):
                    if kind == found:
                        self.assertTrue(getattr(verdict, kind), what)
                    else:
                        self.assertEqual(getattr(verdict, kind), [], what)

    def test_a_gift_counts_until_its_coins_are_credited(self):
        self.judge("gift", ("DELETE FROM gift; UPDATE coin SET number = number + 6 WHERE id = 1;"
                            "UPDATE coin SET number = number + 1 WHERE id = 2;",), [
            ("the first gift collected, the second not yet",
             "DELETE FROM gift WHERE coin_type = 1; UPDATE coin SET number = 206 WHERE id = 1;",
             None, None),
            ("a gift gone without its coins", "DELETE FROM gift WHERE coin_type = 2;", None,
             "losses"),
            ("coins credited with the gift still there",
             "UPDATE coin SET number = 206 WHERE id = 1;", None, "duplications"),
        ])

    def test_an_exchange_moves_both_sides_or_neither(self):
        self.judge("exchange", ("UPDATE coin SET number = 300 WHERE id = 1;"
                                "UPDATE coin SET number = 2 WHERE id = 2;",), [
            ("the golden taken, nothing given", "UPDATE coin SET number = 2 WHERE id = 2;", None,
             "losses"),
            ("the normal given, nothing taken", "UPDATE coin SET number = 300 WHERE id = 1;",
             None, "duplications"),
        ])

    def test_a_shop_buy_takes_the_coins_only_with_its_row(self):
        self.judge("shop", ("INSERT INTO toy (id, number) VALUES (3, 1);"
                            "UPDATE coin SET number = 5 WHERE id = 2;",), [
            ("paid without the toy", "UPDATE coin SET number = 5 WHERE id = 2;", None, "losses"),
            ("the toy without paying", "INSERT INTO toy (id, number) VALUES (3, 1);", None,
             "duplications"),
        ])

    def test_a_put_away_clears_the_toy_only_with_its_credit(self):
        cleared = "UPDATE toy SET spot_id = 0, chara_id = 0, anime_id = 0, appearance_time = 0, " \
                  "disappearance_time = 0 WHERE id = 1;"
        stay = "UPDATE chara SET stay_time = 700 WHERE id = 1;"
        gift = "INSERT INTO gift (chara_id, anime_id, coin_type, number) VALUES (1, 1, 1, 2);"
        self.judge("putaway", (cleared + stay + gift,), [
            ("put away, the visit not credited", cleared, None, "losses"),
            ("put away, the stay credited without the gift", cleared + stay, None, "losses"),
            ("credited, the toy still out with its visit", stay + gift, None, "duplications"),
        ])

    def test_a_login_bonus_is_paid_with_its_login_row_and_once(self):
        login = "UPDATE login SET login_time = {now};"
        paid = "UPDATE coin SET number = 300 WHERE id = 1;"
        self.judge("login", (login + paid,), [
            ("the login recorded, no bonus", login, None, "losses"),
            ("the bonus without its login: due again", paid, None, "duplications"),
            ("a bonus and a half", login + "UPDATE coin SET number = 350 WHERE id = 1;", None,
             "duplications"),
            ("coins taken", login + "UPDATE coin SET number = 150 WHERE id = 1;", None, "losses"),
        ])
        self.judge("login", (login + paid,), [
            ("the bonus still due after the relaunch", "", None, "losses"),
            ("the bonus paid", login + "UPDATE coin SET number = 250 WHERE id = 1;", None, None),
        ], relaunched=True)

    def test_a_photo_row_only_with_its_whole_picture(self):
        kept = "INSERT INTO photo (id, chara_id) VALUES (1, 1);" \
               "UPDATE chara SET photo_id = 1 WHERE id = 1;"
        whole = {"screenshot_chara_1.png": png()}
        picture = png()
        self.judge("photo", (kept, whole), [
            ("a picture written, no row yet", "", whole, None),
            ("a picture cut, no row", "", {"screenshot_chara_1.png": picture[:20]}, None),
            ("a row without a picture", kept, None, "losses"),
            ("a row with an empty picture", kept, {"screenshot_chara_1.png": b""}, "losses"),
            ("a row with a cut picture", kept, {"screenshot_chara_1.png": picture[:-20]},
             "losses"),
            ("the row without the main photo", "INSERT INTO photo (id, chara_id) VALUES (1, 1);",
             whole, "losses"),
            ("the main photo without its row", "UPDATE chara SET photo_id = 1 WHERE id = 1;",
             whole, "losses"),
        ])

    def test_a_picture_is_whole_only_when_every_chunk_and_its_rows_are(self):
        picture = png()
        self.assertIsNone(kill.png_problem(picture))
        idat = picture.index(b"IDAT")
        cases = [
            ("empty", b"", "empty"),
            ("not a PNG", b"GIF89a" + picture[6:], "signature"),
            ("cut before its end", picture[:-12], "cut"),
            ("a flipped byte", picture[:idat + 6] + bytes([picture[idat + 6] ^ 1]) +
             picture[idat + 7:], "CRC"),
            ("rows missing", png(3, 3)[:33] + png(3, 2)[33:], "wrong size"),
        ]
        for what, data, found in cases:
            with self.subTest(what):
                problem = kill.png_problem(data)
                self.assertIsNotNone(problem)
                wanted = found if isinstance(found, tuple) else (found,)
                self.assertTrue(any(w in problem for w in wanted), problem)

    def test_a_coin_pack_is_credited_exactly_once_once_paid(self):
        pack = step("purchase")
        holding = {kill.STORE_FILE: STORE.format(
            "7\tSack of Gold\tcom.example.golden2\t360\n").encode()}
        finished = {kill.STORE_FILE: STORE.format("").encode()}
        credit = ("CREATE TABLE IF NOT EXISTS store_transaction (id TEXT PRIMARY KEY);"
                  "UPDATE coin SET number = 33 WHERE id = 2;")
        record = "INSERT INTO store_transaction VALUES ('7');"
        before = self.state(pack, store=finished)
        credited = self.state(pack, credit + record, store=finished)
        self.assertIsNone(pack.played(before, credited))
        held = self.state(pack, store=holding)
        self.assertEqual(held.store, ["7"])
        self.assertIsNotNone(pack.played(before, self.state(pack, credit + record,
                                                            store=holding)),
                             "a whole purchase leaves no transaction with the store")
        double = self.state(pack, credit + record + "UPDATE coin SET number = 66 WHERE id = 2;",
                            store=finished)
        cases = [
            # (what, what the kill left, what the relaunch left, "losses"/"duplications"/None)
            ("never paid, never credited", before, before, None),
            ("held by the store, credited by the relaunch", held, credited, None),
            ("credited before the kill", credited, credited, None),
            ("held by the store, not credited by the relaunch", held, before, "losses"),
            ("held by the store, credited, still held",
             held, self.state(pack, credit + record, store=holding), "losses"),
            ("a store file cut: what it held is gone",
             self.state(pack, store={kill.STORE_FILE: holding[kill.STORE_FILE][:30]}), before,
             "losses"),
            ("credited, and again by the relaunch", credited, double, "duplications"),
            ("never paid, credited by the relaunch", before, credited, "duplications"),
            ("credited without its record",
             held, self.state(pack, credit, store=finished), "duplications"),
            ("recorded without its coins",
             held, self.state(pack, credit.replace("33", "0") + record, store=finished),
             "losses"),
        ]
        for what, killed, relaunched, found in cases:
            with self.subTest(what):
                verdict = pack.judge_relaunch(killed, relaunched, before, credited)
                for kind in ("losses", "duplications"):
                    self.assertEqual(bool(getattr(verdict, kind)), kind == found,
                                     (what, verdict.losses, verdict.duplications))


class TraceReading(unittest.TestCase):
    def test_only_the_calls_on_the_games_files_are_points_counted_per_writing_thread(self):
        trace = os.path.join(tempfile.mkdtemp(prefix="kill-trace-"), "trace")
        with open(trace, "w") as f:
            f.write(
                '10 write(1</dev/pts/0>, ""..., 12) = 12\n'
                '10 pwrite64(5</d/clean/tasselfin.db-journal>, ""..., 512, 0) = 512\n'
                '11 write(7</jvm/hsperf>, ""..., 8 <unfinished ...>\n'
                '12 write(6</d/clean.store/transactions.tmp>, ""..., 3 <unfinished ...>\n'
                '10 fdatasync(5</d/clean/tasselfin.db-journal> <unfinished ...>\n'
                '11 <... write resumed>) = 8\n'
                '12 <... write resumed>) = 3\n'
                '10 <... fdatasync resumed>) = 0\n'
                '10 pwrite64(4</d/clean/tasselfin.db>, ""..., 4096, 0) = 4096\n'
                '12 rename("/d/clean.store/transactions.tmp", "/d/clean.store/transactions") = 0\n'
                '10 rename("/d/clean/settings.kv.tmp", "/d/clean/settings.kv") = 0\n'
                '10 write(6</d/cleaner/x>, ""..., 3) = 3\n'
                '13 write(8</d/clean/settings.kv.tmp>, ""..., 3) = 3\n'
                '13 write(8</d/clean/settings.kv.tmp>, ""..., 3) = 3\n'
                '10 +++ killed by SIGKILL +++\n')
        points, threads = kill.parse_trace(trace, ["/d/clean", "/d/clean.store"])
        shutil.rmtree(os.path.dirname(trace))
        # Thread 13 shares a file with thread 10: one group, where a kill at the nth write lands
        # at the first thread to make its nth: thread 10's first, thread 13's second.
        main = ("/d/clean/settings.kv", "/d/clean/settings.kv.tmp", "/d/clean/tasselfin.db",
                "/d/clean/tasselfin.db-journal")
        store = ("/d/clean.store/transactions", "/d/clean.store/transactions.tmp")
        self.assertEqual(points, [(main, "pwrite64", 1), (store, "write", 1),
                                  (main, "fdatasync", 1), (main, "pwrite64", 2),
                                  (store, "rename", 1), (main, "rename", 1), (main, "write", 1),
                                  (main, "write", 2)])
        self.assertEqual(threads, {"10", "12", "13"})

    def test_a_sample_spreads_from_the_first_point_to_the_last(self):
        points = [((), "write", n) for n in range(1, 11)]
        self.assertEqual(kill.sample(points, 0), points)
        self.assertEqual(kill.sample(points, 20), points)
        self.assertEqual([n for _, _, n in kill.sample(points, 4)], [1, 4, 7, 10])
        self.assertEqual(kill.sample(points, 1), [((), "write", 6)])


if __name__ == "__main__":
    unittest.main()
