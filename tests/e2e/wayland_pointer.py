"""A pointer device for a headless wlroots compositor, which has none of its own: a virtual
pointer (wlr-virtual-pointer-unstable-v1) spoken straight over the Wayland socket, so that the
seat offers a pointer to its clients. The device lasts as long as the connection."""
import os
import socket
import struct
import time


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class VirtualPointer:
    MANAGER = "zwlr_virtual_pointer_manager_v1"

    def __init__(self, display_path, timeout=10):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        self.sock.connect(display_path)
        self.buffer = b""
        self.next_id = 2
        registry = self._new_id()
        self._send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
        globals_ = {}
        for obj, opcode, body in self._roundtrip():
            if obj == registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("<II", body)
                interface = body[8:8 + length - 1].decode()
                version = struct.unpack_from("<I", body, 8 + length + (-length % 4))[0]
                globals_[interface] = (name, version)
        if self.MANAGER not in globals_:
            raise RuntimeError(f"the compositor offers no {self.MANAGER}")
        name, _ = globals_[self.MANAGER]
        manager = self._new_id()
        self._send(registry, 0, struct.pack("<I", name) + _string(self.MANAGER) + struct.pack("<II", 1, manager))
        self.pointer = self._new_id()
        # create_virtual_pointer(seat = null: the compositor's default seat)
        self._send(manager, 0, struct.pack("<II", 0, self.pointer))
        self._roundtrip()

    def _new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def _send(self, obj, opcode, body=b""):
        self.sock.sendall(struct.pack("<II", obj, (8 + len(body)) << 16 | opcode) + body)

    def _roundtrip(self):
        """Events up to the answer of a wl_display.sync; fails on a protocol error."""
        callback = self._new_id()
        self._send(1, 0, struct.pack("<I", callback))
        events = []
        while True:
            while len(self.buffer) < 8:
                chunk = self.sock.recv(4096)
                if not chunk:
                    raise RuntimeError("the compositor closed the connection")
                self.buffer += chunk
            obj, word = struct.unpack_from("<II", self.buffer)
            size = word >> 16
            while len(self.buffer) < size:
                self.buffer += self.sock.recv(4096)
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if obj == 1 and word & 0xFFFF == 0:
                raise RuntimeError(f"Wayland protocol error: {body!r}")
            if obj == callback:
                return events
            events.append((obj, word & 0xFFFF, body))

    @staticmethod
    def _now():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    def move_to(self, x, y, width, height):
        """Absolute motion to (x, y) of the layout of size width x height."""
        self._send(self.pointer, 1, struct.pack("<IIIII", self._now(), x, y, width, height))
        self._send(self.pointer, 4)  # frame
        self._roundtrip()

    def button(self, pressed, code=0x110):  # BTN_LEFT
        self._send(self.pointer, 2, struct.pack("<III", self._now(), code, 1 if pressed else 0))
        self._send(self.pointer, 4)
        self._roundtrip()

    def close(self):
        self.sock.close()


def socket_path(runtime_dir, display):
    return display if os.path.isabs(display) else os.path.join(runtime_dir, display)
