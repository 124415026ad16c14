#!/usr/bin/env python3
"""Parses a CSS style sheet with tinycss2 and prints its selectors in order
("rule SELECTOR", one a line), then "errors N": the rules and declarations
the parser could not read. Exits 1 when there is any.
usage: css_sheet_check.py SHEET.css"""
import sys

import tinycss2

rules = tinycss2.parse_stylesheet(open(sys.argv[1], encoding="utf-8").read(), skip_whitespace=True,
                                  skip_comments=True)
errors = 0
for rule in rules:
    if rule.type != "qualified-rule":
        errors += 1
        continue
    print("rule", tinycss2.serialize(rule.prelude).strip())
    for declaration in tinycss2.parse_declaration_list(rule.content, skip_whitespace=True, skip_comments=True):
        errors += declaration.type == "error"
print("errors", errors)
sys.exit(1 if errors else 0)
