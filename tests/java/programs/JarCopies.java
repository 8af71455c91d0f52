import com.vorx.io.FastByteArrayInputStream;
import com.vorx.io.JarEntry;
import com.vorx.io.JarFile;
import com.vorx.io.NativeFile;
import com.vorx.io.SeekableInputStream;
import com.vorx.util.ProgressListener;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.util.Random;

// The load-optimised copy as the class side writes it, driven by jar_copy_test.py:
//   copy <jar> <out> <threshold> [cancel-at]
//       writes the copy of a device file, printing every percentage the listener hears (it
//       stops the copy at cancel-at), then "complete" or "cancelled";
//   mutate <count> <seed jar>...
//       reads count archives made by damaging the seeds in random places: each one whose
//       entries all read must read back equal from its copy. Prints the counts, and a line
//       for every archive that does not, or that fails otherwise than with an IOException.
public class JarCopies implements ProgressListener {
  private final int cancelAt;

  JarCopies(int cancelAt) {
    this.cancelAt = cancelAt;
  }

  public boolean progress(int percent) {
    System.out.println(percent);
    return percent < cancelAt;
  }

  public static void main(String[] args) throws IOException {
    if (args[0].equals("copy")) {
      copy(args);
    } else {
      mutate(args);
    }
  }

  static void copy(String[] args) throws IOException {
    JarFile jar = JarFile.openPath(args[1]);
    OutputStream out = NativeFile.openOutputStream(args[2], NativeFile.READ | NativeFile.WRITE);
    int cancelAt = args.length > 4 ? Integer.parseInt(args[4]) : 1000;
    boolean complete = JarFile.writeLoadOptimizedCopy(jar, out, Integer.parseInt(args[3]),
        new JarCopies(cancelAt));
    out.close();
    jar.close();
    System.out.println(complete ? "complete" : "cancelled");
  }

  static byte[] readFile(String path) throws IOException {
    SeekableInputStream in = NativeFile.openInputStream(path, NativeFile.READ);
    byte[] bytes = SeekableInputStream.readBytes(in, 0, in.length());
    in.close();
    return bytes;
  }

  // Values that sizes, offsets, counts and methods go wrong with.
  static final int[] EDGES = {0, 1, 8, 12, 0x7fff, 0xffff, 0x7fffffff, 0x80000000, 0xffffffff};

  static byte[] damaged(byte[] seed, Random random) {
    byte[] bytes = seed;
    int changes = 1 + random.nextInt(3);
    for (int c = 0; c < changes && bytes.length > 0; c++) {
      int at = random.nextInt(bytes.length);
      switch (random.nextInt(4)) {
        case 0:
          bytes[at] = (byte) random.nextInt(256);
          break;
        case 1: {
          int value = EDGES[random.nextInt(EDGES.length)];
          for (int k = 0; k < 4 && at + k < bytes.length; k++) {
            bytes[at + k] = (byte) (value >> (8 * k));
          }
          break;
        }
        case 2: {
          int value = random.nextInt(bytes.length + 64);
          for (int k = 0; k < 2 && at + k < bytes.length; k++) {
            bytes[at + k] = (byte) (value >> (8 * k));
          }
          break;
        }
        default: {
          byte[] cut = new byte[at];
          System.arraycopy(bytes, 0, cut, 0, at);
          bytes = cut;
        }
      }
    }
    return bytes;
  }

  static void mutate(String[] args) throws IOException {
    int count = Integer.parseInt(args[1]);
    byte[][] seeds = new byte[args.length - 2][];
    for (int i = 0; i < seeds.length; i++) {
      seeds[i] = readFile(args[i + 2]);
    }
    Random random = new Random(17);
    int refused = 0;
    int unreadable = 0;
    int copied = 0;
    int failed = 0;
    for (int n = 0; n < count; n++) {
      byte[] seed = seeds[random.nextInt(seeds.length)];
      byte[] bytes = new byte[seed.length];
      System.arraycopy(seed, 0, bytes, 0, seed.length);
      bytes = damaged(bytes, random);
      String outcome;
      try {
        outcome = roundTrip(bytes);
      } catch (RuntimeException e) {
        outcome = e.toString();
      } catch (Error e) {
        outcome = e.toString();
      }
      if (outcome.equals("refused")) {
        refused++;
      } else if (outcome.equals("unreadable")) {
        unreadable++;
      } else if (outcome.equals("equal")) {
        copied++;
      } else {
        failed++;
        System.out.println("archive " + n + ": " + outcome);
      }
    }
    System.out.println(count + " archives: " + refused + " refused, " + unreadable
        + " with an unreadable entry, " + copied + " read back equal from their copy, "
        + failed + " failed");
  }

  // "refused", "unreadable", "equal", or what went wrong with the copy.
  static String roundTrip(byte[] bytes) {
    JarFile jar;
    JarEntry[] entries;
    byte[][] data;
    try {
      jar = new JarFile(new FastByteArrayInputStream(bytes));
      entries = jar.entries();
    } catch (IOException e) {
      return "refused";
    }
    try {
      data = new byte[entries.length][];
      for (int i = 0; i < entries.length; i++) {
        data[i] = jar.readEntryBytes(entries[i], null, true);
      }
    } catch (IOException e) {
      return "unreadable";
    }
    try {
      ByteArrayOutputStream out = new ByteArrayOutputStream();
      JarFile.writeLoadOptimizedCopy(jar, out, 5, null);
      JarFile copy = new JarFile(new FastByteArrayInputStream(out.toByteArray()));
      JarEntry[] copied = copy.entries();
      if (copied.length != entries.length) {
        return copied.length + " entries in the copy of " + entries.length;
      }
      for (int i = 0; i < copied.length; i++) {
        byte[] back = copy.readEntryBytes(copied[i], null, true);
        if (!copied[i].name.equals(entries[i].name) || !same(back, data[i])) {
          return "entry " + i + " (" + entries[i].name + ") differs in the copy";
        }
      }
    } catch (IOException e) {
      return "copy: " + e;
    }
    return "equal";
  }

  static boolean same(byte[] a, byte[] b) {
    if (a.length != b.length) {
      return false;
    }
    for (int i = 0; i < a.length; i++) {
      if (a[i] != b[i]) {
        return false;
      }
    }
    return true;
  }
}
