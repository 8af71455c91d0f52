package com.vorx.ams.install;

import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.io.IOException;

/** The names a class file gives to its own class and to its superclass. */
final class SuperclassReader {
    private static final int MAGIC = 0xCAFEBABE;

    private SuperclassReader() {
    }

    /**
     * {this class, superclass} in the class file's form ('/' between packages; the superclass
     * null for a class without one); IOException when the bytes are no class file.
     */
    static String[] names(byte[] classFile) throws IOException {
        DataInputStream in = new DataInputStream(new ByteArrayInputStream(classFile));
        if (in.readInt() != MAGIC) {
            throw new IOException("no class file");
        }
        in.readInt();
        int count = in.readUnsignedShort();
        String[] utf8 = new String[count];
        int[] classNames = new int[count];
        for (int i = 1; i < count; i++) {
            int tag = in.readUnsignedByte();
            switch (tag) {
            case 1:
                utf8[i] = in.readUTF();
                break;
            case 7:
                classNames[i] = in.readUnsignedShort();
                break;
            case 8: case 16:
                in.skipBytes(2);
                break;
            case 15:
                in.skipBytes(3);
                break;
            case 3: case 4: case 9: case 10: case 11: case 12: case 18:
                in.skipBytes(4);
                break;
            case 5: case 6:
                in.skipBytes(8);
                i++;
                break;
            default:
                throw new IOException("constant pool tag " + tag);
            }
        }
        in.readUnsignedShort();
        String self = className(utf8, classNames, in.readUnsignedShort());
        int superIndex = in.readUnsignedShort();
        if (self == null) {
            throw new IOException("no class name");
        }
        return new String[] {self, superIndex == 0 ? null
            : className(utf8, classNames, superIndex)};
    }

    private static String className(String[] utf8, int[] classNames, int index) {
        if (index <= 0 || index >= classNames.length || classNames[index] <= 0
            || classNames[index] >= utf8.length) {
            return null;
        }
        return utf8[classNames[index]];
    }
}
