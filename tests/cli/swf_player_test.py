#!/usr/bin/python3
"""The SWF export of the sample drawing, played by an independent player (a
Flash player compiled to WebAssembly, from tools/browser, which
tools/install-deps.sh fills, run in the system's Chromium through its driver): every frame the player
shows is a page of the drawing as `lumaro render` draws it, and every page
is shown. The movie plays at one frame a second; the stage is taken every
quarter second, so each frame is seen several times whatever the machine's
load. A frame and a page agree when fewer than 3% of their pixels are more
than 48 levels apart (the player smooths edges and sets text its own way),
and fewer than a quarter of those that set the page apart from a blank one.

usage: swf_player_test.py LUMARO MODULE_DIR
"""
import functools
import http.server
import json
import os
import threading
import time

import numpy
from PIL import Image

from lumaro_script import SAMPLE, check, finish, lumaro, path, start

HERE = os.path.dirname(os.path.abspath(__file__))
PLAYER = os.path.join(HERE, "..", "..", "tools", "browser", "node_modules", "@ruffle-rs", "ruffle")
PAGE = """<!doctype html><html><body style="margin:0">
<div id="stage"></div><script src="player/ruffle.js"></script><script>
window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = {autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, letterbox: "off",
                              contextMenu: "off", preferredRenderer: "canvas"};
window.addEventListener("load", () => {
  const player = window.RufflePlayer.newest().createPlayer();
  player.style.width = "612px";
  player.style.height = "792px";
  document.getElementById("stage").appendChild(player);
  player.ruffle().load({url: "movie.swf"}).then(() => { document.title = "loaded"; },
                                                 (e) => { document.title = "failed " + e; });
});
</script></body></html>
"""


def pixels(file):
    with Image.open(file) as image:
        return numpy.asarray(image.convert("RGB"), numpy.int16)


def apart(a, b):
    """The share of pixels more than 48 levels apart in a channel."""
    return float((numpy.abs(a - b).max(axis=2) > 48).mean()) if a.shape == b.shape else 1.0


def screenshots(url, count, interval):
    """The stage taken `count` times, `interval` seconds apart, once the
    player has the movie: the files' names, then the movie's metadata."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.support.ui import WebDriverWait

    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        # The page's own size, whatever the window around it.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 612, "height": 792, "deviceScaleFactor": 1, "mobile": False})
        driver.get(url)
        WebDriverWait(driver, 60).until(lambda d: d.title == "loaded" or d.title.startswith("failed"))
        if driver.title != "loaded":
            raise RuntimeError("the player did not load the movie: " + driver.title)
        names = []
        for number in range(count):
            names.append("shot-%02d.png" % number)
            driver.save_screenshot(path(names[-1]))
            time.sleep(interval)
        names.append(driver.execute_script("return document.querySelector('ruffle-player').ruffle().metadata"))
        return names
    finally:
        driver.quit()


start("swf-player-")
if not check("the player is installed", os.path.isfile(os.path.join(PLAYER, "ruffle.js")),
             "run tools/install-deps.sh (it fills tools/browser)"):
    finish("swf-player")
done = lumaro("convert", SAMPLE, path("movie.swf"))
check("the sample exports to SWF", done.returncode == 0, done.stderr)
pages = []
for number in range(1, 4):
    done = lumaro("render", SAMPLE, path("page%d.png" % number), "--page", str(number))
    if check("page %d renders" % number, done.returncode == 0, done.stderr):
        pages.append(pixels(path("page%d.png" % number)))

with open(path("index.html"), "w") as page:
    page.write(PAGE)
os.symlink(os.path.realpath(PLAYER), path("player"))
# The player fetches its WebAssembly, which a browser refuses from file: pages.
class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):  # the player's fetches are not the test's output
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=path("")))
threading.Thread(target=server.serve_forever, daemon=True).start()
url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
shots = []
try:
    shots = screenshots(url, 16, 0.25)
    played = None
except Exception as error:  # noqa: BLE001 - the browser's failures are the check's detail
    played = error
server.shutdown()
if check("the player plays the movie", played is None, played):
    movie = shots.pop()
    check("the movie has a frame a page", movie.get("numFrames") == 3, movie)
    blank = numpy.full_like(pages[0], 255)
    # A page is shown when the shot is nearer to it than a quarter of what
    # the page's own ink sets it apart from a blank stage.
    limits = [min(0.03, apart(blank, page) / 4) for page in pages]
    seen = set()
    for index, name in enumerate(shots):
        shot = pixels(path(name))
        # The stage before the first frame is blank.
        if not seen and apart(shot, blank) == 0 and index < len(shots) // 2:
            continue
        distances = [apart(shot, page) for page in pages]
        best = min(range(len(pages)), key=lambda i: distances[i])
        print("%s: %s of pixels apart from pages 1 to %d" % (name, " ".join("%.1f%%" % (100 * d) for d in distances),
                                                            len(pages)))
        if check("%s shows a page" % name, distances[best] < limits[best],
                 "%.2f%% of pixels apart from the nearest, page %d (at most %.2f%%)" %
                 (100 * distances[best], best + 1, 100 * limits[best])):
            seen.add(best + 1)
    check("every page is shown", seen == set(range(1, len(pages) + 1)), "pages seen: %s" % sorted(seen))
finish("swf-player")
