#!/usr/bin/env python3
"""The tests' sharing web service: answers the client's POSTs to
/Tarnwell/Websrv.dll?VERB from a table, on 127.0.0.1 only, over plain HTTP or,
given a certificate and key, over TLS.

The table (--answers FILE, JSON) maps a verb to a list of answers, taken in
order, the last one repeated; a verb not in it is answered 404. A GET of the
service's page (the client's connection test) is answered 200. Each request
is recorded as a line of JSON in --record FILE: the peer, the verb, the agent
and the body's lines, with every line that holds a password replaced by its
SHA-256 (nothing secret is written down). The port chosen is written to
--port-file once the service listens. Given --parent PID, the service ends
when that process has gone, so that a test killed before it could stop the
service leaves nothing running."""
import argparse
import hashlib
import http.server
import json
import os
import ssl
import threading
import time

# The body lines that hold a password, by verb (from 0).
SECRET_LINES = {
    "finduser": {1}, "banuser": {1}, "unbanuser": {1}, "banlist": {1},
    "register": {2},  # after the column header and the user name
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--answers", required=True)
    parser.add_argument("--record", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--parent", type=int)
    args = parser.parse_args()
    table = json.load(open(args.answers))
    taken = {}
    lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):
            pass

        def do_GET(self):
            # The connection test: the service's page is there.
            with lock:
                with open(args.record, "a") as out:
                    out.write(json.dumps({"peer": self.client_address[0], "method": "GET", "path": self.path,
                                          "agent": self.headers.get("User-Agent", "")}) + "\n")
            data = b"ok"
            self.send_response(200 if self.path.startswith("/Tarnwell/Websrv.dll") else 404)
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data)

        def do_POST(self):
            length = min(int(self.headers.get("Content-Length", "0") or 0), 1 << 20)
            body = self.rfile.read(length).decode("latin-1")
            verb = self.path.split("?", 1)[1] if "?" in self.path else ""
            lines = body.split("\n")
            if lines and lines[-1] == "":
                lines.pop()
            secret = SECRET_LINES.get(verb, set())
            shown = ["sha256:" + hashlib.sha256(line.encode("latin-1")).hexdigest() if i in secret else line
                     for i, line in enumerate(lines)]
            with lock:
                with open(args.record, "a") as out:
                    out.write(json.dumps({"peer": self.client_address[0], "method": "POST", "path": self.path.split("?")[0],
                                          "verb": verb, "agent": self.headers.get("User-Agent", ""),
                                          "lines": shown}) + "\n")
                answers = table.get(verb)
                answer = None
                if answers:
                    at = taken.get(verb, 0)
                    answer = answers[min(at, len(answers) - 1)]
                    taken[verb] = at + 1
            data = (answer if answer is not None else "").encode("latin-1")
            self.send_response(200 if answer is not None else 404)
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(args.port_file + ".part", "w") as out:
        out.write(str(server.server_address[1]))
    os.replace(args.port_file + ".part", args.port_file)
    if args.parent:
        threading.Thread(target=end_with, args=(args.parent,), daemon=True).start()
    server.serve_forever()


def end_with(parent):
    while True:
        try:
            os.kill(parent, 0)
        except ProcessLookupError:
            os._exit(0)
        time.sleep(0.2)


if __name__ == "__main__":
    main()
