#!/usr/bin/env python3
# The mail reader's start, alone: readers of several builds (each a folder holding a release
# build's lumivex-mail-reader and liblumivex_mail.so) started on a socket pair, interleaved after a
# warm-up of each, and timed from their spawn to their answer of a first request (a message in
# windows-1251 with an encoded subject, so that a character set is converted); the reader's
# processor time and its peak memory (VmHWM) as well. Min / median / max of each and the ratio of
# the medians to the first folder's.
#   bench/ReaderStart.py [--runs N] FOLDER...
import argparse, base64, os, socket, statistics, struct, subprocess, time

READ_MESSAGE, MESSAGE, STATUS = 8, 68, 69  # MailWire's TKind

Text = "Привет, мир"
Raw = ("From: a@example.org\r\nSubject: =?windows-1251?B?" + base64.b64encode("Привет".encode("cp1251")).decode() +
       "?=\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=windows-1251\r\n\r\n").encode() + Text.encode("cp1251")


def frame(kind, *fields):
    body = bytes([kind, 0]) + b"".join(struct.pack("<Q", len(f)) + f for f in fields)
    return struct.pack("<I", len(body)) + body


def frames(sock):
    buffer = b""
    while True:
        if len(buffer) >= 4 and len(buffer) >= 4 + struct.unpack("<I", buffer[:4])[0]:
            size = struct.unpack("<I", buffer[:4])[0]
            yield buffer[4:4 + size]
            buffer = buffer[4 + size:]
            continue
        data = sock.recv(65536)
        if not data:
            raise RuntimeError("the reader ended")
        buffer += data


def start(folder):
    ours, its = socket.socketpair()
    began = time.perf_counter()
    reader = subprocess.Popen([folder + "/lumivex-mail-reader", str(os.getpid()), "0", "guard", "landlock", "own-trust"],
                              pass_fds=(3,), preexec_fn=lambda: os.dup2(its.fileno(), 3), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env={"LANG": "C.UTF-8"})
    its.close()
    ours.sendall(frame(READ_MESSAGE, Raw))
    message = b""
    for body in frames(ours):
        if body[0] == MESSAGE:
            message = body
        if body[0] == STATUS:
            break
    answered = time.perf_counter()
    peak = next(int(line.split()[1]) for line in open(f"/proc/{reader.pid}/status") if line.startswith("VmHWM"))
    ours.close()
    _, _, usage = os.wait4(reader.pid, 0)
    if Text.encode() not in message:
        raise RuntimeError(folder + ": the text was not converted")
    return (answered - began) * 1e3, (usage.ru_utime + usage.ru_stime) * 1e3, peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("folders", nargs="+")
    arguments = parser.parse_args()
    results = {folder: [] for folder in arguments.folders}
    for folder in results:
        start(folder)
    for _ in range(arguments.runs):
        for folder in results:
            results[folder].append(start(folder))
    first = arguments.folders[0]
    for index, name in enumerate(("answer ms", "cpu ms", "VmHWM kB")):
        base = statistics.median(r[index] for r in results[first])
        for folder, runs in results.items():
            values = [r[index] for r in runs]
            median = statistics.median(values)
            print(f"{name:9} {folder:28} min {min(values):8.1f} median {median:8.1f} max {max(values):8.1f}"
                  f"  ratio {median / base:.2f}")
    print("load average", " ".join(open("/proc/loadavg").read().split()[:3]))


main()
