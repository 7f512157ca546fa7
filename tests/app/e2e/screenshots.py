"""Screenshots of the desktop program for the README: the main window in
search mode, during a run, in customer management mode, and the options
dialog. Usage: screenshots.py BIN_DIR OUTPUT_DIR"""

import os
import sys
import tempfile

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

import pyatspi  # noqa: E402
from driver import Failure, Window, cli, prepare_practice_engine, wait_for  # noqa: E402

CATEGORY = "机械设备"  # the category the window opens on


def capture(path, extents=None):
    screen = Gdk.get_default_root_window()
    if extents is None:
        _, _, width, height = screen.get_geometry()
        extents = (0, 0, width, height)
    x, y, width, height = extents
    Gdk.pixbuf_get_from_window(screen, x, y, width, height).savev(path, "png", [], [])
    print("screenshots: " + path)


def options_dialog(window):
    """The options dialog's extents, None while no such dialog is installed."""
    window.choose_menu("设置(S)", "参数设置(S)")
    try:
        dialog = wait_for("the options dialog",
                          lambda: window.app.child(name="选项", roleName="dialog",
                                                   retry=False), 5)
    except Failure:
        return None, None
    box = dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return dialog, (box.x, box.y, box.width, box.height)


def run(bin_dir, data, out):
    site = prepare_practice_engine(bin_dir, data, CATEGORY)
    # Pause the run after a dozen companies so it can be seen going.
    for key, value in (("QYSLXZ", "1"), ("SearchSLXZ", "12"), ("SearchTopSecond", "8"),
                       ("MaxThread", "2")):
        cli(bin_dir, data, "set", key, value)
    try:
        window = Window(bin_dir, data)
        wait_for("the engine list", lambda: window.engine_cell(1) is not None)
        capture(os.path.join(out, "main-search.png"))

        window.press("开始搜索")
        wait_for("rows of the run", lambda: window.results.nRows >= 12, 60)
        capture(os.path.join(out, "main-running.png"))
        wait_for("搜索完成", lambda: window.engine_cell(2) == "搜索完成", 180)

        window.choose_menu("查看(V)", "客户管理模式")
        capture(os.path.join(out, "main-customer.png"))
        window.choose_menu("查看(V)", "企业名录搜索模式")

        dialog, extents = options_dialog(window)
        if dialog is None:
            print("screenshots: no options dialog yet, options.png left as it is")
        else:
            capture(os.path.join(out, "options.png"), extents)
            dialog.child(name="取消", roleName="push button").doActionNamed("Press")
        window.close()
    finally:
        site.terminate()
        site.wait(timeout=30)


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    out = os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        os.environ["XDG_RUNTIME_DIR"] = work
        try:
            run(bin_dir, os.path.join(work, "demo"), out)
        except Failure as failure:
            print("screenshots: " + str(failure), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
