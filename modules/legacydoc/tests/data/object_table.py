#!/usr/bin/env python3
"""Prints the object table of a host document file, one line per layer and
per object (indented by group depth): kind, frame rounded to points, and
the fill and pen as solid RGB-or-CMYK components, 'pattern' or '-'."""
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


def main(path):
    doc = json.load(open(path))
    for page in doc['pages']:
        for layer in page['layers']:
            print('layer', layer['name'], 'visible' if layer['visible'] else 'hidden')

            def walk(o, depth):
                frame = ' '.join(str(round(v)) for v in o['frame'])
                print('  ' * (depth + 1) + 'kind %d [%s] fill %s pen %s' %
                      (o['kind'], frame, paint(doc, o.get('fill')), paint(doc, o.get('pen'))))
                for m in o.get('members', []):
                    walk(m, depth + 1)
            for o in layer['objects']:
                walk(o, 0)


if __name__ == '__main__':
    main(sys.argv[1])
