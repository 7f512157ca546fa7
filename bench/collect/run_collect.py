"""Whole-run benchmark: corvane-cli search against Scrapy on one local site.

Started by run.sh, which builds the programs first. Serves the generated
directory site on 127.0.0.1 with a fixed delay per response, runs
`corvane-cli search` over it in a fresh data folder, then the Scrapy spider
over the same server, and prints wall times, peak memory and counts.
"""

import argparse
import math
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# The engine of the site. The field expressions take group 1; "[^<]" and the
# Chinese labels match GBK bytes.
LIST_TEMPLATE = '<a class="co" href="([^"]+)"||(ID)'
NAME = '<h1 class="cname">([^<]+)</h1>'
FIELD_TEMPLATES = {
    4: "联系人：</th><td>([^<]*)</td>",
    7: "电话：</th><td>([^<]*)</td>",
    8: "传真：</th><td>([^<]*)</td>",
    9: "地址：</th><td>([^<]*)</td>",
    10: r"邮编：</th><td>(\d+)</td>",
    11: '电子邮件：</th><td><a href="mailto:[^"]*">([^<]*)</a>',
    12: '公司主页：</th><td><a href="([^"]+)"',
}
STORED_FIELDS = ["name", "lxr", "tel", "fax", "address", "postcode", "email", "url"]


def engine_line(base_url, pages):
    fields = [""] * 27
    fields[0] = "基准目录站"
    fields[1] = LIST_TEMPLATE
    fields[2] = base_url + "list/(PAGENUM).html"
    fields[3] = NAME
    for index, template in FIELD_TEMPLATES.items():
        fields[index] = template
    fields[14] = str(pages)
    fields[18] = fields[19] = fields[26] = "0"
    line = "^".join(field.replace("^", "\x0c") for field in fields)
    line = line.replace("\r\n", "\x1e").replace("\n", "\x1f").replace(" ", "\x14")
    return line.encode("gbk") + b"\r\n"


def run_cli(cli, data, *args):
    result = subprocess.run([cli, "--data", data, *args], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("corvane-cli %s failed (%d): %s" % (args[0], result.returncode, result.stderr))
    return result.stdout


def timed(command, log_path):
    """Runs command; returns (wall seconds, peak resident memory in MB, exit code)."""
    with open(log_path, "wb") as log:
        start = time.perf_counter()
        child = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    return wall, usage.ru_maxrss / 1024.0, child.returncode


def count_rows(path, sql):
    with sqlite3.connect(path) as db:
        return db.execute(sql).fetchone()[0]


def companies(path, sql):
    with sqlite3.connect(path) as db:
        return sorted(db.execute(sql).fetchall())


class Site:
    def __init__(self, program, lists, companies, delay_ms):
        self.process = subprocess.Popen(
            [program, "--lists", str(lists), "--companies", str(companies),
             "--delay-ms", str(delay_ms)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.base_url = self.process.stdout.readline().strip()
        if not self.base_url.startswith("http://127.0.0.1:"):
            sys.exit("the site server did not start")

    def requests_since_last(self):
        self.process.stdin.write("count\n")
        self.process.stdin.flush()
        return int(self.process.stdout.readline())

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def scrapy_command():
    scrapy = shutil.which("scrapy", path="/usr/bin")
    return [scrapy] if scrapy else ["/usr/bin/python3", "-m", "scrapy"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="folder of corvane-cli and bench_collect_site")
    parser.add_argument("--lists", type=int, default=50)
    parser.add_argument("--companies", type=int, default=20)
    parser.add_argument("--delay-ms", type=int, default=20)
    parser.add_argument("--threads", type=int, default=10)
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    args = parser.parse_args()

    cli = os.path.join(args.bin, "corvane-cli")
    expected = args.lists * args.companies
    pages = args.lists + expected
    ideal = pages * args.delay_ms / 1000.0 / args.threads
    floor = args.lists * (1 + math.ceil(args.companies / args.threads)) * args.delay_ms / 1000.0

    work = tempfile.mkdtemp(prefix="corvane-wholerun-")
    site = Site(os.path.join(args.bin, "bench_collect_site"), args.lists, args.companies,
                args.delay_ms)
    try:
        data = os.path.join(work, "data")
        run_cli(cli, data, "init")
        industry = run_cli(cli, data, "category", "add", "--industry", "--parent", "0",
                           "Bench site").split()[0]
        engine_file = os.path.join(work, "site.cpt")
        with open(engine_file, "wb") as f:
            f.write(engine_line(site.base_url, args.lists))
        engine = run_cli(cli, data, "engine", "import", engine_file, "--industry",
                         industry).split()[0]

        search = [cli, "--data", data, "search", "--engine", engine,
                  "--threads", str(args.threads), "--sites", "1"]
        print("site: %d list pages x %d companies, %d ms per response, %s"
              % (args.lists, args.companies, args.delay_ms, site.base_url))
        print("$ " + " ".join(search))
        wall, peak, code = timed(search, os.path.join(work, "corvane.log"))
        corvane_requests = site.requests_since_last()
        stored = count_rows(os.path.join(data, "cominfo.jdb"),
                            "SELECT COUNT(*) FROM cominfo WHERE engineid = %d" % int(engine))
        complete = count_rows(os.path.join(data, "cominfo.jdb"),
                              "SELECT COUNT(*) FROM cominfo WHERE "
                              + " AND ".join("%s <> ''" % f for f in STORED_FIELDS))

        scrapy_db = os.path.join(work, "scrapy.db")
        spider = scrapy_command() + ["runspider", os.path.join(HERE, "directory_spider.py"),
                                     "-a", "engine=" + engine_file, "-a", "out=" + scrapy_db]
        print("$ " + " ".join(spider))
        scrapy_wall, scrapy_peak, scrapy_code = timed(spider, os.path.join(work, "scrapy.log"))
        scrapy_requests = site.requests_since_last()
        scrapy_rows = companies(scrapy_db, "SELECT name, contact, tel, fax, address, postcode, "
                                "email, homepage, source FROM companies") \
            if os.path.exists(scrapy_db) else []
        same = scrapy_rows == companies(os.path.join(data, "cominfo.jdb"),
                                        "SELECT %s, notefrom FROM cominfo"
                                        % ", ".join(STORED_FIELDS))
    finally:
        site.close()

    print()
    print("corvane-cli search: %.2f s wall, peak memory %.1f MB, exit code %d, %d requests"
          % (wall, peak, code, corvane_requests))
    print("  companies stored: %d (expected %d; %d with all eight fields) -> %s"
          % (stored, expected, complete, "OK" if stored == expected == complete else "WRONG"))
    print("  ideal bound (%d pages x %d ms / %d): %.2f s, ratio %.2f"
          % (pages, args.delay_ms, args.threads, ideal, wall / ideal))
    print("  per-list-page floor (%d x (1 + ceil(%d/%d)) x %d ms): %.2f s, ratio %.2f"
          % (args.lists, args.companies, args.threads, args.delay_ms, floor, wall / floor))
    print("scrapy runspider: %.2f s wall, peak memory %.1f MB, exit code %d, %d requests, "
          "%d items" % (scrapy_wall, scrapy_peak, scrapy_code, scrapy_requests, len(scrapy_rows)))
    print("  same companies and fields as corvane: %s" % ("yes" if same else "NO"))
    print("corvane / scrapy wall time: %.2f" % (wall / scrapy_wall))
    if args.keep:
        print("kept: " + work)
    else:
        shutil.rmtree(work)
    return 0 if stored == expected == complete and code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
