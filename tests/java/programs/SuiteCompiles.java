import com.vorx.io.FastByteArrayInputStream;
import com.vorx.io.InflateInputStream;
import com.vorx.io.JarEntry;
import com.vorx.io.JarFile;
import com.vorx.io.NativeFile;
import com.vorx.io.SeekableInputStream;
import com.vorx.suite.CompileException;
import com.vorx.suite.SuiteCompiler;
import com.vorx.util.ProgressListener;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

// The class side of suites: the JAR reader over device files and damaged bytes, the
// inflater read byte by byte, cut short and fed garbage, and the suite compiler's progress,
// cancellation, refusals and failures, ending with a suite compiled into memory and used.
public class SuiteCompiles implements ProgressListener {
  int calls;
  int last = -1;
  boolean rising = true;
  int cancelAt;

  SuiteCompiles(int cancelAt) {
    this.cancelAt = cancelAt;
  }

  // The compiler repeats a percentage to ask again during a long step: only its steps count.
  boolean compiling;

  public boolean progress(int percent) {
    if (compiling && percent == last) {
      return calls != cancelAt;
    }
    calls++;
    if (percent < last || percent > 100) {
      rising = false;
    }
    if (percent < 100 && percent > 98) {
      rising = false;
    }
    last = percent;
    return calls != cancelAt;
  }

  public static void main(String[] args) throws Throwable {
    reader();
    inflater();
    damaged();
    copies();
    compiler();
  }

  static void reader() throws IOException {
    JarFile jar = JarFile.openPath("/run_deflated.jar");
    JarEntry[] entries = jar.entries();
    System.out.println("entries " + entries.length + " first " + entries[0].name);
    JarEntry folded = jar.findEntry("RUN/WORDS.TXT", true);
    System.out.println("folded " + (folded != null ? folded.name : "none") + ", exact "
        + jar.findEntry("RUN/WORDS.TXT", false));
    int[] out = new int[2];
    byte[] words = jar.readEntryBytes(folded, out, true);
    System.out.println("words " + out[0] + " " + out[1] + " " + new String(words).trim());
    byte[] empty = jar.readEntryBytesByName("run/empty.txt", false, out);
    System.out.println("empty " + empty.length + " " + out[0] + " " + out[1]);
    System.out.println("lines " + jar.readEntryFully("data/lines.txt", false).length
        + ", missing " + jar.readEntryFully("data/none.txt", false));
    try {
      JarFile.readEntryFromPath("/run_stored.jar", "data/none.txt", false);
    } catch (IOException e) {
      System.out.println("absent entry: " + e);
    }
    System.out.println("from path "
        + JarFile.readEntryFromPath("/run_stored.jar", "data/lines.txt", false).length);
    try {
      JarFile.openPath("/nothing.jar");
    } catch (IOException e) {
      System.out.println("no file: " + e);
    }
    jar.close();
    System.out.println("closed " + jar.entries());
  }

  // The raw deflate data of an entry of the deflated JAR, through its local header.
  static byte[] rawData(String name) throws IOException {
    JarFile jar = JarFile.openPath("/run_deflated.jar");
    JarEntry e = jar.findEntry(name, false);
    jar.close();
    SeekableInputStream in = NativeFile.openInputStream("/run_deflated.jar", NativeFile.READ);
    byte[] header = SeekableInputStream.readBytes(in, e.headerOffset, 30);
    int skip = (header[26] & 0xff) + (header[28] & 0xff);
    byte[] data = SeekableInputStream.readBytes(in, e.headerOffset + 30 + skip, e.compressedSize);
    in.close();
    return data;
  }

  static void inflater() throws IOException {
    byte[] raw = rawData("data/lines.txt");
    InflateInputStream in = new InflateInputStream(new FastByteArrayInputStream(raw));
    int count = 0;
    int sum = 0;
    for (int b = in.read(); b >= 0; b = in.read()) {
      count++;
      sum += b;
    }
    System.out.println("inflated byte by byte " + count + " " + sum + " then " + in.read()
        + " " + in.read(new byte[4], 0, 4) + " " + in.length());
    in.close();
    byte[] half = new byte[raw.length / 2];
    System.arraycopy(raw, 0, half, 0, half.length);
    System.out.println("cut short, read whole: " + readFully(half, 8000));
    System.out.println("cut short, byte by byte: " + readBytes(half));
    byte[] garbage = {(byte) 0xff, (byte) 0xff, (byte) 0xff, (byte) 0xff, 0, 0, 0, 0};
    System.out.println("garbage: " + readFully(garbage, 10));
    try {
      new InflateInputStream(new FastByteArrayInputStream(raw)).seek(0);
    } catch (IOException e) {
      System.out.println("seek: " + e);
    }
  }

  // The text with each character outside printable ASCII as \\uXXXX.
  static String escaped(String text) {
    StringBuffer out = new StringBuffer();
    for (int i = 0; i < text.length(); i++) {
      char c = text.charAt(i);
      if (c >= ' ' && c < 0x7F) {
        out.append(c);
      } else {
        String hex = Integer.toHexString(c + 0x10000).toUpperCase();
        out.append("\\u").append(hex.substring(1));
      }
    }
    return out.toString();
  }

  static String readFully(byte[] raw, int n) {
    try {
      SeekableInputStream.readFully(new InflateInputStream(new FastByteArrayInputStream(raw)),
          new byte[n], 0, n);
      return "read";
    } catch (IOException e) {
      return e.toString();
    }
  }

  static String readBytes(byte[] raw) {
    int n = 0;
    try {
      InputStream in = new InflateInputStream(new FastByteArrayInputStream(raw));
      while (in.read() >= 0) {
        n++;
      }
      return n + " bytes, then the end";
    } catch (IOException e) {
      return n + " bytes, then " + e;
    }
  }

  // Archives damaged in one place each, read through the class-side reader.
  static void damaged() throws IOException {
    SeekableInputStream file = NativeFile.openInputStream("/run_stored.jar", NativeFile.READ);
    byte[] jar = SeekableInputStream.readBytes(file, 0, file.length());
    file.close();
    JarFile good = new JarFile(new FastByteArrayInputStream(jar));
    JarEntry words = good.findEntry("run/words.txt", false);
    int at = words.headerOffset;
    int data = at + 30 + "run/words.txt".length() + (jar[at + 28] & 0xff);
    // {what, offset to change, xor}
    int end = jar.length - 22;
    int[][] cases = {
      {end, 0x01},             // the end record's signature
      {end + 16, 0x40},        // the directory's offset
      {at, 0x01},              // the entry's local header signature
      {at + 8, 0x08},          // the local method
      {data, 0x01},            // the data (CRC)
    };
    String[] names = {"end record", "directory offset", "local header", "local method", "data"};
    for (int i = 0; i < cases.length; i++) {
      byte[] bytes = new byte[jar.length];
      System.arraycopy(jar, 0, bytes, 0, jar.length);
      bytes[cases[i][0]] ^= (byte) cases[i][1];
      String result;
      try {
        JarFile j = new JarFile(new FastByteArrayInputStream(bytes));
        result = new String(j.readEntryFully("run/words.txt", false)).trim();
      } catch (IOException e) {
        result = e.toString();
      }
      System.out.println(names[i] + ": " + result);
    }
    try {
      new JarFile(new FastByteArrayInputStream(new byte[10]));
    } catch (IOException e) {
      System.out.println("ten bytes: " + e);
    }
  }

  // Load-optimised copies: every entry reads back equal, poorly compressed ones stored,
  // and a cancelled copy.
  static void copies() throws IOException {
    JarFile jar = JarFile.openPath("/run_deflated.jar");
    OutputStream out = NativeFile.openOutputStream("/run.jah", NativeFile.READ | NativeFile.WRITE);
    boolean done = JarFile.writeLoadOptimizedCopy(jar, out, 5, null);
    out.close();
    JarFile copy = JarFile.openPath("/run.jah");
    JarEntry[] from = jar.entries();
    JarEntry[] to = copy.entries();
    boolean same = from.length == to.length;
    for (int i = 0; same && i < from.length; i++) {
      byte[] a = jar.readEntryBytes(from[i], null, true);
      byte[] b = copy.readEntryBytes(to[i], null, true);
      same = from[i].name.equals(to[i].name) && a.length == b.length;
      for (int k = 0; same && k < a.length; k++) {
        same = a[k] == b[k];
      }
    }
    System.out.println("copy " + done + ", " + to.length + " entries read back equal " + same
        + "; words.txt method " + copy.findEntry("run/words.txt", false).method
        + ", lines.txt method " + copy.findEntry("data/lines.txt", false).method);
    copy.close();
    SuiteCompiles cancelling = new SuiteCompiles(from.length + 2);
    out = NativeFile.openOutputStream("/cancelled.jah", NativeFile.READ | NativeFile.WRITE);
    System.out.println("cancelled in the directory: "
        + JarFile.writeLoadOptimizedCopy(jar, out, 5, cancelling) + " at " + cancelling.last);
    out.close();
    jar.close();
  }

  static void compiler() throws Throwable {
    JarFile jar = JarFile.openPath("/suite.jar");
    SuiteCompiles listener = new SuiteCompiles(0);
    listener.compiling = true;
    SuiteCompiler.compileToStore(jar, "/suite.obj", listener);
    System.out.println("stored: " + NativeFile.isFile("/suite.obj") + ", " + listener.calls
        + " steps, rising " + listener.rising + ", last " + listener.last);
    JarEntry[] entries = jar.entries();
    int taken = 0;
    for (int i = 0; i < entries.length; i++) {
      if (entries[i].classTaken) {
        taken++;
      }
    }
    System.out.println("class entries taken " + taken + " of " + entries.length);
    OutputStream out = NativeFile.openOutputStream("/suite.jah", NativeFile.READ | NativeFile.WRITE);
    JarFile.writeLoadOptimizedCopy(jar, out, 5, null);
    out.close();
    JarFile copy = JarFile.openPath("/suite.jah");
    JarEntry[] left = copy.entries();
    for (int i = 0; i < left.length; i++) {
      System.out.println("in the copy: " + left[i].name);
    }
    copy.close();
    SuiteCompiles cancelling = new SuiteCompiles(2);
    cancelling.compiling = true;
    try {
      SuiteCompiler.compileToStore(jar, "/cancelled.obj", cancelling);
      System.out.println("not cancelled");
    } catch (CompileException e) {
      System.out.println("cancelled: reason " + e.reason + " after " + cancelling.calls
          + " steps, store " + NativeFile.isFile("/cancelled.obj"));
    }
    // A store that cannot be written: the message names its path whole, a character outside
    // the Basic Multilingual Plane as its pair.
    try {
      SuiteCompiler.compileToStore(jar, "/suite.jar/\uD83D\uDE00/suite.obj", null);
      System.out.println("stored under a file");
    } catch (IOException e) {
      String message = e.getMessage();
      System.out.println("store refused: " + escaped(message.substring(message.indexOf("/suite.jar/"))));
    }
    try {
      SuiteCompiler.compileInMemory(JarFile.openPath("/resources.jar"), null, 0);
    } catch (CompileException e) {
      System.out.println("no classes: reason " + e.reason);
    }
    try {
      SuiteCompiler.loadStore(jar, "/none.obj");
    } catch (CompileException e) {
      System.out.println("no store: reason " + e.reason);
    }
    System.out.println("is signed " + SuiteCompiler.toBoolean(1, null) + " "
        + SuiteCompiler.toBoolean(0, null));
    JarFile run = JarFile.openPath("/run_stored.jar");
    SuiteCompiler.compileInMemory(run, null, 0);
    System.out.println(Class.forName("run.Square").getName() + " compiled");
    try {
      Class.forName("run.Orphan");
    } catch (NoClassDefFoundError e) {
      System.out.println("run.Orphan: " + e.getMessage());
    }
    Class counter = Class.forName("run.Counter");
    System.out.println(counter.getName() + " runnable " + Runnable.class.isAssignableFrom(counter)
        + ", superclass of run.Square " + counter.isAssignableFrom(Class.forName("run.Square")));
    // Made by name from a class of the image, as the application manager makes a MIDlet.
    Runnable made = (Runnable) counter.newInstance();
    made.run();
    System.out.println("made by name: " + made);
    InputStream words = SuiteCompiles.class.getResourceAsStream("/run/words.txt");
    System.out.println("resource " + (words != null));
  }
}
