"""The area and outline length of the measure test's shapes, computed by
shapely from their exact geometry: a rectangle, a 100 x 40 oval, a star and
a square with a square hole. Prints "name area length" a line."""
import math

from shapely import affinity
from shapely.geometry import Point, Polygon


def star(cx, cy, outer, inner):
    points = []
    for k in range(10):
        radius = outer if k % 2 == 0 else inner
        angle = math.radians(-90 + 36 * k)
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return Polygon(points)


shapes = {
    "rectangle": Polygon([(0, 0), (100, 0), (100, 60), (0, 60)]),
    "oval": affinity.scale(Point(250, 50).buffer(1, resolution=4096), 50, 20),
    "star": star(200, 200, 50, 20),
    "holed": Polygon([(0, 300), (100, 300), (100, 400), (0, 400)],
                     [[(25, 325), (75, 325), (75, 375), (25, 375)]]),
}
for name, shape in shapes.items():
    print(name, repr(shape.area), repr(shape.length))
