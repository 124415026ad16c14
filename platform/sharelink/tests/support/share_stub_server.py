#!/usr/bin/python3
"""The tests' sharing server: the server side of the sharing client's loopback
protocol (platform/sharelink/src/share_wire.h), on 127.0.0.1 only.

It is started by the tests and by the client under test (as the configured
server program), never reaches any other address, and ends on SrvShutdown,
on SIGTERM, or by itself after --idle-exit seconds without a request.

    share_stub_server.py [--runtime-dir DIR] [--script FILE] [--record FILE]
                         [--idle-exit SECONDS]

DIR defaults to $XDG_RUNTIME_DIR; the script to DIR/stub-script.json (none:
every call answers 0) and the record to DIR/stub-record.jsonl. The endpoint
goes to DIR/lumaro/exr9e.endpoint (folder 0700, file 0600).

The script is JSON: {"runs": [RUN, ...]}, where the n-th start of the server
in DIR (counted in DIR/stub-runs) plays RUN n, the last one again when there
are fewer. A RUN holds:
  "mode":          "normal", "impostor" (proves a wrong token) or "mute"
                   (never answers the hello)
  "statuses":      {"SrvConnect2": [6007, 0], ...} one status a call, 0 after
  "replies":       {"SrvGetServerInfo": "huge-text", ...} a broken reply for
                   every call of that procedure, or a list of them, one a
                   call and good replies after: huge-text, negative-count,
                   count-beyond, kind4, cut-short, silent, huge-record,
                   trailing, wrong-procedure, close
  "notifications": [{"id1", "id2", "code", "kind", fields...}, ...] texts and
                   byte blocks as hex
  "eventName":     the notification event's name (default "exr9e.notify")
  "ids":           the id list of SrvGetIdList (default [1, 2, 3])
  "searchResults": the rows an accepted SrvSearch answers with, queued as a
                   search acknowledgement (kind 1) and one search result
                   (kind 2) each under the request's search number: [{"name",
                   "size", "ownerName", "ownerId"}, ...], texts as hex; by
                   default two rows named after the search text
  "download":      {"content": hex}: an accepted SrvDownloadFile streams two
                   download progress records (kind 5: half, then all) under
                   the request's key and item id and, before the last, writes
                   the content to the destination path, which must be
                   absolute, free of "..", in a folder that exists, and no link
  "sharedListing": {"FOLDER": [{"entryKind", "entryId", "path", "size",
                   "privateFlag"}, ...]}: what SrvBrowseUser of that folder
                   queues, as own folder entries (kind 8, the first with word 0)
  "friendListing": {"FOLDER": [{"entryKind", "entryId", "name", "size",
                   "lockedFlag", "ownerId"}, ...]}: what SrvBrowseFolder of
                   that folder queues, as a friend's entries (kind 11)

A control record instead of a client's hello queues notifications on request
from a test: "LMCTL", the endpoint token in hex, then JSON {"notifications":
[...]} as in the script. A record with a wrong token is refused and logged.

The record has one JSON object a line: start, connect (with the peer's
address), bytes (every chunk received, hex), handshake, call (the decoded
in-parameters as [name, "text" or "number", value], texts in hex) and exit.
"""

import argparse
import hashlib
import hmac
import json
import os
import secrets
import signal
import socket
import struct
import sys
import threading
import time

I32, I64, U16, TEXT, BYTES = "i32", "i64", "u16", "text", "bytes"

BASIC = [("version", I32), ("userId", I64), ("password", TEXT), ("serverName", TEXT), ("serverPort", I32),
         ("fileTypes", TEXT), ("sharedFolder", TEXT), ("maxDownloads", I32), ("maxUploads", I32),
         ("chatEnabled", I32), ("reservedFlag", I32), ("clientProcessId", I32), ("useProxy", I32),
         ("webProxyAddress", TEXT), ("webProxyPort", I32), ("socksProxyAddress", TEXT), ("socksProxyPort", I32)]
CONNECT = BASIC + [("allowBrowserAccess", I32), ("bigPreviewSize", I32), ("smallPreviewSize", I32),
                   ("bigPreviewQuality", I32), ("smallPreviewQuality", I32), ("userName", TEXT),
                   ("proxyFieldsLocked", I32)]
PAIR = [("first", TEXT), ("second", TEXT)]
ITEM = [("key", I64), ("itemId", I64), ("text", TEXT)]
JOB = [("jobKey", I64), ("fileId", I64)]
QUERY = [("text", TEXT), ("searchKind", I32), ("option", I32), ("searchNumber", I64), ("flag", I32)]

PROCEDURES = {
    0: ("SrvProbe", [("value", U16)]),
    1: ("SrvConnect", BASIC),
    2: ("SrvShutdown", []),
    3: ("SrvGetServerInfo", []),
    4: ("SrvGetIdList", []),
    5: ("SrvMakeFolderPublic", PAIR),
    6: ("SrvMakeFolderPrivate", PAIR),
    7: ("SrvDownloadFile", ITEM),
    8: ("SrvSetFriends", PAIR),
    9: ("SrvBrowseUser", [("entryId", I64)]),
    10: ("SrvSearchV1", QUERY),
    11: ("SrvSearch", QUERY + [("extra1", I32), ("extra2", I32), ("scope", I32)]),
    12: ("SrvDownloadFound", [("ownerId", I64), ("entryId", I64), ("folderId", I64), ("destinationPath", TEXT),
                             ("fileName", TEXT), ("folderPassword", TEXT)]),
    13: ("SrvBrowseFolder", [("folderId", I64), ("userId", I64), ("folderPassword", TEXT), ("refresh", I32)]),
    14: ("SrvCancelDownload", JOB),
    15: ("SrvCancelUpload", JOB),
    16: ("SrvSendChat", ITEM),
    17: ("SrvGetNotification", [("waitMs", I32)]),
    0x100: ("SrvConnect2", CONNECT),
}
NUMBERS = {name: number for number, (name, _) in PROCEDURES.items()}
INFO_PROCEDURES = {"SrvConnect", "SrvConnect2", "SrvGetServerInfo"}

PAYLOADS = {
    1: [("word", I32)],
    2: [("name", TEXT), ("size", I32), ("ownerName", TEXT), ("ownerId", I64)],
    3: [("bytes", BYTES), ("word", I32)],
    5: [("reserved", I64), ("total", I32), ("done", I32), ("elapsed", I32), ("name", TEXT), ("word", I32)],
    6: [("total", I32), ("done", I32), ("elapsed", I32), ("name", TEXT), ("text", TEXT), ("userId", I64),
        ("word", I32)],
    7: [("text", TEXT)],
    8: [("entryKind", I32), ("entryId", I64), ("path", TEXT), ("size", I32), ("privateFlag", I32), ("word", I32)],
    9: [("word", I32)],
    10: [("userId", I64), ("online", I32)],
    11: [("entryKind", I32), ("entryId", I64), ("name", TEXT), ("size", I32), ("lockedFlag", I32), ("word", I32),
         ("ownerId", I64)],
    12: [("bytes", BYTES), ("word", I32), ("reserved", I64)],
    13: [("senderId", I64), ("text", TEXT)],
    14: [("userId", I64), ("reserved", I64)],
}

MAGIC = b"LMSH"
VERSION = 1
MAX_RECORD = 8 << 20
NOTHING_WAITING = 258


class Closed(Exception):
    pass


class Stub:
    def __init__(self, args):
        self.runtime = args.runtime_dir
        self.folder = os.path.join(self.runtime, "lumaro")
        self.endpoint = os.path.join(self.folder, "exr9e.endpoint")
        self.idle_exit = args.idle_exit
        self.lock = threading.Lock()
        self.queued = threading.Condition(self.lock)
        self.record_lock = threading.Lock()
        record = args.record or os.path.join(self.runtime, "stub-record.jsonl")
        self.record_file = os.fdopen(os.open(record, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o600), "a")
        self.run_number = self.count_run()
        self.run = self.load_run(args.script or os.path.join(self.runtime, "stub-script.json"))
        self.statuses = {name: list(values) for name, values in self.run.get("statuses", {}).items()}
        self.replies = self.run.get("replies", {})
        self.queue = list(self.run.get("notifications", []))
        self.event_name = self.run.get("eventName", "exr9e.notify").encode()
        self.token = secrets.token_bytes(32)
        self.last_request = time.monotonic()
        self.connections = 0

    def count_run(self):
        path = os.path.join(self.runtime, "stub-runs")
        try:
            with open(path) as counter:
                number = int(counter.read().strip() or "0")
        except (OSError, ValueError):
            number = 0
        with open(path, "w") as counter:
            counter.write(str(number + 1))
        return number

    def load_run(self, path):
        try:
            with open(path) as script:
                runs = json.load(script).get("runs", [{}])
        except OSError:
            return {}
        return runs[min(self.run_number, len(runs) - 1)] if runs else {}

    def log(self, **event):
        with self.record_lock:
            self.record_file.write(json.dumps(event) + "\n")
            self.record_file.flush()

    # The endpoint file and the end of the server.
    def publish(self, port):
        os.makedirs(self.folder, mode=0o700, exist_ok=True)
        os.chmod(self.folder, 0o700)
        temp = os.path.join(self.folder, ".exr9e.endpoint.%d" % os.getpid())
        fd = os.open(temp, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        with os.fdopen(fd, "w") as out:
            out.write("port=%d\npid=%d\ntoken=%s\n" % (port, os.getpid(), self.token.hex()))
            out.flush()
            os.fsync(out.fileno())
        os.rename(temp, self.endpoint)

    def finish(self, reason):
        try:
            with open(self.endpoint) as current:
                mine = ("pid=%d\n" % os.getpid()) in current.read()
            if mine:
                os.unlink(self.endpoint)
        except OSError:
            pass
        self.log(event="exit", reason=reason)
        os._exit(0)

    def watch_idle(self):
        while True:
            time.sleep(0.2)
            if time.monotonic() - self.last_request > self.idle_exit:
                self.finish("idle")

    def serve(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind(("127.0.0.1", 0))
        listener.listen(16)
        port = listener.getsockname()[1]
        signal.signal(signal.SIGTERM, lambda *_: self.finish("signal"))
        self.log(event="start", pid=os.getpid(), run=self.run_number, port=port)
        self.publish(port)
        threading.Thread(target=self.watch_idle, daemon=True).start()
        while True:
            peer_socket, peer = listener.accept()
            self.connections += 1
            threading.Thread(target=Connection(self, peer_socket, peer, self.connections).serve, daemon=True).start()

    # Scripted answers.
    def next_status(self, name):
        with self.lock:
            pending = self.statuses.get(name, [])
            return pending.pop(0) if pending else 0

    def next_broken_reply(self, name):
        with self.lock:
            broken = self.replies.get(name)
            if isinstance(broken, list):
                return broken.pop(0) if broken else None
            return broken

    def answer_search(self, values):
        number = values["searchNumber"]
        text = values["text"]
        rows = self.run.get("searchResults")
        if rows is None:
            rows = [{"name": (text + b" one.jpg").hex(), "size": 1000, "ownerName": b"stub".hex(), "ownerId": 11},
                    {"name": (text + b" two.lmd").hex(), "size": 1000000, "ownerName": b"stub".hex(), "ownerId": 12}]
        with self.queued:
            self.queue.append({"id1": number, "id2": 0, "code": 0, "kind": 1})
            for row, fields in enumerate(rows, 1):
                self.queue.append(dict(fields, id1=number, id2=100 + row, code=0, kind=2))
            self.queued.notify_all()

    def queue_notifications(self, notices):
        with self.queued:
            self.queue.extend(notices)
            self.queued.notify_all()

    def answer_download(self, values):
        content = bytes.fromhex(self.run.get("download", {}).get("content", ""))
        key, item, path = values["key"], values["itemId"], values["text"]
        name = os.path.basename(path).hex()
        progress = {"id1": key, "id2": item, "code": 0, "kind": 5, "total": len(content), "name": name}
        self.queue_notifications([dict(progress, done=len(content) // 2)])
        written = self.write_download(path, content)
        self.log(event="download", path=path.hex(), written=written)
        self.queue_notifications([dict(progress, done=len(content) if written else 0, code=0 if written else 6)])

    @staticmethod
    def write_download(path, content):
        try:
            text = path.decode()
        except UnicodeDecodeError:
            return False
        folder = os.path.dirname(text)
        if (not os.path.isabs(text) or ".." in text.split("/") or not os.path.isdir(folder)
                or os.path.islink(text) or os.path.realpath(folder) != os.path.normpath(folder)):
            return False
        fd = os.open(text, os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_NOFOLLOW, 0o600)
        with os.fdopen(fd, "wb") as out:
            out.write(content)
        return True

    def answer_listing(self, listing, folder, kind):
        entries = self.run.get(listing, {}).get(str(folder), [])
        notices = []
        for number, fields in enumerate(entries):
            notice = dict(fields, code=0, kind=kind)
            if kind == 8:
                notice.update(id1=folder, word=0 if number == 0 else 1)
            else:
                notice.update(id1=0, id2=folder, word=0)
            notices.append(notice)
        self.queue_notifications(notices)

    def next_notification(self, wait_ms):
        deadline = time.monotonic() + max(wait_ms, 0) / 1000.0
        with self.queued:
            while not self.queue:
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.queued.wait(left)
            return self.queue.pop(0)


def pack_text(data):
    return struct.pack("<I", len(data)) + data


def pack_fields(fields, values):
    out = b""
    for name, kind in fields:
        value = values.get(name, 0 if kind in (I32, I64, U16) else "")
        if kind == I32:
            out += struct.pack("<i", value)
        elif kind == I64:
            out += struct.pack("<q", value)
        elif kind == U16:
            out += struct.pack("<H", value)
        else:
            out += pack_text(bytes.fromhex(value))
    return out


def pack_notification(notice):
    head = struct.pack("<qqHI", notice.get("id1", 0), notice.get("id2", 0), notice.get("code", 0), notice["kind"])
    return head + pack_fields(PAYLOADS[notice["kind"]], notice)


class Connection:
    def __init__(self, stub, sock, peer, number):
        self.stub, self.sock, self.number = stub, sock, number
        stub.log(event="connect", connection=number, peer=peer[0], port=peer[1])

    def read_exact(self, size):
        data = b""
        while len(data) < size:
            chunk = self.sock.recv(min(size - len(data), 65536))
            if not chunk:
                raise Closed()
            self.stub.log(event="bytes", connection=self.number, hex=chunk.hex())
            data += chunk
        return data

    def read_record(self, limit):
        (length,) = struct.unpack("<I", self.read_exact(4))
        if length > limit:
            raise Closed()
        return self.read_exact(length)

    def send_record(self, body):
        self.sock.sendall(struct.pack("<I", len(body)) + body)

    def drain(self):
        # Records what else the client sends until it closes the connection.
        while True:
            self.read_exact(1)

    def serve(self):
        try:
            if self.handshake():
                while True:
                    self.call(self.read_record(MAX_RECORD))
        except (Closed, OSError, struct.error, KeyError):
            pass
        finally:
            self.sock.close()

    def control(self, record):
        stub = self.stub
        token, body = record[5:69], record[69:]
        if not hmac.compare_digest(token, stub.token.hex().encode()):
            stub.log(event="control", connection=self.number, accepted=False)
            return
        notices = json.loads(body.decode()).get("notifications", [])
        stub.log(event="control", connection=self.number, accepted=True, queued=len(notices))
        stub.queue_notifications(notices)
        self.send_record(b"OK")

    def handshake(self):
        stub = self.stub
        hello = self.read_record(1 << 20)
        if hello[:5] == b"LMCTL":
            self.control(hello)
            return False
        if len(hello) != 38 or hello[:4] != MAGIC or struct.unpack("<H", hello[4:6])[0] != VERSION:
            stub.log(event="handshake", connection=self.number, proved=False, reason="not a client hello")
            return False
        client_nonce = hello[6:]
        mode = stub.run.get("mode", "normal")
        if mode == "mute":
            self.drain()
        server_nonce = secrets.token_bytes(32)
        key = stub.token if mode == "normal" else secrets.token_bytes(32)
        proof = hmac.new(key, b"lumaro-share server" + client_nonce + server_nonce, hashlib.sha256).digest()
        self.send_record(MAGIC + struct.pack("<H", VERSION) + server_nonce + proof)
        if mode == "impostor":
            self.drain()
        answer = self.read_record(64)
        expected = hmac.new(stub.token, b"lumaro-share client" + server_nonce + client_nonce, hashlib.sha256).digest()
        proved = hmac.compare_digest(answer, expected)
        stub.log(event="handshake", connection=self.number, proved=proved)
        return proved

    def call(self, body):
        stub = self.stub
        stub.last_request = time.monotonic()
        (number,) = struct.unpack("<H", body[:2])
        name, fields = PROCEDURES[number]
        values, recorded, at = {}, [], 2
        for field, kind in fields:
            if kind == TEXT:
                (length,) = struct.unpack_from("<I", body, at)
                value = body[at + 4:at + 4 + length]
                if len(value) != length:
                    raise Closed()
                at += 4 + length
                recorded.append([field, "text", value.hex()])
            else:
                form = {I32: "<i", I64: "<q", U16: "<H"}[kind]
                (value,) = struct.unpack_from(form, body, at)
                at += struct.calcsize(form)
                recorded.append([field, "number", str(value)])
            values[field] = value
        if at != len(body):
            raise Closed()
        stub.log(event="call", connection=self.number, procedure=name, fields=recorded)
        broken = stub.next_broken_reply(name)
        if broken:
            return self.broken_reply(name, number, broken)
        if name == "SrvProbe":
            return self.send_record(struct.pack("<H", number))
        status = stub.next_status(name)
        reply = struct.pack("<HH", number, status)
        if name in INFO_PROCEDURES:
            reply += struct.pack("<i", os.getpid()) + pack_text(stub.event_name)
        elif name == "SrvGetIdList":
            ids = stub.run.get("ids", [1, 2, 3])
            reply += struct.pack("<I", len(ids)) + b"".join(struct.pack("<q", i) for i in ids)
        elif name == "SrvGetNotification":
            notice = stub.next_notification(values["waitMs"]) if status == 0 else None
            if notice is None:
                if status == 0:
                    status = NOTHING_WAITING
                reply = struct.pack("<HH", number, status)
                notice = {"kind": 1, "word": 0}
            reply += pack_notification(notice)
        self.send_record(reply)
        if name == "SrvSearch" and status == 0:
            stub.answer_search(values)
        if name == "SrvDownloadFile" and status == 0:
            stub.answer_download(values)
        if name == "SrvBrowseUser" and status == 0:
            stub.answer_listing("sharedListing", values["entryId"], 8)
        if name == "SrvBrowseFolder" and status == 0:
            stub.answer_listing("friendListing", values["folderId"], 11)
        if name == "SrvShutdown" and status == 0:
            stub.finish("shutdown")

    def broken_reply(self, name, number, broken):
        head = struct.pack("<HH", number, 0)
        if broken == "huge-text":
            if name == "SrvGetNotification":
                body = head + struct.pack("<qqHI", 1, 2, 0, 2) + struct.pack("<I", 1 << 31) + b"abcd"
            else:
                body = head + struct.pack("<iI", os.getpid(), 1 << 31) + b"abcd"
        elif broken == "negative-count":
            if name == "SrvGetNotification":
                body = head + struct.pack("<qqHI", 1, 2, 0, 3) + struct.pack("<I", 0xFFFFFFFF) + b"\0" * 8
            else:
                body = head + struct.pack("<I", 0xFFFFFFFF) + struct.pack("<q", 7)
        elif broken == "count-beyond":
            if name == "SrvGetNotification":
                body = head + struct.pack("<qqHI", 1, 2, 0, 3) + struct.pack("<I", 100) + b"x" * 10
            else:
                body = head + struct.pack("<I", 1000) + struct.pack("<qq", 7, 8)
        elif broken == "kind4":
            body = head + struct.pack("<qqHI", 1, 2, 0, 4) + struct.pack("<i", 0)
        elif broken == "cut-short":
            whole = head + struct.pack("<i", os.getpid()) + pack_text(b"cut short reply text")
            self.sock.sendall(struct.pack("<I", len(whole)) + whole[:len(whole) // 2])
            raise Closed()
        elif broken == "silent":
            self.drain()
        elif broken == "huge-record":
            self.sock.sendall(struct.pack("<I", 0x40000000) + head)
            raise Closed()
        elif broken == "trailing":
            body = head + (struct.pack("<i", os.getpid()) + pack_text(b"x") if name in INFO_PROCEDURES else b"")
            body += b"\1\2\3"
        elif broken == "wrong-procedure":
            body = struct.pack("<HH", number + 1, 0)
        else:  # close
            raise Closed()
        self.send_record(body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runtime-dir", default=os.environ.get("XDG_RUNTIME_DIR", ""))
    parser.add_argument("--script")
    parser.add_argument("--record")
    parser.add_argument("--idle-exit", type=float, default=30.0)
    args = parser.parse_args()
    if not args.runtime_dir.startswith("/"):
        sys.exit("share_stub_server: no runtime folder (XDG_RUNTIME_DIR or --runtime-dir)")
    Stub(args).serve()


if __name__ == "__main__":
    main()
