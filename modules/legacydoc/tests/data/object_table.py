#!/usr/bin/env python3
"""Prints the object table of a host document file, one line per layer and
per object (indented by group depth), the guide layers left out: kind, frame rounded to points and,
unless --geometry is given, the fill and pen (a solid colour's model and
components, another ink's type, or '-').
usage: object_table.py DOC.json [--geometry]"""
import json
import sys


def paint(doc, index):
    if index is None:
        return '-'
    ink = doc['inks'][index]
    if ink['type'] == 'solid':
        c = ink['color']
        return c['model'].strip() + ':' + ','.join(str(v) for v in c['components'])
    return ink['type']


def main(path, geometry):
    doc = json.load(open(path))
    for page in doc['pages']:
        for layer in page['layers']:
            if layer.get('special'):
                continue  # the page's guide layer is the host's
            print('layer', layer['name'], 'visible' if layer['visible'] else 'hidden')

            def walk(o, depth):
                frame = ' '.join(str(round(v)) for v in o['frame'])
                line = '  ' * (depth + 1) + 'kind %d [%s]' % (o['kind'], frame)
                if not geometry:
                    line += ' fill %s pen %s' % (paint(doc, o.get('fill')), paint(doc, o.get('pen')))
                print(line)
                for m in o.get('members', []):
                    walk(m, depth + 1)
            for o in layer['objects']:
                walk(o, 0)


if __name__ == '__main__':
    main(sys.argv[1], '--geometry' in sys.argv[2:])
