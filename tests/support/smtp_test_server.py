"""A real SMTP server on 127.0.0.1 for the mail tests (Debian's python3-aiosmtpd).

Prints "PORT <n>" once it listens. Everything it sees goes into --dir:
events.log (one line per AUTH, MAIL and RCPT), and for the n-th accepted
message msg<n>.eml (the raw bytes) with what Python's own mail parser makes of
it: .subject and .body (UTF-8), .headers (one "Name: value" per line),
.attachment-name and .attachment (bytes), .envelope (sender, then recipients).
"""

import argparse
import asyncio
import email
import email.policy
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--auth", help="USER:PASSWORD the server accepts; AUTH is then required")
    parser.add_argument("--starttls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--implicit-tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--refuse", action="append", default=[], help="recipient to refuse")
    parser.add_argument("--drop", choices=["greeting", "data"])
    return parser.parse_args()


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def event(self, line):
        with open(os.path.join(self.folder, "events.log"), "a", encoding="utf-8") as log:
            log.write(line + "\n")

    def write(self, name, data):
        mode = "wb" if isinstance(data, bytes) else "w"
        encoding = None if isinstance(data, bytes) else "utf-8"
        with open(os.path.join(self.folder, name), mode, encoding=encoding) as out:
            out.write(data)

    def message(self, envelope):
        self.count += 1
        stem = f"msg{self.count}"
        raw = envelope.original_content
        self.write(stem + ".eml", raw)
        self.write(stem + ".envelope", "\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        parsed = email.message_from_bytes(raw, policy=email.policy.default)
        self.write(stem + ".headers", "".join(f"{k}: {v}\n" for k, v in parsed.items()))
        self.write(stem + ".subject", str(parsed.get("subject", "")))
        body = parsed.get_body(preferencelist=("plain",))
        self.write(stem + ".body", body.get_content() if body is not None else "")
        for part in parsed.iter_attachments():
            self.write(stem + ".attachment-name", part.get_filename() or "")
            self.write(stem + ".attachment", part.get_content())


def uses_tls(server):
    return server.transport is not None and server.transport.get_extra_info("ssl_object") is not None


class Handler:
    def __init__(self, recorder, refused, drop_at_data):
        self.recorder = recorder
        self.refused = refused
        self.drop_at_data = drop_at_data

    async def handle_MAIL(self, server, session, envelope, address, options):
        self.recorder.event(f"MAIL {address}")
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, options):
        self.recorder.event(f"RCPT {address}")
        if address in self.refused:
            return f"550 5.1.1 <{address}>: Recipient address rejected: no such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.drop_at_data:
            server.transport.abort()
            return None
        self.recorder.message(envelope)
        return "250 2.0.0 Message accepted"


def make_authenticator(recorder, expected):
    user, _, password = expected.partition(":")

    def authenticate(server, session, envelope, mechanism, auth_data):
        login = auth_data.login.decode() if isinstance(auth_data, LoginPassword) else "?"
        recorder.event(f"AUTH {mechanism} {login} tls={int(uses_tls(server))}")
        ok = isinstance(auth_data, LoginPassword) and auth_data.login == user.encode() \
            and auth_data.password == password.encode()
        return AuthResult(success=ok, handled=False)

    return authenticate


def tls_context(pair):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(pair[0], pair[1])
    return context


async def drop_greeting(reader, writer):
    writer.close()


async def main():
    args = parse_args()
    recorder = Recorder(args.dir)
    loop = asyncio.get_running_loop()
    if args.drop == "greeting":
        server = await asyncio.start_server(drop_greeting, "127.0.0.1", 0)
    else:
        handler = Handler(recorder, set(args.refuse), args.drop == "data")
        options = {"hostname": "corvane.test", "auth_require_tls": False}
        if args.auth:
            options["authenticator"] = make_authenticator(recorder, args.auth)
            options["auth_required"] = True
        if args.starttls:
            options["tls_context"] = tls_context(args.starttls)
        implicit = tls_context(args.implicit_tls) if args.implicit_tls else None
        server = await loop.create_server(
            lambda: SMTP(handler, **options), "127.0.0.1", 0, ssl=implicit)
    print(f"PORT {server.sockets[0].getsockname()[1]}", flush=True)
    await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
