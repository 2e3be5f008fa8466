#!/usr/bin/env python3
"""HTTPS update servers on 127.0.0.1 for the version check's tests, with certificates made here by
a certificate authority of their own (WORK_FOLDER/ca.pem, which no system trusts):

  trusted      a certificate for 127.0.0.1 from that authority; its paths choose how it answers
               (ANSWERS below);
  other-host   a certificate from that authority for another host name;
  self-signed  a certificate for 127.0.0.1 that nobody vouches for.

The last two answer 202 to everything, so only their certificates keep a client from a notice.
Prints "TRUSTED_PORT OTHER_HOST_PORT SELF_SIGNED_PORT" on one line, appends each request's path to
WORK_FOLDER/requests.log, and serves until killed or until the process that started it ends.

    tls_update_server.py WORK_FOLDER
"""
import fcntl
import os
import socket
import ssl
import struct
import subprocess
import sys
import termios
import threading
import time

NOTICE = b"A newer version is available.\n"


def send_and_close_without_alert(connection, data):
    """Sends the whole answer, then closes the TCP connection without the TLS close alert, as many
    servers do. The answer and the closing go out in one segment, so the client meets them at once."""
    connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_CORK, 1)
    connection.sendall(data)
    connection.close()


def send_and_reset(connection, data):
    """Sends `data`, waits until the client's system has taken all of it (a reset discards what is
    still unsent), then resets the connection."""
    connection.sendall(data)
    deadline = time.monotonic() + 5
    while struct.unpack("i", fcntl.ioctl(connection.fileno(), termios.TIOCOUTQ, b"\0" * 4))[0] > 0:
        if time.monotonic() > deadline:
            break
        time.sleep(0.005)
    connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    connection.close()


def wait_for_client_to_close(connection):
    try:
        while connection.recv(1024):
            pass
    except OSError:
        pass
    connection.close()


def close_delimited(connection):
    send_and_close_without_alert(connection, b"HTTP/1.0 202 Accepted\r\nContent-Type: text/plain\r\n\r\n" + NOTICE)


def keep_alive(connection):
    connection.sendall(b"HTTP/1.1 202 Accepted\r\nContent-Length: %d\r\nConnection: keep-alive\r\n\r\n%s"
                       % (len(NOTICE), NOTICE))
    wait_for_client_to_close(connection)


def chunked_cut_short(connection):
    # One chunk, then the connection ends where the next chunk (or the last, empty one) should be.
    send_and_close_without_alert(connection, b"HTTP/1.1 202 Accepted\r\nTransfer-Encoding: chunked\r\n\r\n"
                                 b"%x\r\n%s\r\n" % (len(NOTICE), NOTICE))


def empty_body(connection):
    send_and_close_without_alert(connection, b"HTTP/1.0 202 Accepted\r\n\r\n")


def reset_before_body(connection):
    send_and_reset(connection, b"HTTP/1.1 202 Accepted\r\nContent-Length: %d\r\n\r\n" % len(NOTICE))


def longer_than_announced(connection):
    send_and_close_without_alert(connection, b"HTTP/1.1 202 Accepted\r\nContent-Length: 4\r\n\r\n" + NOTICE)


def newer_version_in_200(connection):
    body = b"A newer version, 2.0.0, is available."
    send_and_close_without_alert(connection, b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n%s" % (len(body), body))


def status_line_cut(connection):
    send_and_close_without_alert(connection, b"HTTP/1.1 202 Acc")


def accepted_with_length(connection):
    send_and_close_without_alert(connection, b"HTTP/1.1 202 Accepted\r\nContent-Length: 0\r\n\r\n")


def hop(connection, remaining):
    """/hop/N redirects to /hop/N-1 over the same server; /hop/0 answers 202."""
    if remaining == 0:
        accepted_with_length(connection)
    else:
        send_and_close_without_alert(connection, b"HTTP/1.1 302 Found\r\nLocation: /hop/%d\r\nContent-Length: 0\r\n"
                                     b"Connection: close\r\n\r\n" % (remaining - 1))


ANSWERS = {
    "/close-delimited": close_delimited,
    "/keep-alive": keep_alive,
    "/chunked-cut-short": chunked_cut_short,
    "/empty-body": empty_body,
    "/reset-before-body": reset_before_body,
    "/longer-than-announced": longer_than_announced,
    "/newer-version-in-200": newer_version_in_200,
    "/status-line-cut": status_line_cut,
    "/silent": wait_for_client_to_close,  # after the handshake and the request, nothing
}


class Servers:
    def __init__(self, folder):
        self.folder = folder
        self.log_lock = threading.Lock()

    def log_request(self, path):
        with self.log_lock, open(os.path.join(self.folder, "requests.log"), "a") as log:
            log.write(path + "\n")

    def serve(self, raw, context, answer_everything):
        try:
            connection = context.wrap_socket(raw, server_side=True)
        except (ssl.SSLError, OSError):
            raw.close()  # the client refused the certificate
            return
        try:
            request = b""
            while b"\r\n\r\n" not in request:
                data = connection.recv(4096)
                if not data:
                    connection.close()
                    return
                request += data
            path = request.split(b" ")[1].decode().split("?")[0]
            self.log_request(path)
            if answer_everything:
                accepted_with_length(connection)
            elif path.startswith("/hop/"):
                hop(connection, int(path[len("/hop/"):]))
            else:
                ANSWERS[path](connection)
        except OSError:
            connection.close()

    def listen(self, certificate, key, answer_everything=False):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        listener = socket.create_server(("127.0.0.1", 0))

        def accept_loop():
            while True:
                raw, _ = listener.accept()
                threading.Thread(target=self.serve, args=(raw, context, answer_everything), daemon=True).start()

        threading.Thread(target=accept_loop, daemon=True).start()
        return listener.getsockname()[1]


def openssl(*arguments):
    subprocess.run(["openssl", *arguments], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    path = lambda name: os.path.join(folder, name)
    new_key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *new_key, "-days", "2", "-subj", "/CN=Version check test authority",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign",
            "-keyout", path("ca.key"), "-out", path("ca.pem"))

    for name, alt_name in (("trusted", "IP:127.0.0.1"), ("other-host", "DNS:other-host.invalid")):
        with open(path(name + ".ext"), "w") as extensions:
            extensions.write("subjectAltName=%s\nextendedKeyUsage=serverAuth\n" % alt_name)
        openssl("req", "-new", *new_key, "-subj", "/CN=" + alt_name.split(":")[1], "-keyout", path(name + ".key"),
                "-out", path(name + ".csr"))
        openssl("x509", "-req", "-in", path(name + ".csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
                "-CAcreateserial", "-days", "2", "-extfile", path(name + ".ext"), "-out", path(name + ".pem"))

    openssl("req", "-x509", *new_key, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
            "subjectAltName=IP:127.0.0.1", "-keyout", path("self-signed.key"), "-out", path("self-signed.pem"))


def main():
    folder = sys.argv[1]
    make_certificates(folder)
    servers = Servers(folder)
    path = lambda name: os.path.join(folder, name)
    ports = [
        servers.listen(path("trusted.pem"), path("trusted.key")),
        servers.listen(path("other-host.pem"), path("other-host.key"), answer_everything=True),
        servers.listen(path("self-signed.pem"), path("self-signed.key"), answer_everything=True),
    ]
    print(*ports, flush=True)

    # The test owns this process: when it goes away, so do the servers.
    parent = os.getppid()
    while os.getppid() == parent:
        time.sleep(0.2)


if __name__ == "__main__":
    main()
