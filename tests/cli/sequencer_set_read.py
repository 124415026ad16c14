#!/usr/bin/python3
"""Prints what a sequence set file holds, read with Python's json alone: the
set's name, then per sequence its name and one line per step (owner code,
action id, on or off, dialog mode, the descriptor's keys and types), so that
the test compares it with what was recorded.

usage: sequencer_set_read.py SET.LMA
"""
import json
import sys


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        data = json.load(f)
    if data.get("format") != "Lumaro Sequence Set" or data.get("version") != 1:
        sys.exit("not a sequence set of version 1")
    print("set", data["name"])
    for sequence in data["sequences"]:
        print("sequence", sequence["name"], len(sequence["steps"]))
        for step in sequence["steps"]:
            items = []
            for item in step.get("descriptor", []):
                value = bytes.fromhex(item["value"])
                items.append("%s:%s:%d" % (item["key"], item["type"], len(value)))
            print("step", step["owner"], step["action"], "on" if step["enabled"] else "off",
                  step["dialog"], " ".join(items))


main()
