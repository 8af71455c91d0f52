package com.vorx.rms;

import harness.Check;
import harness.Test;
import rmstest.StoreFile;

/**
 * The write that waits for a change's ending (RecordFile.writeLast): a second such write in
 * the same change must not take the first one's place. Both regions are saved from a read
 * first (as findSaving saves a block), so neither write reads the file before it waits; the
 * change then ends, or fails and is rolled back, and the area must hold both writes or
 * neither, also as the next opening reads it.
 */
public final class WaitingWriteTest implements Test {
    public void run() throws Throwable {
        String prefix = StoreFile.runAs("waiting1_");
        for (int rolledBack = 0; rolledBack < 2; rolledBack++) {
            String what = rolledBack == 1 ? "rolled back" : "ended";
            String name = "w" + rolledBack;
            byte[] old = bytes(200, 1);
            RecordFile file = new RecordFile();
            file.open(prefix, name, true);
            file.write(0, old);
            byte[] ending = bytes(40, 2);
            byte[] first = bytes(16, 3);
            byte[] second = bytes(16, 4);
            file.beginChange(200, 40);
            file.saveRead(64, old, 64, 16);
            file.saveRead(128, old, 128, 16);
            file.writeLast(64, first, 0, 16);
            file.writeLast(128, second, 0, 16);
            byte[] expected = new byte[200];
            System.arraycopy(old, 0, expected, 0, 200);
            if (rolledBack == 1) {
                file.rollBack();
            } else {
                file.commitEnding(ending);
                System.arraycopy(ending, 0, expected, 0, 40);
                System.arraycopy(first, 0, expected, 64, 16);
                System.arraycopy(second, 0, expected, 128, 16);
            }
            Check.equal(what + ": the area", hex(expected), hex(area(file)));
            file.close();
            file = new RecordFile();
            file.open(prefix, name, false);
            Check.equal(what + ": the area reopened", hex(expected), hex(area(file)));
            file.close();
        }
    }

    private static byte[] area(RecordFile file) throws Exception {
        byte[] area = new byte[200];
        file.read(0, area);
        return area;
    }

    private static byte[] bytes(int length, int seed) {
        byte[] data = new byte[length];
        for (int i = 0; i < length; i++) {
            data[i] = (byte) (seed * 31 + i * 7);
        }
        return data;
    }

    private static String hex(byte[] bytes) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < bytes.length; i++) {
            text.append("0123456789abcdef".charAt((bytes[i] >> 4) & 15));
            text.append("0123456789abcdef".charAt(bytes[i] & 15));
        }
        return text.toString();
    }
}
