#!/usr/bin/env python3
"""Runs the example sessions of the documentation and compares what they print with what it says.

  sessions.py --omrix BUILD/omrix --examples examples/ DOC...

How a session is written, in Markdown and in a manual page, and what it runs in: doc/README.md, "The
sessions are tested". Prints each difference as a diff that names the document and the line of the command,
and ends with status 1 when there is one.
"""

import argparse
import difflib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

COMMAND_TIMEOUT = 120  # seconds; a session that takes longer has no place in the documentation


@dataclass
class Session:
    line: int                                   # the line of the block's first command
    commands: list = field(default_factory=list)  # (line, command, expected lines)


@dataclass
class File:
    line: int
    name: str
    text: str


class Mistake(Exception):
    pass


FENCE = re.compile(r'^( *)(`{3,}|~{3,})(.*)$')


def markdown_blocks(text):
    """(first line number, info string, lines) of every fenced block, indented ones in lists too."""
    lines = text.split('\n')
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        indent, fence, info = len(m.group(1)), m.group(2), m.group(3).strip()
        start = i + 1
        body = []
        i += 1
        while i < len(lines):
            close = FENCE.match(lines[i])
            if close and close.group(2)[0] == fence[0] and len(close.group(2)) >= len(fence) \
                    and not close.group(3).strip():
                break
            line = lines[i]
            body.append(line[indent:] if line[:indent].strip() == '' else line)
            i += 1
        yield start + 1, info, body
        i += 1


# The escapes a manual page's example blocks use, and what they print.
ROFF_ESCAPES = {'-': '-', 'e': '\\', '&': '', ' ': ' ', '(aq': "'", '(dq': '"', '(mu': '\u00d7'}


def unroff(line, where):
    def plain(m):
        if m.group(1) not in ROFF_ESCAPES:
            raise Mistake(f'{where}: an escape the session reader does not know, \\{m.group(1)}')
        return ROFF_ESCAPES[m.group(1)]
    return re.sub(r'\\(\(..|.)', plain, line)


def roff_blocks(text, path):
    """Example blocks (.EX/.EE) as sessions, and lines kept as they are (.nf/.fi) as blocks of their own
    kind, so that one that looks like a session is refused."""
    lines = text.split('\n')
    ends = {'.EX': '.EE', '.nf': '.fi'}
    i = 0
    while i < len(lines):
        begin = lines[i].strip()
        if begin not in ends:
            i += 1
            continue
        start = i + 2
        body = []
        i += 1
        while i < len(lines) and lines[i].strip() != ends[begin]:
            if begin == '.EX' and lines[i].startswith('.'):
                raise Mistake(f'{path}:{i + 1}: a request inside an example: {lines[i]}')
            body.append(unroff(lines[i], f'{path}:{i + 1}') if begin == '.EX' else lines[i])
            i += 1
        yield start, 'console' if begin == '.EX' and body and body[0].startswith('$ ') else '', body
        i += 1


def read_document(path):
    """The sessions and files of a document, in its order."""
    with open(path, encoding='utf-8') as f:
        text = f.read()
    roff = re.search(r'\.[1-9]$', path) is not None
    blocks = roff_blocks(text, path) if roff else markdown_blocks(text)
    items = []
    for first, info, body in blocks:
        words = info.split()
        names = [w[len('file='):] for w in words if w.startswith('file=')]
        if names:
            items.append(File(first, names[0], '\n'.join(body) + '\n'))
        elif words[:1] == ['console']:
            session = Session(first)
            for n, line in enumerate(body, first):
                if line.startswith('$ '):
                    session.commands.append((n, line[2:], []))
                elif not session.commands:
                    raise Mistake(f'{path}:{n}: a session begins with a command, "$ ..."')
                else:
                    session.commands[-1][2].append(line)
            if session.commands:
                items.append(session)
        elif body and body[0].startswith('$ '):
            mark = '.EX and .EE' if roff else '```console'
            raise Mistake(f'{path}:{first}: a block that looks like a session but is not marked as one '
                          f'({mark}); an example that is not to be run has no "$ " prompt')
    return items


def pattern(expected):
    """The regular expression of what a command is to print: ... for lines or text left out."""
    parts = []
    for line in expected:
        if line == '...':
            parts.append(r'(?:[^\n]*\n)*?')
        else:
            parts.append('[^\n]*'.join(re.escape(piece) for piece in line.split('...')) + '\n')
    return re.compile(''.join(parts))


def ended(text):
    return text + '\n' if text and not text.endswith('\n') else text


def run(command, work, env):
    """What a command prints, standard output then standard error; in a process group of its own, so that
    one that hangs is stopped with everything it started."""
    child = subprocess.Popen(['bash', '-c', command], cwd=work, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    try:
        out, err = child.communicate(timeout=COMMAND_TIMEOUT)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)
        child.communicate()
        return f'(still running after {COMMAND_TIMEOUT} s, stopped)\n'
    return ''.join(ended(stream.decode('utf-8', errors='backslashreplace')) for stream in (out, err))


def scratch_directory(root, examples, omrix):
    work = os.path.join(root, 'work')
    os.makedirs(os.path.join(work, 'build'))
    shutil.copytree(examples, os.path.join(work, 'examples'))
    for name in sorted(os.listdir(examples)):
        shutil.copy(os.path.join(examples, name), work)
    os.symlink(omrix, os.path.join(work, 'build', 'omrix'))
    bin_dir = os.path.join(root, 'bin')
    os.makedirs(bin_dir)
    os.symlink(omrix, os.path.join(bin_dir, 'omrix'))
    return work, bin_dir


def run_document(path, omrix, examples):
    """The differences between what a document's sessions say and what they print, as text."""
    items = read_document(path)
    failures = []
    with tempfile.TemporaryDirectory(prefix='omrix-doc-') as root:
        work, bin_dir = scratch_directory(root, examples, omrix)
        env = {k: v for k, v in os.environ.items() if k not in ('COLUMNS', 'NO_COLOR', 'LINES')}
        env.update(PATH=bin_dir + os.pathsep + env.get('PATH', '/usr/bin:/bin'), LC_ALL='C.UTF-8',
                   HOME=root)
        for item in items:
            if isinstance(item, File):
                target = os.path.join(work, item.name)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, 'w', encoding='utf-8') as f:
                    f.write(item.text)
                continue
            for line, command, expected in item.commands:
                printed = run(command, work, env)
                if pattern(expected).fullmatch(printed):
                    continue
                diff = difflib.unified_diff([e + '\n' for e in expected], printed.splitlines(keepends=True),
                                            'what the documentation says', 'what it prints', n=2)
                failures.append(f'{path}:{line}: $ {command}\n' + ''.join(diff))
    return failures, sum(len(i.commands) for i in items if isinstance(i, Session))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--omrix', required=True)
    parser.add_argument('--examples', required=True)
    parser.add_argument('documents', nargs='+')
    args = parser.parse_args()
    omrix, examples = os.path.abspath(args.omrix), os.path.abspath(args.examples)
    failed = 0
    for document in args.documents:
        try:
            failures, commands = run_document(document, omrix, examples)
        except Mistake as mistake:
            print(mistake)
            failed += 1
            continue
        for failure in failures:
            print(failure)
        failed += len(failures)
        print(f'{document}: {commands - len(failures)} of {commands} commands print what it says')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
