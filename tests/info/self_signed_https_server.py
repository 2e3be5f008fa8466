#!/usr/bin/env python3
"""An HTTPS server on 127.0.0.1 with a freshly made self-signed certificate. It answers every GET
with 202, the status that announces a newer version, so a client that accepted the certificate
would see a notice. Prints its port on stdout, then serves until killed or until the process that started it ends.

    self_signed_https_server.py WORK_FOLDER
"""
import http.server
import os
import ssl
import subprocess
import sys
import threading
import time


class AnnounceNewVersion(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(202)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


def main():
    folder = sys.argv[1]
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), AnnounceNewVersion)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)

    parent = os.getppid()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)

    # The test owns this process: when it goes away, so does the server.
    while os.getppid() == parent:
        time.sleep(0.2)


if __name__ == "__main__":
    main()
