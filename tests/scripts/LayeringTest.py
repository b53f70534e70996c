"""scripts/check-layering: it finds a ring and an upward include in a small
project made to hold one of each, and finds neither in this project."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "..", "scripts", "check-layering")


def check(*args):
    run = subprocess.run([sys.executable, CHECKER, *args], capture_output=True, text=True, timeout=300)
    return run.returncode, run.stdout.splitlines()


class LayeringTest(unittest.TestCase):
    def test_faults_of_the_fixture_are_found_and_nothing_else(self):
        code, lines = check("--source", os.path.join(HERE, "layering", "faulty"))
        self.assertEqual(code, 1)
        self.assertEqual(lines, [
            "ring: left <-> right",
            "upward include: low/LowInline.h (low) includes High.h of high",
            "layering: 1 rings, 1 upward includes",
        ])

    def test_this_project_links_and_includes_one_way(self):
        code, lines = check()
        self.assertEqual((code, lines[-1:]), (0, ["layering: 0 rings, 0 upward includes"]), "\n".join(lines))


if __name__ == "__main__":
    unittest.main()
