"""PDF files as other writers make them, for the PDF import's checks against
poppler: text in standard fonts with typographic characters and with widths of
its own, images with soft, stencil and colour-key masks (mirrored too), a cross-reference
table that points wrong, a content stream with an operator given the wrong
operands, and beside the folder text filled with a shading (drawn in one
colour), images and a shape drawn with blend modes (the shape as Normal) and
Greek in an embedded font and in a standard one (drawn as glyph outlines), and
text of other scripts with and without ToUnicode maps (scripts.pdf), a
transparency group at half opacity with a justified line and minus signs
(groups.pdf), shapes under luminosity and alpha soft masks (soft-masks.pdf, and
blended: soft-mask-blended.pdf; in annotations' appearances:
soft-mask-annotations.pdf), words under them and one at a constant alpha
(soft-mask-text.pdf), a scan's invisible words (invisible-text.pdf), words
invisible each alone and one at a constant alpha (unseen-words.pdf), a Type 3
font's glyphs named by its differences (type3-text.pdf), text in subsets of a
TrueType and a CFF font that cairo embeds (embedded-fonts.pdf), and the
minus, math and arrows that code page 1252 lacks, set by cairo in an embedded
face, named in a standard text font's differences and in the Symbol font's
own encoding (math.pdf, symbols.pdf), the characters of mathematics that no
code page holds (no-code-page.pdf), and text in TeX's families named with
their design sizes and not embedded (tex-fonts.pdf).

usage: pdf_import_fixtures.py FOLDER
"""
import pathlib
import sys


def pdf(objects, xref=True):
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for n, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % n + body + b"\nendobj\n"
    start = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % (offset if xref else offset + 37)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, start)
    return bytes(out)


def stream(entries, data):
    return b"<< " + entries + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"


def page(content, resources, size=b"0 0 612 792"):
    return [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [" + size + b"] /Contents 4 0 R /Resources " + resources + b" >>",
            stream(b"", content)]


FONTS = [b"Helvetica", b"Helvetica-Bold", b"Times-Roman", b"Times-Italic", b"Courier", b"Courier-BoldOblique",
         b"ArialMT", b"TimesNewRomanPS-BoldMT"]


def fonts():
    # WinAnsi's typographic quotes, dashes, bullet and euro, and a line that
    # the standard encoding's ligature "fi" (0xAE) sets.
    resources = b"<< /Font << " + b" ".join(b"/F%d %d 0 R" % (i, 5 + i) for i in range(len(FONTS))) + b" /L %d 0 R >> >>" % (
        5 + len(FONTS))
    lines = [b"BT"]
    for i, name in enumerate(FONTS):
        lines.append(b"/F%d 15 Tf 1 0 0 1 40 %d Tm (\x93%s\x94 \x96 caf\xe9 \x80 5 \x95 it\x92s \x85) Tj" %
                     (i, 740 - 40 * i, name))
    lines.append(b"/L 15 Tf 1 0 0 1 40 360 Tm (\xaend the of\xaece) Tj")
    lines.append(b"ET")
    objects = page(b"\n".join(lines), resources)
    for name in FONTS:
        objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /" + name + b" /Encoding /WinAnsiEncoding >>")
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>")
    return pdf(objects)


TEX_FONTS = [b"CMR10", b"CMBX12", b"CMSL10", b"CMMI10", b"CMSY10", b"CMTT10", b"CMSLTT10", b"CMSS10", b"CMSSBX10",
             b"SFRM1000", b"SFTT1200", b"SFSX1000", b"CMSSPECIAL"]


def tex_fonts():
    # One line in each font; the last name starts as a TeX family's but has
    # no design size, so its look decides its stand-in.
    resources = b"<< /Font << " + b" ".join(b"/F%d %d 0 R" % (i, 5 + i) for i in range(len(TEX_FONTS))) + b" >> >>"
    lines = [b"BT"]
    for i, name in enumerate(TEX_FONTS):
        lines.append(b"/F%d 15 Tf 1 0 0 1 40 %d Tm (%s) Tj" % (i, 740 - 30 * i, name))
    lines.append(b"ET")
    objects = page(b"\n".join(lines), resources)
    for name in TEX_FONTS:
        objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+" + name + b" >>")
    return pdf(objects)


def widths():
    # Helvetica with widths of its own, wider than the face's: the run keeps
    # the length the file gives it.
    wide = b"[" + b" ".join(b"700" for _ in range(32, 127)) + b"]"
    content = (b"BT /W 14 Tf 1 0 0 1 30 150 Tm (Widths from the file, wider than the face) Tj "
               b"/N 14 Tf 1 0 0 1 30 100 Tm (The face's own widths here) Tj ET")
    objects = page(content, b"<< /Font << /W 5 0 R /N 6 0 R >> >>", b"0 0 400 200")
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 126 /Widths " + wide +
                   b" /Encoding /WinAnsiEncoding >>")
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    return pdf(objects)


def masks():
    w = h = 8
    red = bytes([220, 30, 30] * (w * h))
    # A soft mask of graded opacity: a cut at half its range shows the cells
    # near the middle wholly or not at all.
    soft = bytes(((x + y) % 8) * 32 + 16 for y in range(h) for x in range(w))
    keyed = b"".join(bytes([0, 200, 0] if (x // 2 + y // 2) % 2 else [255, 255, 255]) for y in range(h) for x in range(w))
    stencil = bytes(0b11110000 if y < 4 else 0b00001111 for y in range(h))
    content = (b"0.2 0.4 0.9 rg 0 0 300 200 re f\n"
               b"q 120 0 0 120 20 40 cm /Soft Do Q\n"
               b"q 120 0 0 120 160 40 cm /Keyed Do Q\n"
               b"q 60 0 0 60 100 130 cm /Masked Do Q\n"
               # The soft-masked image mirrored across each axis.
               b"q -60 0 0 36 90 2 cm /Soft Do Q q 60 0 0 -36 230 38 cm /Soft Do Q\n")
    image = b"/Type /XObject /Subtype /Image /Width 8 /Height 8 /BitsPerComponent 8 "
    objects = page(content, b"<< /XObject << /Soft 5 0 R /Keyed 7 0 R /Masked 8 0 R >> >>", b"0 0 300 200")
    objects += [stream(image + b"/ColorSpace /DeviceRGB /SMask 6 0 R", red),
                stream(image + b"/ColorSpace /DeviceGray", soft),
                stream(image + b"/ColorSpace /DeviceRGB /Mask [250 255 250 255 250 255]", keyed),
                stream(image + b"/ColorSpace /DeviceRGB /Mask 9 0 R", red),
                stream(b"/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /BitsPerComponent 1",
                       stencil)]
    return pdf(objects)


def pattern_text():
    # Text filled with an axial shading from red to blue.
    content = b"/Pattern cs /P scn BT /F 60 Tf 1 0 0 1 20 70 Tm (Shaded) Tj ET"
    objects = page(content, b"<< /Font << /F 5 0 R >> /Pattern << /P 6 0 R >> >>", b"0 0 300 200")
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>")
    objects.append(b"<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 260 0]"
                   b" /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>"
                   b" /Extend [true true] >> >>")
    return pdf(objects)


def blend():
    # A red image multiplied over blue and yellow, a grey one in Difference
    # at 70 % over both, and a small square in Screen, which shapes are not
    # drawn in.
    red = bytes([220, 30, 30] * 64)
    content = (b"0.2 0.4 0.9 rg 0 0 300 200 re f 1 1 0 rg 150 0 150 200 re f /G gs q 200 0 0 120 50 40 cm /Im Do Q"
               b" /D gs q 60 0 0 160 120 20 cm /Grey Do Q /S gs 0.5 g 5 5 8 8 re f")
    objects = page(content, b"<< /ExtGState << /G 5 0 R /D 7 0 R /S 8 0 R >> /XObject << /Im 6 0 R /Grey 9 0 R >> >>",
                   b"0 0 300 200")
    objects.append(b"<< /Type /ExtGState /BM /Multiply >>")
    objects.append(stream(b"/Type /XObject /Subtype /Image /Width 8 /Height 8 /BitsPerComponent 8 /ColorSpace /DeviceRGB",
                          red))
    objects.append(b"<< /Type /ExtGState /BM /Difference /ca 0.7 >>")
    objects.append(b"<< /Type /ExtGState /BM [/Screen /Normal] >>")
    objects.append(stream(b"/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray",
                          bytes([90, 160, 200, 40])))
    return pdf(objects)


def glyphs():
    # Greek in an embedded TrueType font (Identity-H, glyph ids as codes),
    # which the host's character set cannot hold, beside Latin it can.
    from fontTools.ttLib import TTFont
    path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    font = TTFont(path)
    cmap = font.getBestCmap()
    text = "Ωμέγα Alpha"
    gids = [font.getGlyphID(cmap[ord(c)]) for c in text]
    shown = b"".join(b"%04X" % g for g in gids)
    to_unicode = (b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /U def"
                  b" 1 begincodespacerange <0000> <FFFF> endcodespacerange %d beginbfchar\n" % len(set(gids)) +
                  b"".join(b"<%04X> <%04X>\n" % (g, ord(c)) for g, c in sorted(dict(zip(gids, text)).items())) +
                  b"endbfchar endcmap CMapName currentdict /CMap defineresource pop end end")
    program = pathlib.Path(path).read_bytes()
    # Below it Greek in Helvetica, not embedded, by glyph names.
    content = b"BT /F 40 Tf 1 0 0 1 15 60 Tm <" + shown + b"> Tj /H 40 Tf 1 0 0 1 15 15 Tm (\x01\x02 \x03) Tj ET"
    objects = page(content, b"<< /Font << /F 5 0 R /H 10 0 R >> >>", b"0 0 360 110")
    objects.append(b"<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H"
                   b" /DescendantFonts [6 0 R] /ToUnicode 8 0 R >>")
    widths = b" ".join(b"%d [%d]" % (g, round(font["hmtx"][font.getGlyphName(g)][0] * 1000 / 2048)) for g in set(gids))
    objects.append(b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDToGIDMap /Identity"
                   b" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                   b" /FontDescriptor 7 0 R /W [" + widths + b"] >>")
    objects.append(b"<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232]"
                   b" /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 9 0 R >>")
    objects.append(stream(b"", to_unicode))
    objects.append(stream(b"/Length1 %d" % len(program), program))
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica"
                   b" /FirstChar 1 /LastChar 3 /Widths [580 570 500] /Encoding << /Differences [1 /alpha /beta /gamma] >> >>")
    return pdf(objects)


def names_font(names, base=b"Helvetica"):
    # A standard font whose codes 1.. show the glyphs of these names.
    return (b"<< /Type /Font /Subtype /Type1 /BaseFont /" + base + b" /FirstChar 1 /LastChar %d /Widths [" % len(names) +
            b" ".join(b"600" for _ in names) + b"] /Encoding << /Differences [1 " + b" ".join(b"/" + n for n in names) +
            b"] >> >>")


def identity_font(path, text, first, to_unicode):
    # `text` in a subset of the TrueType font at `path` that keeps its glyph
    # ids, shown by glyph id (Identity-H), with a ToUnicode map or without
    # one (poppler then reads the font's own cmap): the font objects from
    # number `first` and the string shown.
    import io
    from fontTools import subset
    from fontTools.ttLib import TTFont
    font = TTFont(path)
    options = subset.Options()
    options.retain_gids = True
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    program = out.getvalue()
    cmap = font.getBestCmap()
    gids = [font.getGlyphID(cmap[ord(c)]) for c in text]
    scale = 1000 / font["head"].unitsPerEm
    widths = b" ".join(b"%d [%d]" % (g, round(font["hmtx"][font.getGlyphName(g)][0] * scale)) for g in sorted(set(gids)))
    unicode = b""
    if to_unicode:
        unicode = b" /ToUnicode %d 0 R" % (first + 3)
    objects = [b"<< /Type /Font /Subtype /Type0 /BaseFont /Sub /Encoding /Identity-H /DescendantFonts [%d 0 R]%s >>" %
               (first + 1, unicode),
               b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sub /CIDToGIDMap /Identity"
               b" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
               b" /FontDescriptor %d 0 R /W [" % (first + 2) + widths + b"] >>",
               b"<< /Type /FontDescriptor /FontName /Sub /Flags 4 /FontBBox [-1000 -300 2000 1100]"
               b" /ItalicAngle 0 /Ascent 900 /Descent -250 /CapHeight 700 /StemV 80 /FontFile2 %d 0 R >>" % (first + 4)]
    if to_unicode:
        objects.append(stream(b"", b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /U def"
                              b" 1 begincodespacerange <0000> <FFFF> endcodespacerange %d beginbfchar\n" % len(set(gids)) +
                              b"".join(b"<%04X> <%04X>\n" % (g, ord(c)) for g, c in sorted(dict(zip(gids, text)).items())) +
                              b"endbfchar endcmap CMapName currentdict /CMap defineresource pop end end"))
    else:
        objects.append(b"null")
    objects.append(stream(b"/Length1 %d" % len(program), program))
    return objects, b"<" + b"".join(b"%04X" % g for g in gids) + b">"


def scripts():
    # Greek, Central European, Cyrillic, Turkish, Hebrew and Arabic in a
    # standard font by glyph names (no ToUnicode: poppler decodes the names,
    # the last two of a form its faces lack; Greek letters whose usual names
    # readers take for other characters, which an export has to name so); Cyrillic and Greek in an embedded TrueType font with a
    # ToUnicode map, Japanese in one with a map, and Japanese in Shift-JIS
    # codes of a font that is not embedded (poppler maps its character ids).
    lines = [("Greek", [b"Alpha", b"lambda", b"phi", b"alpha", b"space", b"omegatonos", b"space", b"uni03A9", b"uni03BC",
                        b"uni0394"]),
             ("Central European", [b"Lslash", b"oacute", b"d", b"zacute", b"space", b"scaron", b"tcaron"]),
             ("Cyrillic", [b"afii10033", b"afii10082", b"afii10074", b"afii10067", b"afii10070", b"afii10084"]),
             ("Turkish", [b"Gbreve", b"dotlessi", b"scedilla", b"Idotaccent"]),
             ("Hebrew", [b"uni05E9", b"uni05DC", b"uni05D5", b"uni05DD"]),
             ("Arabic", [b"uni0633", b"uni0644", b"uni0627", b"uni0645"])]
    resources = []
    content = [b"BT"]
    fonts = []
    for i, (_, names) in enumerate(lines):
        resources.append(b"/N%d %d 0 R" % (i, 5 + i))
        fonts.append(names_font(names, b"Times-Roman" if i % 2 else b"Helvetica"))
        # Right-to-left words are shown as writers set them: their glyphs
        # from left to right in the order they are seen.
        codes = range(len(names))
        if lines[i][0] in ("Hebrew", "Arabic"):
            codes = reversed(codes)
        content.append(b"/N%d 16 Tf 1 0 0 1 20 %d Tm <%s> Tj" % (i, 370 - 26 * i, b"".join(b"%02X" % (k + 1) for k in codes)))
    first = 5 + len(lines)
    embedded = [("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Жук и Ωμέγα", True),
                ("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "日本語のテキスト", True)]
    for k, (path, text, mapped) in enumerate(embedded):
        objects, shown = identity_font(path, text, first, mapped)
        resources.append(b"/E%d %d 0 R" % (k, first))
        fonts += objects
        content.append(b"/E%d 18 Tf 1 0 0 1 20 %d Tm %s Tj" % (k, 200 - 30 * k, shown))
        first += len(objects)
    resources.append(b"/J %d 0 R" % first)
    fonts += [b"<< /Type /Font /Subtype /Type0 /BaseFont /MS-Mincho /Encoding /90ms-RKSJ-H /DescendantFonts [%d 0 R] >>" %
              (first + 1),
              b"<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MS-Mincho"
              b" /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> /FontDescriptor %d 0 R"
              b" /DW 1000 >>" % (first + 2),
              b"<< /Type /FontDescriptor /FontName /MS-Mincho /Flags 6 /FontBBox [0 -141 1000 859] /ItalicAngle 0"
              b" /Ascent 859 /Descent -141 /CapHeight 700 /StemV 80 >>"]
    content.append(b"/J 18 Tf 1 0 0 1 20 140 Tm <%s> Tj" % "漢字とかな".encode("cp932").hex().encode())
    content.append(b"ET")
    objects = page(b"\n".join(content), b"<< /Font << " + b" ".join(resources) + b" >> >>", b"0 0 300 400")
    return pdf(objects + fonts)


def shapes():
    content = b"0 0 1 RG 4 w 50 50 200 120 re S 1 0 0 rg 80 80 60 60 re f\n"
    return page(content, b"<< >>", b"0 0 300 200")


def bad_operands():
    # 'sc' with too many operands for the colour space: poppler skips it.
    content = b"0.2 0.6 0.2 rg 0.5 0.5 0.5 0.5 0.5 sc 40 40 100 80 re f 0 0 1 RG 3 w 160 40 100 80 re S\n"
    return pdf(page(content, b"<< >>", b"0 0 300 200"))


def groups():
    # Text seen through a green square in a transparency group laid on at
    # half opacity (the group's own state at full opacity), a line justified
    # with a wide word space, and Times' minus set through /Differences.
    group = b"/O gs 0 0.5 0 rg 20 100 260 60 re f"
    content = (b"BT /F 24 Tf 1 0 0 1 30 120 Tm (Under the group) Tj ET /H gs /X Do /O gs"
               b" BT /F 10 Tf 1 0 0 1 20 60 Tm 150 Tw (LS(1) User) Tj 0 Tw 1 0 0 1 20 30 Tm (a \255b \255\255all) Tj ET")
    objects = page(content, b"<< /Font << /F 5 0 R >> /ExtGState << /H 6 0 R /O 7 0 R >> /XObject << /X 8 0 R >> >>",
                   b"0 0 300 200")
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman"
                   b" /Encoding << /Type /Encoding /Differences [173 /minus] >> >>")
    objects.append(b"<< /Type /ExtGState /ca 0.5 /CA 0.5 >>")
    objects.append(b"<< /Type /ExtGState /ca 1 /CA 1 >>")
    objects.append(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 300 200] /Group << /S /Transparency >>"
                          b" /Resources << /ExtGState << /O 7 0 R >> >>", group))
    return pdf(objects)


def soft_masks():
    # Over a blue ground: a red box and a line seen through a luminosity
    # mask of a grey gradient; a green box seen through an alpha mask whose
    # group fills a drop at 60 % opacity; a yellow square drawn after a mask
    # is set and then reset to none (drawn unmasked, as a shape); a group at
    # half opacity holding a white square and a masked box; a masked group
    # (cleared by its form as it begins, laid on through the mask) holding a
    # box under a mask of its own; and an orange box whose mask's group
    # covers a part of the page, the backdrop colour showing it elsewhere.
    # A word under the gradient's mask keeps its characters.
    content = (b"0 0 1 rg 0 0 700 200 re f"
               b" q /L gs 1 0 0 rg 20 20 120 160 re f 0 0 0 RG 4 w 30 30 m 130 170 l S Q"
               b" q /A gs 0 0.6 0 rg 160 20 120 160 re f Q"
               b" q /L gs /N gs 1 1 0 rg 150 90 20 20 re f Q"
               b" q 1 0 0 1 300 0 cm /H gs /G1 Do Q q 1 0 0 1 300 0 cm /L gs /G2 Do Q"
               b" q /B gs 1 0.5 0 rg 580 20 100 160 re f Q"
               b" q /L gs BT /F 12 Tf 1 1 1 rg 40 185 Td (Kept) Tj ET Q")
    objects = page(content, b"<< /ExtGState << /L 5 0 R /A 7 0 R /N 9 0 R /H 12 0 R /B 13 0 R >>"
                            b" /XObject << /G1 14 0 R /G2 15 0 R >> /Font << /F 17 0 R >> >>", b"0 0 700 200")
    objects.append(b"<< /Type /ExtGState /SMask << /S /Luminosity /G 6 0 R >> >>")
    objects.append(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 700 200]"
                          b" /Group << /S /Transparency /CS /DeviceGray >> /Resources << /Shading << /S 10 0 R >> >>",
                          b"/S sh"))
    objects.append(b"<< /Type /ExtGState /SMask << /S /Alpha /G 8 0 R >> >>")
    objects.append(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 700 200] /Group << /S /Transparency >>"
                          b" /Resources << /ExtGState << /H 11 0 R >> >>",
                          b"/H gs 0 0 0 rg 220 100 m 220 140 190 170 150 170 c 190 170 160 140 160 100 c"
                          b" 160 60 190 30 220 30 c 250 30 280 60 280 100 c f"))
    objects.append(b"<< /Type /ExtGState /SMask /None >>")
    objects.append(b"<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [20 0 260 0] /Extend [true true]"
                   b" /Function << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> >>")
    objects.append(b"<< /Type /ExtGState /ca 0.6 >>")
    objects.append(b"<< /Type /ExtGState /ca 0.5 /CA 0.5 >>")
    objects.append(b"<< /Type /ExtGState /SMask << /S /Luminosity /G 16 0 R /BC [1] >> >>")
    objects.append(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 300 200] /Group << /S /Transparency >>"
                          b" /Resources << /ExtGState << /L 5 0 R >> >>",
                          b"1 1 1 rg 10 100 80 80 re f q /L gs 1 0 0 rg 20 20 120 60 re f Q"))
    objects.append(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 300 200] /Group << /S /Transparency >>"
                          b" /Resources << /ExtGState << /A 7 0 R >> >>",
                          b"0 1 0 rg 150 20 100 100 re f q /A gs 1 0 1 rg 150 130 130 50 re f Q"))
    objects.append(stream(b"/Type /XObject /Subtype /Form /BBox [600 50 660 150]"
                          b" /Group << /S /Transparency /CS /DeviceGray >>", b"0 g 600 50 60 100 re f"))
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    return pdf(objects)


def soft_mask_blended():
    # A pink box under a mask of a gradient, multiplied with the two colours
    # of its ground.
    content = (b"0.2 0.8 0.9 rg 0 0 300 200 re f 1 1 0 rg 0 100 300 100 re f"
               b" q /M gs /L gs 1 0 0.5 rg 20 20 260 160 re f Q")
    objects = page(content, b"<< /ExtGState << /L 5 0 R /M 7 0 R >> >>", b"0 0 300 200")
    objects.append(b"<< /Type /ExtGState /SMask << /S /Luminosity /G 6 0 R >> >>")
    objects.append(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 300 200]"
                          b" /Group << /S /Transparency /CS /DeviceGray >> /Resources << /Shading << /S 8 0 R >> >>",
                          b"/S sh"))
    objects.append(b"<< /Type /ExtGState /BM /Multiply >>")
    objects.append(b"<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [20 0 280 0] /Extend [true true]"
                   b" /Function << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> >>")
    return pdf(objects)


def soft_mask_annotations():
    # Annotations whose appearances draw through soft masks, as poppler
    # draws them on the page: a red box under a luminosity mask of a
    # gradient, in an appearance of its own state among two; a form inside
    # another appearance drawing a green drop under an alpha mask; a hidden
    # annotation and one not to be viewed, whose masked boxes are not drawn.
    content = b"0.2 0.3 0.9 rg 0 0 400 200 re f"
    objects = page(content, b"<< >>", b"0 0 400 200")
    objects[2] = objects[2][:-3] + b" /Annots [5 0 R 6 0 R 7 0 R 8 0 R] >>"
    gradient = (b"<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 160 0] /Extend [true true]"
                b" /Function << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> >>")
    objects += [
        b"<< /Type /Annot /Subtype /Square /Rect [20 20 180 180] /F 4 /AS /On /AP << /N << /Off 9 0 R /On 10 0 R >> >> >>",
        b"<< /Type /Annot /Subtype /Stamp /Rect [200 20 380 180] /F 4 /AP << /N 11 0 R >> >>",
        b"<< /Type /Annot /Subtype /Stamp /Rect [20 20 380 180] /F 6 /AP << /N 10 0 R >> >>",
        b"<< /Type /Annot /Subtype /Stamp /Rect [20 20 380 180] /F 36 /AP << /N 10 0 R >> >>",
        stream(b"/Type /XObject /Subtype /Form /BBox [0 0 160 160]", b"0 0 0 rg 0 0 160 160 re f"),
        stream(b"/Type /XObject /Subtype /Form /BBox [0 0 160 160] /Resources << /ExtGState << /L 12 0 R >> >>",
               b"q /L gs 1 0 0 rg 10 10 140 140 re f Q"),
        stream(b"/Type /XObject /Subtype /Form /BBox [0 0 180 160] /Resources << /XObject << /D 14 0 R >> >>",
               b"1 1 0 rg 0 0 180 20 re f /D Do"),
        b"<< /Type /ExtGState /SMask << /S /Luminosity /G 13 0 R >> >>",
        stream(b"/Type /XObject /Subtype /Form /BBox [0 0 160 160]"
               b" /Group << /S /Transparency /CS /DeviceGray >> /Resources << /Shading << /S 17 0 R >> >>",
               b"/S sh"),
        stream(b"/Type /XObject /Subtype /Form /BBox [0 0 180 160] /Resources << /ExtGState << /A 15 0 R >> >>",
               b"q /A gs 0 0.7 0 rg 20 30 140 120 re f Q"),
        b"<< /Type /ExtGState /SMask << /S /Alpha /G 16 0 R >> >>",
        stream(b"/Type /XObject /Subtype /Form /BBox [0 0 180 160] /Group << /S /Transparency >>",
               b"0 0 0 rg 90 150 m 150 150 170 90 90 30 c 10 90 30 150 90 150 c f"),
        gradient,
    ]
    return pdf(objects)


def soft_mask_text():
    # A word under a luminosity mask of a gradient, fading out along it,
    # beside a word under an alpha mask of a box that shows half of it, over
    # a ground of two colours; words outside the masks stay as they are, one
    # of them at a constant alpha.
    content = (b"1 1 0.8 rg 0 0 400 120 re f 0.8 1 1 rg 0 60 400 60 re f"
               b" q /L gs BT /F 40 Tf 0 0 0.5 rg 20 70 Td (Masked) Tj ET Q"
               b" q /A gs BT /F 40 Tf 0.7 0 0 rg 20 15 Td (Halved) Tj ET Q"
               b" BT /F 20 Tf 0 0 0 rg 250 20 Td (Plain) Tj ET"
               b" q /C gs BT /F 40 Tf 0 0.3 0 rg 230 70 Td (Faint) Tj ET Q")
    objects = page(content, b"<< /ExtGState << /L 5 0 R /A 7 0 R /C 11 0 R >> /Font << /F 9 0 R >> >>",
                   b"0 0 400 120")
    objects += [
        b"<< /Type /ExtGState /SMask << /S /Luminosity /G 6 0 R >> >>",
        stream(b"/Type /XObject /Subtype /Form /BBox [0 0 400 120]"
               b" /Group << /S /Transparency /CS /DeviceGray >> /Resources << /Shading << /S 10 0 R >> >>",
               b"/S sh"),
        b"<< /Type /ExtGState /SMask << /S /Alpha /G 8 0 R >> >>",
        stream(b"/Type /XObject /Subtype /Form /BBox [0 0 400 120] /Group << /S /Transparency >>",
               b"0 0 0 rg 0 0 100 60 re f"),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>",
        b"<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [20 0 200 0] /Extend [true true]"
        b" /Function << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> >>",
        b"<< /Type /ExtGState /ca 0.3 >>",
    ]
    return pdf(objects)


def invisible_text():
    # A scanned page as scanners leave it: the scan (an image), the words
    # recognised on it set invisibly (render mode 3) in two text objects, a
    # word among them shown, and a box drawn after them.
    scan = bytes((x * 40 + y * 20) % 256 for y in range(6) for x in range(6))
    content = (b"q 400 0 0 120 0 0 cm /S Do Q"
               b" BT /F 20 Tf 3 Tr 20 80 Td (Scanned) Tj ET"
               b" BT /F 20 Tf 3 Tr 20 40 Td (words,) Tj 0 Tr 0 0 0.6 rg (shown) Tj 3 Tr ( again) Tj ET"
               b" 0.8 0 0 rg 300 20 60 60 re f")
    objects = page(content, b"<< /XObject << /S 5 0 R >> /Font << /F 6 0 R >> >>", b"0 0 400 120")
    objects += [stream(b"/Type /XObject /Subtype /Image /Width 6 /Height 6 /BitsPerComponent 8"
                       b" /ColorSpace /DeviceGray", scan),
                b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    return pdf(objects)


def unseen_words():
    # Words set invisibly, each alone between shapes (so each is a group of
    # its own), a word at a constant alpha and one shown, as exports meet
    # them.
    content = (b"BT /F 20 Tf 3 Tr 20 80 Td (Hidden) Tj ET 0.2 0.4 0.8 rg 200 80 40 20 re f"
               b" BT /F 20 Tf 3 Tr 20 50 Td (unseen) Tj ET 0.8 0 0 rg 260 80 40 20 re f"
               b" q BT /F 20 Tf 0 Tr /A gs 0 0 0.6 rg 20 20 Td (Faint) Tj ET Q BT /F 20 Tf 200 20 Td (Shown) Tj ET")
    objects = page(content, b"<< /Font << /F 5 0 R >> /ExtGState << /A 6 0 R >> >>", b"0 0 320 120")
    objects += [b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", b"<< /Type /ExtGState /ca 0.3 >>"]
    return pdf(objects)


def type3_text():
    # A Type 3 font as plotting libraries write it: glyph procedures that
    # fill their shapes, characters named by /Differences, no ToUnicode;
    # one glyph a string at a time at the places the file gives, a whole
    # string, and a turned one.
    names = [b"H", b"i", b"space", b"t", b"h", b"e", b"r", b"exclam"]
    procs = []
    for n, name in enumerate(names):
        width = 300 if name in (b"i", b"exclam", b"space") else 600
        shape = b"" if name == b"space" else b"%d 0 %d %d re f" % (50, width - 100, 200 + 60 * n)
        procs.append(b"%d 0 d0 %s" % (width, shape))
    widths = b"[" + b" ".join(b"%d" % (300 if name in (b"i", b"exclam", b"space") else 600) for name in names) + b"]"
    content = (b"BT /T 24 Tf 20 120 Td (\001) Tj 14.4 0 Td (\002) Tj ET"
               b" BT /T 18 Tf 20 70 Td (\001\002\003\004\005\006\007\006\010) Tj ET"
               b" BT /T 14 Tf 0 1 -1 0 300 20 Tm (\004\005\006\007\006) Tj ET")
    objects = page(content, b"<< /Font << /T 5 0 R >> >>", b"0 0 320 160")
    count = len(objects)
    charprocs = b"<< " + b" ".join(b"/%s %d 0 R" % (name, count + 3 + n) for n, name in enumerate(names)) + b" >>"
    objects += [b"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 800] /FontMatrix [0.001 0 0 0.001 0 0]"
                b" /CharProcs %d 0 R /Encoding %d 0 R /FirstChar 1 /LastChar 8 /Widths " % (count + 2, count + 3 + len(names))
                + widths + b" /Resources << >> >>"]
    objects += [charprocs]
    objects += [stream(b"", proc) for proc in procs]
    objects += [b"<< /Type /Encoding /Differences [1 " + b" ".join(b"/" + name for name in names) + b"] >>"]
    return pdf(objects)


def device_grid():
    # A frame on half pixels, rules thinner than a pixel, a box at fractions
    # of a pixel, and a picture of 32 x 32 pixels drawn from fractions of a
    # pixel at 1.01 and at 5 points a pixel, at 0.23 (smaller), a quarter
    # turned and flipped from right to left: pdftoppm puts each on whole
    # pixels.
    w = h = 32
    pixels = bytes((x * 8) ^ (y * 8) for y in range(h) for x in range(w))
    content = (b"0 0 0.6 RG 3 w 20.5 20.5 100 60 re S 0 g 0.12 w 140.3 10 m 140.3 190 l S 150 100.2 m 290 100.2 l S"
               b" 0.8 0.1 0.1 rg 30.4 110.6 60.3 40.2 re f"
               b" q 32.3 0 0 32.3 160.4 20.7 cm /Im Do Q q 160 0 0 160 200.5 150.5 cm /Im Do Q"
               b" q 7.3 0 0 7.3 300.2 60.3 cm /Im Do Q q 0 -40 40 0 20 300 cm /Im Do Q"
               b" q -20.3 0 0 20.3 380.2 40.5 cm /Im Do Q\n")
    objects = page(content, b"<< /XObject << /Im 5 0 R >> >>", b"0 0 400 320")
    objects.append(stream(b"/Type /XObject /Subtype /Image /Width 32 /Height 32 /ColorSpace /DeviceGray"
                          b" /BitsPerComponent 8", pixels))
    return pdf(objects)


def embedded_fonts(path):
    """Cairo's PDF surface embeds a subset of each font it sets text in: a
    TrueType one for DejaVu Serif, a CFF one for C059, whose stand-in (a sans
    face) draws very differently."""
    import cairo
    surface = cairo.PDFSurface(str(path), 300, 120)
    c = cairo.Context(surface)
    runs = [("DejaVu Serif", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL, 24, 40, "Quoth \u201cfine\u201d: 42"),
            ("C059", cairo.FONT_SLANT_ITALIC, cairo.FONT_WEIGHT_BOLD, 32, 95, "Wavy Type")]
    for family, slant, weight, size, baseline, text in runs:
        c.select_font_face(family, slant, weight)
        c.set_font_size(size)
        c.move_to(10, baseline)
        c.show_text(text)
    surface.finish()


def cairo_lines(path, lines):
    """A page of 300 by 90 points whose lines cairo sets at 20 points in
    embedded subsets of their faces: (face, baseline, text) each."""
    import cairo
    surface = cairo.PDFSurface(str(path), 300, 90)
    c = cairo.Context(surface)
    c.set_font_size(20)
    for face, baseline, text in lines:
        c.select_font_face(face)
        c.move_to(20, baseline)
        c.show_text(text)
    surface.finish()


def math(path):
    """The minus, less-or-equal and arrow among letters, as cairo sets them in
    an embedded subset of DejaVu Sans, and below them the characters that
    the numero sign, which only Cyrillic's code page holds, and the ligature
    fi, which none does."""
    cairo_lines(path, [("DejaVu Sans", 38, "a \u2212 b \u2264 c \u2192 d"), ("DejaVu Sans", 72, "\u2116 5 \ufb01t")])


def no_code_page(path):
    """Characters of TeX mathematics that no code page and no symbol face
    holds as themselves (angle brackets, the ring and bullet operators, the
    hyphen, the ceiling and floor, the set minus, the ballot box and the
    increment), in DejaVu Sans and, below, DejaVu Serif."""
    cairo_lines(path, [("DejaVu Sans", 38, "\u27e8x\u27e9 f\u2218g a\u2219b \u2010 \u2308y\u2309"),
                       ("DejaVu Serif", 72, "\u230az\u230b A\u2216B \u2610 \u2206t")])


def symbols():
    # Times (not embedded) with the symbols named in its differences and its
    # own widths for them; the Symbol font's bytes, where letters are Greek:
    # "a-b" in it reads alpha minus beta, "W" the omega readers take for the
    # ohm sign; the Dingbats font's bytes. Below them an Arabic word as browsers print it: its shaped
    # glyphs, mapped to their presentation forms, each in a span that names
    # its letter, from left to right as they are seen.
    word = "\ufee1\ufe8e\ufee0\ufeb3"  # salam's forms as seen: meem, alef, lam, seen
    letters = "\u0645\u0627\u0644\u0633"
    arabic, shown = identity_font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", word, 7, True)
    glyphs = [shown[1 + 4 * k:5 + 4 * k] for k in range(len(word))]
    spans = b" ".join(b"/Span << /ActualText <FEFF%04X> >> BDC <%s> Tj EMC" % (ord(c), g) for c, g in zip(letters, glyphs))
    content = (b"BT /T 20 Tf 1 0 0 1 20 110 Tm (x \255 y \243 z \256 w \264 2 \261 1) Tj"
               b" /S 20 Tf 1 0 0 1 20 70 Tm (a-b \243 \245 \336 p W) Tj"
               b" /A 24 Tf 1 0 0 1 20 30 Tm " + spans +
               b" /D 20 Tf 1 0 0 1 150 30 Tm (34H\254\324) Tj ET")
    objects = page(content, b"<< /Font << /T 5 0 R /S 6 0 R /A 7 0 R /D %d 0 R >> >>" % (7 + len(arabic)),
                   b"0 0 300 140")
    widths = b" ".join(b"%d" % {0xAD: 564, 0xA3: 549, 0xAE: 987, 0xB4: 564, 0xB1: 564}.get(c, 250 if c == 32 else 500)
                       for c in range(32, 256))
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /FirstChar 32 /LastChar 255 /Widths [" +
                   widths + b"] /Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding"
                   b" /Differences [163 /lessequal 173 /minus 174 /arrowright 177 /plusminus 180 /multiply] >> >>")
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>")
    # The Dingbats font's check marks, star, circled one and arrow.
    dingbats = [b"<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>"]
    return pdf(objects + arabic + dingbats)


def main():
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "fonts.pdf").write_bytes(fonts())
    (folder / "masks.pdf").write_bytes(masks())
    (folder / "widths.pdf").write_bytes(widths())
    (folder.parent / "pattern-text.pdf").write_bytes(pattern_text())
    (folder.parent / "blend.pdf").write_bytes(blend())
    (folder / "damaged-xref.pdf").write_bytes(pdf(shapes(), xref=False))
    (folder / "bad-operands.pdf").write_bytes(bad_operands())
    (folder.parent / "glyphs.pdf").write_bytes(glyphs())
    (folder.parent / "scripts.pdf").write_bytes(scripts())
    (folder.parent / "groups.pdf").write_bytes(groups())
    (folder.parent / "soft-masks.pdf").write_bytes(soft_masks())
    (folder.parent / "soft-mask-blended.pdf").write_bytes(soft_mask_blended())
    (folder.parent / "soft-mask-annotations.pdf").write_bytes(soft_mask_annotations())
    (folder.parent / "soft-mask-text.pdf").write_bytes(soft_mask_text())
    (folder.parent / "invisible-text.pdf").write_bytes(invisible_text())
    (folder.parent / "unseen-words.pdf").write_bytes(unseen_words())
    (folder.parent / "type3-text.pdf").write_bytes(type3_text())
    (folder.parent / "device-grid.pdf").write_bytes(device_grid())
    embedded_fonts(folder.parent / "embedded-fonts.pdf")
    math(folder.parent / "math.pdf")
    no_code_page(folder.parent / "no-code-page.pdf")
    (folder.parent / "symbols.pdf").write_bytes(symbols())
    (folder.parent / "tex-fonts.pdf").write_bytes(tex_fonts())


if __name__ == "__main__":
    main()
