#!/usr/bin/python3
"""Reads a recording of the Object Specs steps (lumaro play --record) in its
stored form: one line per step, its owner and action, then each descriptor
item as KEY=VALUE (a rectangle's 16.16 values as points), in order.

usage: specsheet_steps.py STEPS.json
"""
import json
import sys


def value_text(item):
    value = item["value"]
    if item["type"] == "frct":
        return ",".join("%g" % (v / 65536.0) for v in value)
    if isinstance(value, bool):
        return "true" if value else "false"
    return str(value)


def main():
    with open(sys.argv[1]) as f:
        steps = json.load(f)
    for step in steps:
        items = " ".join("%d=%s" % (item["key"], value_text(item)) for item in step.get("descriptor", []))
        print(step["owner"], step["action"], items)


main()
