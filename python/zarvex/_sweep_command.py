"""The command line of a study: python3 -m zarvex.sweep --iterations N --seeds 0:100
--particles 50,200 --output runs.csv [--plot study.png]. An option for each keyword the
swarm takes, found in its signature, so that a keyword it gains is an option at once."""

import argparse
import os
import sys
import tempfile

PROGRAM = 'python3 -m zarvex.sweep'


def _parse_value(option, kind, text):
    text = text.strip()
    try:
        if kind is bool:
            if text.lower() not in ('true', 'false'):
                raise ValueError
            return text.lower() == 'true'
        if kind is int:
            return int(text)
        if kind is float:
            return float(text)
    except ValueError:
        wanted = {bool: 'true or false', int: 'a whole number', float: 'a number'}[kind]
        raise argparse.ArgumentTypeError('%s needs %s, not %r' % (option, wanted, text)) from None
    for guess in (int, float):
        try:
            return guess(text)
        except ValueError:
            pass
    return text


def _value_list(option, default):
    kind = type(default) if isinstance(default, (bool, int, float)) else None

    def parse(text):
        values = [_parse_value(option, kind, item) for item in text.split(',')]
        return values[0] if len(values) == 1 else values
    return parse


def parse_seeds(text):
    """Seeds as FIRST:END (END not included) or single numbers, separated by commas. One
    span stays a range, so that a study too large is refused before its seeds are counted."""
    items = text.split(',')
    seeds = []
    for item in items:
        try:
            if ':' in item:
                first, end = item.split(':')
                span = range(int(first), int(end))
                if len(items) == 1:
                    return span
                seeds.extend(span)
            else:
                seeds.append(int(item))
        except ValueError:
            raise argparse.ArgumentTypeError(
                '--seeds needs whole numbers or spans FIRST:END, not %r' % item) from None
    return seeds


def _parser(keywords):
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description='Runs a study of Zarvex swarms: every combination of the values given, '
                    'each with every seed, on a Dask cluster (by default one started on this '
                    "machine's cores), and writes a row a run as CSV. Every number is the one "
                    'zarvex.Swarm(...).run() gives.')
    parser.add_argument('--iterations', type=int, required=True, metavar='N',
                        help='steps a run')
    parser.add_argument('--seeds', type=parse_seeds, default=list(range(10)), metavar='SEEDS',
                        help='seeds, as FIRST:END spans (END not included) or numbers, '
                             'separated by commas (default: 0:10)')
    for name, default in keywords.items():
        if name == 'seed':
            continue
        option = '--' + name.replace('_', '-')
        parser.add_argument(option, dest='grid_' + name, type=_value_list(option, default),
                            metavar='V[,V...]',
                            help="zarvex.Swarm's %s: a value or a list separated by commas%s"
                                 % (name, '' if default is None else ' (default: %s)' % default))
    parser.add_argument('--scheduler', metavar='ADDRESS',
                        help='a Dask scheduler to run on, such as tcp://host:8786 (default: a '
                             'cluster on this machine)')
    parser.add_argument('--output', required=True, metavar='FILE.csv',
                        help='where to write the runs, a row a run')
    parser.add_argument('--plot', metavar='FILE.png',
                        help="a picture of the median best cost over the iterations (PNG, SVG "
                             'or PDF by its suffix)')
    parser.add_argument('--best-cost', metavar='FILE.npy',
                        help='every run\'s best cost at every iteration, as a numpy array')
    return parser


def _write_in_place(path, write):
    """Writes a file under a temporary name beside `path` and puts it there when whole, so
    that a failure leaves what was there before."""
    folder = os.path.dirname(os.path.abspath(path))
    suffix = os.path.splitext(path)[1]
    handle, scratch = tempfile.mkstemp(prefix='.zarvex-sweep-', suffix=suffix, dir=folder)
    os.close(handle)
    try:
        write(scratch)
        os.replace(scratch, path)
    except BaseException:
        os.unlink(scratch)
        raise


def main(argv=None):
    import zarvex
    from zarvex._sweep_grid import swarm_keywords
    keywords, _ = swarm_keywords(zarvex.Swarm)
    options = _parser(keywords).parse_args(argv)
    grid = {name[len('grid_'):]: value for name, value in vars(options).items()
            if name.startswith('grid_') and value is not None}
    keep = 'all' if options.plot or options.best_cost else 'final'
    for path in (options.output, options.plot, options.best_cost):
        if path is not None and os.path.isdir(path):
            print('%s: %s is a folder, not a file' % (PROGRAM, path), file=sys.stderr)
            return 2
    if options.plot:
        import matplotlib
        matplotlib.use('Agg')
    try:
        study = zarvex.sweep(options.iterations, seeds=options.seeds, client=options.scheduler,
                             progress=sys.stderr.isatty(), keep=keep, **grid)
        _write_in_place(options.output, study.to_csv)
        if options.best_cost:
            _write_in_place(options.best_cost, lambda path: _save_array(study, path))
        if options.plot:
            _write_in_place(options.plot, lambda path: _save_plot(study, path))
    except KeyboardInterrupt:
        print('%s: stopped' % PROGRAM, file=sys.stderr)
        return 130
    except (TypeError, ValueError, MemoryError, OSError, RuntimeError) as e:
        print('%s: %s' % (PROGRAM, e), file=sys.stderr)
        return 1
    print(study.summary().to_string())
    return 0


def _save_array(study, path):
    import numpy as np
    with open(path, 'wb') as f:
        np.save(f, study.best_cost)


def _save_plot(study, path):
    import matplotlib.pyplot as plt
    figure = plt.figure(figsize=(8, 5))
    study.plot(figure.add_subplot())
    figure.savefig(path, format=os.path.splitext(path)[1].lstrip('.').lower() or 'png', dpi=100)
    plt.close(figure)
