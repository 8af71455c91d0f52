#!/usr/bin/env python3
"""Writes the class files of the kernel suite that no Java compiler of today makes, over the
stand-ins ecj compiled from the sources of the same names:

  kernel/OldConstants  a class of version 45.3 whose static initialiser and static methods
                       store into its own constant fields (legal for that version), and
                       methods that store into final fields of other classes
  kernel/Shrunk        the library class without the members the tests were compiled against
  kernel/Vanished      removed: a class the tests were compiled against that is gone
  kernel/HugeFrames    methods that declare 65535 locals and use a few of them

usage: generate_classes.py CLASS_DIR
"""
import os
import struct
import sys


class ClassFile:
    def __init__(self, name, superclass="java/lang/Object"):
        self.pool = [None]
        self.keys = {}
        self.this = self.class_ref(name)
        self.super = self.class_ref(superclass)
        self.fields = []
        self.methods = []

    def entry(self, key, data, slots=1):
        if key not in self.keys:
            self.keys[key] = len(self.pool)
            self.pool.append(data)
            for _ in range(slots - 1):
                self.pool.append(None)
        return self.keys[key]

    def utf8(self, text):
        raw = text.encode("utf-8")
        return self.entry(("utf8", text), b"\x01" + struct.pack(">H", len(raw)) + raw)

    def class_ref(self, name):
        return self.entry(("class", name), b"\x07" + struct.pack(">H", self.utf8(name)))

    def string(self, text):
        return self.entry(("string", text), b"\x08" + struct.pack(">H", self.utf8(text)))

    def integer(self, value):
        return self.entry(("int", value), b"\x03" + struct.pack(">i", value))

    def long(self, value):
        return self.entry(("long", value), b"\x05" + struct.pack(">q", value), 2)

    def name_type(self, name, descriptor):
        return self.entry(("nt", name, descriptor),
                          b"\x0c" + struct.pack(">HH", self.utf8(name), self.utf8(descriptor)))

    def member(self, tag, owner, name, descriptor):
        return self.entry((tag, owner, name, descriptor),
                          bytes([tag]) + struct.pack(">HH", self.class_ref(owner),
                                                     self.name_type(name, descriptor)))

    def field_ref(self, owner, name, descriptor):
        return self.member(9, owner, name, descriptor)

    def method_ref(self, owner, name, descriptor):
        return self.member(10, owner, name, descriptor)

    def field(self, flags, name, descriptor, constant=None):
        attributes = b""
        count = 0
        if constant is not None:
            attributes = struct.pack(">HIH", self.utf8("ConstantValue"), 2, constant)
            count = 1
        self.fields.append(struct.pack(">HHHH", flags, self.utf8(name), self.utf8(descriptor), count)
                           + attributes)

    def method(self, flags, name, descriptor, max_stack, max_locals, code, frames=()):
        """frames: (offset, locals, stack) with verification items as bytes."""
        attributes = b""
        if frames:
            table = struct.pack(">H", len(frames))
            for offset, locals_, stack in frames:
                table += struct.pack(">HH", offset, len(locals_)) + b"".join(locals_)
                table += struct.pack(">H", len(stack)) + b"".join(stack)
            attributes = struct.pack(">HI", self.utf8("StackMap"), len(table)) + table
        body = (struct.pack(">HHI", max_stack, max_locals, len(code)) + code
                + struct.pack(">HH", 0, 1 if frames else 0) + attributes)
        attribute = struct.pack(">HI", self.utf8("Code"), len(body)) + body
        self.methods.append(struct.pack(">HHHH", flags, self.utf8(name), self.utf8(descriptor), 1)
                            + attribute)

    def constructor(self):
        self.method(0x0001, "<init>", "()V", 1, 1,
                    b"\x2a\xb7" + struct.pack(">H", self.method_ref("java/lang/Object", "<init>", "()V"))
                    + b"\xb1")

    def bytes(self):
        out = struct.pack(">IHHH", 0xCAFEBABE, 3, 45, len(self.pool))
        out += b"".join(e for e in self.pool[1:] if e is not None)
        out += struct.pack(">HHHH", 0x0021, self.this, self.super, 0)
        out += struct.pack(">H", len(self.fields)) + b"".join(self.fields)
        out += struct.pack(">H", len(self.methods)) + b"".join(self.methods)
        return out + struct.pack(">H", 0)


def u2(value):
    return struct.pack(">H", value)


def old_constants():
    c = ClassFile("kernel/OldConstants")
    public_static_final = 0x0019
    c.field(public_static_final, "K", "I", c.integer(42))
    c.field(public_static_final, "S", "Ljava/lang/String;", c.string("s"))
    c.field(public_static_final, "L", "J", c.long(7))
    k = c.field_ref("kernel/OldConstants", "K", "I")
    s = c.field_ref("kernel/OldConstants", "S", "Ljava/lang/String;")
    l = c.field_ref("kernel/OldConstants", "L", "J")
    c.constructor()
    # static { K = 42; S = "s"; L = 7L; }
    c.method(0x0008, "<clinit>", "()V", 2, 0,
             b"\x10\x2a\xb3" + u2(k) + b"\x12" + bytes([c.string("s")]) + b"\xb3" + u2(s)
             + b"\x14" + u2(c.long(7)) + b"\xb3" + u2(l) + b"\xb1")
    public_static = 0x0009
    c.method(public_static, "k", "()I", 1, 0, b"\xb2" + u2(k) + b"\xac")
    c.method(public_static, "s", "()Ljava/lang/String;", 1, 0, b"\xb2" + u2(s) + b"\xb0")
    c.method(public_static, "l", "()J", 2, 0, b"\xb2" + u2(l) + b"\xad")
    # setK(int k) { K = k; }  setS(String s) { S = s; }
    c.method(public_static, "setK", "(I)V", 1, 1, b"\x1a\xb3" + u2(k) + b"\xb1")
    c.method(public_static, "setS", "(Ljava/lang/String;)V", 1, 1, b"\x2a\xb3" + u2(s) + b"\xb1")
    # storeIntegerMax() { Integer.MAX_VALUE = 0; }
    c.method(public_static, "storeIntegerMax", "()V", 1, 0,
             b"\x03\xb3" + u2(c.field_ref("java/lang/Integer", "MAX_VALUE", "I")) + b"\xb1")
    # storeOtherFinal(Holder h) { h.fixed = 5; }
    c.method(public_static, "storeOtherFinal", "(Lkernel/Holder;)V", 2, 1,
             b"\x2a\x08\xb5" + u2(c.field_ref("kernel/Holder", "fixed", "I")) + b"\xb1")
    return c


INTEGER = b"\x01"


def huge_frames():
    c = ClassFile("kernel/HugeFrames")
    c.constructor()
    public_static = 0x0009
    most = 65535
    # static int depth(int n) { return n == 0 ? 7 : depth(n - 1) + 1; }
    # declaring every local there is and using local 0 alone
    depth = c.method_ref("kernel/HugeFrames", "depth", "(I)I")
    c.method(public_static, "depth", "(I)I", 2, most,
             b"\x1a\x9a\x00\x06\x10\x07\xac"
             + b"\x1a\x04\x64\xb8" + u2(depth) + b"\x04\x60\xac",
             frames=[(7, [INTEGER], [])])
    # static long far(long a, int b) { long x = a + b; (local 300) int y = 0; (local 700)
    #                                  y += 5; return x + y; }
    c.method(public_static, "far", "(JI)J", 4, most,
             b"\x1e\x1c\x85\x61\xc4\x37" + u2(300)
             + b"\x03\xc4\x36" + u2(700) + b"\xc4\x84" + u2(700) + u2(5)
             + b"\xc4\x16" + u2(300) + b"\xc4\x15" + u2(700) + b"\x85\x61\xad")
    return c


def shrunk():
    c = ClassFile("kernel/Shrunk")
    c.constructor()
    return c


def main():
    folder = os.path.join(sys.argv[1], "kernel")
    for name, cls in (("OldConstants", old_constants()), ("Shrunk", shrunk()),
                      ("HugeFrames", huge_frames())):
        with open(os.path.join(folder, name + ".class"), "wb") as f:
            f.write(cls.bytes())
    os.remove(os.path.join(folder, "Vanished.class"))


if __name__ == "__main__":
    main()
