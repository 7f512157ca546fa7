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


def engine_line(base_url, pages, name="基准目录站"):
    fields = [""] * 27
    fields[0] = name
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
    """Runs command; returns (start and end in monotonic seconds, peak resident
    memory in MB, CPU seconds, exit code).

    The peak comes from GNU time: a child's ru_maxrss as wait4 reports it
    starts from the RSS of the process that forked it, so this harness's own
    memory (all the pages it wrote) would be counted as the program's."""
    peak_file = log_path + ".peak"
    with open(log_path, "wb") as log:
        start = time.monotonic()
        child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak_file] + command,
                                 stdout=log, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(child.pid, 0)
        end = time.monotonic()
    with open(peak_file) as f:
        peak_kb = int(f.read().split()[-1])
    return ((start, end), peak_kb / 1024.0, usage.ru_utime + usage.ru_stime,
            os.waitstatus_to_exitcode(status))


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

    def timeline(self):
        """(ms, target, worker cookie or "-") of every page request since the
        last count."""
        self.process.stdin.write("timeline\n")
        self.process.stdin.flush()
        arrivals = []
        for line in self.process.stdout:
            if line.strip() == "end":
                return arrivals
            when, target, worker = line.split()
            arrivals.append((float(when), target, worker))
        sys.exit("the site server ended")

    def requests_since_last(self):
        self.process.stdin.write("count\n")
        self.process.stdin.flush()
        return int(self.process.stdout.readline())

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def where_time_goes(arrivals, span, delay_ms):
    """Where a run's time goes, from the request arrival times (ms).

    Start-up: program start to the first request. Finish: the last response
    to the program's end. For list page i: its request, its company-page
    requests (up to the next list request) and the next list request; the
    means of the whole cycle, list request to first company request, first to
    last company request, and last company response to next list request.
    """
    if not arrivals:
        return None
    start_up = arrivals[0][0] - span[0] * 1000.0
    finish = span[1] * 1000.0 - (arrivals[-1][0] + delay_ms)
    lists = [when for when, target, _ in arrivals if target.startswith("/list/")]
    companies = [when for when, target, _ in arrivals if target.startswith("/company/")]
    parts = []
    for start, end in zip(lists, lists[1:]):
        own = [when for when in companies if start <= when < end]
        if own:
            parts.append((end - start, own[0] - start, own[-1] - own[0],
                          end - (own[-1] + delay_ms)))
    if not parts:
        return None
    return [start_up, finish] + [sum(part[i] for part in parts) / len(parts) for i in range(4)]


def scrapy_command():
    scrapy = shutil.which("scrapy", path="/usr/bin")
    return [scrapy] if scrapy else ["/usr/bin/python3", "-m", "scrapy"]


class Outcome:
    """One timed run of one crawler."""

    def __init__(self, span, peak, cpu, code, requests, rows):
        self.wall = span[1] - span[0]
        self.peak, self.cpu, self.code, self.requests, self.rows = peak, cpu, code, requests, rows


def run_corvane(cli, site, work, args):
    """A fresh data folder, the engine imported from the engine file, one search."""
    data = os.path.join(work, "data")
    run_cli(cli, data, "init")
    industry = run_cli(cli, data, "category", "add", "--industry", "--parent", "0",
                       "Bench site").split()[0]
    engine_file = os.path.join(work, "site.cpt")
    with open(engine_file, "wb") as f:
        f.write(engine_line(site.base_url, args.lists))
    engine = run_cli(cli, data, "engine", "import", engine_file, "--industry",
                     industry).split()[0]
    if args.list_ahead is not None:
        run_cli(cli, data, "set", "ListAhead", str(args.list_ahead))
    search = [cli, "--data", data, "search", "--engine", engine,
              "--threads", str(args.threads), "--sites", "1"]
    print("$ " + " ".join(search))
    span, peak, cpu, code = timed(search, os.path.join(work, "corvane.log"))
    cycles = where_time_goes(site.timeline(), span, args.delay_ms)
    cominfo = os.path.join(data, "cominfo.jdb")
    rows = companies(cominfo, "SELECT %s, notefrom FROM cominfo WHERE engineid = %d"
                     % (", ".join(STORED_FIELDS), int(engine)))
    return Outcome(span, peak, cpu, code, site.requests_since_last(), rows), cycles, engine_file


def run_scrapy(site, work, engine_file):
    out = os.path.join(work, "scrapy.db")
    spider = scrapy_command() + ["runspider", os.path.join(HERE, "directory_spider.py"),
                                 "-a", "engine=" + engine_file, "-a", "out=" + out]
    print("$ " + " ".join(spider))
    span, peak, cpu, code = timed(spider, os.path.join(work, "scrapy.log"))
    rows = companies(out, "SELECT name, contact, tel, fax, address, postcode, email, homepage, "
                     "source FROM companies") if os.path.exists(out) else []
    return Outcome(span, peak, cpu, code, site.requests_since_last(), rows)


def median(values):
    return sorted(values)[len(values) // 2]


def report(args, corvane, cycles, scrapy):
    expected = args.lists * args.companies
    pages = args.lists + expected
    ideal = pages * args.delay_ms / 1000.0 / args.threads
    floor = args.lists * (1 + math.ceil(args.companies / args.threads)) * args.delay_ms / 1000.0
    wall = median([run.wall for run in corvane])
    print()
    print("corvane-cli search, %d runs: wall %s s, median %.2f s; CPU %s s; peak memory %.1f MB "
          "at most" % (len(corvane), " ".join("%.2f" % run.wall for run in corvane), wall,
                       " ".join("%.2f" % run.cpu for run in corvane),
                       max(run.peak for run in corvane)))
    for run in corvane:
        complete = sum(1 for row in run.rows if all(row))
        print("  exit code %d, %d requests, companies stored: %d (expected %d, %d with every "
              "field) -> %s" % (run.code, run.requests, len(run.rows), expected, complete,
                                "OK" if len(run.rows) == expected == complete else "WRONG"))
    if args.delay_ms > 0:
        print("  ideal bound (%d pages x %d ms / %d): %.2f s, ratio %.2f"
              % (pages, args.delay_ms, args.threads, ideal, wall / ideal))
        print("  per-list-page floor (%d x (1 + ceil(%d/%d)) x %d ms): %.2f s, ratio %.2f"
              % (args.lists, args.companies, args.threads, args.delay_ms, floor, wall / floor))
    for cycle in filter(None, cycles):
        print("  start-up %.0f ms, finish %.0f ms; per list page (mean ms): cycle %.1f = list "
              "request to first company request %.1f + first to last company request %.1f + "
              "last company response to next list request %.1f + one response delay %d"
              % (*cycle, args.delay_ms))
    if scrapy:
        report_scrapy(corvane, scrapy)
    return all(run.code == 0 and len(run.rows) == expected and all(map(all, run.rows))
               for run in corvane)


def report_scrapy(corvane, scrapy):
    wall = median([run.wall for run in corvane])
    scrapy_wall = median([run.wall for run in scrapy])
    print("scrapy runspider, %d runs: wall %s s, median %.2f s; CPU %s s; peak memory %.1f MB "
          "at most" % (len(scrapy), " ".join("%.2f" % run.wall for run in scrapy), scrapy_wall,
                       " ".join("%.2f" % run.cpu for run in scrapy),
                       max(run.peak for run in scrapy)))
    for run, own in zip(scrapy, corvane):
        print("  exit code %d, %d requests, %d items, same companies and fields as corvane: %s"
              % (run.code, run.requests, len(run.rows), "yes" if run.rows == own.rows else "NO"))
    print("corvane / scrapy median wall time: %.2f" % (wall / scrapy_wall))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="folder of corvane-cli and bench_collect_site")
    parser.add_argument("--lists", type=int, default=50)
    parser.add_argument("--companies", type=int, default=20)
    parser.add_argument("--delay-ms", type=int, default=20)
    parser.add_argument("--threads", type=int, default=10)
    parser.add_argument("--runs", type=int, default=3, help="runs of each crawler, alternating")
    parser.add_argument("--list-ahead", type=int, help="the ListAhead setting (default: its default)")
    parser.add_argument("--no-scrapy", action="store_true", help="corvane only")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folders")
    args = parser.parse_args()

    cli = os.path.join(args.bin, "corvane-cli")
    site = Site(os.path.join(args.bin, "bench_collect_site"), args.lists, args.companies,
                args.delay_ms)
    print("site: %d list pages x %d companies, %d ms per response, %s"
          % (args.lists, args.companies, args.delay_ms, site.base_url))
    corvane, cycles, scrapy = [], [], []
    try:
        for _ in range(args.runs):
            work = tempfile.mkdtemp(prefix="corvane-wholerun-")
            outcome, cycle, engine_file = run_corvane(cli, site, work, args)
            corvane.append(outcome)
            cycles.append(cycle)
            if not args.no_scrapy:
                scrapy.append(run_scrapy(site, work, engine_file))
            if args.keep:
                print("kept: " + work)
            else:
                shutil.rmtree(work)
    finally:
        site.close()
    return 0 if report(args, corvane, cycles, scrapy) else 1


if __name__ == "__main__":
    sys.exit(main())
