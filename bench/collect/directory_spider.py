"""Crawls the benchmark's directory site the way a corvane engine does.

Run with: scrapy runspider directory_spider.py -a engine=SITE.cpt -a out=ROWS.db

The list-page addresses, the list expression and the field expressions are
read from the engine file the harness imports into corvane, so both crawlers
use the same regular expressions (byte-wise, on the GBK page, "." matching
line breaks). Companies go into an SQLite table.
"""

import re
import sqlite3

import scrapy

# Fields of an engine-file line (GBK, "^"-separated, escaped).
LIST_TEMPLATE, LIST_URLS, NAME = 1, 2, 3
PAGE_COUNT = 14
FIELDS = {"contact": 4, "tel": 7, "fax": 8, "address": 9, "postcode": 10,
          "email": 11, "homepage": 12}
COLUMNS = ["name"] + list(FIELDS) + ["source"]


def read_engine(path):
    with open(path, "rb") as f:
        line = f.read().split(b"\r\n")[0]
    fields = []
    for field in line.split(b"^"):
        field = field.replace(b"\x1e", b"\r\n").replace(b"\x1f", b"\n")
        fields.append(field.replace(b"\x14", b" ").replace(b"\x0c", b"^"))
    return fields


def values(expression, page):
    # Group 1 of every match, "^"-joined, as the field templates give them.
    found = [m.group(1) for m in expression.finditer(page)]
    return b"^".join(found).decode("gbk", "replace").strip()


class DirectorySpider(scrapy.Spider):
    name = "directory"
    custom_settings = {
        "CONCURRENT_REQUESTS": 10,
        "CONCURRENT_REQUESTS_PER_DOMAIN": 10,
        "CONCURRENT_REQUESTS_PER_IP": 0,
        "DOWNLOAD_DELAY": 0,
        "ROBOTSTXT_OBEY": False,
        "AUTOTHROTTLE_ENABLED": False,
        "HTTPCACHE_ENABLED": False,
        "TELNETCONSOLE_ENABLED": False,
        "LOG_LEVEL": "WARNING",
        "REQUEST_FINGERPRINTER_IMPLEMENTATION": "2.7",
    }

    def __init__(self, engine, out, **kwargs):
        super().__init__(**kwargs)
        fields = read_engine(engine)
        list_expression, _, link_template = fields[LIST_TEMPLATE].partition(b"||")
        if link_template != b"(ID)":
            raise ValueError("the spider follows group 1 of the list expression only")
        self.list_expression = re.compile(list_expression, re.DOTALL)
        self.name_expression = re.compile(fields[NAME], re.DOTALL)
        self.field_expressions = {key: re.compile(fields[i], re.DOTALL)
                                  for key, i in FIELDS.items()}
        url_template = fields[LIST_URLS].decode("gbk")
        pages = int(fields[PAGE_COUNT])
        self.start_urls = [url_template.replace("(PAGENUM)", str(page))
                           for page in range(1, pages + 1)]
        self.db = sqlite3.connect(out)
        self.db.execute("CREATE TABLE IF NOT EXISTS companies(%s)" % ", ".join(COLUMNS))

    def parse(self, response):
        for match in self.list_expression.finditer(response.body):
            link = match.group(1).decode("gbk").strip()
            yield response.follow(link, callback=self.parse_company)

    def parse_company(self, response):
        name = values(self.name_expression, response.body)
        if not name:
            return
        item = {"name": name}
        for key, expression in self.field_expressions.items():
            item[key] = values(expression, response.body)
        item["source"] = response.url
        self.db.execute("INSERT INTO companies VALUES(%s)" % ", ".join("?" * len(COLUMNS)),
                        [item[column] for column in COLUMNS])
        yield item

    def closed(self, reason):
        self.db.commit()
        self.db.close()
