#!/usr/bin/env bash
# Link areas and font names as users export them: a rectangle and an oval
# over it, both linked (through the URL Tag palette), on an unlinked
# background become one picture of the HTML table whose image map holds one
# area per link piece, none overlapping, the oval's area over the
# rectangle's: the same geometry as Shapely computes from the objects. The
# text boxes name their fonts by the family read from the font files
# (fontconfig's answer for the files), in HTML and in SVG; the SVG and PDF
# carry the two links as well.
# usage: link_areas_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
for tool in xmllint fc-match fc-scan qpdf pdffonts; do
  if ! command -v "$tool" >/dev/null; then
    skip link-areas "$tool is not installed"
    exit 0
  fi
done
use_all_modules
python=/usr/bin/python3

check fixture 0 '' -- "$python" "$here/link_areas_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/areas.json" "$work/in.json"
url_tag_palette "$work/in.json"
check palette 0 '' -- test -n "$url_field" -a -n "$url_assign"
printf '[{"menu": ["Palettes", "URL Tag..."]}, %s, %s]' "$(url_tag 0 1 http://a.example/)" \
  "$(url_tag 0 2 http://b.example/)" >"$work/tag.json"
check tag 0 '^$' -- run play "$work/in.json" "$work/tag.json" "$work/linked.json"

# HTML: one picture with a map of polygons and rectangles.
check html 0 '^$' -- run convert "$work/linked.json" "$work/out.htm" --set bSeparatePages=0 --set iExportMode=1 \
  --set bCreateFolder=0
xpath() { xmllint --html --xpath "$1" "$2" 2>/dev/null; }
check html-one-map 0 '^1$' -- xpath 'count(//map)' "$work/out.htm"
check html-map-used 0 '' -- test "$(xpath 'string(//img[@usemap]/@usemap)' "$work/out.htm")" = \
  "#$(xpath 'string(//map/@name)' "$work/out.htm")"
check html-area-links 0 'http://a.example/
http://b.example/' -- sh -c "xmllint --html --xpath '//area/@href' '$work/out.htm' 2>/dev/null | tr ' ' '\n' | sort -u"
"$python" - "$work/out.htm" >"$work/areas.json" <<'PY'
import json, sys
from html.parser import HTMLParser
areas = []
class P(HTMLParser):
    def handle_starttag(self, tag, attrs):
        if tag == "area":
            a = dict(attrs)
            areas.append({"href": a["href"], "shape": a["shape"], "coords": a["coords"]})
P().feed(open(sys.argv[1], encoding="latin-1").read())
json.dump(areas, sys.stdout)
PY
check html-areas-match-shapely 0 '^ok' -- "$python" "$here/link_areas_check.py" "$work/areas.json"

# The font families: what fontconfig reads from each font's file.
dejavu=$(fc-scan --format '%{family[0]}' "$(fc-match -f '%{file}' 'DejaVu Sans')")
nimbus=$(fc-scan --format '%{postscriptname}' "$(fc-match -f '%{file}' 'Nimbus Sans:style=Regular')")
check font-names-known 0 '' -- test -n "$dejavu" -a -n "$nimbus"
families=$(xmllint --html --xpath '//*[contains(@style, "font-family")]/@style' "$work/out.htm" 2>/dev/null)
check html-dejavu 0 "font-family: '$dejavu'" -- echo "$families"
check html-nimbus 0 "font-family: $nimbus, 'Nimbus Sans'" -- echo "$families"

# SVG: the links around the two objects and the text's families.
check svg 0 '^$' -- run convert "$work/linked.json" "$work/out.svg" --set separatePages=0
svgpath() { xmllint --xpath "$1" "$work/out.svg" 2>/dev/null; }
check svg-links 0 '^2$' -- svgpath 'count(//*[local-name()="a"])'
check svg-link-texts 0 'http://a.example/
http://b.example/' -- sh -c "xmllint --xpath '//*[local-name()=\"a\"]/@*[local-name()=\"href\"]' '$work/out.svg' | tr ' ' '\n' | sort -u"
svgFamilies=$(svgpath '//*[contains(@style, "font-family")]/@style')
check svg-dejavu 0 "font-family: '$dejavu'" -- echo "$svgFamilies"
check svg-nimbus 0 "font-family: $nimbus, 'Nimbus Sans'" -- echo "$svgFamilies"

# PDF: the two links and the fonts embedded under the names of their files.
check pdf 0 '^$' -- run convert "$work/linked.json" "$work/out.pdf"
check pdf-links 0 '^2$' -- "$python" -c 'import json, subprocess, sys
doc = json.loads(subprocess.run(["qpdf", "--json", "--json-key=qpdf", sys.argv[1]], capture_output=True, check=True).stdout)
values = [o.get("value") for o in doc["qpdf"][1].values() if isinstance(o, dict)]
print(sum(1 for v in values if isinstance(v, dict) and v.get("/Subtype") == "/Link"))' "$work/out.pdf"
check pdf-fonts 0 "DejaVuSans
$nimbus" -- pdffonts "$work/out.pdf"
finish
