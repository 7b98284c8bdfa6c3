#!/usr/bin/env python3
"""Plants one violation of each rule of check_layers.py in a copy of the source tree and sees
the check name it; the copy without a planted violation passes.

Usage: check_layers_test.py SOURCE_ROOT
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else ".")
CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")
SKIPPED = {".git", "build", "build-debug", "build-fuzz", "docs"}


def copy_sources(target):
    for folder, dirs, files in os.walk(ROOT):
        dirs[:] = [d for d in dirs if d not in SKIPPED and not d.startswith(".")]
        for name in files:
            if name.endswith((".h", ".cpp")) or name == "CMakeLists.txt":
                source = os.path.join(folder, name)
                copy = os.path.join(target, os.path.relpath(source, ROOT))
                os.makedirs(os.path.dirname(copy), exist_ok=True)
                shutil.copyfile(source, copy)


def add_line_after(path, anchor, line):
    with open(path, encoding="utf-8") as file:
        text = file.read()
    assert anchor in text, f"{anchor} not in {path}"
    with open(path, "w", encoding="utf-8") as file:
        file.write(text.replace(anchor, anchor + "\n" + line, 1))


class PlantedViolations(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pristine = tempfile.mkdtemp(prefix="kq-layers-")
        copy_sources(cls.pristine)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.pristine)

    def setUp(self):
        self.tree = tempfile.mkdtemp(prefix="kq-layers-")
        shutil.rmtree(self.tree)
        shutil.copytree(self.pristine, self.tree)

    def tearDown(self):
        shutil.rmtree(self.tree)

    def check(self):
        done = subprocess.run([sys.executable, CHECK, self.tree], capture_output=True, text=True)
        return done.returncode, done.stdout

    def assertReports(self, expected):
        code, report = self.check()
        self.assertEqual(code, 1, report)
        self.assertIn(expected, report)

    def path(self, relative):
        return os.path.join(self.tree, relative)

    def test_the_tree_as_it_is_passes(self):
        self.assertEqual(self.check(), (0, ""))

    def test_records_including_a_depot_header(self):
        add_line_after(self.path("records/fields.h"), '#include "byte_order.h"', '#include "depot/depot_files.h"')
        self.assertReports("records/fields.h (record helpers) includes depot/depot_files.h (engines)")

    def test_the_quote_database_linking_an_engine_above_it(self):
        add_line_after(self.path("quotes/database/CMakeLists.txt"), "add_library(kq_quotes_db STATIC ${quotes_db_sources})",
                       "target_link_libraries(kq_quotes_db PUBLIC kq_analysis)")
        self.assertReports("kq_quotes_db (quote database) links kq_analysis (engines)")

    def test_system_code_using_the_platform_control_interface(self):
        add_line_after(self.path("depot/trading.cpp"), '#include "win/dos.h"', '#include "platform/clock.h"')
        self.assertReports("depot/trading.cpp includes platform/include/platform/clock.h, the platform's control interface")

    def test_an_include_of_a_library_that_is_not_linked(self):
        add_line_after(self.path("depot/trading.cpp"), '#include "win/dos.h"', '#include "pages/page_file.h"')
        self.assertReports("depot/trading.cpp (kq_depot_files) includes pages/page_file.h (kq_pages) without linking kq_pages")

    def test_two_libraries_of_one_layer_linking_each_other(self):
        add_line_after(self.path("card/CMakeLists.txt"), "add_library(kq_card STATIC ${card_sources})",
                       "target_link_libraries(kq_card PUBLIC kq_pages)")
        add_line_after(self.path("pages/CMakeLists.txt"), "add_library(kq_pages STATIC ${pages_sources})",
                       "target_link_libraries(kq_pages PUBLIC kq_card)")
        self.assertReports("link cycle: kq_card -> kq_pages -> kq_card")

    def test_a_folder_without_a_layer(self):
        os.makedirs(self.path("extras"))
        with open(self.path("extras/extra.cpp"), "w", encoding="utf-8") as source:
            source.write("int extra() { return 1; }\n")
        self.assertReports("extras/extra.cpp: folder extras has no layer")


if __name__ == "__main__":
    unittest.main()
