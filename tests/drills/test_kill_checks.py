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
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
loader = importlib.machinery.SourceFileLoader("kill", os.path.join(ROOT, "tools", "drills", "kill"))
spec = importlib.util.spec_from_loader("kill", loader)
kill = importlib.util.module_from_spec(spec)
loader.exec_module(kill)

PACK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "play", "assets")
WHOLE_STORE = "tasselfin-kv 1\ni\tAppLaunchCount\t3\nb\tTutorialCompleteFlag\t1\nend\n"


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


if __name__ == "__main__":
    unittest.main()
