#!/usr/bin/env python3
"""Reads the item files that `lumaro --snapshot DIR play ...` writes beside
each dialog's picture, as a user writing a play script reads them.

usage: snapshot_items.py DIR DIALOG (--text TEXT | --kind KIND | --after TEXT)
Prints the id of the first item of dialog DIALOG (its number) that has the
text TEXT, that is of the kind KIND, or that comes right after the item of
the text TEXT (a field after its label); exits 1 when there is none."""
import glob
import json
import sys


def items(folder, dialog):
    for path in sorted(glob.glob(f"{folder}/*.json")):
        shown = json.load(open(path))
        if shown["dialog"] == dialog:
            return shown["items"]
    sys.exit(f"no items file of dialog {dialog} in {folder}")


def main():
    folder, dialog, how, what = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    listed = items(folder, dialog)
    for at, item in enumerate(listed):
        if how == "--text" and item["text"] == what:
            print(item["id"])
            return
        if how == "--kind" and item["kind"] == what:
            print(item["id"])
            return
        if how == "--after" and item["text"] == what and at + 1 < len(listed):
            print(listed[at + 1]["id"])
            return
    sys.exit(f"dialog {dialog} has no item {how} {what!r}")


main()
