"""python3 -m zarvex.sweep: a study of many swarms from the command line (--help says how).

zarvex.sweep is the function that runs a study; this module only lets `-m` find the command.
Importing it by name must leave zarvex.sweep the function: the import system binds a parent
package's attribute to whatever sys.modules holds for the child once the child has run, so
the function stands in for the module there.
"""

import sys

if __name__ == '__main__':
    from zarvex._sweep_command import main
    sys.exit(main())
elif __name__ == 'zarvex.sweep':
    from zarvex._sweep import sweep as _function
    sys.modules[__name__] = _function
