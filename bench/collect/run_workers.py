"""Shared-database workers benchmark: one corvane-cli search against several
at once, all collecting one catalogue into one PostgreSQL database.

Starts a private PostgreSQL server in a temporary folder (Unix socket only),
serves one generated directory site per engine on 127.0.0.1, imports the
engines into a fresh database, then times one worker searching every engine
and, on another fresh database, several workers started at once on the same
engines. Each worker has its own data folder, as on its own machine; its
cookie file names it, so the sites' request logs tell the workers apart.
"""

import argparse
import glob
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from run_collect import STORED_FIELDS, Site, engine_line, median, run_cli

FILLED = " AND ".join("c.%s <> ''" % field for field in STORED_FIELDS)


def server_bin():
    """The newest installed server's folder: /usr/lib/postgresql/<version>/bin."""
    found = [os.path.dirname(path) for path in glob.glob("/usr/lib/postgresql/*/bin/initdb")]
    if not found:
        sys.exit("no PostgreSQL server in /usr/lib/postgresql/*/bin (Debian package postgresql)")
    return max(found, key=lambda path: int(path.split("/")[-2].split(".")[0]))


class PgServer:
    """A PostgreSQL cluster in a temporary folder, listening on a Unix socket
    there and nowhere else; stopped and removed by close(). With log_to, every
    statement is logged with its time and duration, and the log copied there
    at the end."""

    def __init__(self, fsync, log_to=None):
        self.bin = server_bin()
        self.log_to = log_to
        self.dir = tempfile.mkdtemp(prefix="corvane-pg-")
        self.data = os.path.join(self.dir, "data")
        self.started = False
        if os.geteuid() == 0:
            # The server refuses to run as root.
            user = pwd.getpwnam("postgres")
            os.chown(self.dir, user.pw_uid, user.pw_gid)
        self._tool("initdb", "-D", self.data, "-U", "postgres", "-A", "trust", "-E", "UTF8",
                   "--locale=C", "--no-sync")
        options = "-k %s -h ''" % self.dir + ("" if fsync else " -F")
        if log_to:
            options += " -c log_min_duration_statement=0 -c log_line_prefix='%m %p '"
        self._tool("pg_ctl", "-D", self.data, "-l", os.path.join(self.dir, "server.log"), "-w",
                   "-o", options, "start")
        self.started = True

    def _tool(self, name, *args):
        command = [os.path.join(self.bin, name), *args]
        if os.geteuid() == 0:
            command = ["runuser", "-u", "postgres", "--"] + command
        result = subprocess.run(command, capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError("%s failed: %s%s" % (name, result.stdout, result.stderr))

    def url(self, database):
        return "postgresql:///%s?host=%s&user=postgres" % (database, self.dir)

    def query(self, database, sql):
        """Rows of tab-separated text."""
        result = subprocess.run(["psql", "-X", "-A", "-t", "-F", "\t", "-h", self.dir, "-U",
                                 "postgres", "-d", database, "-c", sql],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError("psql: " + result.stderr)
        return [line.split("\t") for line in result.stdout.splitlines() if line]

    def close(self):
        try:
            if self.started:
                self._tool("pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop")
            if self.log_to:
                shutil.copyfile(os.path.join(self.dir, "server.log"), self.log_to)
        finally:
            shutil.rmtree(self.dir, ignore_errors=True)


def catalogue(cli, pg, database, sites, lists, work):
    """A fresh shared database holding one engine per site; their ids."""
    pg.query("postgres", "CREATE DATABASE " + database)
    url = pg.url(database)
    setup = os.path.join(work, "setup")
    run_cli(cli, setup, "--db", url, "init")
    industry = run_cli(cli, setup, "--db", url, "category", "add", "--industry", "--parent",
                       "0", "Bench sites").split()[0]
    engine_file = os.path.join(work, "sites.cpt")
    with open(engine_file, "wb") as f:
        for number, site in enumerate(sites, 1):
            f.write(engine_line(site.base_url, lists, "基准目录站%d" % number))
    ids = run_cli(cli, setup, "--db", url, "engine", "import", engine_file, "--industry",
                  industry).split()[:len(sites)]
    if len(ids) != len(sites) or not all(word.isdigit() for word in ids):
        sys.exit("engine import gave %r" % ids)
    return url, ids


def worker_folder(work, name):
    """A worker's own data folder; its cookie file names it to the sites."""
    folder = os.path.join(work, name)
    os.makedirs(folder)
    with open(os.path.join(folder, "cookies.txt"), "w") as f:
        f.write("# Netscape HTTP Cookie File\n127.0.0.1\tFALSE\t/\tFALSE\t0\tworker\t%s\n" % name)
    return folder


class Measurement:
    """Several workers started at once on one catalogue, until the last ends."""

    def __init__(self, workers, start, waited, checks, timelines, claims_left, delay_ms):
        self.workers, self.start = workers, start
        self.ends, self.cpu, self.codes = waited
        self.wall = max(self.ends.values()) - start
        self.checks, self.timelines = checks, timelines
        self.claims_left, self.delay_ms = claims_left, delay_ms
        self.stored = sum(check["rows"] for check in checks)

    def rate(self):
        return self.stored / self.wall

    def crawl_rate(self):
        """Companies per second from the first request to the last response:
        the rate without the programs' start-up and finish."""
        arrivals = [when for timeline in self.timelines for when, _, _ in timeline]
        return self.stored / ((max(arrivals) + self.delay_ms - min(arrivals)) / 1000.0)


def start_workers(cli, url, ids, names, work, args, processes):
    """Starts the workers one right after the other, into processes: name ->
    (process, its log file)."""
    for name in names:
        command = [cli, "--data", worker_folder(work, name), "--db", url, "search",
                   "--threads", str(args.threads), "--sites", str(args.sites), "--engine", *ids]
        log = open(os.path.join(work, name + ".log"), "wb")
        processes[name] = (subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT), log)


def wait_workers(processes):
    """End time (monotonic), CPU seconds and exit code of each worker."""
    by_pid = {process.pid: name for name, (process, _) in processes.items()}
    ends, cpu, codes = {}, {}, {}
    while by_pid:
        pid, status, usage = os.wait4(-1, 0)
        name = by_pid.pop(pid, None)
        if name is None:
            continue
        ends[name] = time.monotonic()
        cpu[name] = usage.ru_utime + usage.ru_stime
        codes[name] = os.waitstatus_to_exitcode(status)
        processes[name][0].returncode = codes[name]
    return ends, cpu, codes


def check_engines(pg, database, ids, sites, expected):
    """Per engine: rows stored, distinct source pages, rows with every field,
    whether the source pages are exactly the site's companies, and its state."""
    rows = pg.query(database, "SELECT e.id, e.zt, e.wcpage, COUNT(c.id), "
                    "COUNT(DISTINCT c.notefrom), COUNT(c.id) FILTER (WHERE %s) "
                    "FROM engine e LEFT JOIN cominfo c ON c.engineid = e.id "
                    "WHERE e.id IN (%s) GROUP BY e.id ORDER BY e.id" % (FILLED, ",".join(ids)))
    checks = []
    for (engine, state, pages, stored, distinct, filled), site in zip(rows, sites):
        sources = sorted(row[0] for row in pg.query(
            database, "SELECT notefrom FROM cominfo WHERE engineid = " + engine))
        wanted = sorted(site.base_url + "company/c%d.html" % (10000 + number)
                        for number in range(1, expected + 1))
        checks.append({"engine": engine, "done": state == "3", "pages": int(pages),
                       "rows": int(stored), "distinct": int(distinct), "filled": int(filled),
                       "same_companies": sources == wanted})
    return checks


def measure(cli, pg, sites, workers, database, args):
    """Several workers on a fresh database of one engine per site."""
    work = tempfile.mkdtemp(prefix="corvane-workers-")
    processes = {}
    try:
        url, ids = catalogue(cli, pg, database, sites, args.lists, work)
        names = ["w%d" % number for number in range(1, workers + 1)]
        for site in sites:
            site.requests_since_last()  # the count starts with the measurement
        print("$ %d x corvane-cli --data DIR --db %s search --threads %d --sites %d --engine %s"
              % (workers, url, args.threads, args.sites, " ".join(ids)))
        start = time.monotonic()
        start_workers(cli, url, ids, names, work, args, processes)
        waited = wait_workers(processes)
        timelines = [site.timeline() for site in sites]
        for name, code in waited[2].items():
            if code != 0:
                with open(os.path.join(work, name + ".log"), errors="replace") as log:
                    print("  %s exited with %d:\n%s" % (name, code, log.read()[-2000:]))
        checks = check_engines(pg, database, ids, sites, args.lists * args.companies)
        held = pg.query(database, "SELECT COUNT(*) FROM engineclaim WHERE worker IS NOT NULL")
        return Measurement(names, start, waited, checks, timelines, int(held[0][0]),
                           args.delay_ms)
    finally:
        # Workers still running after an error or a stop.
        for process, log in processes.values():
            if process.returncode is None:
                process.kill()
                process.wait()
            log.close()
        if args.keep:
            print("kept: " + work)
        else:
            shutil.rmtree(work)


def stretches(arrivals):
    """The workers of one site in the order their requests arrived, each
    worker once per unbroken stretch of its requests."""
    order = []
    for _, _, worker in arrivals:
        if not order or order[-1] != worker:
            order.append(worker)
    return order


def describe(measurement, args):
    """Prints the figures and checks of one measurement; True when it is right."""
    m = measurement
    expected = args.lists * args.companies
    print("  %d worker(s): %d companies in %.2f s = %.0f companies/s (%.0f/s from the first "
          "request to the last response); CPU %s s"
          % (len(m.workers), m.stored, m.wall, m.rate(), m.crawl_rate(),
             " ".join("%s %.2f" % (name, m.cpu[name]) for name in m.workers)))
    for name in m.workers:
        own = sorted(when for arrivals in m.timelines for when, _, worker in arrivals
                     if worker == name)
        engines = [check["engine"] for check, arrivals in zip(m.checks, m.timelines)
                   if any(worker == name for _, _, worker in arrivals)]
        if own:
            print("  %s: engines %s; first request %.2f s, last %.2f s, ended %.2f s"
                  % (name, " ".join(engines), own[0] / 1000.0 - m.start,
                     own[-1] / 1000.0 - m.start, m.ends[name] - m.start))
        else:
            print("  %s: no request; ended %.2f s" % (name, m.ends[name] - m.start))
    right = all(code == 0 for code in m.codes.values()) and m.claims_left == 0
    for check, arrivals in zip(m.checks, m.timelines):
        once = check["rows"] == check["distinct"] == expected and check["same_companies"]
        complete = check["done"] and check["pages"] == args.lists
        right = right and once and complete and check["filled"] == expected
        order = stretches(arrivals)
        alone = len(order) == len(set(order))
        right = right and alone
        first = arrivals[0][0] / 1000.0 - m.start if arrivals else float("nan")
        last = arrivals[-1][0] / 1000.0 - m.start if arrivals else float("nan")
        print("  engine %s: %d rows, %d distinct pages, %d with every field, %s; %s (%d/%d "
              "pages); requests %.2f-%.2f s by %s%s"
              % (check["engine"], check["rows"], check["distinct"], check["filled"],
                 "each company once" if once else "WRONG COMPANIES",
                 "complete" if complete else "NOT COMPLETE", check["pages"], args.lists,
                 first, last, ",".join(order), "" if alone else " (TWO WORKERS AT ONCE)"))
    if m.claims_left:
        print("  %d claims still held after the run" % m.claims_left)
    return right


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="folder of corvane-cli and bench_collect_site")
    parser.add_argument("--engines", type=int, default=6, help="engines, one site each")
    parser.add_argument("--workers", type=int, default=3, help="workers of the shared run")
    parser.add_argument("--lists", type=int, default=50)
    parser.add_argument("--companies", type=int, default=20)
    parser.add_argument("--delay-ms", type=int, default=20)
    parser.add_argument("--threads", type=int, default=10, help="analysers per worker")
    parser.add_argument("--sites", type=int, default=2, help="engines at once per worker")
    parser.add_argument("--runs", type=int, default=3, help="pairs of measurements")
    parser.add_argument("--no-fsync", action="store_true", help="the server does not sync")
    parser.add_argument("--keep", action="store_true", help="keep the workers' folders")
    parser.add_argument("--server-log", help="log every statement, copy the server's log here")
    args = parser.parse_args()

    # A stop by signal still stops the server and the sites (below).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    cli = os.path.join(args.bin, "corvane-cli")
    sites, pg = [], None
    singles, shared, ratios, right = [], [], [], True
    try:
        pg = PgServer(fsync=not args.no_fsync,
                      log_to=os.path.abspath(args.server_log) if args.server_log else None)
        for _ in range(args.engines):
            sites.append(Site(os.path.join(args.bin, "bench_collect_site"), args.lists,
                              args.companies, args.delay_ms))
        print("%d sites: %d list pages x %d companies, %d ms per response; PostgreSQL in %s%s"
              % (args.engines, args.lists, args.companies, args.delay_ms, pg.dir,
                 "" if args.no_fsync else " (fsync on)"))
        print("%s, load average %.2f %.2f %.2f" % (time.strftime("%Y-%m-%d %H:%M UTC",
                                                               time.gmtime()), *os.getloadavg()))
        for run in range(1, args.runs + 1):
            print("run %d" % run)
            one = measure(cli, pg, sites, 1, "run%d_one" % run, args)
            right = describe(one, args) and right
            many = measure(cli, pg, sites, args.workers, "run%d_many" % run, args)
            right = describe(many, args) and right
            singles.append(one)
            shared.append(many)
            ratios.append(many.rate() / one.rate())
            print("  ratio %.2f" % ratios[-1])
    finally:
        for site in sites:
            site.close()
        if pg:
            pg.close()
    print()
    print("1 worker: %s companies/s (median %.0f)"
          % (" ".join("%.0f" % m.rate() for m in singles), median([m.rate() for m in singles])))
    print("%d workers: %s companies/s (median %.0f)"
          % (args.workers, " ".join("%.0f" % m.rate() for m in shared),
             median([m.rate() for m in shared])))
    print("ratio per run: %s, median %.2f (target >= 2.5)"
          % (" ".join("%.2f" % ratio for ratio in ratios), median(ratios)))
    crawl = [many.crawl_rate() / one.crawl_rate() for one, many in zip(singles, shared)]
    print("from the first request to the last response only: ratio per run %s, median %.2f"
          % (" ".join("%.2f" % ratio for ratio in crawl), median(crawl)))
    print("load average at the end %.2f %.2f %.2f" % os.getloadavg())
    print("every company stored once, every engine complete, no engine fetched by two workers "
          "at once: %s" % ("yes" if right else "NO"))
    return 0 if right else 1


if __name__ == "__main__":
    sys.exit(main())
