#!/usr/bin/python3
"""A local SMTP server for the e-mail tests (Debian's python3-aiosmtpd).

Makes its own certificates with openssl in --dir: an authority (ca.pem) and a server
certificate it signed for 127.0.0.1 and localhost, plus a self-signed one. Listens on a free
port of 127.0.0.1, requires STARTTLS (and a login with --user/--password), writes the port to
<dir>/port when it is ready, and every message it takes to <dir>/msg-<n>.eml with its envelope
in <dir>/msg-<n>.json. Ends by itself after --lifetime seconds.
"""
import argparse
import email
import email.policy
import json
import os
import socket
import ssl
import subprocess
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, SMTP


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def make_certs(d):
    ca_key, ca = os.path.join(d, "ca.key"), os.path.join(d, "ca.pem")
    if os.path.exists(ca):
        return
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca,
            "-days", "2", "-subj", "/CN=Quintrel Test Authority")
    key, csr, crt = (os.path.join(d, n) for n in ("server.key", "server.csr", "server.pem"))
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr,
            "-subj", "/CN=localhost")
    ext = os.path.join(d, "san.cnf")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
            "-out", crt, "-days", "2", "-extfile", ext)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
            os.path.join(d, "self.key"), "-out", os.path.join(d, "self.pem"), "-days", "2",
            "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost")


class Store:
    def __init__(self, d):
        self.d = d
        self.n = 0

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        base = os.path.join(self.d, "msg-%d" % self.n)
        with open(base + ".eml.part", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        # The message as a mail reader sees it: decoded headers, the text, the attachments.
        msg = email.message_from_bytes(envelope.original_content or envelope.content,
                                       policy=email.policy.default)
        info = {"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                "authenticated": bool(session.authenticated),
                "content_type": msg.get_content_type(),
                "headers": {k: str(v) for k, v in msg.items()}, "attachments": []}
        for part in msg.walk():
            if part.get_content_disposition() == "attachment":
                name = part.get_filename()
                info["attachments"].append(name)
                with open(base + ".att-" + name, "wb") as f:
                    f.write(part.get_payload(decode=True))
            elif part.get_content_type() == "text/plain" and "text" not in info:
                info["text"] = part.get_content()
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump(info, f, indent=1, sort_keys=True, ensure_ascii=False)
        os.rename(base + ".eml.part", base + ".eml")
        return "250 Message accepted for delivery"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--cert", choices=["trusted", "selfsigned", "none"], default="trusted")
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--lifetime", type=float, default=120)
    a = p.parse_args()
    make_certs(a.dir)

    context = None
    if a.cert != "none":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        name = "server" if a.cert == "trusted" else "self"
        context.load_cert_chain(os.path.join(a.dir, name + ".pem"),
                                os.path.join(a.dir, name + ".key"))

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (a.user is not None and auth_data.login.decode() == a.user
              and auth_data.password.decode() == a.password)
        return AuthResult(success=ok, handled=False)

    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    kwargs = dict(hostname="127.0.0.1", port=port, require_starttls=context is not None,
                  auth_require_tls=True)
    if context is not None:
        kwargs["tls_context"] = context
    if a.user is not None:
        kwargs["authenticator"] = authenticator
        kwargs["auth_required"] = True
    else:
        kwargs["authenticator"] = lambda *args: AuthResult(success=False, handled=False)
    controller = Controller(Store(a.dir), **kwargs)
    controller.start()
    with open(os.path.join(a.dir, "port.part"), "w") as f:
        f.write(str(port))
    os.rename(os.path.join(a.dir, "port.part"), os.path.join(a.dir, "port"))
    try:
        time.sleep(a.lifetime)
    finally:
        controller.stop()


if __name__ == "__main__":
    sys.exit(main())
