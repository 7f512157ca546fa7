"""CPU-bound whole-run benchmark: the generated directory site as static GBK
files behind nginx, where pages come back at once.

Writes every page of bench_collect_site (500 list pages x 20 companies by
default) to a folder, serves it with nginx on 127.0.0.1 (Debian's
nginx-light, a generated config), then prints pages per second for
`curl --parallel --parallel-max 10` fetching the same pages (the fetch-only
ceiling), `corvane-cli search --threads 10` (every field template applied,
saved to cominfo.jdb) and Scrapy.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from run_collect import STORED_FIELDS, Site, companies, engine_line, run_cli, scrapy_command, timed

HERE = os.path.dirname(os.path.abspath(__file__))
LINK = re.compile(rb'<a class="co" href="([^"]+)"')

NGINX_CONFIG = """worker_processes 1;
daemon off;
pid {work}/nginx.pid;
error_log {work}/nginx-error.log;
events {{ worker_connections 1024; }}
http {{
    access_log off;
    default_type text/html;
    keepalive_requests 1000000;
    client_body_temp_path {work}/tmp;
    server {{
        listen 127.0.0.1:{port};
        root {root};
    }}
}}
"""


def write_site(program, lists, per_list, root):
    """Every page of the generated site under root, as the server sends it."""
    site = Site(program, lists, per_list, 0)
    try:
        def save(path):
            with urllib.request.urlopen(site.base_url.rstrip("/") + path) as answer:
                body = answer.read()
            target = os.path.join(root, path.lstrip("/"))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(body)
            return body

        with concurrent.futures.ThreadPoolExecutor(10) as pool:
            list_paths = ["/list/%d.html" % page for page in range(1, lists + 1)]
            company_paths = []
            for body in pool.map(save, list_paths):
                company_paths += [link.decode() for link in LINK.findall(body)]
            list(pool.map(save, company_paths))
        return list_paths + company_paths
    finally:
        site.close()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_nginx(work, root):
    port = free_port()
    os.makedirs(os.path.join(work, "tmp"), exist_ok=True)
    config = os.path.join(work, "nginx.conf")
    with open(config, "w") as f:
        f.write(NGINX_CONFIG.format(work=work, port=port, root=root))
    nginx = subprocess.Popen(["/usr/sbin/nginx", "-c", config, "-e", work + "/nginx-error.log"])
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return nginx, "http://127.0.0.1:%d/" % port
        except OSError:
            time.sleep(0.05)
    nginx.kill()
    sys.exit("nginx did not start; see " + work + "/nginx-error.log")


def run_curl(base, paths, work):
    config = os.path.join(work, "curl.txt")
    with open(config, "w") as f:
        for path in paths:
            f.write('url = "%s"\noutput = "/dev/null"\n' % (base.rstrip("/") + path))
    command = ["curl", "--silent", "--parallel", "--parallel-max", "10", "--config", config]
    return timed(command, os.path.join(work, "curl.log"))


def run_corvane(cli, work, base, args, index):
    """One search of the whole site into a fresh data folder; returns
    (wall seconds, CPU seconds, peak MB, exit code, companies, with every field)."""
    data = os.path.join(work, "data-%d" % index)
    run_cli(cli, data, "init")
    industry = run_cli(cli, data, "category", "add", "--industry", "--parent", "0",
                       "Bench site").split()[0]
    engine_file = os.path.join(work, "site.cpt")
    engine = run_cli(cli, data, "engine", "import", engine_file, "--industry",
                     industry).split()[0]
    search = [cli, "--data", data, "search", "--engine", engine, "--threads",
              str(args.threads), "--sites", "1"]
    if args.perf:
        search = ["perf", "record", "-F", "999", "-g", "-o", args.perf, "--"] + search
    if index == 0:
        print("$ " + " ".join(search))
    span, peak, cpu, code = timed(search, os.path.join(work, "corvane-%d.log" % index))
    rows = companies(os.path.join(data, "cominfo.jdb"),
                     "SELECT %s FROM cominfo" % ", ".join(STORED_FIELDS))
    shutil.rmtree(data)
    return span[1] - span[0], cpu, peak, code, len(rows), sum(1 for row in rows if all(row))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="folder with corvane-cli and bench_collect_site")
    parser.add_argument("--lists", type=int, default=500)
    parser.add_argument("--companies", type=int, default=20, help="companies per list page")
    parser.add_argument("--threads", type=int, default=10)
    parser.add_argument("--runs", type=int, default=3,
                        help="curl and corvane alternate this many times (the load changes)")
    parser.add_argument("--no-scrapy", action="store_true")
    parser.add_argument("--perf", help="record the search with perf into this file")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="corvane-static-")
    os.chmod(work, 0o755)  # nginx's worker reads the pages as another user
    root = os.path.join(work, "site")
    cli = os.path.join(args.bin, "corvane-cli")
    paths = write_site(os.path.join(args.bin, "bench_collect_site"), args.lists, args.companies,
                       root)
    nginx, base = start_nginx(work, root)
    try:
        print("%d static pages served by nginx at %s, load average %.1f"
              % (len(paths), base, os.getloadavg()[0]))
        engine_file = os.path.join(work, "site.cpt")
        with open(engine_file, "wb") as f:
            f.write(engine_line(base, args.lists))
        ratios = []
        for index in range(args.runs):
            span, _, _, code = run_curl(base, paths, work)
            curl_rate = len(paths) / (span[1] - span[0])
            print("curl --parallel --parallel-max 10: %.2f s, %.0f pages/s (exit %d)"
                  % (span[1] - span[0], curl_rate, code))
            wall, cpu, peak, code, stored, full = run_corvane(cli, work, base, args, index)
            ratios.append(len(paths) / wall / curl_rate)
            print("corvane-cli search: %.2f s, %.0f pages/s (%.2f x curl), CPU %.2f s, peak "
                  "memory %.1f MB, exit %d, %d companies stored (%d with every field)"
                  % (wall, len(paths) / wall, ratios[-1], cpu, peak, code, stored, full))
        print("corvane / curl, median of %d runs: %.2f (load average %.1f)"
              % (len(ratios), sorted(ratios)[len(ratios) // 2], os.getloadavg()[0]))
        if not args.no_scrapy:
            out = os.path.join(work, "scrapy.db")
            spider = scrapy_command() + ["runspider", os.path.join(HERE, "directory_spider.py"),
                                         "-a", "engine=" + engine_file, "-a", "out=" + out]
            print("$ " + " ".join(spider))
            span, peak, cpu, code = timed(spider, os.path.join(work, "scrapy.log"))
            wall = span[1] - span[0]
            print("scrapy: %.2f s, %.0f pages/s (%.2f x the last curl), CPU %.2f s, peak memory "
                  "%.1f MB, exit %d" % (wall, len(paths) / wall, len(paths) / wall / curl_rate,
                                        cpu, peak, code))
    finally:
        nginx.terminate()
        nginx.wait()
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
