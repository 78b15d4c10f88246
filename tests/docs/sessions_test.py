#!/usr/bin/env python3
"""The runner of the documentation's sessions, on small documents whose commands are the shell's own, so
that these tests do not depend on what omrix prints."""

import os
import subprocess
import sys
import tempfile
import unittest

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'sessions.py')
FENCE = '```'


class Runner(unittest.TestCase):
    def run_on(self, name, text):
        with tempfile.TemporaryDirectory() as root:
            examples = os.path.join(root, 'examples')
            os.makedirs(examples)
            with open(os.path.join(examples, 'latch.awl'), 'w') as f:
                f.write('UE0.0\nSA0.0\nBE\n')
            omrix = os.path.join(root, 'omrix')
            with open(omrix, 'w') as f:
                f.write('#!/bin/sh\necho "omrix $*"\n')
            os.chmod(omrix, 0o755)
            document = os.path.join(root, name)
            with open(document, 'w') as f:
                f.write(text)
            runner = [sys.executable, RUNNER, '--omrix', omrix, '--examples', examples, document]
            done = subprocess.run(runner, capture_output=True, text=True, cwd=root, timeout=60)
            return done.returncode, done.stdout.replace(root + '/', '')

    def test_a_session_that_prints_what_it_says_passes(self):
        status, out = self.run_on('a.md', f'''# A
{FENCE}console
$ echo one; echo two >&2; echo three
one
three
two
$ cat latch.awl examples/latch.awl | wc -l
6
$ omrix run x && build/omrix test y
omrix run x
omrix test y
{FENCE}
''')
        self.assertEqual((status, out), (0, 'a.md: 3 of 3 commands print what it says\n'))

    def test_a_changed_output_fails_with_a_diff_that_names_the_line(self):
        status, out = self.run_on('b.md', f'''# B

text
{FENCE}console
$ echo same
same
$ printf 'a\\nb\\nc\\n'
a
B
c
{FENCE}
''')
        self.assertEqual(status, 1)
        self.assertIn("b.md:7: $ printf 'a\\nb\\nc\\n'\n", out)
        self.assertIn('-B\n+b\n', out)
        self.assertIn('b.md: 1 of 2 commands print what it says', out)

    def test_ellipses_stand_for_lines_and_for_text(self):
        document = f'''{FENCE}console
$ seq 1 5
1
...
5
$ echo took 0.31 ms on 15 threads
took ... ms on ... threads
$ seq 1 3
1
...
2
3
{FENCE}
'''
        self.assertEqual(self.run_on('c.md', document)[0], 0)
        self.assertEqual(self.run_on('d.md', document.replace('...\n5', '...\n6'))[0], 1)

    def test_files_are_written_where_they_stand_and_replaced(self):
        status, out = self.run_on('e.md', f'''{FENCE}text file=dir/x.txt
first
{FENCE}

{FENCE}console
$ cat dir/x.txt
first
{FENCE}

{FENCE}text file=dir/x.txt
second
{FENCE}

  {FENCE}console
  $ cat dir/x.txt
  second
  {FENCE}
''')
        self.assertEqual((status, out), (0, 'e.md: 2 of 2 commands print what it says\n'))

    def test_a_session_not_marked_as_one_is_refused(self):
        status, out = self.run_on('f.md', f'''{FENCE}
$ echo hidden
hidden
{FENCE}
''')
        self.assertEqual(status, 1)
        self.assertIn('f.md:2: a block that looks like a session but is not marked as one', out)

    def test_sessions_of_a_manual_page(self):
        page = r'''.TH X 1
.SH EXAMPLES
.EX
$ printf \(aq%s\en\(aq \-\-x
\-\-x
.EE
.EX
not a session
.EE
'''
        self.assertEqual(self.run_on('x.1', page), (0, 'x.1: 1 of 1 commands print what it says\n'))
        status, out = self.run_on('y.1', page.replace(r'\e', r'\fB'))
        self.assertEqual(status, 1)
        self.assertIn('an escape the session reader does not know', out)
        status, out = self.run_on('z.1', page.replace('.EX', '.nf', 1).replace('.EE', '.fi', 1))
        self.assertEqual(status, 1)
        self.assertIn('z.1:4: a block that looks like a session but is not marked as one', out)


if __name__ == '__main__':
    unittest.main()
