#pragma once
// Stand-in page processes for the view's side, written in Python: a script takes the view's
// first message (kind, body, descriptors; w and h from its record), then runs the case's
// lines, which answer with send(kind, body, fd), drawn(w, h, links, areas, text) and the rest.

#include <sys/stat.h>

#include <string>

#include "tests/support/TempFolder.h"

inline const char kPeerHead[] = R"py(#!/usr/bin/env python3
import mmap, socket, struct, time
s = socket.socket(fileno=3)
def exact(n):
    b = b''
    while len(b) < n:
        c = s.recv(n - len(b))
        if not c:
            raise SystemExit(0)
        b += c
    return b
def receive():
    msg, anc, flags, addr = s.recvmsg(8, socket.CMSG_SPACE(4))
    fds = []
    for level, kind, data in anc:
        fds += list(struct.unpack('i' * (len(data) // 4), data[:len(data) // 4 * 4]))
    kind, size = struct.unpack('<II', msg + exact(8 - len(msg)))
    return kind, exact(size), fds
def send(kind, body=b'', fd=None):
    head = struct.pack('<II', kind, len(body))
    if fd is None:
        s.sendall(head + body)
    else:
        s.sendmsg([head + body], [(socket.SOL_SOCKET, socket.SCM_RIGHTS, struct.pack('i', fd))])
def link(url_at, url_size, text_at, text_size, flags=0):
    return struct.pack('<5I', url_at, url_size, text_at, text_size, flags)
def area(x, y, w, h, index):
    return struct.pack('<iiiiI', x, y, w, h, index)
def drawn(w, h, links=(), areas=(), text=b''):
    return struct.pack('<iiIIII', w, h, len(links), len(areas), len(text), 0) + b''.join(links) + b''.join(areas) + text
def paint(fd, w, h):
    m = mmap.mmap(fd, w * h * 4)
    m[:] = b'\x00\x00\xff\x00' * (w * h)
kind, body, fds = receive()
w, h = struct.unpack('<ii', body[:8])
)py";

// The script of the lines, as the n-th stand-in of the folder; its path.
inline std::string WritePagePeer(const qrwtest::TempFolder& folder, int n, const std::string& lines)
{
    const std::string path = folder.File("peer" + std::to_string(n) + ".py");
    qrwtest::TempFolder::Write(path, kPeerHead + lines + "\n");
    chmod(path.c_str(), 0700);
    return path;
}
