"""Driving corvane through the accessibility interface (AT-SPI, dogtail):
what the end-to-end test and the screenshots share."""

import os
import re
import subprocess
import time

os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
os.environ["QT_QPA_PLATFORM"] = "xcb"

import pyatspi  # noqa: E402
from dogtail import config, rawinput  # noqa: E402

config.config.checkForA11y = False
config.config.logDebugToFile = False
config.config.logDebugToStdOut = False
from dogtail.tree import root  # noqa: E402

ENGINE = "练习黄页（本机）"


class Failure(Exception):
    pass


def wait_for(what, condition, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            value = condition()
        except Exception:  # the tree changes under us while the window updates
            value = None
        if value:
            return value
        time.sleep(0.2)
    raise Failure("timed out waiting for " + what)


def cli(bin_dir, data, *args):
    return subprocess.run([os.path.join(bin_dir, "corvane-cli"), "--data", data, *args],
                          check=True, capture_output=True, text=True).stdout


def category_id(bin_dir, data, name):
    for line in cli(bin_dir, data, "category", "list").splitlines():
        fields = line.split("\t")
        if fields[-1].strip() == name:
            return fields[0]
    raise Failure("no category " + name)


def start_practice_site(bin_dir, data):
    """The practice site on a free port, with its engine files in the data
    folder; returns the process and the site's address."""
    site = subprocess.Popen([os.path.join(bin_dir, "corvane-cli"), "--data", data,
                             "practice-site", "--port", "0"],
                            stdout=subprocess.PIPE, text=True)
    match = re.search(r"(http://127\.0\.0\.1:\d+/)", site.stdout.readline())
    if not match:
        site.kill()
        raise Failure("the practice site did not start")
    return site, match.group(1)


def prepare_practice_engine(bin_dir, data, category):
    """Starts the practice site and imports its engine under the industry
    category; the online indicator asks the site instead of the Internet, and
    no finished search may power the machine off."""
    site, base = start_practice_site(bin_dir, data)
    cli(bin_dir, data, "engine", "import", os.path.join(data, "practice.cpt"),
        "--industry", category_id(bin_dir, data, category))
    cli(bin_dir, data, "set", "OnlineCheckPages", base)
    cli(bin_dir, data, "set", "AutoGJTX", "0")
    return site


class Window:
    """The running program and its accessible tree."""

    def __init__(self, bin_dir, data):
        self.process = subprocess.Popen([os.path.join(bin_dir, "corvane"), "--data", data])
        self.app = wait_for("the window", lambda: root.application("Corvane"))
        self.frame = self.app.child(roleName="frame")
        self.tree = wait_for("the category tree",
                             lambda: self.app.child(name="分类", roleName="tree"))
        self.engines = self.app.child(name="引擎列表", roleName="table").queryTable()
        self.results = self.app.child(name="搜索结果", roleName="table").queryTable()

    def select_category(self, name):
        self.tree.child(name=name, roleName="table cell").click()
        wait_for("the engine of " + name, lambda: self.engine_cell(1) == ENGINE)

    def engine_cell(self, column, row=0):
        if self.engines.nRows <= row:
            return None
        return self.engines.getAccessibleAt(row, column).name

    def engine_ticked(self):
        cell = self.engines.getAccessibleAt(0, 0)
        return cell.getState().contains(pyatspi.STATE_CHECKED)

    def tick_engine(self):
        # The tick box of the first column: make it current, then Space.
        cell = self.engines.getAccessibleAt(0, 0)
        box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        rawinput.click(box.x + box.width // 2, box.y + box.height // 2)
        rawinput.pressKey("space")
        wait_for("the tick", self.engine_ticked, 5)

    def press(self, name):
        self.app.child(name=name, roleName="push button").doActionNamed("Press")

    def choose_menu(self, menu, item):
        """A menu command, by the captions the user reads."""
        bar_item = self.app.child(name=menu, roleName="menu item")
        bar_item.child(name=item, roleName="menu item").doActionNamed("Press")

    def close(self):
        self.press("退出")
        if self.process.wait(timeout=30) != 0:
            raise Failure("corvane ended with " + str(self.process.returncode))
