package run;

import java.io.IOException;
import java.io.InputStream;

// The suite's resources through Class.getResourceAsStream: names relative to the class's
// package and absolute ones, names normalised, names that climb above the JAR's root or
// name class files refused, and the same resources reached from a platform class.
class Resources {
  static void show() throws IOException {
    InputStream in = Main.class.getResourceAsStream("words.txt");
    System.out.println("words: " + new String(readAll(in, 1000)).trim());
    byte[] bulk = readAll(Main.class.getResourceAsStream("/data/lines.txt"), 1000);
    InputStream single = Main.class.getResourceAsStream("/data/lines.txt");
    int sum = 0;
    int count = 0;
    for (int b = single.read(); b >= 0; b = single.read()) {
      if (count >= bulk.length || (bulk[count] & 0xff) != b) {
        System.out.println("byte " + count + " differs");
        break;
      }
      sum += b;
      count++;
    }
    single.close();
    System.out.println("lines " + bulk.length + " " + count + " " + sum);
    System.out.println("empty " + readAll(Main.class.getResourceAsStream("empty.txt"), 10).length);
    String[] names = {
      "/run/words.txt", "//run/./words.txt", "/run/../data/lines.txt", "../data/lines.txt",
      "/../data/lines.txt", "/data/../../data/lines.txt", "Main.class", "/run/Main.class",
      "missing.txt", "/data", "/run/words.txt/.."
    };
    for (int i = 0; i < names.length; i++) {
      System.out.println(names[i] + " " + found(Main.class, names[i]));
    }
    System.out.println("from String " + found(String.class, "/run/words.txt") + " "
        + found(String.class, "run/words.txt"));
    // A platform class answers the manifest with the class image's own; a suite class with
    // the JAR's (when the JAR has one), never the image's.
    String image = manifestName(String.class);
    System.out.println("manifest names: image " + image + ", suite "
        + (manifestName(Main.class).equals(image) ? "the image's" : "its own"));
  }

  // The MIDlet-Name of the manifest c finds, "none" without one, "null" without a manifest.
  static String manifestName(Class c) throws IOException {
    InputStream in = c.getResourceAsStream("/META-INF/MANIFEST.MF");
    if (in == null) {
      return "null";
    }
    String text = new String(readAll(in, 256));
    int at = text.indexOf("MIDlet-Name: ");
    if (at < 0) {
      return "none";
    }
    int end = at;
    while (end < text.length() && text.charAt(end) != '\r' && text.charAt(end) != '\n') {
      end++;
    }
    return text.substring(at + 13, end);
  }

  static String found(Class c, String name) throws IOException {
    InputStream in = c.getResourceAsStream(name);
    if (in == null) {
      return "null";
    }
    return readAll(in, 64).length + " bytes";
  }

  // The whole stream, read in pieces of at most `piece` bytes, then closed.
  static byte[] readAll(InputStream in, int piece) throws IOException {
    byte[] all = new byte[0];
    byte[] buffer = new byte[piece];
    for (int n = in.read(buffer, 0, piece); n > 0; n = in.read(buffer, 0, piece)) {
      byte[] grown = new byte[all.length + n];
      System.arraycopy(all, 0, grown, 0, all.length);
      System.arraycopy(buffer, 0, grown, all.length, n);
      all = grown;
    }
    in.close();
    return all;
  }
}
