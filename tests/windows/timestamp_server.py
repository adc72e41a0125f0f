#!/usr/bin/env python3
"""A local RFC 3161 timestamp authority for the signing tests: `openssl ts -reply`
behind an HTTP server on loopback.

Usage: timestamp_server.py CONFIG PORT_FILE OWNER_PID

Listens on 127.0.0.1 on a port the system picks (so no other program can hold it),
writes that port to PORT_FILE, and answers every POST of a timestamp query
(application/timestamp-query) with openssl's reply, signed with the authority that
CONFIG (an openssl configuration with a [tsa] section) names. It ends by itself once
the process OWNER_PID (the test script's shell) is gone.
"""
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time


class TimestampHandler(http.server.BaseHTTPRequestHandler):
    config = ""

    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with tempfile.TemporaryDirectory() as work:
            query_file = os.path.join(work, "query.tsq")
            reply_file = os.path.join(work, "reply.tsr")
            with open(query_file, "wb") as out:
                out.write(query)
            result = subprocess.run(["openssl", "ts", "-reply", "-config", self.config, "-queryfile", query_file,
                                     "-out", reply_file], capture_output=True)
            if result.returncode != 0:
                self.send_error(500, result.stderr.decode(errors="replace")[:200])
                return
            with open(reply_file, "rb") as source:
                reply = source.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, format, *args):
        sys.stderr.write("timestamp server: " + (format % args) + "\n")


def stop_when_owner_ends(server, owner):
    while True:
        try:
            os.kill(owner, 0)
        except ProcessLookupError:
            break
        time.sleep(1)
    server.shutdown()


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: timestamp_server.py CONFIG PORT_FILE OWNER_PID")
    TimestampHandler.config = os.path.abspath(sys.argv[1])
    server = http.server.HTTPServer(("127.0.0.1", 0), TimestampHandler)
    with open(sys.argv[2] + ".partial", "w") as out:
        out.write(str(server.server_address[1]))
    os.replace(sys.argv[2] + ".partial", sys.argv[2])
    threading.Thread(target=stop_when_owner_ends, args=(server, int(sys.argv[3])), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
