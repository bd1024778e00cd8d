#!/usr/bin/python3
"""A mail server on loopback that stands in for a venue's own, for tests.

    mail_server.py --dir DIR [--authority DIR] [--mode starttls|tls|plain|silent] [--certificate good|wrong]
                   [--user NAME:PASSWORD]...

With --certificates-only it makes the certificates (good.pem and good-key.pem also name the sending services'
and the revenue service's hosts, for the HTTPS stand-ins) and ends. Otherwise it prints one line, {"port": N}, once it listens, and serves until it is ended. authority.pem in the authority's
folder (DIR unless given) is the test authority that signs its certificate for "localhost" and 127.0.0.1, both
made with openssl when missing; "wrong" serves a certificate that the authority never signed. "starttls" offers STARTTLS and takes nothing else before
it, "tls" speaks TLS from the first byte, "plain" offers no STARTTLS at all, and "silent" accepts connections
and never says a word. Sign-in takes PLAIN and LOGIN, and only under TLS; each envelope names the login that
signed in, or null.

What it answers is scripted by the recipient's local part: "reply-451" and "reply-550" at RCPT, "data-451" and
"data-550" after the data, "silent" never answers RCPT, "hold-N" keeps the data N seconds before it says 250,
and "slow-N" waits N seconds before it answers RCPT and N more before it answers the data. Everything else is
accepted. What arrives is kept in DIR/messages, one file per Message-ID (so a message sent twice is kept once),
and each envelope is a line of DIR/envelopes.jsonl.
"""

import argparse
import asyncio
import hashlib
import json
import os
import re
import ssl
import subprocess
import logging
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


# The outside services' hosts that the stand-ins answer for, once the headless host routes them to loopback.
OUTSIDE_HOSTS = ["mail.test", "api.resend.com", "api.sendgrid.com", "api.postmarkapp.com", "api.mailgun.net",
                 "api.eu.mailgun.net", "services.rs.ge", "eapi.rs.ge", "api.rs.ge", "eservices.rs.ge",
                 "www.revenue.mof.ge"]


# aiosmtpd logs a warning about its own older name for what a sign-in gave, which nothing here uses, and each
# session that a scripted failure ends.
logging.getLogger("mail.log").setLevel(logging.CRITICAL)


def openssl(*arguments):
    subprocess.run(["openssl", *arguments], check=True, capture_output=True)


def make_certificates(folder, authority_folder):
    """The authority unless it is there, a server certificate that it signs and one that nobody signs."""
    authority = os.path.join(authority_folder, "authority.pem")
    key = os.path.join(authority_folder, "authority-key.pem")
    if not os.path.exists(authority):
        openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "3650",
                "-subj", "/CN=Tessaron test authority", "-keyout", key, "-out", authority + ".tmp")
        os.rename(authority + ".tmp", authority)
    if os.path.exists(os.path.join(folder, "wrong.pem")):
        return
    extensions = os.path.join(folder, "server.ext")
    with open(extensions, "w") as file:
        names = ",".join(f"DNS:{host}" for host in OUTSIDE_HOSTS)
        file.write(f"subjectAltName=DNS:localhost,IP:127.0.0.1,{names}\nextendedKeyUsage=serverAuth\n")
    for name in ("good", "wrong"):
        server_key = os.path.join(folder, f"{name}-key.pem")
        request = os.path.join(folder, f"{name}.csr")
        openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj", "/CN=localhost",
                "-keyout", server_key, "-out", request)
        signer = ["-CA", authority, "-CAkey", key] if name == "good" else ["-signkey", server_key]
        openssl("x509", "-req", "-in", request, *signer, "-days", "3650", "-extfile", extensions,
                "-out", os.path.join(folder, f"{name}.pem"))


class Keeper:
    def __init__(self, folder, implicit_tls):
        self.folder = folder
        self.implicit_tls = implicit_tls
        os.makedirs(os.path.join(folder, "messages"), exist_ok=True)

    @staticmethod
    def local(address):
        return address.split("@", 1)[0].lower()

    async def handle_RCPT(self, server, session, envelope, address, options):
        local = self.local(address)
        if local == "silent":
            await asyncio.sleep(3600)
        if local.startswith("slow-"):
            await asyncio.sleep(float(local[len("slow-"):]))
        if local.startswith("reply-"):
            code = local[len("reply-"):]
            return f"{code} {'4.3.0 try again later' if code.startswith('4') else '5.1.1 no such mailbox here'}"
        envelope.rcpt_tos.append(address)
        return "250 2.1.5 OK"

    async def handle_DATA(self, server, session, envelope):
        locals_ = [self.local(address) for address in envelope.rcpt_tos]
        for local in locals_:
            if local in ("data-451", "data-550"):
                code = local[len("data-"):]
                return f"{code} {'4.3.0 later' if code == '451' else '5.7.1 refused by policy'}"
        data = envelope.original_content or envelope.content
        match = re.search(rb"^Message-ID:\s*(<[^>\r\n]*>)", data, re.MULTILINE | re.IGNORECASE)
        message_id = match.group(1).decode() if match else ""
        name = hashlib.sha256((message_id or data.decode("latin-1")).encode()).hexdigest()[:32]
        with open(os.path.join(self.folder, "messages", name + ".eml"), "wb") as file:
            file.write(data)
        with open(os.path.join(self.folder, "envelopes.jsonl"), "a") as file:
            file.write(json.dumps({
                "messageId": message_id,
                "from": envelope.mail_from,
                "to": envelope.rcpt_tos,
                "tls": self.implicit_tls or session.ssl is not None,
                "user": session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else None,
            }) + "\n")
        for local in locals_:
            for script in ("hold-", "slow-"):
                if local.startswith(script):
                    await asyncio.sleep(float(local[len(script):]))
        return f"250 2.0.0 Ok: queued as {name[:12]}"


def authenticator(users):
    def check(server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        given = (auth_data.login.decode(), auth_data.password.decode())
        return AuthResult(success=given in users, handled=False, auth_data=auth_data)
    return check


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--authority")
    parser.add_argument("--mode", default="starttls", choices=["starttls", "tls", "plain", "silent"])
    parser.add_argument("--certificate", default="good", choices=["good", "wrong"])
    parser.add_argument("--user", action="append", default=[])
    parser.add_argument("--certificates-only", action="store_true")
    options = parser.parse_args()
    os.makedirs(options.dir, exist_ok=True)
    make_certificates(options.dir, options.authority or options.dir)
    if options.certificates_only:
        return

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(options.dir, f"{options.certificate}.pem"),
                            os.path.join(options.dir, f"{options.certificate}-key.pem"))
    users = {tuple(user.split(":", 1)) for user in options.user}
    keeper = Keeper(options.dir, options.mode == "tls")

    def session():
        return SMTP(keeper, hostname="mail.test", ident="Tessaron test mail server",
                    tls_context=context if options.mode == "starttls" else None,
                    require_starttls=options.mode == "starttls",
                    # Under implicit TLS the whole connection is encrypted, though aiosmtpd only counts an
                    # upgrade: without this it would offer no sign-in there, and a client would send unsigned.
                    auth_require_tls=options.mode != "tls",
                    authenticator=authenticator(users), timeout=30)

    loop = asyncio.get_running_loop()
    if options.mode == "silent":
        async def stay_silent(reader, writer):
            await asyncio.sleep(3600)
        server = await asyncio.start_server(stay_silent, "127.0.0.1", 0)
    else:
        server = await loop.create_server(session, "127.0.0.1", 0,
                                          ssl=context if options.mode == "tls" else None)
    print(json.dumps({"port": server.sockets[0].getsockname()[1]}), flush=True)
    await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
