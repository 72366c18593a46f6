#!/usr/bin/python3
"""Prints an INI settings file as `section/key=type` lines, sorted, where the
type is int, empty or text: two builds that write the same keys with the same
kinds of values print the same lines whatever the values (times move).
    ini_types.py settings.cfg"""

import configparser
import re
import sys

ini = configparser.RawConfigParser(delimiters=("=",), interpolation=None, strict=True)
ini.optionxform = str  # keys are case-sensitive
with open(sys.argv[1], encoding="utf-8") as f:
    ini.read_file(f)
for section in sorted(ini.sections()):
    for key in sorted(ini[section]):
        value = ini[section][key]
        kind = "empty" if value == "" else "int" if re.fullmatch(r"-?[0-9]+", value) else "text"
        print(f"{section}/{key}={kind}")
