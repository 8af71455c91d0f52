package p;

import java.io.IOException;
import java.io.InputStream;

// Entry names beyond ASCII: a class named with a character outside the Basic Multilingual
// Plane, and resources named with a two-byte and a four-byte character, which a JAR names in
// UTF-8. Printed as code points, so the output is the same whatever the console's encoding.
// With an argument only the classes: OpenJDK's class loader cannot make a URL of a resource
// named outside the Basic Multilingual Plane, so the resources' reference is zipfile's.
public class Main {
  public static void main(String[] args) throws Exception {
    Object o = new Deseret();
    System.out.println("class " + codes(o.getClass().getName()) + " says " + o);
    System.out.println("forName " + codes(Class.forName("p.\uD801\uDC00").getName()));
    if (args.length > 0) {
      return;
    }
    String[] names = {
      "\u00e9\uD801\uDC00.txt", "/p/\u00e9\uD801\uDC00.txt", "\u00e9.txt", "\uD801\uDC00.txt",
      "e\uD801\uDC00.txt", "\u00c9\uD801\uDC00.txt"
    };
    for (int i = 0; i < names.length; i++) {
      System.out.println("resource " + codes(names[i]) + " " + read(Main.class.getResourceAsStream(names[i])));
    }
  }

  static String codes(String s) {
    StringBuffer b = new StringBuffer();
    for (int i = 0; i < s.length(); i++) {
      char c = s.charAt(i);
      if (c >= 0x20 && c < 0x7f) {
        b.append(c);
      } else {
        b.append("\\u").append(Integer.toHexString(c));
      }
    }
    return b.toString();
  }

  static String read(InputStream in) throws IOException {
    if (in == null) {
      return "null";
    }
    StringBuffer b = new StringBuffer();
    for (int c = in.read(); c >= 0; c = in.read()) {
      b.append((char) c);
    }
    in.close();
    return b.toString().trim();
  }
}
