// The table of lumaro's commands and the help texts made from it.
#include "commands.h"

#include <cstdio>

#include "host/ui.h"

#include "convert_command.h"
#include "filter_command.h"
#include "modules_command.h"
#include "play_command.h"
#include "render_command.h"

namespace lumaro {
namespace {

constexpr const char* kSetOption =
    "  --set KEY=VALUE   an option of the exporter OUTPUT is written with (as its\n"
    "                    option text names it); --set ITEM=VALUE with a number\n"
    "                    answers a dialog item (see lumaro --help); a JPEG's\n"
    "                    quality is --set compres=1..100 (default 80), a scale\n"
    "                    of its own: compres C quantises about as quality 50 + C/2\n"
    "                    does on the usual 1..100 scale (compres 70 is about\n"
    "                    quality 85, 90 about 95; none is as coarse as under 50);\n"
    "                    a TIFF's compression is --set compres=RLE, LZW or none\n"
    "  --layers A,B,...  export only these layers of the current page, in this\n"
    "                    order (by name; not for json)\n";

const Command kCommands[] = {
    {"convert",
     "INPUT OUTPUT [--to FORMAT] [--from FORMAT] [--set KEY=VALUE]... [--layers A,B,...] [--importer MODULE] "
     "[--exporter TYPE] [--page N] [--by-path [--path-options TEXT]]",
     "read a document or an importable file, write any exportable format (by OUTPUT)",
     "lumaro convert samples/sample.json sample.pdf",
     "  --to FORMAT       write FORMAT (an extension, as json or svg) whatever\n"
     "                    OUTPUT's extension is; OUTPUT - writes standard output\n"
     "                    (a format of one file)\n"
     "  --from FORMAT     with INPUT -, read standard input as a file of FORMAT\n"
     "  --importer MODULE read INPUT with the import type of this module (as\n"
     "                    lumaro modules names it) where several import it\n"
     "  --exporter TYPE   write with the export type of this name (as lumaro\n"
     "                    modules lists it, without its patterns, as \"GIF Animated\")\n"
     "                    where several write the format\n"
     "  --page N          the page, from 1 (default 1), an exporter of one page\n"
     "                    writes; convert says which page it wrote of several\n"
     "  --by-path         save OUTPUT as a script's save to a named path does: no\n"
     "                    dialog, the exporter's own defaults (the raster, DXF, EPS,\n"
     "                    Photoshop and PDF exporters save so; HTML does not)\n"
     "  --path-options TEXT  the labelled numbers that save hands the writer: DXF\n"
     "                    \"os,N,lines,N,circles,N\" (os 1 DOS, 2 Unix, else Macintosh;\n"
     "                    lines or circles 1: written as such, else as polylines)\n"
     "\n"
     "Some exporters write more than OUTPUT; convert prints a line \"wrote FILE\" for\n"
     "each file written whenever OUTPUT is not the only one. SVG writes a document\n"
     "of several pages as one file a page, named after OUTPUT, a hyphen and the\n"
     "page's name (x-Shapes.svg for x.svg). HTML writes its set into a folder named\n"
     "after OUTPUT (--set bCreateFolder=0: beside it): x/x.html, the frames\n"
     "x/x_i.html and x/x_n.html, a file a page (x/x-Shapes.html) and the pictures\n"
     "in x/_res/.\n",
     &RunConvert},
    {"render",
     "DOC OUT.png|OUT.ps [--page N] [--dpi D] [--separations [--custom-as-process]] [--jpeg-quality Q] "
     "[--render-kind K,V] | FILE OUT.png --preview W,H",
     "draw a page of a document (or of any file a module imports) to PNG as the host shows it, or print it as "
     "PostScript (composite or plates)",
     "lumaro render samples/sample.json page.png --page 2 --dpi 144",
     "  --page N          the page, from 1 (default 1)\n"
     "  --dpi D           dots per inch, up to 2400 (default 72)\n"
     "  --separations     with OUT.ps, one file a plate: OUT-Cyan.ps, -Magenta, -Yellow, -Black and\n"
     "                    one named after each custom colour the page's objects use\n"
     "  --custom-as-process  with --separations, custom colours print as their CMYK on the\n"
     "                    process plates and get no plates of their own\n"
     "  --jpeg-quality Q  with OUT.ps, images as JPEG of quality Q (1 to 100) instead of\n"
     "                    run-length data (with the compression module loaded)\n"
     "  --render-kind K,V how objects that read it show: 4,2 framed boxes, 4,9 filled boxes,\n"
     "                    4 with other variants nothing (default 0,0: in full)\n"
     "  --preview W,H     the picture FILE's owner shows of it in the open dialog, W x H pixels\n",
     &RunRender},
    {"play",
     "INPUT SCRIPT OUTPUT [--to FORMAT] [--set KEY=VALUE]... [--layers A,B,...] [--record FILE] [--selection FILE]",
     "play a JSON script of user actions on INPUT, write OUTPUT as convert does",
     "lumaro play samples/sample.json actions.json out.json",
     "  --to FORMAT       as for convert\n"
     "  --record FILE     at the end, write the steps the run recorded to FILE, the\n"
     "                    host's recording format: a JSON list of steps, each with\n"
     "                    the module's tool code (\"tool\"), the step's owner code,\n"
     "                    the action id, the dialog flag and the descriptor (items\n"
     "                    with key, type and value; binary values in base64)\n"
     "  --selection FILE  at the end, write the paths of the selected objects to\n"
     "                    FILE, in the order selected, as a JSON list\n"
     "\n"
     "SCRIPT is a JSON list of actions, played in order, each an object of one\n"
     "action (errors name the action by its place in the list, from 0):\n"
     "  {\"select\": [PATH, ...]}                  objects by their path in the document\n"
     "                                           file, as \"/pages/0/layers/1/objects/2\"\n"
     "  {\"edit\": PATH, \"range\": [A, B]}          edit a text object with characters A to B\n"
     "                                           selected (B -1: a caret at A; no range:\n"
     "                                           a caret at the end); a paint object's\n"
     "                                           image is edited with the paint tools\n"
     "  {\"edit\": [X, Y]}                         the plug-in object at the point is selected\n"
     "                                           and edited by its owner (its edit command)\n"
     "  {\"type\": \"text\"}                         type into the text being edited\n"
     "  {\"key\": \"Return\", \"modifiers\": [\"shift\"]}\n"
     "                                           Return Enter Tab Escape Backspace Delete\n"
     "                                           Left Right Up Down Home End, or a character\n"
     "  {\"menu\": [MENU, \"item text\"]}            a command of a host menu (its name or number),\n"
     "                                           the item as it reads (\"Extrude...\" for\n"
     "                                           \"E&xtrude...\", without its shortcut)\n"
     "  {\"tool\": \"CODE\"}                         choose a toolbox tool (or by its number,\n"
     "                                           {\"tool\": 16200}, where no four characters\n"
     "                                           spell its code)\n"
     "  {\"press\": [X, Y]} {\"move\": [X, Y]} {\"release\": [X, Y]}\n"
     "                                           the pointer, in points from the page's top\n"
     "                                           left: it selects what it presses on and drags\n"
     "                                           the selection; while a paint object is\n"
     "                                           edited, in pixels of its image, for the\n"
     "                                           current paint tool (Delete then clears\n"
     "                                           the selected pixels)\n"
     "  {\"clock\": MS}                            the host's clock moves on MS milliseconds\n"
     "  {\"brush-button\": true}                   click the brush button of the chosen painting\n"
     "                                           tool's option bar: its brush pop-up opens\n"
     "  {\"brush\": N}                             the painting tools paint with brush N of the\n"
     "                                           Brushes palette's list (beyond it: the last)\n"
     "  {\"view\": {\"zoom\": Z, \"scroll\": [H, V]}}  the view shows the page Z times as large\n"
     "                                           from H, V points right of and below its top\n"
     "                                           left; the pointer's points are the view's then\n"
     "  {\"printer\": [W, H]}                      the printer's paper becomes W x H points:\n"
     "                                           a page that follows the printer follows it\n"
     "  {\"layout-palette\": [LEFT, TOP]}          the Window menu shows the document layout\n"
     "                                           palette there on the screen (30000 or more:\n"
     "                                           where it stood)\n"
     "  {\"ink\": N}                               choose entry N of the ink palette (the\n"
     "                                           document's inks in the order made)\n"
     "  {\"stroke\": N}                            choose stroke N of the document (in the\n"
     "                                           order made): a running edit takes it, or\n"
     "                                           else the selection\n"
     "  {\"dialog\": [ITEM, VALUE]}                answer item ITEM of the dialog the action\n"
     "                                           before opens (a number, text, true or false;\n"
     "                                           a popup's entry by its number or text;\n"
     "                                           no VALUE: press the item)\n"
     "  {\"dialog\": [TABS, \"NAME\"]}              show the tab of that text (or number, from 1)\n"
     "                                           of the row of tabs TABS\n"
     "  {\"dialog\": [LIST, {\"row\": N}]}          press row N (from 1) of the drawn list LIST;\n"
     "                                           \"drag\": [FROM, TO] drags rows, from 1 too\n"
     "  {\"dialog\": [LIST, {\"column\": C}]}       click the header of column C (from 0) of\n"
     "                                           the list view LIST\n"
     "  {\"dialog\": [TOOLBAR, {\"arrow\": B, \"choose\": \"X\"}]}\n"
     "                                           press the arrow of the toolbar's button B\n"
     "                                           and choose X in the menu it shows\n"
     "  {\"dialog\": [PANEL, {\"tear-off\": [X, Y]}]}\n"
     "                                           drag the pop-up PANEL the action before\n"
     "                                           opens off, letting it go at screen X, Y\n"
     "  {\"dialog\": [ITEM, {\"press\": [X, Y]}]}    press in the drawn item ITEM at X, Y of the\n"
     "                                           item; \"move\" and \"release\" after it drag\n"
     "                                           and let go (a \"move\" alone points there)\n"
     "  {\"filter\": [MODULE, ID], \"descriptor\": {KEY: N}}\n"
     "                                           run filter ID of MODULE (its name or tool\n"
     "                                           code) on the selected paint object, or the\n"
     "                                           first one, with scripted values KEY (in\n"
     "                                           the order of their names; a list of\n"
     "                                           [KEY, N] pairs keeps the filter's order)\n"
     "  {\"file\": \"PATH\"} {\"file\": [PATH, ...]}  answer the next file dialog the action\n"
     "                                           before opens with these files\n"
     "  {\"file\": {\"paths\": [...], \"option\": B}}   the same with the dialog's option box\n"
     "                                           set (true) or clear; with \"highlight\": true\n"
     "                                           the files are only looked at, then cancelled\n"
     "  {\"undo\": N}                              the host's Undo, N times\n"
     "  {\"redo\": N}                              the host's Redo, N times\n"
     "  {\"property\": [LABEL, VALUE]}             set the custom property LABEL of every\n"
     "                                           selected object to VALUE, as the object\n"
     "                                           properties palette does\n"
     "  {\"transform\": {\"move\": [DH, DV]}}        move the selection DH points right, DV down\n"
     "  {\"transform\": {\"rotate\": DEGREES}}       turn the selection about its centre\n"
     "  {\"transform\": {\"scale\": [SX, SY]}}       scale the selection about its centre\n"
     "  {\"transform\": {\"flip\": \"horizontal\"}}    mirror the selection left to right (or\n"
     "                                           \"vertical\": top to bottom); each one undo step\n"
     "  {\"record\": \"start\"} {\"record\": \"stop\"}\n"
     "                                           the host's Start and Stop Recording: the\n"
     "                                           modules record the steps they carry out\n"
     "  {\"replay\": true}                         play the steps recorded so far in this run\n"
     "                                           again, in order, each step's dialog shown\n"
     "                                           as the step says\n"
     "  {\"replay\": \"FILE\"}                       play the steps of a recording (--record),\n"
     "                                           or the enabled steps of a sequence set file\n"
     "  {\"quit\": true}                           tell the modules the program is closing;\n"
     "                                           the answers after it go to what they ask\n"
     "  {\"bitmap-editor\": {\"in\": \"B.bmp\", \"out\": \"E.bmp\"}}\n"
     "                                           edit B.bmp in the button editor: the dialog\n"
     "                                           answers after it ([ITEM], [ITEM, {\"press\":\n"
     "                                           [X, Y], \"button\": \"right\"}]) are its user;\n"
     "                                           Done writes E.bmp, Cancel nothing\n"
     "\n"
     "An action the modules answer with an alert that says it was not done (an\n"
     "error, \"not available\", a step no module takes, a replayed step refused)\n"
     "fails at that action, naming it: the command exits 1 and writes nothing. An\n"
     "alert that only informs is printed and the script goes on.\n"
     "\n"
     "A step a module refuses stops the replay with the module's message and the\n"
     "step's place in the recording (from 0); the steps before it stay done, and\n"
     "nothing is written. A damaged recording is refused with the JSON path of\n"
     "its fault, and none of it is played.\n"
     "\n"
     "With --snapshot DIR, each dialog the run shows leaves its picture (NN-MODULE-ID.png)\n"
     "and its items (NN-MODULE-ID.json: each item's id, kind, text, value and entries),\n"
     "where the ITEM ids of dialog answers are found; a palette still open at the end\n"
     "leaves NN-MODULE-ID-end.png, .txt (its drawn texts) and .json. What the tools drew\n"
     "as pointer feedback leaves NN-feedback.json: its lines, outlines and texts\n"
     "(\"at\": where each starts) in points, in the order drawn. What each \"move\"\n"
     "with the button up showed leaves NN-pointer.json: the cursor (its module\n"
     "and id) and the pointer help (its id and text) at that point. The status line's\n"
     "texts leave NN-status.json: each field and text, in the order shown.\n",
     &RunPlay},
    {"filter", "IN OUT --module NAME --id N|NAME [--page N] [--to FORMAT] [--set KEY=VALUE]... [--layers A,B,...]",
     "run a raster filter of a module on IN's image, write OUT as convert does",
     "lumaro filter photo.png blurred.png --module pixelfx --id 16000",
     "  --module NAME     the module, by its name or its tool code (pixelfx or filt)\n"
     "  --id N            the PiPL id of the filter, or its name (\"Gaussian Blur...\",\n"
     "                    any letter case; lumaro modules lists each module's filters)\n"
     "  --page N          the page, from 1, whose only paint object is filtered\n"
     "                    (default: the first paint object of the document)\n"
     "  --to FORMAT       as for convert\n"
     "  --set ITEM=VALUE  answer item ITEM of the filter's dialog (a number, or a\n"
     "                    pop-up's entry by its text)\n"
     "  --set KEY=VALUE   a scripting value of the filter: KEY its four-character\n"
     "                    or numeric key, VALUE a whole number\n"
     "\n"
     "IN is a host document or any file a module imports; the filter runs with its\n"
     "dialog answered by the --set values or its defaults. A filter that fails, is\n"
     "cancelled, is not available or refuses the image's mode writes nothing. A view\n"
     "that only shows the image, such as pixelfx's Histogram (--id 16800), writes\n"
     "nothing either: lumaro filter exits 1 and says so (lumaro play shows it).\n",
     &RunFilter},
    {"modules", "[--menus]",
     "list the modules that loaded, their tool codes, the file types they import and export and "
     "their filters, and those that refused and why; then, for each extension, the modules that "
     "open it (the first takes the file) and those that write it",
     "lumaro --modules build/modules modules --menus",
     "  --menus           under each menu command, the help its module shows in the\n"
     "                    status line when the pointer rests on it\n",
     &RunModules},
};

constexpr const char* kGlobalOptions =
    "options (before or after the command):\n"
    "  --modules DIR     load the modules of DIR (default: the modules folder\n"
    "                    beside the folder of this program)\n"
    "  --settings DIR    start from the preferences kept in DIR (a filter's or\n"
    "                    dialog's last values, the palettes left open) and keep\n"
    "                    them there; without it every command starts from the\n"
    "                    modules' defaults and keeps no preferences, so that the\n"
    "                    same command gives the same result. Either way the\n"
    "                    speller's word list and the sharing client's folders and\n"
    "                    friends list are kept in the user's data folder\n"
    "                    ($XDG_DATA_HOME/lumaro, else ~/.local/share/lumaro)\n"
    "  --quiet           show no progress (on a terminal a bar, otherwise a line\n"
    "                    on stderr for each stage of long work) and no list of\n"
    "                    the files an export wrote\n"
    "  --snapshot DIR    save a PNG of every dialog and panel the run shows into DIR,\n"
    "                    with each dialog's items (ids, kinds, texts, values) in a\n"
    "                    JSON file beside it, and of every frame a full-screen window\n"
    "                    shows; after play, a PNG, the drawn texts and the items of\n"
    "                    each palette still open\n"
    "  --snapshot-steps  with --snapshot, also a frame of a full-screen window\n"
    "                    after every step of what it plays (a slide transition's)\n"
    "  --screen WxH      the screen's size in pixels (default 1280x1024)\n"
    "  --twain-source FILE\n"
    "                    the TWAIN device: it delivers the picture of FILE (a BMP\n"
    "                    file or a packed DIB) each time it acquires\n"
    "  --printer-page WxH  the default printer's paper in points (default 612x792)\n"
    "  --double-byte-text\n"
    "                    text may hold double-byte characters (code page 932):\n"
    "                    the arrow keys and Backspace take such a character\n"
    "                    whole, and the modules offer their commands for such\n"
    "                    text (Links > Make Ruby)\n"
    "  --host-mode N     the host's mode value (0 to 3) handed to the modules,\n"
    "                    which pick units and palette layouts by it (default 0)\n"
    "  --program-folder DIR\n"
    "                    the folder the modules take for the program's own (the\n"
    "                    wizards are in its Wizards folder, the slide show's\n"
    "                    template player presenter.app in it; default: this\n"
    "                    program's)\n"
    "  --drive LETTER=FOLDER[:cdrom]\n"
    "                    FOLDER stands for drive LETTER (a CD-ROM drive with\n"
    "                    :cdrom), as the modules find discs and paths such as\n"
    "                    E:\\clipart.ndx; no other drive of the machine is asked\n"
    "  --set [DIALOG:]ITEM=VALUE\n"
    "                    answer dialog item ITEM (a number; of dialog DIALOG only\n"
    "                    when given) with VALUE before the dialog's defaults are\n"
    "                    accepted; a number outside the item's range is refused\n"
    "                    with the range, and an answer no dialog took fails the\n"
    "                    command before anything is written\n"
    "  --help            show this text; lumaro COMMAND --help shows a command's\n"
    "                    options\n"
    "  --version         show the program's version and that of the document\n"
    "                    files it writes\n";

std::string UsageLine(const Command& command) {
  std::string line = std::string("usage: lumaro ") + command.name;
  if (*command.arguments != '\0') line += std::string(" ") + command.arguments;
  return line + "\n";
}

bool TakesSet(const Command& command) { return std::string(command.arguments).find("--set") != std::string::npos; }

}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(const std::string& name) {
  for (const Command& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

std::string GeneralHelp() {
  std::string text = "usage: lumaro [OPTIONS] COMMAND [ARGS]...\n\ncommands:\n";
  for (const Command& command : kCommands) {
    text += std::string("  ") + command.name;
    if (*command.arguments != '\0') text += std::string(" ") + command.arguments;
    text += std::string("\n      ") + command.summary + "\n      e.g. " + command.example + "\n";
  }
  return text + "\n" + kGlobalOptions;
}

std::string CommandHelp(const Command& command) {
  std::string text = UsageLine(command) + "\n" + command.summary + "\n";
  const std::string options = std::string(command.options) + (TakesSet(command) ? kSetOption : "");
  if (!options.empty()) text += "\noptions:\n" + options;
  return text + "\nexample:\n  " + command.example + "\n";
}

int UsageError(const char* name, const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "lumaro: %s\n", problem.c_str());
  const Command* command = FindCommand(name);
  if (command == nullptr) {
    std::fputs("usage: lumaro [OPTIONS] COMMAND [ARGS]... (lumaro --help lists the commands)\n", stderr);
  } else {
    std::fputs(UsageLine(*command).c_str(), stderr);
  }
  return 2;
}

std::string UnusedDialogAnswers() {
  std::string lines;
  std::vector<std::string>& refusals = lm::host::CommandLineDialogSettings().refusals;
  for (const std::string& refused : refusals) lines += (lines.empty() ? "" : "\nlumaro: ") + refused;
  refusals.clear();
  for (lm::host::DialogAnswer& answer : lm::host::CommandLineDialogSettings().answers) {
    if (answer.used) continue;
    answer.used = true;
    const std::string dialog = answer.dialog != 0 ? std::to_string(answer.dialog) + ":" : "";
    lines += (lines.empty() ? "" : "\nlumaro: ") + std::string("--set ") + dialog + std::to_string(answer.item) + "=" +
             answer.value + ": no dialog showed item " + std::to_string(answer.item) + " that takes a value";
  }
  return lines;
}

}  // namespace lumaro
