#!/usr/bin/python3
"""Makes the documents of the PDF text test from the bundled sample.

    pdf_text_fixture.py SAMPLE FOLDER

nimbus.json: the sample with its text in the Type 1 faces (Nimbus Sans for
DejaVu Sans, Nimbus Roman for DejaVu Serif); many-codes.json: one line of
more than 200 distinct codes in Nimbus Sans; no-bold.json: a bold run in a
family without a bold face (Z003); japanese.json and japanese-p.json: a line
of Japanese text (code page 932, as the host keeps double-byte text) in
IPAGothic and in the proportional IPAPGothic.
"""
import json
import sys


def text_page(doc):
    return next(p for p in doc["pages"] if p["name"] == "Text")


# The host's bytes of `text` in code page 932 as the document file writes
# them: each byte the character of that code in the host's single-byte set.
def host_chars(text):
    out = ""
    for b in text.encode("cp932"):
        try:
            out += bytes([b]).decode("cp1252")
        except UnicodeDecodeError:
            out += chr(b)
    return out


JAPANESE = "日本語の表示テキスト ABC ソフト 漢字"


def main():
    sample, folder = sys.argv[1:3]
    doc = json.load(open(sample))
    page = text_page(doc)
    for obj in page["layers"][0]["objects"]:
        for style in obj["content"]["styles"]:
            style["font"] = {"DejaVu Sans": "Nimbus Sans", "DejaVu Serif": "Nimbus Roman"}[style["font"]]
    json.dump(doc, open(folder + "/nimbus.json", "w"))

    codes = [c for c in range(33, 256) if c not in (127, 129, 141, 143, 144, 157)]
    chars = "".join(bytes([c]).decode("cp1252") for c in codes)
    obj = page["layers"][0]["objects"][0]
    obj["content"]["chars"] = chars
    obj["content"]["styles"][0]["size"] = 6.0
    obj["bounds"] = obj["frame"] = [72.0, 20.0, 160.0, 760.0]
    page["layers"][0]["objects"] = [obj]
    json.dump(doc, open(folder + "/many-codes.json", "w"))

    obj["content"]["chars"] = "Bold without a bold face"
    obj["content"]["styles"][0].update(font="Z003", style=1, size=24.0)
    json.dump(doc, open(folder + "/no-bold.json", "w"))

    obj["content"]["chars"] = host_chars(JAPANESE)
    obj["content"]["formats"] = [{"alignment": 0}]
    for font, name in (("IPAGothic", "japanese.json"), ("IPAPGothic", "japanese-p.json")):
        obj["content"]["styles"][0].update(font=font, style=0, size=20.0)
        json.dump(doc, open(folder + "/" + name, "w"))


if __name__ == "__main__":
    main()
