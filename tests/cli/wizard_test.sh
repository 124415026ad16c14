#!/usr/bin/env bash
# lumaro play with the wizards: "Wizards..." lists the wizard folders of the
# program folder, the script drives a run through Next, Back and Finish, and
# a wizard whose script or pictures are damaged stops with one line (or
# leaves the picture out) while the other wizards still run. Every run is
# under a time-out. A Finish runs the wizard's own action on these fixture
# scripts: Save to Web asks where to save the page (unanswered here, so
# nothing is exported) and Document Setup sets up the document.
# usage: wizard_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/guidedsteps.LMT" ]; then
  skip wizard "the guidedsteps module is missing"
  exit 0
fi
use_modules guidedsteps
fixtures=$root/modules/guidedsteps/tests/data/Wizards

# program FOLDER: a program folder holding a copy of the fixture wizards.
program() {
  mkdir -p "$work/$1"
  cp -r "$fixtures" "$work/$1/Wizards"
}
play() {
  local folder=$1
  shift
  timeout 120 "$lumaro" --quiet --modules "$modules" --program-folder "$work/$folder" "$@"
}

# The web wizard, chosen from the list: the second branch, Next, Back, the
# first branch, Next twice and Finish.
program good
cat >"$work/run.json" <<'SCRIPT'
[
 {"menu": [1024, "Wizards..."]},
 {"dialog": [100, 2]}, {"dialog": [1]},
 {"dialog": [201]}, {"dialog": [1]}, {"dialog": [101]},
 {"dialog": [200]}, {"dialog": [300, "Holiday"]}, {"dialog": [1]}, {"dialog": [1]},
 {"dialog": [103]}
]
SCRIPT
check wizard-run 0 '' -- play good --snapshot "$work/shots" play "$sample" "$work/run.json" "$work/out.json"
check wizard-run-exports-nothing 0 '^out.json$' -- bash -c "cd '$work' && ls | grep -E '^out|htm'"
# The list, then one wizard dialog: its pages are laid out inside it.
check dialogs-shown 0 '^2$' -- bash -c "ls '$work/shots' | grep -cE -- '-guidedsteps-10[01].png$'"
check list-shown 0 '' -- test -s "$work/shots/01-guidedsteps-101.png"

# WebWiz, then DocSetup from the same list, whatever WebWiz holds; a wizard
# left to the user unscripted is finished (Finish is its default button).
# What a damaged WebWiz said is told, and DocSetup still finishes.
cat >"$work/both.json" <<'SCRIPT'
[
 {"menu": [1024, "Wizards..."]}, {"dialog": [100, 2]}, {"dialog": [1]},
 {"menu": [1024, "Wizards..."]}, {"dialog": [100, 1]}, {"dialog": [1]}
]
SCRIPT
long_section() {
  printf '[Header]\nNbBranch=1\n[Branch1]\nText=A\n[Branch1-DialogItems]\n'
  for i in $(seq 60); do printf 'item%d, Edit, 0, 100;\n' "$i"; done
}
program long
long_section >"$work/long/Wizards/WebWiz/StartPag.txt"
check long-section 0 '^lumaro: [^;]*: WebWiz\\StartPag.txt line 5: section \[Branch1-DialogItems\] is longer than 1024 bytes$' -- \
  play long play "$sample" "$work/both.json" "$work/long.json"
check long-section-docsetup-runs 0 '' -- /usr/bin/python3 -c "
import json, sys
assert json.load(open(sys.argv[1]))['document']['layout'] == 'sheets'" "$work/long.json"
program text
printf '[Header]\nNbBranch=1\n[Branch1]\nText=%s\n' "$(head -c 600 /dev/zero | tr '\0' x)" \
  >"$work/text/Wizards/WebWiz/StartPag.txt"
check long-line 0 'WebWiz\\StartPag.txt line 4: Text is longer than 511 characters$' -- \
  play text play "$sample" "$work/both.json" "$work/text.json"
program branches
printf '[Header]\nNbBranch=3\n[Branch1]\nText=A\n[Branch2]\nText=B\n' >"$work/branches/Wizards/WebWiz/StartPag.txt"
check nbbranch 0 'WebWiz\\StartPag.txt line 2: NbBranch is 3 but the script has 2 branches$' -- \
  play branches play "$sample" "$work/both.json" "$work/branches.json"
# A truncated picture is left out with a line; the wizard goes on to Finish.
picture_cut='WebWiz\\doc8.bmp: its rows run past the end of the file$'
program cut
head -c 1100 "$fixtures/WebWiz/doc8.bmp" >"$work/cut/Wizards/WebWiz/doc8.bmp"
check truncated-picture 0 "$picture_cut" -- \
  play cut play "$sample" "$work/both.json" "$work/cut.json"
program lying
cp "$fixtures/WebWiz/doc8.bmp" "$work/lying/Wizards/WebWiz/doc8.bmp"
printf '\x30\x75' | dd of="$work/lying/Wizards/WebWiz/doc8.bmp" bs=1 seek=22 conv=notrunc 2>/dev/null
check lying-picture 0 "$picture_cut" -- \
  play lying play "$sample" "$work/both.json" "$work/lying.json"
check bad-program-folder 2 'program-folder needs an existing folder' -- \
  "$lumaro" --program-folder "$work/none" play "$sample" "$work/both.json" "$work/x.json"

# With every module loaded, as users run it.
use_all_modules
check all-modules-wizard-run 0 '' -- \
  play good --snapshot "$work/shots-all" play "$sample" "$work/run.json" "$work/all-out.json"
check all-modules-wizard-run-exports-nothing 0 '^all-out.json$' -- bash -c "cd '$work' && ls | grep -E '^all-out|htm'"
finish
