#!/usr/bin/env python3
"""Executes a notebook in a scratch folder with Debian's nbconvert and checks that its outputs
hold what it is there to show (an image and a video unless told: image, video, table), and no
warning box, so that what a reader sees is what the notebook makes.

Usage: check_notebook.py NOTEBOOK [KIND...]
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile


def main(notebook, wanted=('image', 'video')):
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, os.path.basename(notebook))
        shutil.copy(notebook, copy)
        env = dict(os.environ)
        env['PYTHONPATH'] = os.pathsep.join(
            os.path.abspath(p) for p in env.get('PYTHONPATH', '').split(os.pathsep) if p)
        run = subprocess.run(['jupyter-nbconvert', '--to', 'notebook', '--execute', '--inplace',
                              '--ExecutePreprocessor.timeout=600', copy],
                             capture_output=True, text=True, cwd=scratch, env=env)
        if run.returncode != 0:
            print('the notebook failed:\n' + run.stderr[-3000:])
            return 1
        with open(copy) as f:
            cells = json.load(f)['cells']
    kinds = set()
    for cell in cells:
        for output in cell.get('outputs', []):
            if output.get('output_type') == 'error':
                print('a cell raised: %s' % output.get('ename'))
                return 1
            if output.get('name') == 'stderr' and 'Warning' in ''.join(output.get('text', '')):
                print('a cell shows a warning: %s' % ''.join(output['text']).strip()[:300])
                return 1
            data = output.get('data', {})
            if 'image/png' in data:
                kinds.add('image')
            if '<video' in ''.join(data.get('text/html', '')):
                kinds.add('video')
            if '<table' in ''.join(data.get('text/html', '')):
                kinds.add('table')
    if not set(wanted) <= kinds:
        print('the outputs hold %s, not %s' % (sorted(kinds) or 'nothing', ' and '.join(wanted)))
        return 1
    print('the notebook ran; its outputs hold %s' % ' and '.join(wanted))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2:] or ('image', 'video')))
