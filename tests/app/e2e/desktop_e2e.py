"""End-to-end test of the desktop program, driven through the accessibility
interface as a user would: the practice site runs and its engine is imported
under a category; the test selects the category, ticks the engine, starts the
search, waits for "搜索完成", checks the result list and the engine's count,
closes the window, starts it again and finds the count."""

import os
import sys
import tempfile

from driver import Failure, Window, prepare_practice_engine, wait_for

CATEGORY = "电子电工"
COMPANIES = 40
RUN_TIMEOUT = 180


def run(bin_dir, data):
    site = prepare_practice_engine(bin_dir, data, CATEGORY)
    try:
        window = Window(bin_dir, data)
        window.select_category(CATEGORY)
        window.press("全清")
        wait_for("the engine unticked", lambda: not window.engine_ticked(), 5)
        window.tick_engine()
        window.press("开始搜索")
        wait_for("搜索完成", lambda: window.engine_cell(2) == "搜索完成", RUN_TIMEOUT)
        if window.engine_cell(3) != str(COMPANIES):
            raise Failure("the engine list counts " + str(window.engine_cell(3)))
        wait_for("the result rows", lambda: window.results.nRows == COMPANIES)
        names = {window.results.getAccessibleAt(row, 1).name for row in range(COMPANIES)}
        if len(names) != COMPANIES or not all(names):
            raise Failure("the result list shows %d distinct names" % len(names))
        window.close()

        again = Window(bin_dir, data)
        again.select_category(CATEGORY)
        if again.engine_cell(3) != str(COMPANIES) or again.engine_cell(2) != "搜索完成":
            raise Failure("after a restart the engine shows %s, %s"
                          % (again.engine_cell(2), again.engine_cell(3)))
        again.close()
    finally:
        site.terminate()
        site.wait(timeout=30)


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        os.environ["XDG_RUNTIME_DIR"] = work
        try:
            run(bin_dir, os.path.join(work, "data"))
        except Failure as failure:
            print("e2e: " + str(failure), file=sys.stderr)
            return 1
    print("e2e: collected %d companies, found them again after a restart" % COMPANIES)
    return 0


if __name__ == "__main__":
    sys.exit(main())
